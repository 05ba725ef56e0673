#pragma once
// One skill type's part of a play, as the skill-type choice decides it: the
// skill type, the play's wanted answers and how many of the board's
// equations it gets. A plain value, made by DefaultSkillTypeFetchingStrategy
// and read by EquationGenerators.
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

class SkillType;

class SkillTypeTestingDetails {
public:
    SkillTypeTestingDetails(std::shared_ptr<SkillType> skillType, std::vector<int> answers, std::int32_t count)
        : skillTypeRecord(std::move(skillType)), answerList(std::move(answers)), equationCount(count)
    {}

    const std::shared_ptr<SkillType>& skillType() const { return skillTypeRecord; }
    void setSkillType(std::shared_ptr<SkillType> value) { skillTypeRecord = std::move(value); }
    const std::vector<int>& answers() const { return answerList; }
    void setAnswers(std::vector<int> value) { answerList = std::move(value); }
    std::int32_t count() const { return equationCount; }
    void setCount(std::int32_t value) { equationCount = value; }

private:
    std::shared_ptr<SkillType> skillTypeRecord;
    std::vector<int> answerList;
    std::int32_t equationCount = 0;
};

} // namespace quorvane
