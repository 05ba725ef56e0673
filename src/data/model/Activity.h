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

class Activity : public ManagedRecord<Activity> {
public:
    static constexpr const char* kEntityName = "Activity";
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> name() const { return textForKey("name"); }
    void setName(std::optional<std::string> value) { setTextForKey("name", std::move(value)); }
    std::optional<std::string> desc() const { return textForKey("desc"); }
    void setDesc(std::optional<std::string> value) { setTextForKey("desc", std::move(value)); }
    std::optional<std::string> status() const { return textForKey("status"); }
    void setStatus(std::optional<std::string> value) { setTextForKey("status", std::move(value)); }
    std::optional<bool> isCompleted() const { return flagForKey("isCompleted"); }
    void setIsCompleted(std::optional<bool> value) { setFlagForKey("isCompleted", value); }
};

} // namespace quorvane
