/*
 * Gives tests a check of generator output that does not depend on the generators themselves.
 * answersPrompt picks a test from the skill type kind: multiple, factor or prime/composite for the
 * one-number kinds, and a comparison by subtype for every other kind. answersPrefix reaches the
 * same tests from the displayed prompt text. anyAnswer is the shared "holds for at least one
 * answer" step. expectArithmetic returns nothing and only records gtest expectations on one
 * Equation, so its failures add up and do not stop the calling test.
 */
#pragma once
// What a prompt asks, judged here apart from the generators: whether a
// candy's value answers it, by result subtype and kind (1 and 3 equal to,
// 2 and 4 not equal to, 5 less than, 6 greater than one of the answers;
// multiples, factors, primes and composites for the one-number kinds) or by
// the prompt's prefix; and whether an equation's arithmetic holds.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "equations/Equation.h"
#include "equations/SkillTypeKind.h"

namespace quorvane::oracle {

// Counts divisors by trying every i from 1 to number, so 6 gives 4 (1, 2, 3, 6) and 7 gives 2.
// Anything at or below 1 reports one divisor, which keeps 0, 1 and negatives out of both the prime
// and the composite test.
inline int factorCount(int number)
{
    if (number <= 1) {
        return 1;
    }
    int count = 0;
    for (int i = 1; i <= number; ++i) {
        count += number % i == 0 ? 1 : 0;
    }
    return count;
}

inline bool isPrime(int number)
{
    return number > 1 && factorCount(number) == 2;
}

inline bool isComposite(int number)
{
    return number > 1 && factorCount(number) > 2;
}

// Takes any callable through the abbreviated auto parameter. An empty answer list gives false for
// every test.
inline bool anyAnswer(const std::vector<int>& answers, auto test)
{
    return std::any_of(answers.begin(), answers.end(), test);
}

inline bool isMultiple(int value, const std::vector<int>& bases)
{
    // The base > 0 check keeps a zero base out of the modulo. 0 counts as a multiple of any
    // positive base, and 12 against bases {5, 4} passes through 4.
    return anyAnswer(bases, [&](int base) { return base > 0 && value % base == 0; });
}

inline bool isFactor(int value, const std::vector<int>& numbers)
{
    // Both sides must be positive, so 0 is never a factor. 3 against {12, 5} passes because 12 % 3
    // == 0.
    return anyAnswer(numbers, [&](int number) { return value > 0 && number > 0 && number % value == 0; });
}

// Subtypes 1 and 3 need a match with some answer, and 2 and 4 need a miss on every answer. So an
// empty list passes 2 and 4 but fails 1, 3, 5 and 6. Subtypes 5 and 6 need only one answer to
// compare against: 5 is less than 9 in {3, 9}, so it passes. Any other subtype gives false.
inline bool comparisonAnswers(int subType, int value, const std::vector<int>& answers)
{
    switch (subType) {
    case 1:
    case 3:
        return anyAnswer(answers, [&](int answer) { return value == answer; });
    case 2:
    case 4:
        return !anyAnswer(answers, [&](int answer) { return value == answer; });
    case 5:
        return anyAnswer(answers, [&](int answer) { return value < answer; });
    case 6:
        return anyAnswer(answers, [&](int answer) { return value > answer; });
    }
    return false;
}

inline bool answersPrompt(SkillTypeKind kind, int subType, int value, const std::vector<int>& answers)
{
    switch (kind) {
    case SkillTypeKind::Multiple:
        return isMultiple(value, answers);
    case SkillTypeKind::Factor:
        return isFactor(value, answers);
    case SkillTypeKind::Prime:
        // For the prime kind only subtype 1 means primes; every other subtype means composites.
        return subType == 1 ? isPrime(value) : isComposite(value);
    default:
        return comparisonAnswers(subType, value, answers);
    }
}

// By the words the child reads.
inline bool answersPrefix(const std::string& prefix, int value, const std::vector<int>& answers)
{
    // Prefixes match exactly and case-sensitively, and map onto the same subtypes answersPrompt
    // uses.
    if (prefix == "Equal To") {
        return comparisonAnswers(1, value, answers);
    }
    if (prefix == "Not Equal To") {
        return comparisonAnswers(2, value, answers);
    }
    if (prefix == "Less Than") {
        return comparisonAnswers(5, value, answers);
    }
    if (prefix == "Greater Than") {
        return comparisonAnswers(6, value, answers);
    }
    if (prefix == "Multiples Of") {
        return isMultiple(value, answers);
    }
    if (prefix == "Factors Of") {
        return isFactor(value, answers);
    }
    if (prefix == "Select All Primes") {
        return isPrime(value);
    }
    if (prefix == "Select All Composite") {
        return isComposite(value);
    }
    // ADD_FAILURE is non-fatal, so the caller keeps running and receives false.
    ADD_FAILURE() << "unknown prompt " << prefix;
    return false;
}

// The shown operands, the operator and the value agree, and the text keeps
// the generator's order of the operands.
inline void expectArithmetic(const Equation& equation)
{
    const int a = equation.num1();
    const int b = equation.num2();
    const int value = equation.intAnswer();
    const std::string first = std::to_string(a);
    const std::string second = std::to_string(b);
    switch (equation.op()) {
    case '+':
        EXPECT_EQ(a + b, value);
        // Addition text may show the operands in either order.
        EXPECT_TRUE(equation.value() == first + "+" + second || equation.value() == second + "+" + first);
        break;
    case '-':
        EXPECT_EQ(a - b, value);
        // A negative b would put two minus signs in the text.
        EXPECT_GE(b, 0);
        EXPECT_EQ(equation.value(), first + "-" + second);
        break;
    case '*':
        EXPECT_EQ(a * b, value);
        // Multiplication is written with the letter x, not an asterisk.
        EXPECT_EQ(equation.value(), first + "x" + second);
        break;
    case '/':
        // b is checked positive, and the quotient is checked by multiplying back: 12/4 with value
        // 3 passes because 3 * 4 == 12, while a division with a remainder fails.
        EXPECT_GT(b, 0);
        EXPECT_EQ(a, value * b);
        EXPECT_EQ(equation.value(), first + "/" + second);
        break;
    case 'm':
    case 'f':
    case 'p':
        // The one-number operators carry -1 as the second operand and show the first operand alone
        // as the text.
        EXPECT_EQ(b, -1);
        EXPECT_EQ(a, value);
        EXPECT_EQ(equation.value(), first);
        break;
    // The 'i' form carries -1 as its first operand, an empty text and the answer "-1", and is
    // never correct.
    case 'i':
        EXPECT_EQ(a, -1);
        EXPECT_EQ(equation.value(), "");
        EXPECT_EQ(equation.answer(), "-1");
        EXPECT_FALSE(equation.isCorrect());
        break;
    default:
        ADD_FAILURE() << "operator " << equation.op();
    }
}

} // namespace quorvane::oracle
