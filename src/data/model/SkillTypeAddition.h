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
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<bool> isWithCarry() const { return flagForKey("isWithCarry"); }
    void setIsWithCarry(std::optional<bool> value) { setFlagForKey("isWithCarry", value); }
};

} // namespace quorvane
