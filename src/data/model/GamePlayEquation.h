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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> equation{"equation"};
        static constexpr AttributeKey<std::string> answer{"answer"};
        static constexpr AttributeKey<std::string> desiredAnswer{"desiredAnswer"};
        static constexpr AttributeKey<std::int32_t> num1{"num1"};
        static constexpr AttributeKey<std::int32_t> num2{"num2"};
        static constexpr AttributeKey<bool> isCorrect{"isCorrect"};
        static constexpr AttributeKey<bool> isSynced{"isSynced"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey gamePlay{"gamePlay"};
        static constexpr RelationshipKey skillType{"skillType"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> equation() const { return valueOf(Attributes::equation); }
    void setEquation(std::optional<std::string> value) { setValueOf(Attributes::equation, std::move(value)); }
    std::optional<std::string> answer() const { return valueOf(Attributes::answer); }
    void setAnswer(std::optional<std::string> value) { setValueOf(Attributes::answer, std::move(value)); }
    std::optional<std::string> desiredAnswer() const { return valueOf(Attributes::desiredAnswer); }
    void setDesiredAnswer(std::optional<std::string> value) { setValueOf(Attributes::desiredAnswer, std::move(value)); }
    std::optional<std::int32_t> num1() const { return valueOf(Attributes::num1); }
    void setNum1(std::optional<std::int32_t> value) { setValueOf(Attributes::num1, std::move(value)); }
    std::optional<std::int32_t> num2() const { return valueOf(Attributes::num2); }
    void setNum2(std::optional<std::int32_t> value) { setValueOf(Attributes::num2, std::move(value)); }
    std::optional<bool> isCorrect() const { return valueOf(Attributes::isCorrect); }
    void setIsCorrect(std::optional<bool> value) { setValueOf(Attributes::isCorrect, std::move(value)); }
    std::optional<bool> isSynced() const { return valueOf(Attributes::isSynced); }
    void setIsSynced(std::optional<bool> value) { setValueOf(Attributes::isSynced, std::move(value)); }
    std::shared_ptr<GamePlay> gamePlay() const;
    void setGamePlay(const std::shared_ptr<GamePlay>& value);
    std::shared_ptr<SkillType> skillType() const;
    void setSkillType(const std::shared_ptr<SkillType>& value);

    // The number of matching saved rows ("count:" over entityId).
    static std::int32_t fetchCountOfAnswersWithPredicate(const Predicate& predicate, const Context& context);
};

} // namespace quorvane
