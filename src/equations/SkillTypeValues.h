#pragma once
// The numbers of one skill type, read once from its store record, so the
// generator families work on plain values (and tests can hand them values
// without a store). Absent attributes read as 0, absent flags as unset.
// Built by BaseEquationGenerator for every generation; a plain value.
#include <cstdint>
#include <memory>

#include "equations/SkillTypeKind.h"

namespace quorvane {

class SkillType;

struct SkillTypeValues {
    // The values of a record, its kind taken from its class; an empty record
    // gives the values of kind Any with every number 0.
    static SkillTypeValues of(const std::shared_ptr<SkillType>& record);
    static SkillTypeKind kindOf(const std::shared_ptr<SkillType>& record);

    // Whether an answer suits the skill type when it shares a board with
    // another one: within minAnswer to maxAnswer; a multiplication answer
    // must also be a multiple of correctMultiplier (only 0 qualifies for a
    // correctMultiplier of 0); a prime skill type accepts only -1.
    bool isValidAnswer(int answer) const;

    std::shared_ptr<SkillType> record;
    SkillTypeKind kind = SkillTypeKind::Any;
    std::int32_t entityId = 0;
    int sequence = 0;
    int minAnswer = 0;
    int maxAnswer = 0;
    int minNum1 = 0;
    int maxNum1 = 0;
    int minWrongAnswer = 0;
    int maxWrongAnswer = 0;
    int minAnswersPerPlay = 0;
    int maxParallelSkillTypes = 0;
    // Of the skill: percent of a board's equations that are correct.
    double percentageCorrectAnswerPerPlay = 0;
    bool isWithCarry = false;
    bool isWithBorrow = false;
    int correctMultiplier = 0;
    int correctDivisor = 0;
    int num2MultipleOf = 0;
    int minMultiplier = 0;
    int minFactorsRequired = 0;
};

} // namespace quorvane
