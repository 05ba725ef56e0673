#pragma once
// Subtraction whose second operand is `num2MultipleOf` times a multiplier
// in the range.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include "data/model/SkillType.h"

namespace quorvane {

class SkillTypeSubtractionByMultipleOf : public ManagedRecord<SkillTypeSubtractionByMultipleOf, SkillType> {
public:
    static constexpr const char* kEntityName = "SkillTypeSubtractionByMultipleOf";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> num2MultipleOf() const { return integerForKey("num2MultipleOf"); }
    void setNum2MultipleOf(std::optional<std::int32_t> value) { setIntegerForKey("num2MultipleOf", value); }
    std::optional<std::int32_t> minMultiplier() const { return integerForKey("minMultiplier"); }
    void setMinMultiplier(std::optional<std::int32_t> value) { setIntegerForKey("minMultiplier", value); }
    std::optional<std::int32_t> maxMultiplier() const { return integerForKey("maxMultiplier"); }
    void setMaxMultiplier(std::optional<std::int32_t> value) { setIntegerForKey("maxMultiplier", value); }
    std::optional<bool> isWithBorrow() const { return flagForKey("isWithBorrow"); }
    void setIsWithBorrow(std::optional<bool> value) { setFlagForKey("isWithBorrow", value); }
};

} // namespace quorvane
