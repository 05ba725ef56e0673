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
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> code() const { return textForKey("code"); }
    void setCode(std::optional<std::string> value) { setTextForKey("code", std::move(value)); }
    std::optional<std::string> name() const { return textForKey("name"); }
    void setName(std::optional<std::string> value) { setTextForKey("name", std::move(value)); }
    std::optional<std::int32_t> sequence() const { return integerForKey("sequence"); }
    void setSequence(std::optional<std::int32_t> value) { setIntegerForKey("sequence", value); }
    std::optional<double> minAccuracy() const { return realForKey("minAccuracy"); }
    void setMinAccuracy(std::optional<double> value) { setRealForKey("minAccuracy", value); }
    std::optional<std::int32_t> minCorrectAnswers() const { return integerForKey("minCorrectAnswers"); }
    void setMinCorrectAnswers(std::optional<std::int32_t> value) { setIntegerForKey("minCorrectAnswers", value); }
    std::optional<std::int32_t> lastNAnswerToConsider() const { return integerForKey("lastNAnswerToConsider"); }
    void setLastNAnswerToConsider(std::optional<std::int32_t> value) { setIntegerForKey("lastNAnswerToConsider", value); }
    std::optional<double> percentageCorrectAnswerPerPlay() const { return realForKey("percentageCorrectAnswerPerPlay"); }
    void setPercentageCorrectAnswerPerPlay(std::optional<double> value) { setRealForKey("percentageCorrectAnswerPerPlay", value); }
    std::shared_ptr<Topic> topic() const;
    void setTopic(const std::shared_ptr<Topic>& value);
    std::vector<std::shared_ptr<Grade>> grades() const;
    void addGradesObject(const std::shared_ptr<Grade>& value);
    void removeGradesObject(const std::shared_ptr<Grade>& value);
};

} // namespace quorvane
