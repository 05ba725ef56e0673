#pragma once
// Addition practice; sums that carry only when `isWithCarry` is set.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include "data/model/SkillType.h"

namespace quorvane {

class SkillTypeAddition : public ManagedRecord<SkillTypeAddition, SkillType> {
public:
    static constexpr const char* kEntityName = "SkillTypeAddition";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<bool> isWithCarry{"isWithCarry"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<bool> isWithCarry() const { return valueOf(Attributes::isWithCarry); }
    void setIsWithCarry(std::optional<bool> value) { setValueOf(Attributes::isWithCarry, std::move(value)); }
};

} // namespace quorvane
