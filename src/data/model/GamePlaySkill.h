#pragma once
// One skill type of a play: the equations put on the board, the answers
// given and the play's accuracy and speed for it.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class GamePlay;
class SkillType;

class GamePlaySkill : public ManagedRecord<GamePlaySkill> {
public:
    static constexpr const char* kEntityName = "GamePlaySkill";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> totalCorrectAnswers() const { return integerForKey("totalCorrectAnswers"); }
    void setTotalCorrectAnswers(std::optional<std::int32_t> value) { setIntegerForKey("totalCorrectAnswers", value); }
    std::optional<std::int32_t> totalWrongAnswers() const { return integerForKey("totalWrongAnswers"); }
    void setTotalWrongAnswers(std::optional<std::int32_t> value) { setIntegerForKey("totalWrongAnswers", value); }
    std::optional<std::int32_t> correctAnswers() const { return integerForKey("correctAnswers"); }
    void setCorrectAnswers(std::optional<std::int32_t> value) { setIntegerForKey("correctAnswers", value); }
    std::optional<std::int32_t> wrongAnswers() const { return integerForKey("wrongAnswers"); }
    void setWrongAnswers(std::optional<std::int32_t> value) { setIntegerForKey("wrongAnswers", value); }
    std::optional<double> accuracy() const { return realForKey("accuracy"); }
    void setAccuracy(std::optional<double> value) { setRealForKey("accuracy", value); }
    std::optional<double> speed() const { return realForKey("speed"); }
    void setSpeed(std::optional<double> value) { setRealForKey("speed", value); }
    std::optional<bool> isSynced() const { return flagForKey("isSynced"); }
    void setIsSynced(std::optional<bool> value) { setFlagForKey("isSynced", value); }
    std::shared_ptr<GamePlay> gamePlay() const;
    void setGamePlay(const std::shared_ptr<GamePlay>& value);
    std::shared_ptr<SkillType> skillType() const;
    void setSkillType(const std::shared_ptr<SkillType>& value);
};

} // namespace quorvane
