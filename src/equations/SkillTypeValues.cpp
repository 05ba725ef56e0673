/*
 * Reads a SkillType store record into the plain SkillTypeValues struct. of() copies the attributes
 * every skill type has, then sets the kind by trying each concrete class in turn with dynamic
 * casts. readKindValues then copies the attributes only that kind has. isValidAnswer afterwards
 * checks answers against the copied values alone, with unset optionals already turned into 0 or
 * false.
 */
#include "equations/SkillTypeValues.h"

#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/SkillTypeAdditionWithMultipleOf.h"
#include "data/model/SkillTypeDivision.h"
#include "data/model/SkillTypeFactor.h"
#include "data/model/SkillTypeMultiple.h"
#include "data/model/SkillTypeMultiplication.h"
#include "data/model/SkillTypePrime.h"
#include "data/model/SkillTypeSubtraction.h"
#include "data/model/SkillTypeSubtractionByMultipleOf.h"

namespace quorvane {

namespace {

// The cast gives null when the record is not of class Kind, and readKindValues uses the result
// without a null check. So it must only run once kindOf has picked the matching kind.
template <class Kind>
std::shared_ptr<Kind> as(const std::shared_ptr<SkillType>& record)
{
    return std::dynamic_pointer_cast<Kind>(record);
}

// Every absent numeric attribute becomes 0. For example, a skill type without maxAnswer reads as
// if it allowed no answer above 0.
int number(std::optional<std::int32_t> value)
{
    return value.value_or(0);
}

void readKindValues(const std::shared_ptr<SkillType>& record, SkillTypeValues& values)
{
    // The switch follows values.kind, which of() set from this same record, so each cast matches
    // the record's class.
    switch (values.kind) {
    case SkillTypeKind::Addition:
        values.isWithCarry = as<SkillTypeAddition>(record)->isWithCarry().value_or(false);
        break;
    case SkillTypeKind::Subtraction:
        values.isWithBorrow = as<SkillTypeSubtraction>(record)->isWithBorrow().value_or(false);
        break;
    case SkillTypeKind::Multiplication:
        values.correctMultiplier = number(as<SkillTypeMultiplication>(record)->correctMultiplier());
        break;
    case SkillTypeKind::Division:
        values.correctDivisor = number(as<SkillTypeDivision>(record)->correctDivisor());
        break;
    case SkillTypeKind::AdditionWithMultipleOf: {
        const auto kind = as<SkillTypeAdditionWithMultipleOf>(record);
        values.num2MultipleOf = number(kind->num2MultipleOf());
        values.minMultiplier = number(kind->minMultiplier());
        values.isWithCarry = kind->isWithCarry().value_or(false);
        break;
    }
    case SkillTypeKind::SubtractionByMultipleOf: {
        const auto kind = as<SkillTypeSubtractionByMultipleOf>(record);
        values.num2MultipleOf = number(kind->num2MultipleOf());
        values.minMultiplier = number(kind->minMultiplier());
        values.isWithBorrow = kind->isWithBorrow().value_or(false);
        break;
    }
    case SkillTypeKind::Factor:
        values.minFactorsRequired = number(as<SkillTypeFactor>(record)->minFactorsRequired());
        break;
    // These kinds carry no extra attributes. Any is also the kind of a record whose class is none
    // of the listed ones.
    case SkillTypeKind::Any:
    case SkillTypeKind::Multiple:
    case SkillTypeKind::Prime:
        break;
    }
}

} // namespace

SkillTypeKind SkillTypeValues::kindOf(const std::shared_ptr<SkillType>& record)
{
    if (!record) {
        return SkillTypeKind::Any;
    }
    // Classes are tried in this fixed order, and the first match decides the kind.
    if (as<SkillTypeAddition>(record)) {
        return SkillTypeKind::Addition;
    }
    if (as<SkillTypeSubtraction>(record)) {
        return SkillTypeKind::Subtraction;
    }
    if (as<SkillTypeMultiplication>(record)) {
        return SkillTypeKind::Multiplication;
    }
    if (as<SkillTypeDivision>(record)) {
        return SkillTypeKind::Division;
    }
    if (as<SkillTypeAdditionWithMultipleOf>(record)) {
        return SkillTypeKind::AdditionWithMultipleOf;
    }
    if (as<SkillTypeSubtractionByMultipleOf>(record)) {
        return SkillTypeKind::SubtractionByMultipleOf;
    }
    if (as<SkillTypeFactor>(record)) {
        return SkillTypeKind::Factor;
    }
    if (as<SkillTypeMultiple>(record)) {
        return SkillTypeKind::Multiple;
    }
    if (as<SkillTypePrime>(record)) {
        return SkillTypeKind::Prime;
    }
    return SkillTypeKind::Any;
}

SkillTypeValues SkillTypeValues::of(const std::shared_ptr<SkillType>& record)
{
    SkillTypeValues values;
    // Returning here, before kindOf, means no cast ever runs on a null pointer.
    if (!record) {
        return values;
    }
    values.record = record;
    values.kind = kindOf(record);
    values.entityId = number(record->entityId());
    values.sequence = number(record->sequence());
    values.minAnswer = number(record->minAnswer());
    values.maxAnswer = number(record->maxAnswer());
    values.minNum1 = number(record->minNum1());
    values.maxNum1 = number(record->maxNum1());
    values.minWrongAnswer = number(record->minWrongAnswer());
    values.maxWrongAnswer = number(record->maxWrongAnswer());
    values.minAnswersPerPlay = number(record->minAnswersPerPlay());
    values.maxParallelSkillTypes = number(record->maxParallelSkillTypes());
    // The percentage belongs to the skill, not the skill type, so a skill type without a skill
    // keeps 0.
    if (const auto skill = record->skill()) {
        values.percentageCorrectAnswerPerPlay = skill->percentageCorrectAnswerPerPlay().value_or(0);
    }
    readKindValues(record, values);
    return values;
}

bool SkillTypeValues::isValidAnswer(int answer) const
{
    // Prime skips the range check, so -1 is its only answer whatever minAnswer and maxAnswer hold.
    if (kind == SkillTypeKind::Prime) {
        return answer == -1;
    }
    if (answer < minAnswer || answer > maxAnswer) {
        return false;
    }
    // For example, with correctMultiplier 4 and a range of 0 to 40, 12 passes and 14 fails. A
    // multiplier of 0 avoids a modulo by zero and admits only 0.
    if (kind == SkillTypeKind::Multiplication) {
        return correctMultiplier == 0 ? answer == 0 : answer % correctMultiplier == 0;
    }
    return true;
}

} // namespace quorvane
