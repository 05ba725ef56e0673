#pragma once
// Part of the model and registered with the store; nothing reads or writes it.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class ReferenceData : public ManagedRecord<ReferenceData> {
public:
    static constexpr const char* kEntityName = "ReferenceData";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> key() const { return textForKey("key"); }
    void setKey(std::optional<std::string> value) { setTextForKey("key", std::move(value)); }
    std::optional<std::int32_t> intValue() const { return integerForKey("intValue"); }
    void setIntValue(std::optional<std::int32_t> value) { setIntegerForKey("intValue", value); }
};

} // namespace quorvane
