#pragma once
// The nine kinds of skill type, as the generators tell them apart. A
// generator serves one kind; `Any` stands for the abstract parent, which
// every kind belongs to.
namespace quorvane {

enum class SkillTypeKind {
    Any,
    Addition,
    Subtraction,
    Multiplication,
    Division,
    AdditionWithMultipleOf,
    SubtractionByMultipleOf,
    Factor,
    Multiple,
    Prime,
};

// The entity name of the kind ("SkillTypeAddition"), for log lines.
const char* skillTypeKindName(SkillTypeKind kind);

} // namespace quorvane
