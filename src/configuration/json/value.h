#pragma once
// One JSON value of the game's own small JSON library. Scalars keep the exact
// text they were read from (numbers are never converted here); objects and
// arrays are held through shared ownership, so copying a value shares its
// container. Built by json::parse and by callers, written by json::write_value.
#include <memory>
#include <string>

namespace json {

class object;
class array;

// Kinds in their fixed order, from 1.
enum class kind { string = 1, number, object, array, boolean, null };

// Arrays and objects may nest at most this deep, in reading and in writing.
inline constexpr int max_nesting_depth = 512;

class value {
public:
    // A null value.
    value();
    // A scalar of the given kind holding `text` (a string's decoded UTF-8
    // text, a number's spelling, "true"/"false", "null"). Throws
    // invalid_type_cast for the object and array kinds.
    value(kind valueKind, std::string text);
    // Shares the container; a null pointer stands for an empty one.
    explicit value(std::shared_ptr<json::object> members);
    explicit value(std::shared_ptr<json::array> elements);
    explicit value(json::object members);
    explicit value(json::array elements);

    kind get_kind() const { return valueKind; }

    // The text of a string, number, boolean or null; invalid_type_cast for
    // an object or array.
    const std::string& get_text() const;
    // The spelling of a number; invalid_type_cast for any other kind.
    const std::string& get_number() const;
    // True when a boolean's text is "true"; invalid_type_cast for any other
    // kind.
    bool get_boolean() const;
    // The shared container; invalid_type_cast for any other kind.
    json::object& get_object();
    const json::object& get_object() const;
    json::array& get_array();
    const json::array& get_array() const;

private:
    kind valueKind;
    std::string text;
    std::shared_ptr<json::object> members;
    std::shared_ptr<json::array> elements;
};

} // namespace json
