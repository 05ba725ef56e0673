#pragma once
// The board scene as the coach tips reach it: the nodes they point at or
// hide, the speech bubble, the waiting display, the play strategy's switches
// and the calls by which the runner and the tips report back. The board
// scene answers it (it owns the runner and its tips, and tells them when it
// leaves); tests answer it with a stand-in. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class CandyCounter;
class Character;
class IconWithText;
class Node;
class SpeechBubble;

class TipScene {
public:
    virtual ~TipScene() = default;

    // The board layer: tips run their delayed steps on it and move nodes in and out of it.
    virtual Node& getSceneNode() = 0;
    // The moment's tips are over.
    virtual void onTipForEventExecuted(const std::string& event) = 0;
    // A blocking tip has started: the board stops its clock and lets taps through.
    virtual void onBlockingTipExecuting() = 0;
    // A tip finished on its own; the board asks the runner to go on.
    virtual void onDynamicTipExecuted() = 0;

    virtual std::shared_ptr<SpeechBubble> speechBubble() const = 0;
    virtual std::shared_ptr<CandyCounter> candiesEatenLabel() const = 0;
    virtual std::shared_ptr<Node> promptLabel() const = 0;
    // The candies of the board.
    virtual std::vector<std::shared_ptr<IconWithText>> floatingSprites() const = 0;
    // The opponent of the play strategy; none on a board without one.
    virtual std::shared_ptr<Character> getBadCharacter() const = 0;
    // The play strategy's overlay.
    virtual std::shared_ptr<Node> getOverlay() const = 0;
    // The play strategy's voice switch.
    virtual bool isVoiceEnabled() const = 0;
    virtual double getDefaultDelayBeforeGameStart() const = 0;
    // The round's play mode (0 story, 1 practice, 2 two devices, 3 split screen).
    virtual int getPlayMode() const = 0;
    // The candies the player has eaten in this round.
    virtual std::int32_t getCandiesEaten() const = 0;
    // The text-only waiting display over the whole view.
    virtual void setupHudWithMessage(const std::string& message) = 0;
    virtual void hideHud() = 0;
    // Opens the skill filter when the strategy allows the settings button.
    virtual bool showSkillFilter() = 0;
};

} // namespace quorvane
