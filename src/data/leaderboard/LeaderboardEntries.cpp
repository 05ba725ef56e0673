#include "data/leaderboard/LeaderboardEntries.h"

#include <algorithm>

#include "platform/foundation/JsonNesting.h"

namespace quorvane {

// Returns nullopt both for text nested beyond the bound and for any nlohmann error, whether from
// the parse or from converting into entries.
std::optional<LeaderboardEntries> LeaderboardEntries::fromJSONString(const std::string& text)
{
    // The user defaults file can be edited by anyone: bound it first.
    if (!JsonNesting::isWithinBound(text)) {
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text).get<LeaderboardEntries>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::string LeaderboardEntries::toJSONString() const
{
    // The output is compact JSON, with no indentation.
    return nlohmann::json(*this).dump();
}

// Entries match by id alone. The result is a copy of the first match, so changing it does not
// change the list.
std::optional<LeaderboardEntry> LeaderboardEntries::findMatchingEntry(const LeaderboardEntry& entry) const
{
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const LeaderboardEntry& each) { return each.id == entry.id; });
    if (found == entries.end()) {
        return std::nullopt;
    }
    return *found;
}

void LeaderboardEntries::removeEntry(const LeaderboardEntry& entry)
{
    // Only the first entry with that id is erased; any later duplicates stay.
    if (const auto found = findById(entry.id); found != entries.end()) {
        entries.erase(found);
    }
}

void LeaderboardEntries::copyEntry(const LeaderboardEntry& entry)
{
    if (const auto found = findById(entry.id); found != entries.end()) {
        // Only the retries count is copied onto the stored entry; an id that is not in the list
        // changes nothing.
        found->retries = entry.retries;
    }
}

std::vector<LeaderboardEntry>::iterator LeaderboardEntries::findById(const std::string& id)
{
    // Returns entries.end() when no entry has the id; both callers check for that before using the
    // iterator.
    return std::find_if(entries.begin(), entries.end(), [&](const LeaderboardEntry& each) { return each.id == id; });
}

} // namespace quorvane
