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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> key{"key"};
        static constexpr AttributeKey<std::int32_t> intValue{"intValue"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> key() const { return valueOf(Attributes::key); }
    void setKey(std::optional<std::string> value) { setValueOf(Attributes::key, std::move(value)); }
    std::optional<std::int32_t> intValue() const { return valueOf(Attributes::intValue); }
    void setIntValue(std::optional<std::int32_t> value) { setValueOf(Attributes::intValue, std::move(value)); }
};

} // namespace quorvane
