#pragma once
// Factor practice; the answer has at least `minFactorsRequired` factors.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include "data/model/SkillType.h"

namespace quorvane {

class SkillTypeFactor : public ManagedRecord<SkillTypeFactor, SkillType> {
public:
    static constexpr const char* kEntityName = "SkillTypeFactor";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> minFactorsRequired() const { return integerForKey("minFactorsRequired"); }
    void setMinFactorsRequired(std::optional<std::int32_t> value) { setIntegerForKey("minFactorsRequired", value); }
};

} // namespace quorvane
