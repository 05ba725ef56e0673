#pragma once
// A curriculum domain (reference data).
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class Domain : public ManagedRecord<Domain> {
public:
    static constexpr const char* kEntityName = "Domain";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> code() const { return textForKey("code"); }
    void setCode(std::optional<std::string> value) { setTextForKey("code", std::move(value)); }
    std::optional<std::string> name() const { return textForKey("name"); }
    void setName(std::optional<std::string> value) { setTextForKey("name", std::move(value)); }
};

} // namespace quorvane
