#pragma once
// Primes and composites practice; no attributes of its own.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"
#include "data/model/SkillType.h"

namespace quorvane {

class SkillTypePrime : public ManagedRecord<SkillTypePrime, SkillType> {
public:
    static constexpr const char* kEntityName = "SkillTypePrime";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);
};

} // namespace quorvane
