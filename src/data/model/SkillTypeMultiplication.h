#pragma once
// Times-table practice of `correctMultiplier`.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include "data/model/SkillType.h"

namespace quorvane {

class SkillTypeMultiplication : public ManagedRecord<SkillTypeMultiplication, SkillType> {
public:
    static constexpr const char* kEntityName = "SkillTypeMultiplication";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::int32_t> correctMultiplier{"correctMultiplier"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> correctMultiplier() const { return valueOf(Attributes::correctMultiplier); }
    void setCorrectMultiplier(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::correctMultiplier, std::move(value));
    }
};

} // namespace quorvane
