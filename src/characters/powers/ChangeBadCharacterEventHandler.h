#pragma once
// The dark magician's spell (40): the ruveduz on the board vanishes and
// stops taking events, and 39 names its successor, one the learner met
// earlier (never the one picked last time; the first swap never the first
// met), on a border cell. With one earlier ruveduz it is that one; with none
// the ruveduz comes back as its own class. The earlier ruveduzs are handed
// in by whoever seats the learner (the board's play strategy): the power
// asks neither the session nor the store. Owned by its character.
#include <memory>
#include <string>
#include <vector>

#include "characters/events/BaseEventHandler.h"

namespace quorvane {

class ChangeBadCharacterEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "ChangeBadCharacterEventHandler";
    static constexpr const char* AppearSound = "Assets/audio/sounds/appear.mp3";

    ChangeBadCharacterEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    const std::vector<std::string>& ruveduzNames() const { return names; }
    // The ruveduzs the round's learner met before, oldest first.
    void setRuveduzNames(std::vector<std::string> value) { names = std::move(value); }
    int previousIndex() const { return lastIndex; }

private:
    std::vector<std::string> names;
    int lastIndex = 0;
};

} // namespace quorvane
