#pragma once
// Division practice by `correctDivisor`.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include "data/model/SkillType.h"

namespace quorvane {

class SkillTypeDivision : public ManagedRecord<SkillTypeDivision, SkillType> {
public:
    static constexpr const char* kEntityName = "SkillTypeDivision";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> correctDivisor() const { return integerForKey("correctDivisor"); }
    void setCorrectDivisor(std::optional<std::int32_t> value) { setIntegerForKey("correctDivisor", value); }
};

} // namespace quorvane
