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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::int32_t> minFactorsRequired{"minFactorsRequired"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> minFactorsRequired() const { return valueOf(Attributes::minFactorsRequired); }
    void setMinFactorsRequired(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::minFactorsRequired, std::move(value));
    }
};

} // namespace quorvane
