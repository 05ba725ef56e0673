#pragma once
// One candy eaten: the equation, the wanted answer and whether it was right
// (`result` 1) or wrong (0).
// A record of the object store, living in the store's main-queue context.
// From model version 7 a row also names its play's learner and its skill
// type, copied from its play skill, so that one learner's newest answers of a
// skill type are read off an index however much other learners have played.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class GamePlaySkill;
class SkillType;
class Student;

class GameLog : public ManagedRecord<GameLog> {
public:
    static constexpr const char* kEntityName = "GameLog";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> equation{"equation"};
        static constexpr AttributeKey<std::string> desiredAnswer{"desiredAnswer"};
        static constexpr AttributeKey<std::int32_t> result{"result"};
        static constexpr AttributeKey<std::int32_t> duration{"duration"};
        static constexpr AttributeKey<bool> isSynced{"isSynced"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey gamePlaySkill{"gamePlaySkill"};
        // Copies of the play skill's learner and skill type (version 7 on).
        static constexpr RelationshipKey student{"student"};
        static constexpr RelationshipKey skillType{"skillType"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> equation() const { return valueOf(Attributes::equation); }
    void setEquation(std::optional<std::string> value) { setValueOf(Attributes::equation, std::move(value)); }
    std::optional<std::string> desiredAnswer() const { return valueOf(Attributes::desiredAnswer); }
    void setDesiredAnswer(std::optional<std::string> value) { setValueOf(Attributes::desiredAnswer, std::move(value)); }
    std::optional<std::int32_t> result() const { return valueOf(Attributes::result); }
    void setResult(std::optional<std::int32_t> value) { setValueOf(Attributes::result, std::move(value)); }
    std::optional<std::int32_t> duration() const { return valueOf(Attributes::duration); }
    void setDuration(std::optional<std::int32_t> value) { setValueOf(Attributes::duration, std::move(value)); }
    std::optional<bool> isSynced() const { return valueOf(Attributes::isSynced); }
    void setIsSynced(std::optional<bool> value) { setValueOf(Attributes::isSynced, std::move(value)); }
    std::shared_ptr<GamePlaySkill> gamePlaySkill() const;
    // Also copies the play skill's learner and skill type, where the model
    // has them: the learner's order must hold every answer of the learner.
    void setGamePlaySkill(const std::shared_ptr<GamePlaySkill>& value);
    std::shared_ptr<Student> student() const;
    std::shared_ptr<SkillType> skillType() const;

    // The number of matching saved rows ("count:" over entityId).
    static std::int32_t fetchCountOfAnswersWithPredicate(const Predicate& predicate, const Context& context);
};

} // namespace quorvane
