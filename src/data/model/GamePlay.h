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
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<StoreDate> startDate() const { return dateForKey("startDate"); }
    void setStartDate(std::optional<StoreDate> value) { setDateForKey("startDate", value); }
    std::optional<StoreDate> endDate() const { return dateForKey("endDate"); }
    void setEndDate(std::optional<StoreDate> value) { setDateForKey("endDate", value); }
    std::optional<std::int32_t> duration() const { return integerForKey("duration"); }
    void setDuration(std::optional<std::int32_t> value) { setIntegerForKey("duration", value); }
    std::optional<std::string> status() const { return textForKey("status"); }
    void setStatus(std::optional<std::string> value) { setTextForKey("status", std::move(value)); }
    std::optional<std::int32_t> totalCandiesCollected() const { return integerForKey("totalCandiesCollected"); }
    void setTotalCandiesCollected(std::optional<std::int32_t> value) { setIntegerForKey("totalCandiesCollected", value); }
    std::optional<bool> isSynced() const { return flagForKey("isSynced"); }
    void setIsSynced(std::optional<bool> value) { setFlagForKey("isSynced", value); }
    std::shared_ptr<Student> student() const;
    void setStudent(const std::shared_ptr<Student>& value);
    std::shared_ptr<ResultSubType> resultSubType() const;
    void setResultSubType(const std::shared_ptr<ResultSubType>& value);
    // The GamePlaySkill rows whose `gamePlay` is this record.
    std::vector<std::shared_ptr<GamePlaySkill>> gamePlaySkills() const;
};

} // namespace quorvane
