#pragma once
// What a dictionary fetch reads from each row or group: a key path's value
// ("resultType.entityId"), or a function over a key path ("max:", "min:",
// "sum:", "count:", "average:"). Aggregates see only saved rows.
#include <string>

namespace quorvane {

class Expression {
public:
    enum class Function { None, Max, Min, Sum, Count, Average };

    static Expression keyPath(std::string path) { return Expression(Function::None, std::move(path)); }
    static Expression max(std::string path) { return Expression(Function::Max, std::move(path)); }
    static Expression min(std::string path) { return Expression(Function::Min, std::move(path)); }
    static Expression sum(std::string path) { return Expression(Function::Sum, std::move(path)); }
    static Expression count(std::string path) { return Expression(Function::Count, std::move(path)); }
    static Expression average(std::string path) { return Expression(Function::Average, std::move(path)); }

    Function function() const { return fn; }
    const std::string& path() const { return keyPathText; }
    bool isAggregate() const { return fn != Function::None; }
    // "max:(entityId)" or the bare key path.
    std::string description() const
    {
        switch (fn) {
        case Function::None:
            return keyPathText;
        case Function::Max:
            return "max:(" + keyPathText + ")";
        case Function::Min:
            return "min:(" + keyPathText + ")";
        case Function::Sum:
            return "sum:(" + keyPathText + ")";
        case Function::Count:
            return "count:(" + keyPathText + ")";
        case Function::Average:
            return "average:(" + keyPathText + ")";
        }
        return keyPathText;
    }

private:
    Expression(Function function, std::string path) : fn(function), keyPathText(std::move(path)) {}

    Function fn;
    std::string keyPathText;
};

} // namespace quorvane
