#pragma once
// What every equation generator offers: whether it serves a skill type with
// a result subtype, single correct and wrong equations (the board asks for
// them to replace candies), the wanted answers of a play and the equations
// of one skill type's share of a board. All 28 generators implement it
// through BaseEquationGenerator; the registry EquationGenerators owns them.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorvane {

class Equation;
class EquationGeneratorResponse;
class ResultSubType;
class SkillType;
class TopicResultSubType;

class EquationGenerator : public std::enable_shared_from_this<EquationGenerator> {
public:
    virtual ~EquationGenerator() = default;

    virtual bool canGenerateFor(const std::shared_ptr<SkillType>& skillType,
                                const std::shared_ptr<ResultSubType>& resultSubType) const = 0;
    // One correct equation for one of the wanted answers, or null. The index
    // is the running number of the equation within its kind (0 for a
    // replacement candy).
    virtual std::shared_ptr<Equation> generateCorrectEquationFor(const std::shared_ptr<SkillType>& skillType, int index,
                                                                 const std::vector<int>& chosenAnswers) = 0;
    // One wrong equation whose answer avoids `allAnswers`, or null.
    virtual std::shared_ptr<Equation> generateWrongEquationFor(const std::shared_ptr<SkillType>& skillType, int index,
                                                               const std::vector<int>& chosenAnswers,
                                                               const std::vector<int>& allAnswers) = 0;
    // The next wanted answer, avoiding the reference where the range allows.
    virtual std::optional<int> chooseNextAnswer(const std::shared_ptr<SkillType>& skillType,
                                                std::optional<int> reference) = 0;
    // `count` equations of the skill type, with its summaries.
    virtual std::shared_ptr<EquationGeneratorResponse>
    generateEquations(const std::shared_ptr<SkillType>& skillType,
                      const std::shared_ptr<TopicResultSubType>& topicResultSubType, const std::vector<int>& answers,
                      const std::vector<int>& allAnswers, std::int32_t studentId, int count) = 0;
    // The wanted answers of a play for the learner.
    virtual std::vector<int> chooseAnswer(const std::shared_ptr<SkillType>& skillType, std::int32_t studentId,
                                          const std::shared_ptr<ResultSubType>& resultSubType) = 0;
};

} // namespace quorvane
