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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<bool> isWithBorrow{"isWithBorrow"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<bool> isWithBorrow() const { return valueOf(Attributes::isWithBorrow); }
    void setIsWithBorrow(std::optional<bool> value) { setValueOf(Attributes::isWithBorrow, std::move(value)); }
};

} // namespace quorvane
