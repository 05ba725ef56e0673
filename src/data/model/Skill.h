#pragma once
// A skill of the curriculum (reference data) with the thresholds a learner
// must reach to complete its skill types.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class Grade;
class Topic;

class Skill : public ManagedRecord<Skill> {
public:
    static constexpr const char* kEntityName = "Skill";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> code{"code"};
        static constexpr AttributeKey<std::string> name{"name"};
        static constexpr AttributeKey<std::int32_t> sequence{"sequence"};
        static constexpr AttributeKey<double> minAccuracy{"minAccuracy"};
        static constexpr AttributeKey<std::int32_t> minCorrectAnswers{"minCorrectAnswers"};
        static constexpr AttributeKey<std::int32_t> lastNAnswerToConsider{"lastNAnswerToConsider"};
        static constexpr AttributeKey<double> percentageCorrectAnswerPerPlay{"percentageCorrectAnswerPerPlay"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey topic{"topic"};
        static constexpr RelationshipKey grades{"grades"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> code() const { return valueOf(Attributes::code); }
    void setCode(std::optional<std::string> value) { setValueOf(Attributes::code, std::move(value)); }
    std::optional<std::string> name() const { return valueOf(Attributes::name); }
    void setName(std::optional<std::string> value) { setValueOf(Attributes::name, std::move(value)); }
    std::optional<std::int32_t> sequence() const { return valueOf(Attributes::sequence); }
    void setSequence(std::optional<std::int32_t> value) { setValueOf(Attributes::sequence, std::move(value)); }
    std::optional<double> minAccuracy() const { return valueOf(Attributes::minAccuracy); }
    void setMinAccuracy(std::optional<double> value) { setValueOf(Attributes::minAccuracy, std::move(value)); }
    std::optional<std::int32_t> minCorrectAnswers() const { return valueOf(Attributes::minCorrectAnswers); }
    void setMinCorrectAnswers(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::minCorrectAnswers, std::move(value));
    }
    std::optional<std::int32_t> lastNAnswerToConsider() const { return valueOf(Attributes::lastNAnswerToConsider); }
    void setLastNAnswerToConsider(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::lastNAnswerToConsider, std::move(value));
    }
    std::optional<double> percentageCorrectAnswerPerPlay() const
    {
        return valueOf(Attributes::percentageCorrectAnswerPerPlay);
    }
    void setPercentageCorrectAnswerPerPlay(std::optional<double> value)
    {
        setValueOf(Attributes::percentageCorrectAnswerPerPlay, std::move(value));
    }
    std::shared_ptr<Topic> topic() const;
    void setTopic(const std::shared_ptr<Topic>& value);
    std::vector<std::shared_ptr<Grade>> grades() const;
    void addGradesObject(const std::shared_ptr<Grade>& value);
    void removeGradesObject(const std::shared_ptr<Grade>& value);
};

} // namespace quorvane
