#pragma once
// The one object through which the game plays sounds, background music and
// voice-overs, and the home of a few helpers that need the engine: frosted
// backdrops made from the screen, the game's action sequences, a coordinate
// conversion, moving a node between parents and documents paths of assets.
// No other part of the game talks to the audio engine. One shared instance
// for the process; main thread only (the audio engine reports the end of a
// voice there, so the voice chain never leaves it).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/util/ActionDescription.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Image.h"
#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"

namespace quorvane {

class ActionTarget;
class FiniteTimeAction;
class Node;
class SceneNode;
class Sprite;
class VoiceQueue;

class QuorvaneCocosUtil : public std::enable_shared_from_this<QuorvaneCocosUtil> {
public:
    // Audio switches in the user defaults (see SysHelper).
    static constexpr const char* MusicSwitch = "music";
    static constexpr const char* SoundSwitch = "sound";
    static constexpr const char* DeviceSoundSwitch = "soundSwitch";

    static constexpr const char* BleepSound = "Assets/audio/sounds/bleep.wav";
    static constexpr const char* VoiceOverFolder = "Assets/audio/sounds/voiceOvers/";
    static constexpr float DefaultSoundVolume = 2.0f;
    static constexpr float DefaultSoundPitch = 1.0f;
    static constexpr float DefaultSoundPan = 0.0f;

    // Music is ducked to this volume while voices play, over VolumeTweenSeconds.
    static constexpr double DuckedMusicVolume = 0.1;
    static constexpr double FullMusicVolume = 1.0;
    static constexpr double VolumeTweenSeconds = 0.5;
    // The old track fades out over this before another one starts.
    static constexpr double MusicFadeOutSeconds = 1.0;

    static constexpr const char* LayerKeyPrefix = "bluredBackground_";
    static constexpr std::int64_t FrostedBackdropTag = 4545;
    static constexpr int FrostedBackdropZ = 9999;
    static constexpr double FrostedFadeInSeconds = 0.5;
    static constexpr int MovedChildZ = 100;
    static constexpr double HighlightOpacity = 240.0;
    static constexpr double DimmedOpacity = 80.0;
    static constexpr const char* PngExtension = "png";

    static QuorvaneCocosUtil& getSharedInstance();
    // Tests: a fresh instance (switches unread, no track remembered).
    static void resetSharedInstanceForTesting();

    QuorvaneCocosUtil();

    // --- audio switches ---
    // Reads the music and sound switches (every screen does on enter).
    void refreshAudioSettings();
    bool isMusicEnabled() const { return musicEnabled; }
    bool isSoundEnabled() const { return soundEnabled; }
    // The device's mute switch lets sound through.
    bool isSoundSwitchEnabled() const;
    bool isSoundAndSwitchEnabled() const;
    void setSoundSwitchStatus(bool enabled);
    void toggleSoundEnabled();
    // Flips the music switch, then plays `track` when now on, else stops the music.
    void toggleMusicEnabled(const std::optional<std::string>& track);
    // The remote setting, and only while sound can be heard.
    bool isTapToContinueToBeIgnored() const;

    // --- sounds and music (paths relative to the bundle root) ---
    // nullptr when sound effects are off.
    std::shared_ptr<SoundSource> playSound(const std::string& path, float volume, float pitch, float pan);
    std::shared_ptr<SoundSource> playSound(const std::string& path);
    std::shared_ptr<SoundSource> playBleep();
    // Nothing while music is off; nullopt stops the music; the track already
    // playing goes on; another one fades the current one out first (at once
    // when `immediate`).
    void playBackgroundMusic(const std::optional<std::string>& path, bool immediate);
    void playBackgroundMusic(const std::string& path);
    void stopBackgroundMusic();
    // The full path of the track last started.
    const std::optional<std::filesystem::path>& getLastStartedTrack() const { return lastStartedTrack; }

    // --- voice-overs ---
    // One step of the voice chain: plays the queue's next entry with the
    // music ducked, the following step starting when it has played; an empty
    // queue, a silenced device or a voice that cannot start end the chain
    // (the owner is told, the music comes back).
    void enqueueVoices(const std::shared_ptr<VoiceQueue>& queue);
    // Stops every sound effect and every chain for good (no owner is told),
    // and brings the music back.
    void stopVoices();
    std::shared_ptr<SoundSource> getCurrentVoice() const { return currentVoice; }

    // --- backdrops ---
    // A new sprite of the blurred, tinted screen (view coordinates).
    std::shared_ptr<Sprite> getFrostedBackgroundSprite();
    std::shared_ptr<Sprite> getFrostedBackgroundSprite(const Rect& viewRect);
    std::optional<Image> getCurrentViewAsImage(const Rect& viewRect);
    std::optional<Image> getCurrentViewAsImage();
    // A fresh texture key: "bluredBackground_" and a random number.
    std::string getLayerKey() const;
    // Fades the backdrop in over the layer's scene, then shows it behind
    // the new scene and pushes that scene.
    void doFrostedGlassFadeInFor(const std::shared_ptr<Node>& layer, const std::shared_ptr<SceneNode>& scene,
                                 const std::shared_ptr<Sprite>& backdrop);

    // --- actions ---
    // Scale up, wobble, scale back over `duration`; scale and rotation end as they began.
    std::shared_ptr<FiniteTimeAction> buildInflateDeflateSequence(double duration) const;
    // Fade to 240 over the first duration, then to 80 over the second.
    std::shared_ptr<FiniteTimeAction> buildHighlightAnimation(double first, double second) const;
    // The engine action a description of the shared utility stands for.
    static std::shared_ptr<FiniteTimeAction> buildAction(const ActionDescription& description);

    // --- nodes and coordinates ---
    // Engine point (origin bottom left) to view point (origin top left).
    Point fromCocosToUIViewCoordinates(const Point& point) const;
    // Moves the first child of `from` with the tag to `to` at z 100, without
    // clean-up; `z` is not used.
    void moveChildFrom(Node& from, Node& to, std::int64_t tag, int z);

    // --- files ---
    // The documents path "/<folder of asset>/<resolved file name>.<extension>".
    std::string convertAssetToDocumentsPath(const std::string& assetPath, const std::string& extension) const;
    std::string convertWebpToPngPath(const std::string& assetPath) const;
    // The node as it shows on screen (overlay views over it included), cut to
    // its bounds (the whole screen for a node without a size), as a one-page
    // PDF of those bounds in points, written whole to the documents path
    // "/<prefix>_<dd>_<MM>_<yyyy>_<HH>_<mm>.pdf" of the local time. Answers
    // the path, or nothing when no picture or file could be made.
    std::optional<std::string> makePDFfromView(const Node& view, const std::string& prefix) const;

    // The target whose "bgVolume" the music tweens run on.
    std::shared_ptr<ActionTarget> getBackgroundVolumeTarget() const { return volumeTarget; }

private:
    void continueVoices(const std::shared_ptr<VoiceQueue>& queue, std::uint64_t chain);
    void endVoices(const std::shared_ptr<VoiceQueue>& queue);
    // A volume tween run by the director's action manager on the music.
    void tweenBackgroundVolume(std::optional<double> from, double to, double seconds);

    std::shared_ptr<ActionTarget> volumeTarget;
    std::shared_ptr<SoundSource> currentVoice;
    std::optional<std::filesystem::path> lastStartedTrack;
    bool musicEnabled = false;
    bool soundEnabled = false;
    // Chains started before the last stopVoices() carry an older number and
    // end at their next step.
    std::uint64_t voiceChain = 0;
};

} // namespace quorvane
