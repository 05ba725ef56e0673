/*
 * Constructs JSON values and checks the kind on every access. Scalars store their text and
 * containers store a shared pointer, and each getter throws invalid_type_cast when the stored kind
 * does not match.
 */
#include "configuration/json/value.h"

#include <utility>

#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"

namespace json {

// A default value is a real null, holding the text "null" that the writer prints for it.
value::value() : valueKind(kind::null), text("null")
{}

value::value(kind valueKind, std::string text) : valueKind(valueKind), text(std::move(text))
{
    // Containers must come through the pointer constructors, so a container kind without a
    // container is refused.
    if (valueKind == kind::object || valueKind == kind::array) {
        throw invalid_type_cast();
    }
}

value::value(std::shared_ptr<json::object> members)
    : valueKind(kind::object), members(members ? std::move(members) : std::make_shared<json::object>())
{}

value::value(std::shared_ptr<json::array> elements)
    : valueKind(kind::array), elements(elements ? std::move(elements) : std::make_shared<json::array>())
{}

value::value(json::object members) : value(std::make_shared<json::object>(std::move(members)))
{}

value::value(json::array elements) : value(std::make_shared<json::array>(std::move(elements)))
{}

const std::string& value::get_text() const
{
    if (valueKind == kind::object || valueKind == kind::array) {
        throw invalid_type_cast();
    }
    return text;
}

const std::string& value::get_number() const
{
    if (valueKind != kind::number) {
        throw invalid_type_cast();
    }
    return text;
}

bool value::get_boolean() const
{
    if (valueKind != kind::boolean) {
        throw invalid_type_cast();
    }
    // Any boolean text other than "true" reads as false.
    return text == "true";
}

json::object& value::get_object()
{
    if (valueKind != kind::object) {
        throw invalid_type_cast();
    }
    return *members;
}

const json::object& value::get_object() const
{
    if (valueKind != kind::object) {
        throw invalid_type_cast();
    }
    return *members;
}

json::array& value::get_array()
{
    if (valueKind != kind::array) {
        throw invalid_type_cast();
    }
    return *elements;
}

const json::array& value::get_array() const
{
    if (valueKind != kind::array) {
        throw invalid_type_cast();
    }
    return *elements;
}

} // namespace json
