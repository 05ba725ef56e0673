#pragma once
// A prompt of a topic for one result subtype; `promptPrefix` leads the
// prompt and chooses the wrong-answer message.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ManagedRecord.h"

namespace quorvane {

class ResultSubType;
class Topic;

class TopicResultSubType : public ManagedRecord<TopicResultSubType> {
public:
    static constexpr const char* kEntityName = "TopicResultSubType";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> promptPrefix() const { return textForKey("promptPrefix"); }
    void setPromptPrefix(std::optional<std::string> value) { setTextForKey("promptPrefix", std::move(value)); }
    std::shared_ptr<Topic> topic() const;
    void setTopic(const std::shared_ptr<Topic>& value);
    std::shared_ptr<ResultSubType> resultSubType() const;
    void setResultSubType(const std::shared_ptr<ResultSubType>& value);
};

} // namespace quorvane
