#pragma once
// The abstract parent of the nine kinds of skill type: the ranges of the
// equations generated for a skill, the order in which learners work through
// them, and the skill types whose equations may share a board. A fetch of
// SkillType returns rows of every kind.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class Skill;

class SkillType : public ManagedRecord<SkillType> {
public:
    static constexpr const char* kEntityName = "SkillType";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::int32_t> sequence{"sequence"};
        static constexpr AttributeKey<std::int32_t> minAnswer{"minAnswer"};
        static constexpr AttributeKey<std::int32_t> maxAnswer{"maxAnswer"};
        static constexpr AttributeKey<std::int32_t> minNum1{"minNum1"};
        static constexpr AttributeKey<std::int32_t> maxNum1{"maxNum1"};
        static constexpr AttributeKey<std::int32_t> minWrongAnswer{"minWrongAnswer"};
        static constexpr AttributeKey<std::int32_t> maxWrongAnswer{"maxWrongAnswer"};
        static constexpr AttributeKey<std::int32_t> minAnswersPerPlay{"minAnswersPerPlay"};
        static constexpr AttributeKey<std::int32_t> maxParallelSkillTypes{"maxParallelSkillTypes"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey skill{"skill"};
        static constexpr RelationshipKey myParallelSkillTypes{"myParallelSkillTypes"};
        static constexpr RelationshipKey otherParallelSkillTypes{"otherParallelSkillTypes"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> sequence() const { return valueOf(Attributes::sequence); }
    void setSequence(std::optional<std::int32_t> value) { setValueOf(Attributes::sequence, std::move(value)); }
    std::optional<std::int32_t> minAnswer() const { return valueOf(Attributes::minAnswer); }
    void setMinAnswer(std::optional<std::int32_t> value) { setValueOf(Attributes::minAnswer, std::move(value)); }
    std::optional<std::int32_t> maxAnswer() const { return valueOf(Attributes::maxAnswer); }
    void setMaxAnswer(std::optional<std::int32_t> value) { setValueOf(Attributes::maxAnswer, std::move(value)); }
    std::optional<std::int32_t> minNum1() const { return valueOf(Attributes::minNum1); }
    void setMinNum1(std::optional<std::int32_t> value) { setValueOf(Attributes::minNum1, std::move(value)); }
    std::optional<std::int32_t> maxNum1() const { return valueOf(Attributes::maxNum1); }
    void setMaxNum1(std::optional<std::int32_t> value) { setValueOf(Attributes::maxNum1, std::move(value)); }
    std::optional<std::int32_t> minWrongAnswer() const { return valueOf(Attributes::minWrongAnswer); }
    void setMinWrongAnswer(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::minWrongAnswer, std::move(value));
    }
    std::optional<std::int32_t> maxWrongAnswer() const { return valueOf(Attributes::maxWrongAnswer); }
    void setMaxWrongAnswer(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::maxWrongAnswer, std::move(value));
    }
    std::optional<std::int32_t> minAnswersPerPlay() const { return valueOf(Attributes::minAnswersPerPlay); }
    void setMinAnswersPerPlay(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::minAnswersPerPlay, std::move(value));
    }
    std::optional<std::int32_t> maxParallelSkillTypes() const { return valueOf(Attributes::maxParallelSkillTypes); }
    void setMaxParallelSkillTypes(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::maxParallelSkillTypes, std::move(value));
    }
    std::shared_ptr<Skill> skill() const;
    void setSkill(const std::shared_ptr<Skill>& value);
    std::vector<std::shared_ptr<SkillType>> myParallelSkillTypes() const;
    void addMyParallelSkillTypesObject(const std::shared_ptr<SkillType>& value);
    void removeMyParallelSkillTypesObject(const std::shared_ptr<SkillType>& value);
    std::vector<std::shared_ptr<SkillType>> otherParallelSkillTypes() const;
    void addOtherParallelSkillTypesObject(const std::shared_ptr<SkillType>& value);
    void removeOtherParallelSkillTypesObject(const std::shared_ptr<SkillType>& value);
};

} // namespace quorvane
