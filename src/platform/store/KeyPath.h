#pragma once
// The left side of a predicate: a key path of the fetched entity, compared
// with values to make Predicates. key("student.entityId") == 3 reads as the
// record's student's entityId equals 3. Key paths are checked against the
// model when the fetch runs; an unknown one fails the fetch (logged).
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/store/Predicate.h"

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

} // namespace quorvane
