#pragma once
// The skill-type choice of every play: the skill type under test and its
// prompt (from FullAppStrategy), the wanted answers its generator draws,
// the skill types that share the board (same domain and topic category,
// enabled, the answer in their range) and the equations each one gets: an
// equal share, half for a finished one, the rest to the skill type under
// test. One shared instance; reads the store afresh for every play.
#include <cstdint>
#include <memory>
#include <vector>

#include "equations/SkillTypeFetchingStrategy.h"

namespace quorvane {

class SkillType;
class TopicResultSubType;

class DefaultSkillTypeFetchingStrategy : public SkillTypeFetchingStrategy {
public:
    static std::shared_ptr<DefaultSkillTypeFetchingStrategy> getSharedInstance();

    // The parallel skill types first, the skill type under test last. Throws
    // EquationGenerationError when there is no skill type to test, no prompt
    // or no wanted answer.
    TopicResultSubTypeSkillTypes
    fetchSkillTypesTestingDetailsFor(std::int32_t studentId, int totalEquations,
                                     const std::vector<std::shared_ptr<EquationGenerator>>& generators) override;
    // The answers of every generator that serves the skill type with the
    // prompt's subtype, in list order.
    std::vector<int> chooseAnswerFor(const std::shared_ptr<SkillType>& skillType, std::int32_t studentId,
                                     const std::vector<std::shared_ptr<EquationGenerator>>& generators,
                                     const std::shared_ptr<TopicResultSubType>& topicResultSubType);
    // The skill types that share the board for the first answer, at most the
    // skill type's maxParallelSkillTypes.
    std::vector<std::shared_ptr<SkillType>>
    fetchMatchingInCompleteSkillTypes(std::int32_t studentId, const std::shared_ptr<SkillType>& skillType,
                                      const std::vector<int>& answers);
    // Each parallel skill type's share of n equations, then the skill type
    // under test with the rest.
    static std::vector<SkillTypeTestingDetails> shareEquations(std::int32_t studentId, int totalEquations,
                                                               const std::shared_ptr<SkillType>& skillType,
                                                               const std::vector<std::shared_ptr<SkillType>>& parallel,
                                                               const std::vector<int>& answers);
};

} // namespace quorvane
