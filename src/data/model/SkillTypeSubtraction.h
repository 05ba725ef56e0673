#pragma once
// Subtraction practice; differences that borrow only when `isWithBorrow` is set.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include "data/model/SkillType.h"

namespace quorvane {

class SkillTypeSubtraction : public ManagedRecord<SkillTypeSubtraction, SkillType> {
public:
    static constexpr const char* kEntityName = "SkillTypeSubtraction";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<bool> isWithBorrow() const { return flagForKey("isWithBorrow"); }
    void setIsWithBorrow(std::optional<bool> value) { setFlagForKey("isWithBorrow", value); }
};

} // namespace quorvane
