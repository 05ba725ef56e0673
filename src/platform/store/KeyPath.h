#pragma once
// The left side of a predicate: a key path of the fetched entity, compared
// with values to make Predicates. Records build it from their typed keys, so
// a misspelt step does not compile:
//
//   key(GamePlay::Relationships::student, Student::kEntityIdAttribute) == 3
//
// reads as the play's student's entityId equals 3 ("student.entityId"). Every
// step but the last follows a relationship; the last names an attribute, or a
// relationship compared with records. key("text") is the store's own form for
// entities without record classes. Key paths are checked against the model
// when the fetch runs; one that does not fit the entity fails the fetch (logged).
#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/store/AttributeKey.h"
#include "platform/store/Predicate.h"
#include "platform/store/RelationshipKey.h"

namespace quorvane {

class KeyPath {
public:
    explicit KeyPath(std::string path) : keyPath(std::move(path)) {}

    const std::string& path() const { return keyPath; }

    Predicate operator==(const StoreValue& value) const { return compare(Predicate::Operator::Equal, value); }
    Predicate operator!=(const StoreValue& value) const { return compare(Predicate::Operator::NotEqual, value); }
    Predicate operator<(const StoreValue& value) const { return compare(Predicate::Operator::Less, value); }
    Predicate operator<=(const StoreValue& value) const { return compare(Predicate::Operator::LessOrEqual, value); }
    Predicate operator>(const StoreValue& value) const { return compare(Predicate::Operator::Greater, value); }
    Predicate operator>=(const StoreValue& value) const { return compare(Predicate::Operator::GreaterOrEqual, value); }

    // Membership in a list of values or records; an empty list matches nothing.
    Predicate in(std::initializer_list<StoreValue> values) const { return Predicate::in(keyPath, values); }
    template <class Range>
    Predicate in(const Range& values) const
    {
        std::vector<StoreValue> list;
        for (const auto& value : values) {
            list.emplace_back(value);
        }
        return Predicate::in(keyPath, std::move(list));
    }

private:
    Predicate compare(Predicate::Operator op, const StoreValue& value) const
    {
        return Predicate::comparison(keyPath, op, value);
    }

    std::string keyPath;
};

inline KeyPath key(std::string path)
{
    return KeyPath(std::move(path));
}

namespace keypath {

template <class Key>
inline constexpr bool isAttributeKey = false;
template <class Value>
inline constexpr bool isAttributeKey<AttributeKey<Value>> = true;

// Relationships lead somewhere; an attribute can only end a path.
template <class... Keys>
constexpr bool onlyTheLastIsAnAttribute()
{
    // The leading false keeps the array non-empty for a one-step path.
    constexpr bool attribute[] = {false, isAttributeKey<Keys>...};
    for (std::size_t step = 1; step < sizeof...(Keys); ++step) {
        if (attribute[step]) {
            return false;
        }
    }
    return true;
}

// The steps after a first relationship: typed keys only, an attribute last if at all.
template <class... Keys>
concept FollowingSteps =
    ((std::is_same_v<Keys, RelationshipKey> || isAttributeKey<Keys>)&&...) && onlyTheLastIsAnAttribute<Keys...>();

inline void append(std::string& path, const char* name)
{
    path += '.';
    path += name;
}

} // namespace keypath

template <class Value>
KeyPath key(const AttributeKey<Value>& attribute)
{
    return KeyPath(attribute.name);
}

template <class... Keys>
    requires keypath::FollowingSteps<Keys...>
KeyPath key(const RelationshipKey& first, const Keys&... rest)
{
    std::string path = first.name;
    (keypath::append(path, rest.name), ...);
    return KeyPath(std::move(path));
}

} // namespace quorvane
