#pragma once
// The prompts of a topic as a play uses them: one chosen at random among the
// result types the learner has switched on (any prompt of the topic when
// none fits), the wrong-answer message a prompt gives for an eaten candy,
// and whether a result subtype is one of a generator's. Class operations
// over the store's default context; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class ResultSubType;
class TopicResultSubType;

class TopicResultSubTypeQueries {
public:
    static constexpr int PromptRetries = 2;
    static constexpr const char* NoPromptName = "No results for topic id";
    static constexpr const char* WrongAnswerMessage = "Wrong Answer";

    // One of the topic's prompts among the learner's enabled result types,
    // else any prompt of the topic. Throws EquationGenerationError when the
    // topic has no prompt at all.
    static std::shared_ptr<TopicResultSubType> findEnabledFor(std::int32_t studentId, std::int32_t topicEntityId);
    static std::shared_ptr<TopicResultSubType> getRandomTopicResultSubTypeFor(std::int32_t topicEntityId);
    static std::shared_ptr<TopicResultSubType> getRandomTopicResultSubTypeFor(std::int32_t topicEntityId,
                                                                             int retries);
    // The message for a wrongly eaten candy: the equation's text, its value
    // and the wanted answer as text, by the prompt's prefix.
    static std::string getErrorMessage(const TopicResultSubType& prompt, const std::string& equation,
                                       int equationAnswer, const std::string& answer);
    // Whether the subtype's number is among the values.
    static bool isOneOf(const ResultSubType& resultSubType, const std::vector<int>& values);

private:
    static std::shared_ptr<TopicResultSubType> pickAtRandom(const std::vector<std::shared_ptr<TopicResultSubType>>& rows);
};

} // namespace quorvane
