// Feeds arbitrary bytes to the reader of the stored leaderboard entries, as
// the user-defaults text would hold them. A list it accepts must write back
// to text that reads as the same list, and the list operations must hold on
// whatever ids it holds. A crash, a hang or a sanitizer report fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/leaderboard/LeaderboardEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quorvane::LeaderboardEntries;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<LeaderboardEntries> entries = LeaderboardEntries::fromJSONString(text);
    if (!entries) {
        return 0;
    }
    const std::string written = entries->toJSONString();
    const std::optional<LeaderboardEntries> again = LeaderboardEntries::fromJSONString(written);
    if (!again || again->toJSONString() != written) {
        std::abort();
    }
    if (entries->entries.empty()) {
        return 0;
    }
    const quorvane::LeaderboardEntry first = entries->entries.front();
    if (!entries->findMatchingEntry(first)) {
        std::abort();
    }
    const std::size_t count = entries->entries.size();
    entries->copyEntry(first);
    entries->removeEntry(first);
    if (entries->entries.size() != count - 1) {
        std::abort();
    }
    return 0;
}
