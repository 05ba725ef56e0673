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
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> sequence() const { return integerForKey("sequence"); }
    void setSequence(std::optional<std::int32_t> value) { setIntegerForKey("sequence", value); }
    std::optional<std::int32_t> minAnswer() const { return integerForKey("minAnswer"); }
    void setMinAnswer(std::optional<std::int32_t> value) { setIntegerForKey("minAnswer", value); }
    std::optional<std::int32_t> maxAnswer() const { return integerForKey("maxAnswer"); }
    void setMaxAnswer(std::optional<std::int32_t> value) { setIntegerForKey("maxAnswer", value); }
    std::optional<std::int32_t> minNum1() const { return integerForKey("minNum1"); }
    void setMinNum1(std::optional<std::int32_t> value) { setIntegerForKey("minNum1", value); }
    std::optional<std::int32_t> maxNum1() const { return integerForKey("maxNum1"); }
    void setMaxNum1(std::optional<std::int32_t> value) { setIntegerForKey("maxNum1", value); }
    std::optional<std::int32_t> minWrongAnswer() const { return integerForKey("minWrongAnswer"); }
    void setMinWrongAnswer(std::optional<std::int32_t> value) { setIntegerForKey("minWrongAnswer", value); }
    std::optional<std::int32_t> maxWrongAnswer() const { return integerForKey("maxWrongAnswer"); }
    void setMaxWrongAnswer(std::optional<std::int32_t> value) { setIntegerForKey("maxWrongAnswer", value); }
    std::optional<std::int32_t> minAnswersPerPlay() const { return integerForKey("minAnswersPerPlay"); }
    void setMinAnswersPerPlay(std::optional<std::int32_t> value) { setIntegerForKey("minAnswersPerPlay", value); }
    std::optional<std::int32_t> maxParallelSkillTypes() const { return integerForKey("maxParallelSkillTypes"); }
    void setMaxParallelSkillTypes(std::optional<std::int32_t> value) { setIntegerForKey("maxParallelSkillTypes", value); }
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
