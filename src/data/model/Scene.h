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
    // The entity as the model of the given version describes it.
    static EntityDescription describe(int modelVersion);

    std::optional<std::string> name() const { return textForKey("name"); }
    void setName(std::optional<std::string> value) { setTextForKey("name", std::move(value)); }
    std::optional<std::string> type() const { return textForKey("type"); }
    void setType(std::optional<std::string> value) { setTextForKey("type", std::move(value)); }
    std::optional<std::string> act() const { return textForKey("act"); }
    void setAct(std::optional<std::string> value) { setTextForKey("act", std::move(value)); }
    std::optional<std::string> world() const { return textForKey("world"); }
    void setWorld(std::optional<std::string> value) { setTextForKey("world", std::move(value)); }
    std::optional<std::int32_t> sequence() const { return integerForKey("sequence"); }
    void setSequence(std::optional<std::int32_t> value) { setIntegerForKey("sequence", value); }
};

} // namespace quorvane
