#pragma once
// A scene of the story: its `type` names the screen class that shows it
// ("VortleScene" for a board round, "MapScene" for a map); scenes are walked
// in ascending `sequence`.
// A record of the object store, living in the store's main-queue context.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/ManagedRecord.h"

namespace quorvane {

class Scene : public ManagedRecord<Scene> {
public:
    static constexpr const char* kEntityName = "Scene";
    // Each attribute's name and type, written once: getters, setters and describe() use them.
    struct Attributes {
        static constexpr AttributeKey<std::string> name{"name"};
        static constexpr AttributeKey<std::string> type{"type"};
        static constexpr AttributeKey<std::string> act{"act"};
        static constexpr AttributeKey<std::string> world{"world"};
        static constexpr AttributeKey<std::int32_t> sequence{"sequence"};
    };
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> name() const { return valueOf(Attributes::name); }
    void setName(std::optional<std::string> value) { setValueOf(Attributes::name, std::move(value)); }
    std::optional<std::string> type() const { return valueOf(Attributes::type); }
    void setType(std::optional<std::string> value) { setValueOf(Attributes::type, std::move(value)); }
    std::optional<std::string> act() const { return valueOf(Attributes::act); }
    void setAct(std::optional<std::string> value) { setValueOf(Attributes::act, std::move(value)); }
    std::optional<std::string> world() const { return valueOf(Attributes::world); }
    void setWorld(std::optional<std::string> value) { setValueOf(Attributes::world, std::move(value)); }
    std::optional<std::int32_t> sequence() const { return valueOf(Attributes::sequence); }
    void setSequence(std::optional<std::int32_t> value) { setValueOf(Attributes::sequence, std::move(value)); }
};

} // namespace quorvane
