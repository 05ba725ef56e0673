/*
 * Maps each SkillTypeKind to the entity name used in log lines.
 */
#include "equations/SkillTypeKind.h"

namespace quorvane {

const char* skillTypeKindName(SkillTypeKind kind)
{
    // Each enumerator has its own case, so every valid kind returns here, and a new kind needs a
    // name added here.
    switch (kind) {
    case SkillTypeKind::Any:
        return "SkillType";
    case SkillTypeKind::Addition:
        return "SkillTypeAddition";
    case SkillTypeKind::Subtraction:
        return "SkillTypeSubtraction";
    case SkillTypeKind::Multiplication:
        return "SkillTypeMultiplication";
    case SkillTypeKind::Division:
        return "SkillTypeDivision";
    case SkillTypeKind::AdditionWithMultipleOf:
        return "SkillTypeAdditionWithMultipleOf";
    case SkillTypeKind::SubtractionByMultipleOf:
        return "SkillTypeSubtractionByMultipleOf";
    case SkillTypeKind::Factor:
        return "SkillTypeFactor";
    case SkillTypeKind::Multiple:
        return "SkillTypeMultiple";
    case SkillTypeKind::Prime:
        return "SkillTypePrime";
    }
    // Reached only for a value outside the enumerators, which gets the parent's name.
    return "SkillType";
}

} // namespace quorvane
