/*
 * Routes the game's sound effects, background tracks and voice-overs through the shared audio
 * engine, gated by the music and sound switches cached from SysHelper, and adds engine helpers for
 * frosted backdrops, action sequences, coordinates and screen PDFs. Volume changes run as tweens
 * on volumeTarget through the director's action manager, so voice ducking and track fades move the
 * same background volume. Voice-overs form a chain: each voice's finish callback, or a zero-delay
 * run-loop call for a null marker, calls continueVoices again with the chain number it began with.
 * stopVoices bumps that number so older chains stop at their next step. Both switches start false,
 * so refreshAudioSettings must run before anything plays.
 */
#include "shell/media/QuorvaneCocosUtil.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <spdlog/spdlog.h>

#include "data/settings/ServerSettings.h"
#include "data/settings/SysHelper.h"
#include "data/util/QuorvaneRandom.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/PdfWriter.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/actions/ActionTween.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeIn.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/ScaleBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/foundation/CalendarClock.h"
#include "platform/foundation/FileLocations.h"
#include "shell/effects/ImageEffects.h"
#include "shell/media/BackgroundVolumeTarget.h"
#include "shell/media/VoiceQueue.h"

namespace quorvane {

namespace {
// A function-local static slot, so getSharedInstance can fill it on first use and
// resetSharedInstanceForTesting can empty it.
std::shared_ptr<QuorvaneCocosUtil>& sharedUtil()
{
    static std::shared_ptr<QuorvaneCocosUtil> util;
    return util;
}
} // namespace

QuorvaneCocosUtil& QuorvaneCocosUtil::getSharedInstance()
{
    auto& util = sharedUtil();
    // Built with make_shared so that weak_from_this in the voice chain yields a usable weak
    // pointer.
    if (!util) {
        util = std::make_shared<QuorvaneCocosUtil>();
    }
    return *util;
}

void QuorvaneCocosUtil::resetSharedInstanceForTesting()
{
    if (auto& util = sharedUtil()) {
        // Run-loop requests registered for this instance, such as delayed voice steps, are
        // cancelled before the slot is emptied.
        RunLoop::getSharedInstance().cancelPreviousPerformRequests(util);
    }
    sharedUtil().reset();
}

// The volume target exists from construction on, so every music tween has something to run on.
QuorvaneCocosUtil::QuorvaneCocosUtil() : volumeTarget(std::make_shared<BackgroundVolumeTarget>())
{}

// --- audio switches ---

void QuorvaneCocosUtil::refreshAudioSettings()
{
    // Cached: playSound and playBackgroundMusic read these fields, so a switch changed elsewhere
    // only counts after the next refresh.
    musicEnabled = SysHelper::isAudioEnabled(MusicSwitch);
    soundEnabled = SysHelper::isAudioEnabled(SoundSwitch);
}

bool QuorvaneCocosUtil::isSoundSwitchEnabled() const
{
    return SysHelper::isAudioEnabled(DeviceSoundSwitch);
}

bool QuorvaneCocosUtil::isSoundAndSwitchEnabled() const
{
    return soundEnabled && isSoundSwitchEnabled();
}

void QuorvaneCocosUtil::setSoundSwitchStatus(bool enabled)
{
    SysHelper::setAudioEnabled(DeviceSoundSwitch, enabled);
}

void QuorvaneCocosUtil::toggleSoundEnabled()
{
    soundEnabled = !soundEnabled;
    // The cached flag flips first and is then stored, so the cache and the stored switch agree
    // afterwards.
    SysHelper::setAudioEnabled(SoundSwitch, soundEnabled);
}

void QuorvaneCocosUtil::toggleMusicEnabled(const std::optional<std::string>& track)
{
    musicEnabled = !musicEnabled;
    SysHelper::setAudioEnabled(MusicSwitch, musicEnabled);
    // Turning music on plays `track` with immediate set, so no fade-out precedes it; a nullopt
    // track stops the music instead.
    if (musicEnabled) {
        playBackgroundMusic(track, true);
    } else {
        stopBackgroundMusic();
    }
}

bool QuorvaneCocosUtil::isTapToContinueToBeIgnored() const
{
    return ServerSettings::sharedInstance().isTapToContinueToBeIgnored() && isSoundAndSwitchEnabled();
}

// --- sounds and music ---

std::shared_ptr<SoundSource> QuorvaneCocosUtil::playSound(const std::string& path, float volume, float pitch, float pan)
{
    // The nullptr answer is what continueVoices treats as a voice that could not start.
    if (!soundEnabled) {
        return nullptr;
    }
    EffectSettings settings;
    settings.volume = volume;
    settings.pitch = pitch;
    settings.pan = pan;
    // Every path is joined to the bundle root before it reaches the engine.
    return AudioEngine::getSharedInstance().playEffect(FileLocations::bundleRoot() / path, settings);
}

std::shared_ptr<SoundSource> QuorvaneCocosUtil::playSound(const std::string& path)
{
    return playSound(path, DefaultSoundVolume, DefaultSoundPitch, DefaultSoundPan);
}

std::shared_ptr<SoundSource> QuorvaneCocosUtil::playBleep()
{
    return playSound(BleepSound);
}

void QuorvaneCocosUtil::playBackgroundMusic(const std::optional<std::string>& path, bool immediate)
{
    // With music off nothing happens at all, not even stopping a track that is already playing.
    if (!musicEnabled) {
        return;
    }
    if (!path) {
        stopBackgroundMusic();
        return;
    }
    const std::filesystem::path full = FileLocations::bundleRoot() / *path;
    AudioEngine& audio = AudioEngine::getSharedInstance();
    // Nothing playing: the track starts at once at full volume with no fade, and its full path is
    // remembered.
    if (!audio.isBackgroundMusicPlaying()) {
        audio.playBackgroundMusic(full);
        audio.setBackgroundVolume(FullMusicVolume);
        lastStartedTrack = full;
        return;
    }
    // The same full path as last started keeps playing untouched rather than restarting.
    if (lastStartedTrack == full) {
        return;
    }
    // Updated before the fade, so asking for the same track again during the fade returns at the
    // check above.
    lastStartedTrack = full;
    // Fades from the current volume to 0 over 1 s, or 0 s when immediate; then the callback
    // restores volume 1.0 and starts the new track.
    auto fadeOut =
        ActionTween::createFromCurrent(immediate ? 0.0 : MusicFadeOutSeconds, AudioEngine::kBackgroundVolumeKey, 0.0);
    // Captures only the path and uses the engine singleton, so the step does not depend on this
    // instance.
    auto startTrack = CallFunc::create([full] {
        AudioEngine& engine = AudioEngine::getSharedInstance();
        engine.setBackgroundVolume(FullMusicVolume);
        engine.playBackgroundMusic(full);
    });
    Director::getSharedInstance().getActionManager().addAction(Sequence::create({fadeOut, startTrack}), volumeTarget,
                                                               false);
}

void QuorvaneCocosUtil::playBackgroundMusic(const std::string& path)
{
    // The string overload always plays with immediate set, so a track change through it has a 0 s
    // fade.
    playBackgroundMusic(std::optional<std::string>(path), true);
}

void QuorvaneCocosUtil::stopBackgroundMusic()
{
    AudioEngine::getSharedInstance().stopBackgroundMusic();
}

// --- voice-overs ---

void QuorvaneCocosUtil::enqueueVoices(const std::shared_ptr<VoiceQueue>& queue)
{
    // A new chain carries the current voiceChain; a later stopVoices makes that number stale.
    continueVoices(queue, voiceChain);
}

void QuorvaneCocosUtil::continueVoices(const std::shared_ptr<VoiceQueue>& queue, std::uint64_t chain)
{
    // A stale chain ends silently: the queue is not told and the music is not touched, since
    // stopVoices already restored it.
    if (chain != voiceChain) {
        return;
    }
    // No queue, an empty queue or the device switch off ends the chain: the queue's owner is told
    // and the music comes back.
    if (!queue || !queue->hasVoices() || !isSoundSwitchEnabled()) {
        endVoices(queue);
        return;
    }
    // The duck starts from the current volume at each step, so later steps stay at 0.1 instead of
    // jumping.
    tweenBackgroundVolume(std::nullopt, DuckedMusicVolume, VolumeTweenSeconds);
    const std::optional<std::string> voice = queue->popFirstVoice();
    // Callbacks hold only a weak pointer, so a reset instance is not kept alive and its pending
    // steps do nothing.
    const std::weak_ptr<QuorvaneCocosUtil> weakSelf = weak_from_this();
    if (!voice) {
        // A null marker: the next step on a later turn, never recursively.
        RunLoop::getSharedInstance().performSelectorAfterDelay(
            weakSelf,
            [weakSelf, queue, chain] {
                if (auto self = weakSelf.lock()) {
                    self->continueVoices(queue, chain);
                }
            },
            0.0);
        return;
    }
    // A name such as "intro.wav" becomes "Assets/audio/sounds/voiceOvers/intro.wav" under the
    // bundle root, played at the default volume 2.0.
    auto source = playSound(VoiceOverFolder + *voice);
    // nullptr means sound effects are off; the chain ends as if the queue were empty, so the owner
    // still hears it is done.
    if (!source) {
        endVoices(queue);
        return;
    }
    currentVoice = source;
    // The next step starts only when this voice has finished, carrying the chain number it began
    // with.
    source->setOnFinished([weakSelf, queue, chain] {
        if (auto self = weakSelf.lock()) {
            self->continueVoices(queue, chain);
        }
    });
}

void QuorvaneCocosUtil::endVoices(const std::shared_ptr<VoiceQueue>& queue)
{
    spdlog::info("Calling on done playing voices");
    if (queue) {
        queue->onDonePlayingVoices();
    }
    // The tween starts at 0.1 whatever the current volume is and rises to 1.0 over 0.5 s.
    tweenBackgroundVolume(DuckedMusicVolume, FullMusicVolume, VolumeTweenSeconds);
}

void QuorvaneCocosUtil::stopVoices()
{
    // Every running chain now carries an older number, so its pending finish callback or delayed
    // step returns at the first check.
    ++voiceChain;
    currentVoice.reset();
    // Stops every effect, so ordinary sounds playing now stop along with the voice.
    AudioEngine::getSharedInstance().stopAllEffects();
    // Drops pending null-marker steps so they do not run after the stop.
    RunLoop::getSharedInstance().cancelPreviousPerformRequests(weak_from_this());
    tweenBackgroundVolume(DuckedMusicVolume, FullMusicVolume, VolumeTweenSeconds);
}

void QuorvaneCocosUtil::tweenBackgroundVolume(std::optional<double> from, double to, double seconds)
{
    // With `from` the tween jumps to that value first; without it the tween starts from the volume
    // as it is.
    auto tween = from ? ActionTween::create(seconds, AudioEngine::kBackgroundVolumeKey, *from, to)
                      : ActionTween::createFromCurrent(seconds, AudioEngine::kBackgroundVolumeKey, to);
    Director::getSharedInstance().getActionManager().addAction(Sequence::create({tween}), volumeTarget, false);
}

// --- backdrops ---

std::shared_ptr<Sprite> QuorvaneCocosUtil::getFrostedBackgroundSprite()
{
    // The whole window, from origin (0, 0).
    return getFrostedBackgroundSprite(Rect{Point{}, Director::getSharedInstance().getWinSize()});
}

std::shared_ptr<Sprite> QuorvaneCocosUtil::getFrostedBackgroundSprite(const Rect& viewRect)
{
    const auto snapshot = getCurrentViewAsImage(viewRect);
    // No picture yields an empty sprite, so callers get a sprite either way.
    if (!snapshot) {
        spdlog::warn("No picture of the screen for a frosted backdrop");
        return Sprite::create();
    }
    const Image blurred = ImageEffects::applyQuorvaneBlurEffect(*snapshot);
    // Each blurred image is added under a fresh random key, giving every backdrop its own cache
    // entry.
    return Sprite::createWithTexture(TextureCache::getSharedInstance().addImage(blurred, getLayerKey()));
}

std::optional<Image> QuorvaneCocosUtil::getCurrentViewAsImage(const Rect& viewRect)
{
    return ImageEffects::convertViewToImage(viewRect);
}

std::optional<Image> QuorvaneCocosUtil::getCurrentViewAsImage()
{
    return ImageEffects::convertViewToImage();
}

std::string QuorvaneCocosUtil::getLayerKey() const
{
    return LayerKeyPrefix + std::to_string(QuorvaneRandom::getSharedInstance().randomNumber());
}

void QuorvaneCocosUtil::doFrostedGlassFadeInFor(const std::shared_ptr<Node>& layer,
                                                const std::shared_ptr<SceneNode>& scene,
                                                const std::shared_ptr<Sprite>& backdrop)
{
    // Any null argument does nothing.
    if (!layer || !scene || !backdrop) {
        return;
    }
    const Size view = Director::getSharedInstance().getWinSize();
    // Centred, fully transparent and tagged, so the first step can fade it in and the second can
    // find it by tag.
    backdrop->setPosition(Point{view.width / 2.0, view.height / 2.0});
    backdrop->setOpacity(0.0);
    backdrop->setTag(FrostedBackdropTag);
    const std::weak_ptr<Node> weakLayer = layer;
    // First step: adds the backdrop to the layer's parent at z 9999 and fades it in; skipped when
    // the layer is gone or detached.
    auto showBackdrop = CallFunc::create([weakLayer, backdrop] {
        auto owner = weakLayer.lock();
        if (!owner || owner->getParent() == nullptr) {
            return;
        }
        owner->getParent()->addChild(backdrop, FrostedBackdropZ);
        backdrop->runAction(FadeIn::create(FrostedFadeInSeconds));
    });
    // Second step: removes the child tagged 4545 from the layer's parent, then puts the backdrop
    // at z 0 in the new scene and pushes that scene.
    auto pushScene = CallFunc::create([weakLayer, scene, backdrop] {
        if (auto owner = weakLayer.lock(); owner && owner->getParent() != nullptr) {
            owner->getParent()->removeChildByTag(FrostedBackdropTag);
        }
        scene->addChild(backdrop, 0);
        Director::getSharedInstance().pushScene(scene);
    });
    // The delay equals the fade-in time, so the scene is pushed as the backdrop reaches full
    // opacity.
    layer->runAction(Sequence::create({showBackdrop, DelayTime::create(FrostedFadeInSeconds), pushScene}));
}

// --- actions ---

std::shared_ptr<FiniteTimeAction> QuorvaneCocosUtil::buildInflateDeflateSequence(double duration) const
{
    // Turns the shared utility's description into engine actions through buildAction.
    return buildAction(QuorvaneUtil::getSharedInstance().buildInflateDeflateSequence(duration));
}

std::shared_ptr<FiniteTimeAction> QuorvaneCocosUtil::buildHighlightAnimation(double first, double second) const
{
    // Opacities use the 0 to 255 scale: up to 240, then down to 80.
    return Sequence::create({FadeTo::create(first, HighlightOpacity), FadeTo::create(second, DimmedOpacity)});
}

std::shared_ptr<FiniteTimeAction> QuorvaneCocosUtil::buildAction(const ActionDescription& description)
{
    // Rotate and scale become single actions; a sequence falls through and is built below.
    switch (description.kind) {
    case ActionDescription::Kind::RotateBy:
        return RotateBy::create(description.duration, description.amount);
    case ActionDescription::Kind::ScaleBy:
        return ScaleBy::create(description.duration, description.amount);
    case ActionDescription::Kind::Sequence:
        break;
    }
    std::vector<std::shared_ptr<FiniteTimeAction>> steps;
    steps.reserve(description.steps.size());
    // Each step is built recursively in order; an empty step list gives an empty sequence.
    for (const ActionDescription& step : description.steps) {
        steps.push_back(buildAction(step));
    }
    return Sequence::create(std::move(steps));
}

// --- nodes and coordinates ---

Point QuorvaneCocosUtil::fromCocosToUIViewCoordinates(const Point& point) const
{
    // Flips y: in a 768-point-high window, engine y 100 becomes view y 668.
    return Point{point.x, Director::getSharedInstance().getWinSize().height - point.y};
}

void QuorvaneCocosUtil::moveChildFrom(Node& from, Node& to, std::int64_t tag, int)
{
    // No child with the tag: nothing moves.
    auto child = from.getChildByTag(tag);
    if (!child) {
        return;
    }
    // The local shared pointer keeps the child alive between removal and re-adding, and it never
    // has two parents.
    from.removeChild(child, false);
    to.addChild(child, MovedChildZ);
}

// --- files ---

std::string QuorvaneCocosUtil::convertAssetToDocumentsPath(const std::string& assetPath,
                                                           const std::string& extension) const
{
    const auto resolved = TextureCache::fullPathForFilename(assetPath);
    // The name comes from the resolved path when the cache finds one, the folder from the asset
    // path as given: "art/hero.webp" with "png" gives "/art/hero.png".
    const std::filesystem::path file = resolved ? *resolved : std::filesystem::path(assetPath);
    const std::string name = file.stem().string();
    const std::string folder = std::filesystem::path(assetPath).parent_path().generic_string();
    return QuorvaneUtil::getSharedInstance().getDocumentsDirectoryPathFor("/" + folder + "/" + name + "." + extension);
}

std::string QuorvaneCocosUtil::convertWebpToPngPath(const std::string& assetPath) const
{
    return convertAssetToDocumentsPath(assetPath, PngExtension);
}

std::optional<std::string> QuorvaneCocosUtil::makePDFfromView(const Node& view, const std::string& prefix) const
{
    Director& director = Director::getSharedInstance();
    const auto screen = director.snapshot();
    const Size win = director.getWinSize();
    // No snapshot or a window without area answers nothing.
    if (!screen || win.width <= 0.0 || win.height <= 0.0) {
        return std::nullopt;
    }
    // The bounds in world points, y up.
    Rect bounds{Point{}, win};
    const Size size = view.getContentSize();
    // A node without a size keeps the whole window as its bounds.
    if (size.width > 0.0 && size.height > 0.0) {
        // Both corners go to world space, and min and abs rebuild the rect, so negative scales
        // still give a positive size.
        const Point low = view.convertToWorldSpace(Point{});
        const Point high = view.convertToWorldSpace(Point{size.width, size.height});
        bounds =
            Rect{std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)};
    }
    // Points to pixels: a 2048-pixel-wide snapshot of a 1024-point window gives scale 2.
    const double scale = screen->getWidth() / win.width;
    const int left = std::clamp(static_cast<int>(std::lround(bounds.origin.x * scale)), 0, screen->getWidth());
    // Snapshot rows run top down, so the top edge is the window height minus the rect's top:
    // height 768, origin y 100 and height 200 give (768 - 300) * 2 = 936.
    const int top =
        std::clamp(static_cast<int>(std::lround((win.height - bounds.origin.y - bounds.size.height) * scale)), 0,
                   screen->getHeight());
    // Width and height are clamped so the cut stays inside the snapshot.
    const int width =
        std::clamp(static_cast<int>(std::lround(bounds.size.width * scale)), 0, screen->getWidth() - left);
    const int height =
        std::clamp(static_cast<int>(std::lround(bounds.size.height * scale)), 0, screen->getHeight() - top);
    // Bounds lying wholly off screen leave nothing to write.
    if (width == 0 || height == 0) {
        return std::nullopt;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(CalendarClock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // Minute resolution, so two PDFs with one prefix in the same minute share a path.
    std::strftime(stamp, sizeof stamp, "%d_%m_%Y_%H_%M", &local);
    const std::string path =
        QuorvaneUtil::getSharedInstance().getDocumentsDirectoryPathFor("/" + prefix + "_" + stamp + ".pdf");
    // The page is the bounds in points and holds the scaled pixels, so a 2x snapshot puts twice
    // the pixels on each side of the page.
    if (!PdfWriter::writePage(screen->subImage(left, top, width, height), bounds.size, path)) {
        return std::nullopt;
    }
    return path;
}

} // namespace quorvane
