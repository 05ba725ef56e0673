#pragma once
// The leaf scheme shared by the two-operand families (addition, subtraction,
// their multiple-of forms, multiplication, division): each family has an
// Equality, InEquality, LessThan and GreaterThan leaf, which differ only in
// the result subtypes they serve and in which of the family's two
// operations (equality, inequality of a type) makes their correct and wrong
// equations. Also the value window and the value step of the inequality
// operation that most of these families use. Stateless.
#include <memory>
#include <optional>
#include <vector>

#include "equations/generators/BaseEquationGenerator.h"

namespace quorvane {

class BaseComparisonEquationGenerator : public BaseEquationGenerator {
public:
    enum class Leaf { Equality, InEquality, LessThan, GreaterThan };

    // Inequality types: the wrong equation of an Equality leaf, the correct
    // one of an InEquality leaf, a value below and a value above the answer.
    static constexpr int WrongOfEqualityType = 1;
    static constexpr int CorrectOfInEqualityType = 2;
    static constexpr int BelowAnswerType = 5;
    static constexpr int AboveAnswerType = 6;
    // Draws of a value judged before the inequality operation gives up.
    static constexpr int MaxJudgedValueDraws = 9;
    // Attempts at the operands of one equation.
    static constexpr int MaxOperandAttempts = 11;
    // Inequality values below this are refused.
    static constexpr int SmallestInequalityValue = 2;
    // A LessThan or GreaterThan wrong equation shows the answer itself when a
    // draw from 1 to FormDrawMax is divisible by EqualityFormEvery.
    static constexpr int FormDrawMax = 100;
    static constexpr int EqualityFormEvery = 5;

    explicit BaseComparisonEquationGenerator(Leaf leaf);

    Leaf leaf() const { return leafKind; }
    std::vector<int> getResultSubTypes() const override;
    std::shared_ptr<Equation> makeCorrectEquation(const SkillTypeValues& skillType, int index,
                                                  const std::vector<int>& chosenAnswers) override;
    std::shared_ptr<Equation> makeWrongEquation(const SkillTypeValues& skillType, int index,
                                                const std::vector<int>& chosenAnswers,
                                                const std::vector<int>& allAnswers) override;
    bool isRightAnswer(int value, const std::vector<int>& chosenAnswers) const override;

    // An equation whose value is one of the chosen answers, or null.
    virtual std::shared_ptr<Equation> generateEqualityEquationFor(const SkillTypeValues& skillType,
                                                                  const std::vector<int>& chosenAnswers,
                                                                  bool isCorrect) = 0;
    // An equation whose value lies in the type's window and is not excluded.
    virtual std::shared_ptr<Equation> generateInEqualityEquationFor(const SkillTypeValues& skillType,
                                                                    const std::vector<int>& chosenAnswers,
                                                                    const std::vector<int>& allAnswers, bool isCorrect,
                                                                    int inequalityType) = 0;
    // The window of inequality values for the answer: below it for type 5
    // (reaching down to minWrongAnswer), above it for type 6 (up to
    // maxWrongAnswer), minWrongAnswer to maxWrongAnswer otherwise.
    virtual int getMinNum1(const SkillTypeValues& skillType, int inequalityType, int chosenAnswer) const;
    virtual int getMaxNum1(const SkillTypeValues& skillType, int inequalityType, int chosenAnswer) const;

    // Whether a value suits the type: below the answer for type 5, above it
    // for type 6. A wrong equation must also miss every chosen answer's side,
    // so no other wanted answer makes it right.
    static bool isOnSide(int inequalityType, int value, int answer, const std::vector<int>& chosenAnswers,
                         bool isCorrect);

protected:
    struct ValueDraw {
        int answer = 0;
        int value = 0;
        // Draws used, 1 for the first.
        int draws = 0;
    };

    // The value step: picks the answer, then draws values in its window until
    // one of at least SmallestInequalityValue, not excluded and on the type's
    // side comes up; none after MaxJudgedValueDraws draws.
    std::optional<ValueDraw> drawInequalityValue(const SkillTypeValues& skillType,
                                                 const std::vector<int>& chosenAnswers,
                                                 const std::vector<int>& excluded, bool isCorrect, int inequalityType);
    static bool contains(const std::vector<int>& list, int value);

private:
    Leaf leafKind;
};

} // namespace quorvane
