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
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> name{"name"};
        static constexpr AttributeKey<std::string> desc{"desc"};
        static constexpr AttributeKey<std::string> status{"status"};
        static constexpr AttributeKey<bool> isCompleted{"isCompleted"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> name() const { return valueOf(Attributes::name); }
    void setName(std::optional<std::string> value) { setValueOf(Attributes::name, std::move(value)); }
    std::optional<std::string> desc() const { return valueOf(Attributes::desc); }
    void setDesc(std::optional<std::string> value) { setValueOf(Attributes::desc, std::move(value)); }
    std::optional<std::string> status() const { return valueOf(Attributes::status); }
    void setStatus(std::optional<std::string> value) { setValueOf(Attributes::status, std::move(value)); }
    std::optional<bool> isCompleted() const { return valueOf(Attributes::isCompleted); }
    void setIsCompleted(std::optional<bool> value) { setValueOf(Attributes::isCompleted, std::move(value)); }
};

} // namespace quorvane
