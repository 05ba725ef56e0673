#pragma once
// The name and value type of one attribute of a record, written once beside
// the record class and used by its getter, its setter and its entity
// description, so the three cannot disagree:
//
//   struct Attributes { static constexpr AttributeKey<std::string> login{"login"}; };
//   std::optional<std::string> login() const { return valueOf(Attributes::login); }
//   entity.addAttribute(Attributes::login);          // in describe()
//
// A plain value; the name points at a string literal.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/store/EntityDescription.h"
#include "platform/store/StoreValue.h"

namespace quorvane {

// The store type an attribute of that C++ type is kept as.
template <typename Value>
constexpr EntityDescription::AttributeType attributeTypeOf()
{
    if constexpr (std::is_same_v<Value, std::int32_t>) {
        return EntityDescription::AttributeType::Integer;
    } else if constexpr (std::is_same_v<Value, double>) {
        return EntityDescription::AttributeType::Real;
    } else if constexpr (std::is_same_v<Value, bool>) {
        return EntityDescription::AttributeType::Flag;
    } else if constexpr (std::is_same_v<Value, std::string>) {
        return EntityDescription::AttributeType::Text;
    } else {
        static_assert(std::is_same_v<Value, StoreDate>, "an attribute is an integer, real, flag, text or date");
        return EntityDescription::AttributeType::Date;
    }
}

template <typename Value>
struct AttributeKey {
    using Type = Value;
    static constexpr EntityDescription::AttributeType type() { return attributeTypeOf<Value>(); }

    const char* name;
};

} // namespace quorvane
