#pragma once
// The decision of one play: its prompt and the skill types that share the
// board, the parallel ones first and the skill type under test last. Made
// by the skill-type choice, read by EquationGenerators; a plain value.
#include <memory>
#include <vector>

#include "equations/SkillTypeTestingDetails.h"

namespace quorvane {

class TopicResultSubType;

class TopicResultSubTypeSkillTypes {
public:
    TopicResultSubTypeSkillTypes(std::shared_ptr<TopicResultSubType> topicResultSubType,
                                 std::vector<SkillTypeTestingDetails> skillTypes)
        : prompt(std::move(topicResultSubType)), details(std::move(skillTypes))
    {}

    const std::shared_ptr<TopicResultSubType>& topicResultSubType() const { return prompt; }
    void setTopicResultSubType(std::shared_ptr<TopicResultSubType> value) { prompt = std::move(value); }
    const std::vector<SkillTypeTestingDetails>& skillTypes() const { return details; }
    std::vector<SkillTypeTestingDetails>& skillTypes() { return details; }

private:
    std::shared_ptr<TopicResultSubType> prompt;
    std::vector<SkillTypeTestingDetails> details;
};

} // namespace quorvane
