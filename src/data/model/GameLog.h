#pragma once
// One candy eaten: the equation, the wanted answer and whether it was right
// (`result` 1) or wrong (0).
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class GamePlaySkill;

class GameLog : public ManagedRecord<GameLog> {
public:
    static constexpr const char* kEntityName = "GameLog";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> equation() const { return textForKey("equation"); }
    void setEquation(std::optional<std::string> value) { setTextForKey("equation", std::move(value)); }
    std::optional<std::string> desiredAnswer() const { return textForKey("desiredAnswer"); }
    void setDesiredAnswer(std::optional<std::string> value) { setTextForKey("desiredAnswer", std::move(value)); }
    std::optional<std::int32_t> result() const { return integerForKey("result"); }
    void setResult(std::optional<std::int32_t> value) { setIntegerForKey("result", value); }
    std::optional<std::int32_t> duration() const { return integerForKey("duration"); }
    void setDuration(std::optional<std::int32_t> value) { setIntegerForKey("duration", value); }
    std::optional<bool> isSynced() const { return flagForKey("isSynced"); }
    void setIsSynced(std::optional<bool> value) { setFlagForKey("isSynced", value); }
    std::shared_ptr<GamePlaySkill> gamePlaySkill() const;
    void setGamePlaySkill(const std::shared_ptr<GamePlaySkill>& value);

    // The number of matching saved rows ("count:" over entityId).
    static std::int32_t fetchCountOfAnswersWithPredicate(const Predicate& predicate, const Context& context);
};

} // namespace quorvane
