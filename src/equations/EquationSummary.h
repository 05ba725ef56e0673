#pragma once
// One skill type's part of a board: its wanted answers, the answers wrong
// equations avoid, how many correct and wrong equations it put on the
// board, and the generator that makes more of them when the board replaces
// a candy. Made by BaseEquationGenerator, merged by the play response, read
// by the board and the play recorder. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

class EquationGenerator;
class SkillType;

class EquationSummary {
public:
    EquationSummary(std::shared_ptr<SkillType> skillType, std::vector<int> chosenAnswer, std::vector<int> allAnswers,
                    std::shared_ptr<EquationGenerator> equationGenerator, std::int32_t totalCorrectAnswers,
                    std::int32_t totalWrongAnswers);

    // The board calls these when it makes a replacement candy of that kind.
    void incrementTotalCorrectAnswers() { ++correctCount; }
    void incrementTotalWrongAnswers() { ++wrongCount; }

    const std::shared_ptr<SkillType>& skillType() const { return skillTypeRecord; }
    void setSkillType(std::shared_ptr<SkillType> value) { skillTypeRecord = std::move(value); }
    const std::vector<int>& chosenAnswer() const { return chosen; }
    void setChosenAnswer(std::vector<int> answers) { chosen = std::move(answers); }
    const std::vector<int>& allAnswers() const { return all; }
    void setAllAnswers(std::vector<int> answers) { all = std::move(answers); }
    // None for summaries rebuilt from a received two-player board.
    const std::shared_ptr<EquationGenerator>& equationGenerator() const { return generator; }
    void setEquationGenerator(std::shared_ptr<EquationGenerator> value) { generator = std::move(value); }
    std::int32_t totalCorrectAnswers() const { return correctCount; }
    void setTotalCorrectAnswers(std::int32_t count) { correctCount = count; }
    std::int32_t totalWrongAnswers() const { return wrongCount; }
    void setTotalWrongAnswers(std::int32_t count) { wrongCount = count; }

private:
    std::shared_ptr<SkillType> skillTypeRecord;
    std::vector<int> chosen;
    std::vector<int> all;
    std::shared_ptr<EquationGenerator> generator;
    std::int32_t correctCount = 0;
    std::int32_t wrongCount = 0;
};

} // namespace quorvane
