#pragma once
// The layer every screen's layer derives from: a colour layer that knows the
// view size (landscape), logs its enter and exit, reads the audio switches
// on enter and empties itself on exit (also when another scene is pushed
// over it, so a screen builds its content again on its next enter). It
// offers what most screens share: the pause button and its panel, the hand
// and exit buttons, the background fitted by mode, music and sound, and
// switching touches off and on for a subtree. A screen is a scene holding
// such a layer; the scene owns it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/engine/Button.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Size.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class IconWithText;

class QuorvaneLayerBase : public LayerColor {
public:
    using SceneRestarter = std::function<void(const std::string& layerName)>;

    static constexpr std::int64_t PauseButtonTag = 1001;
    static constexpr std::int64_t HandButtonTag = 1004;
    static constexpr std::int64_t ExitButtonTag = 400;
    static constexpr std::int64_t BackgroundTag = 90909081;
    static constexpr std::int64_t PausePanelTag = 9000;
    static constexpr int ButtonZ = 3;
    static constexpr int ExitButtonZ = 10;
    static constexpr int BackgroundZ = 0;
    static constexpr int PausePanelZ = 1000;

    static constexpr const char* PauseButtonImage = "Assets/image/quorvane/controlbuttons/button_pause.webp";
    static constexpr const char* HandButtonImage = "Assets/image/quorvane/buttons/hand.webp";
    static constexpr const char* ButtonIconPath = "Assets/image/quorvane/buttons/%@.webp";
    static constexpr const char* ExitButtonIcon = "red_horns";
    static constexpr const char* ExitButtonText = "Exit";
    static constexpr const char* IntroMusic = "Assets/audio/music/happy/A_Proper_Afternoon.m4a";

    static constexpr double PauseButtonBackgroundOpacity = 0.5;
    static constexpr double MinimumPauseTouchSize = 60.0;
    // Pause button height: a tenth of the view on a tablet, an eighth on a phone.
    static constexpr double TabletPauseButtonShare = 0.1;
    static constexpr double PhonePauseButtonShare = 0.125;
    // Margin around the pause button, in its scaled size.
    static constexpr double PauseButtonInset = 0.625;
    static constexpr double HandButtonHeightDivisor = 7.5;
    static constexpr double HandButtonOpacity = 0.4;
    static constexpr double ButtonFadeSeconds = 0.5;
    static constexpr double ShownHomeButtonOpacity = 0.65;
    // One step of 255 above clear: the button gets out of the way of a
    // figure standing in its corner (the white magician comes in from the top
    // left) and still answers a tap, since only a clear button is ignored.
    static constexpr double AlmostHiddenHomeButtonOpacity = 1.0 / 255.0;
    static constexpr double TabletExitFontFactor = 1.0;
    static constexpr double PhoneExitFontFactor = 1.3;
    static constexpr double TabletExitIconDivisor = 12.0;
    static constexpr double PhoneExitIconDivisor = 9.0;
    // Label offset below the icon, in 768ths of the view height.
    static constexpr double ExitLabelOffset768 = -13.0;
    static constexpr double ExitLabelOpacity = 0.8;
    static constexpr double ExitButtonDelaySeconds = 0.25;
    static constexpr double ReferenceHeight = 768.0;
    static constexpr int TopOverheadDivisor = 12;
    static constexpr int BottomOverhead768 = 4;

    // Background fitting (setupBackground).
    static constexpr int BackgroundModeCover = 2;
    static constexpr int BackgroundModeStretch = 3;
    static constexpr int BackgroundModeFit = 4;

    QuorvaneLayerBase();
    explicit QuorvaneLayerBase(const Color& color);

    // The view size in landscape: the longer side is the width.
    const Size& getWinSize() const { return szWin; }

    void onEnter() override;
    void onExit() override;
    void refreshAudioSettings();

    // Heights the board leaves free at the top and bottom.
    int topOverhead() const;
    int bottomOverhead() const;
    // Widens the node's touch area when it is shorter than `size` points.
    void setMinimumTouchSizeFor(Node& node, double size);

    // --- buttons ---
    // The top-left corner of a view of `view` points that the pause button
    // and its margin take (the button's art is round): what other screen
    // furniture placed by rule, such as a speech bubble, keeps clear of.
    static Rect pauseButtonCorner(const Size& view);
    // The pause button, added at z 3.
    std::shared_ptr<Button> setupPauseButton();
    std::shared_ptr<Button> createPauseButton();
    virtual std::shared_ptr<Button> setupHandButton(int y);
    std::shared_ptr<Button> createHandButton(int y);
    // The pause button (tag 1001).
    std::shared_ptr<Node> getExitButton() const;
    void showHomeButton();
    void hideHomeButton();
    void almostHideHomeButton();
    // An "Exit" widget at the point, added 0.25 s later; answered at once,
    // so a screen can lay out around it.
    std::shared_ptr<IconWithText> addExitButton(const Point& point);
    bool handleExitButtonClicked();

    // --- background ---
    virtual void setupBackground(const std::string& file, int mode);
    void addBackground();
    const std::shared_ptr<Sprite>& getBackground() const { return background; }
    void setBackground(std::shared_ptr<Sprite> sprite) { background = std::move(sprite); }

    // --- sound ---
    std::shared_ptr<SoundSource> playSound(const std::string& file);
    void playBackgroundMusic(const std::string& track);
    void playBackgroundMusic(const std::string& track, bool immediate);
    void stopBackgroundMusic();
    const std::optional<std::string>& getBackgroundMusic() const { return backgroundMusic; }
    // The intro track, started once per process.
    void playIntroMusic();
    void stopIntroMusic();
    static bool isIntroMusicPlaying();
    static void resetIntroMusicForTesting();

    // --- pause panel ---
    void onPauseClicked(Node* sender);
    virtual void onResumeClicked(Node* sender);
    virtual void onQuitClicked(Node* sender);
    virtual void onRestartClicked(Node* sender);
    void onSoundClicked(Node* sender);
    void onMusicClicked(Node* sender);
    void onHintsClicked(Node* sender);
    // Who restarts a scene by its layer's name (the story controller, once
    // it exists); without one the restart is only logged.
    static inline ServiceSlot<SceneRestarter> sceneRestarter;

    // --- touches ---
    // Switches touches off for the node and its subtree, remembering the
    // nodes that had them on.
    void disableTouches(Node& node);
    // Switches the remembered nodes back on (the list is kept).
    void reEnableDisabledTouches();

    // The localised text of the key.
    std::string localizedString(const std::string& key) const;

    // --- hooks ---
    // Whether the pause button pauses the director (the story pauses later).
    virtual bool shouldPauseImmediately() const { return true; }
    // Whether a subclass takes the exit button over (then nothing more happens).
    virtual bool isExitButtonHandled() { return false; }
    // Takes platform controls off the screen before the pause panel opens.
    virtual void removeUIViewControls() {}

protected:
    // A weak handle for callbacks that must not keep the layer alive.
    template <class T = QuorvaneLayerBase>
    std::weak_ptr<T> weakSelf()
    {
        return weakAs<T>();
    }
    // The class name written in the enter and exit lines.
    std::string getClassName() const;

private:
    void readWinSize();

    std::vector<std::weak_ptr<Node>> touchableNodes;
    Size szWin;
    std::optional<std::string> backgroundMusic;
    std::shared_ptr<Sprite> background;
    // The touch switch before the pause panel opened, restored on resume.
    std::optional<bool> touchesBeforePause;
};

} // namespace quorvane
