// Feeds arbitrary bytes to the json reader. Whatever it accepts must write
// back to text that reads as the same value, and the escaping writer's text
// must read too. Any other exception, a crash or a sanitizer report fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "configuration/json/writer.h"

namespace {

// Compares kinds first, then arrays element by element in order, objects by matching keys with
// equal member counts (so key order does not matter), and every other kind by its text.
bool sameValue(const json::value& left, const json::value& right)
{
    if (left.get_kind() != right.get_kind()) {
        return false;
    }
    switch (left.get_kind()) {
    case json::kind::array: {
        const json::array& a = left.get_array();
        const json::array& b = right.get_array();
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameValue(a.at(i), b.at(i))) {
                return false;
            }
        }
        return true;
    }
    case json::kind::object: {
        const json::object& a = left.get_object();
        const json::object& b = right.get_object();
        if (a.size() != b.size()) {
            return false;
        }
        for (const auto& [key, member] : a) {
            if (!b.contains(key) || !sameValue(member, b.at(key))) {
                return false;
            }
        }
        return true;
    }
    default:
        return left.get_text() == right.get_text();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    json::value read;
    try {
        read = json::parse(begin, begin + size);
    } catch (const json::exception& error) {
        // A parse error must point inside the input: from 0 up to size, where size is the end of
        // the text.
        if (error.position < 0 || static_cast<std::size_t>(error.position) > size) {
            std::abort();
        }
        return 0;
    }

    // The unescaped text must read back as the same value; a throw here is not caught, so it fails
    // the run.
    std::string written = json::write_value(read, false);
    if (!sameValue(read, json::parse(written))) {
        std::abort();
    }

    std::string escaped;
    try {
        // The escaping writer may refuse a string that is not valid UTF-8; that refusal ends this
        // input without failure.
        escaped = json::write_value(read, true);
    } catch (const json::invalid_utf8_string&) {
        return 0;
    }
    // Only reading must succeed here: any exception escapes and fails the run.
    json::parse(escaped);
    return 0;
}
