/*
 * Builds predicate trees out of shared, immutable nodes and gives them two meanings: evaluateNode
 * tests one record in memory, and describeNode renders the tree as text for logs. The factory
 * functions and operators only allocate new nodes that point at existing ones, so combining
 * predicates never changes the operands. Comparisons read the record's value through
 * valueForKeyPath and apply the null rules of compareMatches, while IN lists are handled in
 * evaluateNode itself.
 */
#include "platform/store/Predicate.h"

#include "platform/store/ManagedObject.h"

namespace quorvane {

namespace {
// Gives the text of each operator for descriptions, and "?" only for a value outside the enum.
const char* operatorText(Predicate::Operator op)
{
    switch (op) {
    case Predicate::Operator::Equal:
        return "==";
    case Predicate::Operator::NotEqual:
        return "!=";
    case Predicate::Operator::Less:
        return "<";
    case Predicate::Operator::LessOrEqual:
        return "<=";
    case Predicate::Operator::Greater:
        return ">";
    case Predicate::Operator::GreaterOrEqual:
        return ">=";
    case Predicate::Operator::In:
        return "IN";
    }
    return "?";
}

// Applies one non-IN comparison with the null rules of Predicate::Node. With a null right side, ==
// matches only a null left and != only a non-null left. With a right side of 3, != also matches a
// null left, while ordering comparisons fail whenever either side is null. IN answers false here
// because evaluateNode handles it before calling.
bool compareMatches(Predicate::Operator op, const StoreValue& left, const StoreValue& right)
{
    switch (op) {
    case Predicate::Operator::Equal:
        return right.isNull() ? left.isNull() : (!left.isNull() && left.equals(right));
    case Predicate::Operator::NotEqual:
        return right.isNull() ? !left.isNull() : (left.isNull() || !left.equals(right));
    case Predicate::Operator::Less:
        return !left.isNull() && !right.isNull() && left.compare(right) < 0;
    case Predicate::Operator::LessOrEqual:
        return !left.isNull() && !right.isNull() && left.compare(right) <= 0;
    case Predicate::Operator::Greater:
        return !left.isNull() && !right.isNull() && left.compare(right) > 0;
    case Predicate::Operator::GreaterOrEqual:
        return !left.isNull() && !right.isNull() && left.compare(right) >= 0;
    case Predicate::Operator::In:
        return false;
    }
    return false;
}

bool evaluateNode(const Predicate::Node& node, const ManagedObject& object)
{
    switch (node.type) {
    case Predicate::Node::Type::True:
        return true;
    case Predicate::Node::Type::Comparison: {
        const StoreValue left = object.valueForKeyPath(node.keyPath);
        // IN matches when the value equals a non-null candidate; a null value or an empty list
        // never matches, and null candidates are skipped.
        if (node.op == Predicate::Operator::In) {
            if (left.isNull()) {
                return false;
            }
            for (const StoreValue& candidate : node.values) {
                if (!candidate.isNull() && left.equals(candidate)) {
                    return true;
                }
            }
            return false;
        }
        // A comparison node that holds no value is compared against null.
        return compareMatches(node.op, left, node.values.empty() ? StoreValue() : node.values.front());
    }
    // An empty AND is true and an empty OR is false, the same identities the SQL compiler writes
    // as 1 and 0.
    case Predicate::Node::Type::And:
        for (const auto& child : node.children) {
            if (!evaluateNode(*child, object)) {
                return false;
            }
        }
        return true;
    case Predicate::Node::Type::Or:
        for (const auto& child : node.children) {
            if (evaluateNode(*child, object)) {
                return true;
            }
        }
        return false;
    case Predicate::Node::Type::Not:
        // Expects the single child that operator! gives every Not node.
        return !evaluateNode(*node.children.front(), object);
    }
    return false;
}

std::string describeNode(const Predicate::Node& node)
{
    switch (node.type) {
    case Predicate::Node::Type::True:
        return "TRUEPREDICATE";
    case Predicate::Node::Type::Comparison: {
        std::string text = node.keyPath + " " + operatorText(node.op) + " ";
        if (node.op != Predicate::Operator::In) {
            // A non-IN comparison shows its one value, or nil when it has none.
            return text + (node.values.empty() ? "nil" : node.values.front().description());
        }
        text += "{";
        for (std::size_t i = 0; i < node.values.size(); ++i) {
            text += (i ? ", " : "") + node.values[i].description();
        }
        return text + "}";
    }
    case Predicate::Node::Type::And:
    case Predicate::Node::Type::Or: {
        const char* joiner = node.type == Predicate::Node::Type::And ? " AND " : " OR ";
        std::string text;
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            // Parentheses keep the grouping readable. Because combine flattens chains of the same
            // connective, a nested child here is normally of the other connective, so (a && b) ||
            // c prints as "(a == 1 AND b == 2) OR c == 3".
            const bool nested = node.children[i]->type == Predicate::Node::Type::And
                || node.children[i]->type == Predicate::Node::Type::Or;
            const std::string part = describeNode(*node.children[i]);
            text += (i ? joiner : "") + (nested ? "(" + part + ")" : part);
        }
        return text;
    }
    case Predicate::Node::Type::Not:
        return "NOT (" + describeNode(*node.children.front()) + ")";
    }
    return {};
}
} // namespace

Predicate::Predicate() : node(std::make_shared<Node>())
{}

Predicate Predicate::comparison(std::string keyPath, Operator op, StoreValue value)
{
    auto result = std::make_shared<Node>();
    result->type = Node::Type::Comparison;
    result->op = op;
    result->keyPath = std::move(keyPath);
    // A comparison built here always holds exactly one value, even when that value is null.
    result->values.push_back(std::move(value));
    return Predicate(std::move(result));
}

Predicate Predicate::in(std::string keyPath, std::vector<StoreValue> values)
{
    auto result = std::make_shared<Node>();
    result->type = Node::Type::Comparison;
    result->op = Operator::In;
    result->keyPath = std::move(keyPath);
    // The list may be empty, and then nothing matches in memory.
    result->values = std::move(values);
    return Predicate(std::move(result));
}

Predicate Predicate::combine(Node::Type type, const Predicate& a, const Predicate& b)
{
    auto result = std::make_shared<Node>();
    result->type = type;
    // Flatten chains of the same connective so SQL and descriptions stay flat.
    for (const Predicate* part : {&a, &b}) {
        if (part->node->type == type) {
            result->children.insert(result->children.end(), part->node->children.begin(), part->node->children.end());
        } else {
            result->children.push_back(part->node);
        }
    }
    return Predicate(std::move(result));
}

Predicate Predicate::operator&&(const Predicate& other) const
{
    return combine(Node::Type::And, *this, other);
}

Predicate Predicate::operator||(const Predicate& other) const
{
    return combine(Node::Type::Or, *this, other);
}

Predicate Predicate::operator!() const
{
    auto result = std::make_shared<Node>();
    result->type = Node::Type::Not;
    // Wraps the whole tree as the only child of the Not node; !!p keeps two Not levels rather than
    // collapsing them.
    result->children.push_back(node);
    return Predicate(std::move(result));
}

bool Predicate::evaluate(const ManagedObject& object) const
{
    return evaluateNode(*node, object);
}

std::string Predicate::description() const
{
    return describeNode(*node);
}

} // namespace quorvane
