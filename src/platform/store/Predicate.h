#pragma once
// A typed filter over one entity's records: key paths (attributes, or to-one
// relationships followed with dots, "student.entityId") compared with values,
// IN lists, AND, OR, NOT. Compiled to SQL with every value bound, and evaluated
// in memory with the same rules for unsaved records. Build predicates with
// KeyPath: key("status") == "IN_PROGRESS" && key("attempts") > 0.
#include <memory>
#include <string>
#include <vector>

#include "platform/store/StoreValue.h"

namespace quorvane {

class ManagedObject;

class Predicate {
public:
    enum class Operator { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, In };

    // Null rules, the same in SQL and in memory: == null matches absent values,
    // != matches whatever is not equal (absent values included), ordering
    // comparisons and IN never match an absent value, NOT inverts the result.
    struct Node {
        enum class Type { True, Comparison, And, Or, Not };
        Type type = Type::True;
        Operator op = Operator::Equal;
        std::string keyPath;
        std::vector<StoreValue> values;
        std::vector<std::shared_ptr<const Node>> children;
    };

    // Matches every record.
    Predicate();
    static Predicate comparison(std::string keyPath, Operator op, StoreValue value);
    static Predicate in(std::string keyPath, std::vector<StoreValue> values);

    Predicate operator&&(const Predicate& other) const;
    Predicate operator||(const Predicate& other) const;
    Predicate operator!() const;

    const Node& root() const { return *node; }
    // Whether the record matches; key paths are followed through the record's
    // context.
    bool evaluate(const ManagedObject& object) const;
    // A readable form for log lines, such as: student.entityId == 3 AND status IN {"a", "b"}
    std::string description() const;

private:
    explicit Predicate(std::shared_ptr<const Node> node) : node(std::move(node)) {}
    static Predicate combine(Node::Type type, const Predicate& a, const Predicate& b);

    std::shared_ptr<const Node> node;
};

} // namespace quorvane
