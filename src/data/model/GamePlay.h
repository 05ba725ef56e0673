#pragma once
// One board played by a learner, from start to end, with the candies
// collected; "IN_PROGRESS" while playing.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class GamePlaySkill;
class ResultSubType;
class Student;

class GamePlay : public ManagedRecord<GamePlay> {
public:
    static constexpr const char* kEntityName = "GamePlay";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<StoreDate> startDate{"startDate"};
        static constexpr AttributeKey<StoreDate> endDate{"endDate"};
        static constexpr AttributeKey<std::int32_t> duration{"duration"};
        static constexpr AttributeKey<std::string> status{"status"};
        static constexpr AttributeKey<std::int32_t> totalCandiesCollected{"totalCandiesCollected"};
        static constexpr AttributeKey<bool> isSynced{"isSynced"};
    };
    // Each relationship's name, written once: accessors and describe() use them.
    struct Relationships {
        static constexpr RelationshipKey student{"student"};
        static constexpr RelationshipKey resultSubType{"resultSubType"};
        static constexpr RelationshipKey gamePlaySkills{"gamePlaySkills"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<StoreDate> startDate() const { return valueOf(Attributes::startDate); }
    void setStartDate(std::optional<StoreDate> value) { setValueOf(Attributes::startDate, std::move(value)); }
    std::optional<StoreDate> endDate() const { return valueOf(Attributes::endDate); }
    void setEndDate(std::optional<StoreDate> value) { setValueOf(Attributes::endDate, std::move(value)); }
    std::optional<std::int32_t> duration() const { return valueOf(Attributes::duration); }
    void setDuration(std::optional<std::int32_t> value) { setValueOf(Attributes::duration, std::move(value)); }
    std::optional<std::string> status() const { return valueOf(Attributes::status); }
    void setStatus(std::optional<std::string> value) { setValueOf(Attributes::status, std::move(value)); }
    std::optional<std::int32_t> totalCandiesCollected() const { return valueOf(Attributes::totalCandiesCollected); }
    void setTotalCandiesCollected(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::totalCandiesCollected, std::move(value));
    }
    std::optional<bool> isSynced() const { return valueOf(Attributes::isSynced); }
    void setIsSynced(std::optional<bool> value) { setValueOf(Attributes::isSynced, std::move(value)); }
    std::shared_ptr<Student> student() const;
    void setStudent(const std::shared_ptr<Student>& value);
    std::shared_ptr<ResultSubType> resultSubType() const;
    void setResultSubType(const std::shared_ptr<ResultSubType>& value);
    // The GamePlaySkill rows whose `gamePlay` is this record.
    std::vector<std::shared_ptr<GamePlaySkill>> gamePlaySkills() const;
};

} // namespace quorvane
