/*
 * Shared behaviour of the two-operand families. Each leaf maps makeCorrectEquation and
 * makeWrongEquation onto the family's equality or inequality operation with a fixed inequality
 * type, and isRightAnswer judges a value by the leaf's rule. The inequality operations use
 * drawInequalityValue, which picks a chosen answer, bounds a value window with getMinNum1 and
 * getMaxNum1, and draws until isOnSide and the exclusions accept a value.
 */
#include "equations/generators/BaseComparisonEquationGenerator.h"

#include <algorithm>

namespace quorvane {

BaseComparisonEquationGenerator::BaseComparisonEquationGenerator(Leaf leaf) : leafKind(leaf)
{}

// Each leaf serves a fixed list of result subtype numbers. An enum value outside the switch gives
// an empty list.
std::vector<int> BaseComparisonEquationGenerator::getResultSubTypes() const
{
    switch (leafKind) {
    case Leaf::Equality:
        return {1, 3};
    case Leaf::InEquality:
        return {2, 4};
    case Leaf::LessThan:
        return {5};
    case Leaf::GreaterThan:
        return {6};
    }
    return {};
}

// The index argument is unused by every leaf.
std::shared_ptr<Equation> BaseComparisonEquationGenerator::makeCorrectEquation(const SkillTypeValues& skillType, int,
                                                                               const std::vector<int>& chosenAnswers)
{
    switch (leafKind) {
    case Leaf::Equality:
        return generateEqualityEquationFor(skillType, chosenAnswers, true);
    case Leaf::InEquality:
        // The chosen answers are also the exclusion list here, so a correct InEquality value never
        // equals a chosen answer.
        return generateInEqualityEquationFor(skillType, chosenAnswers, chosenAnswers, true, CorrectOfInEqualityType);
    case Leaf::LessThan:
        return generateInEqualityEquationFor(skillType, chosenAnswers, chosenAnswers, true, BelowAnswerType);
    case Leaf::GreaterThan:
        return generateInEqualityEquationFor(skillType, chosenAnswers, chosenAnswers, true, AboveAnswerType);
    }
    return nullptr;
}

std::shared_ptr<Equation> BaseComparisonEquationGenerator::makeWrongEquation(const SkillTypeValues& skillType, int,
                                                                             const std::vector<int>& chosenAnswers,
                                                                             const std::vector<int>& allAnswers)
{
    switch (leafKind) {
    case Leaf::Equality:
        // Excluding allAnswers keeps the wrong value off every answer in play, not just the chosen
        // ones.
        return generateInEqualityEquationFor(skillType, chosenAnswers, allAnswers, false, WrongOfEqualityType);
    case Leaf::InEquality:
        // For an InEquality leaf, the wrong candy is one that equals a chosen answer.
        return generateEqualityEquationFor(skillType, chosenAnswers, false);
    case Leaf::LessThan:
    case Leaf::GreaterThan:
        break;
    }
    // One wrong candy in five shows the answer itself; the others lie on the
    // far side of it.
    if (draws().between(1, FormDrawMax) % EqualityFormEvery == 0) {
        return generateEqualityEquationFor(skillType, chosenAnswers, false);
    }
    // A LessThan leaf's wrong value lies above the answer, and a GreaterThan leaf's lies below it.
    const int farSide = leafKind == Leaf::LessThan ? AboveAnswerType : BelowAnswerType;
    return generateInEqualityEquationFor(skillType, chosenAnswers, chosenAnswers, false, farSide);
}

bool BaseComparisonEquationGenerator::isRightAnswer(int value, const std::vector<int>& chosenAnswers) const
{
    switch (leafKind) {
    case Leaf::Equality:
        return contains(chosenAnswers, value);
    case Leaf::InEquality:
        return !contains(chosenAnswers, value);
    case Leaf::LessThan:
        // One chosen answer is enough: with chosen {4, 9}, the value 6 is right for LessThan
        // because 6 < 9.
        return std::any_of(chosenAnswers.begin(), chosenAnswers.end(), [&](int answer) { return value < answer; });
    case Leaf::GreaterThan:
        return std::any_of(chosenAnswers.begin(), chosenAnswers.end(), [&](int answer) { return value > answer; });
    }
    return false;
}

int BaseComparisonEquationGenerator::getMinNum1(const SkillTypeValues& skillType, int inequalityType,
                                                int chosenAnswer) const
{
    if (inequalityType == BelowAnswerType) {
        // Example: minWrongAnswer 3 and answer 8 give the window 3..7. Answer 2 gives 1..1, and
        // since 1 is below SmallestInequalityValue the draw fails after MaxJudgedValueDraws tries.
        return std::min(skillType.minWrongAnswer, chosenAnswer - 1);
    }
    if (inequalityType == AboveAnswerType) {
        return chosenAnswer + 1;
    }
    return skillType.minWrongAnswer;
}

int BaseComparisonEquationGenerator::getMaxNum1(const SkillTypeValues& skillType, int inequalityType,
                                                int chosenAnswer) const
{
    if (inequalityType == BelowAnswerType) {
        return chosenAnswer - 1;
    }
    if (inequalityType == AboveAnswerType) {
        // Example: maxWrongAnswer 20 and answer 8 give 9..20. Answer 25 gives only 26.
        return std::max(skillType.maxWrongAnswer, chosenAnswer + 1);
    }
    return skillType.maxWrongAnswer;
}

bool BaseComparisonEquationGenerator::isOnSide(int inequalityType, int value, int answer,
                                               const std::vector<int>& chosenAnswers, bool isCorrect)
{
    if (inequalityType == BelowAnswerType) {
        // A wrong value must lie below every chosen answer. With chosen {4, 9} and picked answer
        // 9, the value 6 is refused because it would exceed 4 and so be right for GreaterThan.
        return value < answer && (isCorrect || std::all_of(chosenAnswers.begin(), chosenAnswers.end(), [&](int other) {
                                      return value < other;
                                  }));
    }
    if (inequalityType == AboveAnswerType) {
        return value > answer && (isCorrect || std::all_of(chosenAnswers.begin(), chosenAnswers.end(), [&](int other) {
                                      return value > other;
                                  }));
    }
    // Other types accept any value; only the window, the minimum and the exclusions limit them.
    return true;
}

std::optional<BaseComparisonEquationGenerator::ValueDraw> BaseComparisonEquationGenerator::drawInequalityValue(
    const SkillTypeValues& skillType, const std::vector<int>& chosenAnswers, const std::vector<int>& excluded,
    bool isCorrect, int inequalityType)
{
    // An empty chosenAnswers list ends the step with no value.
    const auto answer = draws().pick(chosenAnswers);
    if (!answer) {
        return std::nullopt;
    }
    const int lower = getMinNum1(skillType, inequalityType, *answer);
    const int upper = getMaxNum1(skillType, inequalityType, *answer);
    // Counting from 1 lets ValueDraw.draws hold the number of draws used.
    for (int drawn = 1; drawn <= MaxJudgedValueDraws; ++drawn) {
        const int value = draws().between(lower, upper);
        if (value >= SmallestInequalityValue && !contains(excluded, value)
            && isOnSide(inequalityType, value, *answer, chosenAnswers, isCorrect)) {
            return ValueDraw{*answer, value, drawn};
        }
    }
    return std::nullopt;
}

bool BaseComparisonEquationGenerator::contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace quorvane
