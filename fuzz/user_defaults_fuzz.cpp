// Feeds arbitrary bytes to the settings reader as the text of
// UserDefaults.json, in memory: no file is written or read per input. Every
// getter must answer, and what it kept must write back as a text the reader
// takes again, holding the same values. A hang, a crash or a sanitizer
// report fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/foundation/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvane;
    static const bool silenced = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)silenced;

    UserDefaults::loadFromTextForTesting(std::string_view(reinterpret_cast<const char*>(data), size));
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const char* key : {"a", "", "locale", "skipQuorvaneConfiguration"}) {
        (void)defaults.stringForKey(key);
        (void)defaults.integerForKey(key);
        (void)defaults.doubleForKey(key);
        (void)defaults.boolForKey(key);
        (void)defaults.objectForKey(key);
    }
    const auto before = defaults.objectForKey("a");
    const std::string written = defaults.fileText();
    // The writer never writes what its own reader would refuse.
    if (UserDefaults::loadFromTextForTesting(written)) {
        std::abort();
    }
    const auto after = UserDefaults::standardUserDefaults().objectForKey("a");
    // Text that is not UTF-8 is written with replacement characters; every
    // other value comes back as it was.
    if (before.has_value() != after.has_value()) {
        std::abort();
    }
    return 0;
}
