#pragma once
// The equation on one candy: the text as generated, the operands as shown,
// its operator, its own answer and the wanted answer it was made against,
// and whether eating it answers the prompt. Made by the generators' factory
// (BaseEquationGenerator::createEquation); shared by the board, the play
// response and the play recorder. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quorvane {

class SkillType;

class Equation {
public:
    // Operator codes, one character each.
    static constexpr char AdditionOperator = '+';
    static constexpr char SubtractionOperator = '-';
    static constexpr char MultiplicationOperator = '*';
    static constexpr char DivisionOperator = '/';
    static constexpr char MultipleOperator = 'm';
    static constexpr char FactorOperator = 'f';
    static constexpr char PrimeOperator = 'p';
    static constexpr char BlankOperator = 'i';
    // The answer texts and operands of a blank candy; an operand of -1 means
    // there is none.
    static constexpr int NoNumber = -1;

    // Shown formats ("%d÷%d" uses U+00F7); "" for an unknown operator.
    static std::string getEquationFormatFromOperator(char op);
    // A format with each "%d" replaced by the next number, in order.
    static std::string format(const std::string& format, int num1, std::optional<int> num2);
    // A decimal text's integer value (a fraction is cut off); 0 for text
    // that is not a number.
    static int integerValue(const std::string& text);

    // The shown text: "" when num1 is negative, else the operator's shown
    // format with num1, and num2 too when it is 0 or more.
    std::string description() const;
    // The number of characters (not bytes) of description().
    std::size_t length() const;
    // `answer` read as a decimal number; text that is not a number reads as 0.
    int intAnswer() const;

    const std::shared_ptr<SkillType>& skillType() const { return skillTypeRecord; }
    void setSkillType(std::shared_ptr<SkillType> value) { skillTypeRecord = std::move(value); }
    const std::string& value() const { return valueText; }
    void setValue(std::string text) { valueText = std::move(text); }
    const std::string& correctAnswer() const { return correctAnswerText; }
    void setCorrectAnswer(std::string text) { correctAnswerText = std::move(text); }
    const std::string& answer() const { return answerText; }
    void setAnswer(std::string text) { answerText = std::move(text); }
    std::int32_t num1() const { return firstNumber; }
    void setNum1(std::int32_t number) { firstNumber = number; }
    std::int32_t num2() const { return secondNumber; }
    void setNum2(std::int32_t number) { secondNumber = number; }
    char op() const { return operatorCode; }
    void setOp(char code) { operatorCode = code; }
    // The play record's row of this equation, once written.
    std::optional<std::int32_t> gamePlayEqationEntityId() const { return gamePlayEquationId; }
    void setGamePlayEqationEntityId(std::optional<std::int32_t> entityId) { gamePlayEquationId = entityId; }
    bool isCorrect() const { return correct; }
    void setIsCorrect(bool flag) { correct = flag; }

private:
    std::shared_ptr<SkillType> skillTypeRecord;
    std::string valueText;
    std::string correctAnswerText;
    std::string answerText;
    std::int32_t firstNumber = 0;
    std::int32_t secondNumber = 0;
    char operatorCode = 0;
    std::optional<std::int32_t> gamePlayEquationId;
    bool correct = false;
};

} // namespace quorvane
