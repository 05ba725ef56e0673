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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::int32_t> correctDivisor{"correctDivisor"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::int32_t> correctDivisor() const { return valueOf(Attributes::correctDivisor); }
    void setCorrectDivisor(std::optional<std::int32_t> value)
    {
        setValueOf(Attributes::correctDivisor, std::move(value));
    }
};

} // namespace quorvane
