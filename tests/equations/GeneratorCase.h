#pragma once
// Table rows for the scripted-draw tests of the generator families: the
// skill type's numbers, the wanted (and avoided) answers, the draws in the
// order the generator asks for them and the equation expected, or none.
// Every row must use its whole script.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedDraws.h"
#include "equations/Equation.h"
#include "equations/generators/BaseEquationGenerator.h"

namespace quorvane {

struct ExpectedEquation {
    std::string value;
    int num1 = 0;
    int num2 = 0;
    int answer = 0;
    int correctAnswer = 0;
    bool isCorrect = false;
};

struct GeneratorCase {
    std::string name;
    std::shared_ptr<BaseEquationGenerator> generator;
    SkillTypeValues skillType;
    bool correct = true;
    std::vector<int> chosen;
    std::vector<int> all;
    std::vector<int> script;
    std::optional<ExpectedEquation> expected;
};

inline void runGeneratorCase(const GeneratorCase& c)
{
    SCOPED_TRACE(c.name);
    auto draws = ScriptedDraws::of(c.script);
    c.generator->setDraws(draws);
    const auto made = c.correct ? c.generator->correctEquationFor(c.skillType, 0, c.chosen)
                                : c.generator->wrongEquationFor(c.skillType, 0, c.chosen, c.all);
    c.generator->setDraws(nullptr);
    EXPECT_EQ(draws->remaining(), 0u);
    if (!c.expected) {
        EXPECT_EQ(made, nullptr) << made->value();
        return;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value(), c.expected->value);
    EXPECT_EQ(made->num1(), c.expected->num1);
    EXPECT_EQ(made->num2(), c.expected->num2);
    EXPECT_EQ(made->answer(), std::to_string(c.expected->answer));
    EXPECT_EQ(made->correctAnswer(), std::to_string(c.expected->correctAnswer));
    EXPECT_EQ(made->isCorrect(), c.expected->isCorrect);
}

// The same number `times` times, for scripts of refused draws.
inline std::vector<int> repeated(int number, int times)
{
    return std::vector<int>(static_cast<std::size_t>(times), number);
}

inline std::vector<int> joined(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace quorvane
