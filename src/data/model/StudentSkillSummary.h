#pragma once
// A learner's standing in one skill type: status, averaged accuracy and
// speed, recent answers and whether the skill type is switched on.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class SkillType;
class Student;

class StudentSkillSummary : public ManagedRecord<StudentSkillSummary> {
public:
    static constexpr const char* kEntityName = "StudentSkillSummary";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> status() const { return textForKey("status"); }
    void setStatus(std::optional<std::string> value) { setTextForKey("status", std::move(value)); }
    std::optional<double> accuracy() const { return realForKey("accuracy"); }
    void setAccuracy(std::optional<double> value) { setRealForKey("accuracy", value); }
    std::optional<double> speed() const { return realForKey("speed"); }
    void setSpeed(std::optional<double> value) { setRealForKey("speed", value); }
    std::optional<std::int32_t> correctAnswers() const { return integerForKey("correctAnswers"); }
    void setCorrectAnswers(std::optional<std::int32_t> value) { setIntegerForKey("correctAnswers", value); }
    std::optional<std::int32_t> wrongAnswers() const { return integerForKey("wrongAnswers"); }
    void setWrongAnswers(std::optional<std::int32_t> value) { setIntegerForKey("wrongAnswers", value); }
    std::optional<bool> isEnabled() const { return flagForKey("isEnabled"); }
    void setIsEnabled(std::optional<bool> value) { setFlagForKey("isEnabled", value); }
    std::shared_ptr<SkillType> skillType() const;
    void setSkillType(const std::shared_ptr<SkillType>& value);
    std::shared_ptr<Student> student() const;
    void setStudent(const std::shared_ptr<Student>& value);
};

} // namespace quorvane
