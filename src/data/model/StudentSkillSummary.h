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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> status{"status"};
        static constexpr AttributeKey<double> accuracy{"accuracy"};
        static constexpr AttributeKey<double> speed{"speed"};
        static constexpr AttributeKey<std::int32_t> correctAnswers{"correctAnswers"};
        static constexpr AttributeKey<std::int32_t> wrongAnswers{"wrongAnswers"};
        static constexpr AttributeKey<bool> isEnabled{"isEnabled"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey skillType{"skillType"};
        static constexpr RelationshipKey student{"student"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> status() const { return valueOf(Attributes::status); }
    void setStatus(std::optional<std::string> value) { setValueOf(Attributes::status, std::move(value)); }
    std::optional<double> accuracy() const { return valueOf(Attributes::accuracy); }
    void setAccuracy(std::optional<double> value) { setValueOf(Attributes::accuracy, std::move(value)); }
    std::optional<double> speed() const { return valueOf(Attributes::speed); }
    void setSpeed(std::optional<double> value) { setValueOf(Attributes::speed, std::move(value)); }
    std::optional<std::int32_t> correctAnswers() const { return valueOf(Attributes::correctAnswers); }
    void setCorrectAnswers(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::correctAnswers, std::move(value));
    }
    std::optional<std::int32_t> wrongAnswers() const { return valueOf(Attributes::wrongAnswers); }
    void setWrongAnswers(std::optional<std::int32_t> value) { setValueOf(Attributes::wrongAnswers, std::move(value)); }
    std::optional<bool> isEnabled() const { return valueOf(Attributes::isEnabled); }
    void setIsEnabled(std::optional<bool> value) { setValueOf(Attributes::isEnabled, std::move(value)); }
    std::shared_ptr<SkillType> skillType() const;
    void setSkillType(const std::shared_ptr<SkillType>& value);
    std::shared_ptr<Student> student() const;
    void setStudent(const std::shared_ptr<Student>& value);
};

} // namespace quorvane
