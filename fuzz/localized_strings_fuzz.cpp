// The localised strings reader on arbitrary bytes: a table it accepts holds
// only UTF-8 keys and texts (what labels are drawn from), and reading the
// same bytes again gives the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/settings/QuorvaneLocaleConfiguration.h"
#include "platform/foundation/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quorvane::QuorvaneLocaleConfiguration;
    using quorvane::Utf8;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto table = QuorvaneLocaleConfiguration::parseStrings(bytes);
    if (!table) {
        return 0;
    }
    for (const auto& [key, text] : *table) {
        if (!Utf8::isValid(key) || !Utf8::isValid(text)) {
            std::abort();
        }
        // A line holds one entry: a key never spans lines.
        if (key.find('\n') != std::string::npos) {
            std::abort();
        }
    }
    if (QuorvaneLocaleConfiguration::parseStrings(bytes) != table) {
        std::abort();
    }
    return 0;
}
