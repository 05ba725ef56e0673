#pragma once
// One skill type of a play: the equations put on the board, the answers
// given and the play's accuracy and speed for it.
// A record of the object store, living in the store's main-queue context.
// From model version 7 a row also names its play's learner, so that one
// learner's newest rows of a skill type are read off an index.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class GamePlay;
class SkillType;
class Student;

class GamePlaySkill : public ManagedRecord<GamePlaySkill> {
public:
    static constexpr const char* kEntityName = "GamePlaySkill";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::int32_t> totalCorrectAnswers{"totalCorrectAnswers"};
        static constexpr AttributeKey<std::int32_t> totalWrongAnswers{"totalWrongAnswers"};
        static constexpr AttributeKey<std::int32_t> correctAnswers{"correctAnswers"};
        static constexpr AttributeKey<std::int32_t> wrongAnswers{"wrongAnswers"};
        static constexpr AttributeKey<double> accuracy{"accuracy"};
        static constexpr AttributeKey<double> speed{"speed"};
        static constexpr AttributeKey<bool> isSynced{"isSynced"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey gamePlay{"gamePlay"};
        static constexpr RelationshipKey skillType{"skillType"};
        // A copy of the play's learner (version 7 on).
        static constexpr RelationshipKey student{"student"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> totalCorrectAnswers() const { return valueOf(Attributes::totalCorrectAnswers); }
    void setTotalCorrectAnswers(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::totalCorrectAnswers, std::move(value));
    }
    std::optional<std::int32_t> totalWrongAnswers() const { return valueOf(Attributes::totalWrongAnswers); }
    void setTotalWrongAnswers(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::totalWrongAnswers, std::move(value));
    }
    std::optional<std::int32_t> correctAnswers() const { return valueOf(Attributes::correctAnswers); }
    void setCorrectAnswers(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::correctAnswers, std::move(value));
    }
    std::optional<std::int32_t> wrongAnswers() const { return valueOf(Attributes::wrongAnswers); }
    void setWrongAnswers(std::optional<std::int32_t> value) { setValueOf(Attributes::wrongAnswers, std::move(value)); }
    std::optional<double> accuracy() const { return valueOf(Attributes::accuracy); }
    void setAccuracy(std::optional<double> value) { setValueOf(Attributes::accuracy, std::move(value)); }
    std::optional<double> speed() const { return valueOf(Attributes::speed); }
    void setSpeed(std::optional<double> value) { setValueOf(Attributes::speed, std::move(value)); }
    std::optional<bool> isSynced() const { return valueOf(Attributes::isSynced); }
    void setIsSynced(std::optional<bool> value) { setValueOf(Attributes::isSynced, std::move(value)); }
    std::shared_ptr<GamePlay> gamePlay() const;
    // Also copies the play's learner, where the model has it.
    void setGamePlay(const std::shared_ptr<GamePlay>& value);
    std::shared_ptr<Student> student() const;
    std::shared_ptr<SkillType> skillType() const;
    void setSkillType(const std::shared_ptr<SkillType>& value);
};

} // namespace quorvane
