// The reference-data file reader on arbitrary bytes, read from a file as the
// seed builder and the migrations read them: its elements are all the
// objects of the top-level array (none when the text is not such an array),
// and every typed read of every key of an element agrees with the value's
// kind and stays in range: 32-bit integers, finite numbers, 0/1 flags.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "FuzzFolder.h"
#include "data/reference/ReferenceDataElements.h"

namespace {

using quorvane::ReferenceDataElements;

std::size_t objectsInArray(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = nlohmann::json::parse(data, data + size, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        return 0;
    }
    std::size_t objects = 0;
    for (const auto& element : parsed) {
        objects += element.is_object() ? 1 : 0;
    }
    return objects;
}

void readEveryKey(const ReferenceDataElements::Element& element)
{
    for (const auto& [key, value] : element.items()) {
        const char* name = key.c_str();
        const auto integer = ReferenceDataElements::integerValue(element, name);
        const auto number = ReferenceDataElements::numberValue(element, name);
        const auto text = ReferenceDataElements::stringValue(element, name);
        const auto flag = ReferenceDataElements::flagValue(element, name);
        const auto numbers = ReferenceDataElements::integerArray(element, name);
        if (number && !std::isfinite(*number)) {
            std::abort();
        }
        if (integer && (!value.is_number_integer() || !number || *number != static_cast<double>(*integer))) {
            std::abort();
        }
        if (text && (!value.is_string() || *text != value.get<std::string>())) {
            std::abort();
        }
        if (flag && !value.is_boolean() && integer != (*flag ? 1 : 0)) {
            std::abort();
        }
        if (numbers && (!value.is_array() || numbers->size() != value.size())) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = quorvane::fuzz::scratchFolder() / "reference.json";
    quorvane::fuzz::writeFile(file, data, size);
    ReferenceDataElements::Problems problems;
    const auto elements = ReferenceDataElements::readElements(file, &problems);
    if (elements.size() != objectsInArray(data, size)) {
        std::abort();
    }
    for (const auto& element : elements) {
        if (!element.is_object()) {
            std::abort();
        }
        readEveryKey(element);
    }
    return 0;
}
