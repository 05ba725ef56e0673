#pragma once
// Addition whose second operand is `num2MultipleOf` times a multiplier in
// the range.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include "data/model/SkillType.h"

namespace quorvane {

class SkillTypeAdditionWithMultipleOf : public ManagedRecord<SkillTypeAdditionWithMultipleOf, SkillType> {
public:
    static constexpr const char* kEntityName = "SkillTypeAdditionWithMultipleOf";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::int32_t> num2MultipleOf{"num2MultipleOf"};
        static constexpr AttributeKey<std::int32_t> minMultiplier{"minMultiplier"};
        static constexpr AttributeKey<std::int32_t> maxMultiplier{"maxMultiplier"};
        static constexpr AttributeKey<bool> isWithCarry{"isWithCarry"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> num2MultipleOf() const { return valueOf(Attributes::num2MultipleOf); }
    void setNum2MultipleOf(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::num2MultipleOf, std::move(value));
    }
    std::optional<std::int32_t> minMultiplier() const { return valueOf(Attributes::minMultiplier); }
    void setMinMultiplier(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::minMultiplier, std::move(value));
    }
    std::optional<std::int32_t> maxMultiplier() const { return valueOf(Attributes::maxMultiplier); }
    void setMaxMultiplier(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::maxMultiplier, std::move(value));
    }
    std::optional<bool> isWithCarry() const { return valueOf(Attributes::isWithCarry); }
    void setIsWithCarry(std::optional<bool> value) { setValueOf(Attributes::isWithCarry, std::move(value)); }
};

} // namespace quorvane
