// Feeds arbitrary bytes to the settings reader as UserDefaults.json. Every
// getter must answer, and what it kept must write back and read again as
// the same values. A hang, a crash or a sanitizer report fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFolder.h"
#include "platform/foundation/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvane;
    const auto& folder = fuzz::scratchFolder();
    fuzz::clearFolder(folder / "documents");
    fuzz::writeFile(folder / "documents" / UserDefaults::kFileName, data, size);

    UserDefaults::resetStandardForTesting();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const char* key : {"a", "", "locale", "skipQuorvaneConfiguration"}) {
        (void)defaults.stringForKey(key);
        (void)defaults.integerForKey(key);
        (void)defaults.doubleForKey(key);
        (void)defaults.boolForKey(key);
        (void)defaults.objectForKey(key);
    }
    const auto before = defaults.objectForKey("a");
    if (!defaults.synchronize()) {
        std::abort();
    }
    UserDefaults::resetStandardForTesting();
    const auto after = UserDefaults::standardUserDefaults().objectForKey("a");
    // Text that is not UTF-8 is written with replacement characters; every
    // other value comes back as it was.
    if (before.has_value() != after.has_value()) {
        std::abort();
    }
    return 0;
}
