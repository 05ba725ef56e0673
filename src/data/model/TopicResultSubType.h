#pragma once
// A prompt of a topic for one result subtype; `promptPrefix` leads the
// prompt and chooses the wrong-answer message.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class ResultSubType;
class Topic;

class TopicResultSubType : public ManagedRecord<TopicResultSubType> {
public:
    static constexpr const char* kEntityName = "TopicResultSubType";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> promptPrefix{"promptPrefix"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey topic{"topic"};
        static constexpr RelationshipKey resultSubType{"resultSubType"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> promptPrefix() const { return valueOf(Attributes::promptPrefix); }
    void setPromptPrefix(std::optional<std::string> value) { setValueOf(Attributes::promptPrefix, std::move(value)); }
    std::shared_ptr<Topic> topic() const;
    void setTopic(const std::shared_ptr<Topic>& value);
    std::shared_ptr<ResultSubType> resultSubType() const;
    void setResultSubType(const std::shared_ptr<ResultSubType>& value);

    // Prompt lookups ask this many times before giving up on a topic.
    static constexpr std::int32_t kPromptRetries = 2;
    static constexpr const char* kWrongAnswer = "Wrong Answer";

    // A prompt of the topic drawn at random among those of the learner's
    // switched-on result types; any prompt of the topic when none of those
    // has one. Null (logged) for a topic without prompts.
    static std::shared_ptr<TopicResultSubType> findEnabledFor(std::int32_t studentId, std::int32_t topicId);
    // A prompt of the topic drawn at random, whatever the learner's switches;
    // null (logged) when the topic has none after the retries.
    static std::shared_ptr<TopicResultSubType> getRandomTopicResultSubTypeFor(std::int32_t topicId);
    static std::shared_ptr<TopicResultSubType> getRandomTopicResultSubTypeFor(std::int32_t topicId,
                                                                              std::int32_t retries);

    // The message shown when the candy `equation`, whose value is
    // `equationAnswer`, was eaten wrongly under this prompt, the wanted
    // answer being `answer` (decimal text).
    std::string getErrorMessage(const std::string& equation, std::int32_t equationAnswer,
                                const std::string& answer) const;

private:
    static std::shared_ptr<TopicResultSubType> pickOne(const std::vector<std::shared_ptr<TopicResultSubType>>& rows);
};

} // namespace quorvane
