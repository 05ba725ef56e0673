#pragma once
// The single entry point that fills a board with equations: it asks its
// skill-type fetching strategy what the play tests, lets the generator that
// serves each skill type with the prompt's result subtype make that skill
// type's share, merges the shares and shuffles them into board order. Holds
// the 28 generators in registry order. One shared instance for the life of
// the process; main thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

class EquationGenerator;
class EquationGeneratorResponse;
class SkillTypeFetchingStrategy;
class SkillTypeTestingDetails;
class TopicResultSubType;

class EquationGenerators {
public:
    static EquationGenerators& getSharedInstance();

    // A registry of new generators in registry order and the default strategy.
    EquationGenerators();

    // The equations of one play for the learner, in board order: exactly
    // `totalEquations` of them. Throws EquationGenerationError when the play
    // cannot be decided.
    std::shared_ptr<EquationGeneratorResponse> generateFor(std::int32_t studentId, int totalEquations);
    // One skill type's share made by one generator, when it serves the skill
    // type with the prompt's subtype, merged into `response`.
    void generateEquationsFor(const SkillTypeTestingDetails& details,
                              const std::shared_ptr<EquationGenerator>& generator,
                              const std::shared_ptr<TopicResultSubType>& topicResultSubType, std::int32_t studentId,
                              EquationGeneratorResponse& response);

    const std::vector<std::shared_ptr<EquationGenerator>>& generators() const { return generatorList; }
    void setGenerators(std::vector<std::shared_ptr<EquationGenerator>> value) { generatorList = std::move(value); }
    const std::shared_ptr<SkillTypeFetchingStrategy>& skillTypeFetchingStrategy() const { return strategy; }
    void setSkillTypeFetchingStrategy(std::shared_ptr<SkillTypeFetchingStrategy> value) { strategy = std::move(value); }

    // The 28 generators, new, in registry order.
    static std::vector<std::shared_ptr<EquationGenerator>> createGenerators();

private:
    void giveUnservedSharesToTestedSkillType(std::vector<SkillTypeTestingDetails>& details,
                                             const std::shared_ptr<TopicResultSubType>& topicResultSubType) const;

    std::vector<std::shared_ptr<EquationGenerator>> generatorList;
    std::shared_ptr<SkillTypeFetchingStrategy> strategy;
};

} // namespace quorvane
