#pragma once
// What every character shares: its powers and the event dispatch, placement
// and display sizing, wrappers over its root node, the life flags and the
// speech font. It draws nothing: SkeletonCharacter supplies the root node
// and the animations. Characters live in shared pointers (scenes,
// strategies, events and actions hold them); a character owns its powers.
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "characters/Character.h"
#include "platform/engine/Size.h"
#include "platform/foundation/LiveCounter.h"
#include "shell/widgets/OverlayFigure.h"

namespace quorvane {

class BaseCharacter : public virtual Character,
                      public OverlayFigure,
                      public std::enable_shared_from_this<BaseCharacter> {
public:
    // Icon sizes (computeIconSizeFromContext).
    static constexpr int IconSizeSmall = 0;
    static constexpr int IconSizeMedium = 1;
    static constexpr int IconSizeLarge = 2;
    // Heights in points on a 768-point-high view, by icon size, on the board
    // and in scenes.
    static constexpr std::array<int, 3> BoardSizes768{100, 121, 165};
    static constexpr std::array<int, 3> SceneSizes768{165, 200, 275};
    static constexpr double ReferenceHeight = 768.0;
    // Characters look small on a phone's board: they are drawn larger there.
    static constexpr float PhoneBoardSizeFactor = 1.35f;
    static constexpr const char* SpeechFontName = "Orbitron-Bold";
    static constexpr double SpeechFontUnits = 0.25;
    static constexpr const char* PropagationStoppedMessage = "Event propogation is stopped!";

    BaseCharacter();
    ~BaseCharacter() override = default;
    BaseCharacter(const BaseCharacter&) = delete;
    BaseCharacter& operator=(const BaseCharacter&) = delete;

    void initCharacter() override {}

    // --- name ---
    // The skeleton's base name, set before the skeleton loads.
    const std::string& getName() const { return characterName; }
    void setName(const std::string& value) { characterName = value; }
    // The class name it was made from by CharacterFactory; empty otherwise.
    const std::string& getClassName() const { return className; }
    void setClassName(const std::string& value) { className = value; }

    // --- powers and events ---
    void addPower(const std::string& powerClass) override;
    EventHandlerCollection& powers() override { return powerList; }
    const EventHandlerCollection& powers() const { return powerList; }
    void setPowers(EventHandlerCollection value) override { powerList = std::move(value); }
    void performActionsOnEvent(const std::shared_ptr<Event>& event,
                               const std::shared_ptr<EventContext>& context) override;
    void performActionsOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                     const std::shared_ptr<EventContext>& context) override;
    void notifyOtherCharacterOnEvent(const std::shared_ptr<Event>& event,
                                     const std::shared_ptr<EventContext>& context) override;
    bool isEventPropogationEnabled() const override { return propagationEnabled; }
    void setIsEventPropogationEnabled(bool enabled) override { propagationEnabled = enabled; }

    // --- placement ---
    Point getPosition() const override;
    Point getGroundPosition() const override { return getPosition(); }
    bool canMove() const override { return !dead; }
    Point convertToCenterPointFromGroundLevel(const Point& point) const override { return point; }
    void setPosition(const Point& point) override;
    Point originPosition() const override { return origin; }
    void setOriginPosition(const Point& point) override { origin = point; }

    // --- sizing ---
    // 0 small, 1 medium, 2 large; characters override it.
    virtual int computeIconSizeFromContext(int characterContext) const;
    int get1XSizeByContext(int characterContext) const;
    // Height in points for the context on the current view.
    virtual float getSizeByContext(int characterContext) const;
    // Stores the context; the skeleton character also scales its node.
    void adjustScaleFor(int characterContext) override { currentContext = characterContext; }
    float originalScale() const override { return scale; }
    void setOriginalScale(float value) override { scale = value; }
    int context() const override { return currentContext; }
    void setContext(int characterContext) override { currentContext = characterContext; }
    // Takes the old character's place: its parent, z-order, position, node
    // scale and sound switch, whatever this one's own size would be. The old
    // character's node is removed with clean-up and then forgotten.
    void replaceThis(const std::shared_ptr<BaseCharacter>& old, int iconSize, int characterContext);
    // Forgets the root node.
    virtual void resetRootNode() {}

    // --- root node ---
    std::shared_ptr<Node> getRootNode() const override { return nullptr; }
    std::shared_ptr<Node> getRootNode() override { return std::as_const(*this).getRootNode(); }
    std::shared_ptr<Action> runAction(std::shared_ptr<Action> action) override;
    void setVisible(bool visible) override;
    void setOpacity(double opacity) override;
    double getOpacity() const override;
    void addToParent(Node& parent, int z) override;
    // Removes the root node from its parent, stopping its actions.
    virtual void removeFromParentAndCleanup();
    void onBeforeExit() override;

    // --- life cycle ---
    bool isDead() const override { return dead; }
    void setIsDead(bool value) override { dead = value; }
    bool isVictimOfOpponentsPower() const override { return victim; }
    void setIsVictimOfOpponentsPower(bool value) override { victim = value; }
    bool isSoundEffectDisabled() const override { return soundEffectDisabled; }
    void setIsSoundEffectDisabled(bool value) override { soundEffectDisabled = value; }
    int getCandyCount() const override { return 0; }

    // --- speech ---
    std::string fontName() const override { return SpeechFontName; }
    double fontSize() const override;

    // --- animations: nothing to animate in the base ---
    void addEventListener(AnimationEventCallbackData) override {}
    void removeEventListenerForTarget(const CallbackTarget&) override {}
    void startIdleAnimations() override {}
    void stopIdleAnimations() override {}
    int setIdleAnimations(bool) override { return 0; }
    int playAnimation(const std::string&, bool) override { return 0; }
    void stopAnimation(const std::string&) override {}
    void stopOtherAnimationsAndStart(const std::string&, bool) override {}
    void enqueueAnimationForEvent(int, int, CallbackTarget, CallbackSelector, std::any) override {}
    void showSurprise() override {}
    void resetCharacter() override {}
    void applySecondarySkin() override {}

    Size szWin() const { return viewSize; }

private:
    EventHandlerCollection powerList;
    std::string characterName;
    std::string className;
    Point origin;
    float scale = 1.0f;
    int currentContext = 0;
    bool dead = false;
    bool victim = false;
    bool soundEffectDisabled = false;
    bool propagationEnabled = true;
    Size viewSize;
    LiveCounter<Character> liveCounter;
};

} // namespace quorvane
