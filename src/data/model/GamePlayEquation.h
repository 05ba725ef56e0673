#pragma once
// One equation put on a board: its text, value and the wanted answer, and
// whether it is a correct candy for the prompt.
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

class GamePlayEquation : public ManagedRecord<GamePlayEquation> {
public:
    static constexpr const char* kEntityName = "GamePlayEquation";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> equation() const { return textForKey("equation"); }
    void setEquation(std::optional<std::string> value) { setTextForKey("equation", std::move(value)); }
    std::optional<std::string> answer() const { return textForKey("answer"); }
    void setAnswer(std::optional<std::string> value) { setTextForKey("answer", std::move(value)); }
    std::optional<std::string> desiredAnswer() const { return textForKey("desiredAnswer"); }
    void setDesiredAnswer(std::optional<std::string> value) { setTextForKey("desiredAnswer", std::move(value)); }
    std::optional<std::int32_t> num1() const { return integerForKey("num1"); }
    void setNum1(std::optional<std::int32_t> value) { setIntegerForKey("num1", value); }
    std::optional<std::int32_t> num2() const { return integerForKey("num2"); }
    void setNum2(std::optional<std::int32_t> value) { setIntegerForKey("num2", value); }
    std::optional<bool> isCorrect() const { return flagForKey("isCorrect"); }
    void setIsCorrect(std::optional<bool> value) { setFlagForKey("isCorrect", value); }
    std::optional<bool> isSynced() const { return flagForKey("isSynced"); }
    void setIsSynced(std::optional<bool> value) { setFlagForKey("isSynced", value); }
    std::shared_ptr<GamePlay> gamePlay() const;
    void setGamePlay(const std::shared_ptr<GamePlay>& value);
    std::shared_ptr<SkillType> skillType() const;
    void setSkillType(const std::shared_ptr<SkillType>& value);

    // The number of matching saved rows ("count:" over entityId).
    static std::int32_t fetchCountOfAnswersWithPredicate(const Predicate& predicate, const Context& context);
};

} // namespace quorvane
