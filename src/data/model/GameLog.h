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
    void setGamePlaySkill(const std::shared_ptr<GamePlaySkill>& value);

    // The number of matching saved rows ("count:" over entityId).
    static std::int32_t fetchCountOfAnswersWithPredicate(const Predicate& predicate, const Context& context);
};

} // namespace quorvane
