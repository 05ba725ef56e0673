#pragma once
// Eats the candy tile its character lands on (or is told to eat) and tells
// the screen whether it was correct, wrong or already eaten. A correct candy
// bumps the character and plays the next of ten rising eat sounds; a wrong
// one sets off the rebirth (4) before the screen hears of it. Owned by its
// character; the monster reports candyCount as its candy count.
#include <memory>
#include <string>

#include "characters/events/BaseEventHandler.h"

namespace quorvane {

class IconWithText;

class CollectCandyEventHandler : public BaseEventHandler {
public:
    static constexpr const char* ClassName = "CollectCandyEventHandler";
    static constexpr const char* EatSoundFormat = "Assets/audio/sounds/eat/eat%d.mp3";
    static constexpr int EatSoundCount = 10;
    static constexpr double BumpScale = 0.1;
    static constexpr double BumpSeconds = 0.2;

    CollectCandyEventHandler();

    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    // Judges the tile (none: a neutral answer) and tells the screen.
    void consumeCandy(const std::shared_ptr<IconWithText>& tile, const std::shared_ptr<Event>& event,
                      const std::shared_ptr<EventContext>& context);
    // The bump and the eat sound of a correct candy.
    void collectCandy(const std::shared_ptr<Character>& character, const std::shared_ptr<EventContext>& context);
    int candyCount() const { return count; }
    void setCandyCount(int value) { count = value; }
    // The eat sound for a sound index (taken modulo ten).
    static std::string eatSound(int index);

private:
    int count = 0;
    int soundIndex = -1;
};

} // namespace quorvane
