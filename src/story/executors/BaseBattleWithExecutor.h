#pragma once
// The base of the scripted boss fights in which the monster (the frame's
// "character", A) hammers the villain (its "ruveduzCharacter", T) from above:
// one engine sequence on A with calls at fixed points. While the script
// listens, each impact of A's weapon animation flashes the impact icon (the
// story scene's child 301) with a thud. Owned by the story scene for its
// frame; the sequence keeps it alive. A's listener holds only a token, so
// the character never holds the executor.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "story/executors/BaseScriptedExecutor.h"

namespace quorvane {

class FiniteTimeAction;

class BaseBattleWithExecutor : public BaseScriptedExecutor {
public:
    static constexpr const char* ThudSound = "Assets/audio/sounds/thud.mp3";
    static constexpr double RiseSeconds = 0.2;
    static constexpr double LeanDegrees = 20.0;
    static constexpr double FlashInSeconds = 0.001;
    static constexpr double FlashHoldSeconds = 0.07;
    static constexpr double FlashOutSeconds = 0.001;
    // The icon stands this share of T's width beside its ground point
    // (right of it, or half as far left of it in front) and this share of
    // its height up; it is a tenth of the view wide.
    static constexpr double SideDivisor = 3.5;
    static constexpr double RiseDivisor = 1.4;
    static constexpr double BehindFactor = 1.0;
    static constexpr double FrontFactor = -0.5;
    static constexpr double IconWidthDivisor = 10.0;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;

    // The icon flash and the thud, once per weapon impact.
    void showImpact();
    // Places the icon by T: right of it, or (in front) left of it.
    void positionImpactIconForOpponent(const std::shared_ptr<Character>& opponent, bool front);
    bool isListening() const { return listening; }

protected:
    // The skeleton event of the member's weapon impact.
    virtual int impactEvent() const = 0;
    // The weapon animation A loops while it strikes.
    virtual const char* attackAnimation() const = 0;
    // The lift of A's rises, from T's bounding box when the frame starts.
    virtual double liftFor(const Character& opponent) const = 0;
    // The member's script, run on A's root node after the icon placement.
    virtual std::vector<std::shared_ptr<FiniteTimeAction>> script(const std::shared_ptr<Character>& attacker,
                                                                  const std::shared_ptr<Character>& opponent) = 0;
    // Places the icon before the script starts.
    virtual void placeIconAtStart(const std::shared_ptr<Character>& opponent);

    // Steps shared by the scripts.
    std::shared_ptr<FiniteTimeAction> rise(double degrees) const;
    std::shared_ptr<FiniteTimeAction> drop(double degrees) const;
    std::shared_ptr<FiniteTimeAction> startAttack(const std::shared_ptr<Character>& attacker);
    std::shared_ptr<FiniteTimeAction> stopAttack(const std::shared_ptr<Character>& attacker);
    std::shared_ptr<FiniteTimeAction> removeListener(const std::shared_ptr<Character>& attacker);
    std::shared_ptr<FiniteTimeAction> exitStep();
    // A call of `step` with T, if T is still there.
    std::shared_ptr<FiniteTimeAction> onOpponent(const std::shared_ptr<Character>& opponent,
                                                 std::function<void(Character&)> step);
    // A's facing toggles.
    static std::shared_ptr<FiniteTimeAction> flip(const std::shared_ptr<Character>& attacker);
    double getLift() const { return lift; }

private:
    void addListener(const std::shared_ptr<Character>& attacker);

    double lift = 0.0;
    bool listening = false;
    std::shared_ptr<int> listenerToken = std::make_shared<int>(0);
};

} // namespace quorvane
