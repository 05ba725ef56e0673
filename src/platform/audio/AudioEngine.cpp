/*
 * Keeps the shared engine in a function-local pointer that setUpShared replaces and
 * getSharedInstance fills with a silent engine on demand. Calls pass through to the back end after
 * volumes and effect settings are clamped. Each effect gets an id from a counter and stays in a
 * shared table until it finishes. Ends reported by the back end, from any thread, are posted to
 * the main queue holding only a weak pointer to the table, so a report queued after the engine is
 * gone does nothing. Failed effects take the same queued path and never finish inside playEffect.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/AudioFileResolver.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/foundation/MainQueue.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <spdlog/spdlog.h>

namespace quorvane {

namespace {
std::unique_ptr<AudioEngine>& sharedEngine()
{
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

// Lists the names the resolver tries, for log lines: "door.mp3" gives "door.ogg, door.wav,
// door.mp3".
std::string preferredNames(const std::filesystem::path& file)
{
    std::string names;
    for (const char* extension : AudioFileResolver::kPreferredExtensions) {
        names += std::filesystem::path(file).replace_extension(extension).filename().string() + ", ";
    }
    return names + file.filename().string();
}
} // namespace

AudioEngine& AudioEngine::getSharedInstance()
{
    std::unique_ptr<AudioEngine>& engine = sharedEngine();
    if (!engine) {
        // Without an earlier setUpShared, the first use gets a silent back end.
        engine = std::make_unique<AudioEngine>(makeBackend(Output::Silent));
    }
    return *engine;
}

void AudioEngine::setUpShared(Output output)
{
    std::unique_ptr<AudioEngine>& engine = sharedEngine();
    // The old engine lets go of SDL_mixer before the new one opens it.
    engine.reset();
    engine = std::make_unique<AudioEngine>(makeBackend(output));
    spdlog::info("Audio: playing through the {} back end", engine->backend().name());
}

void AudioEngine::resetSharedInstanceForTesting()
{
    sharedEngine().reset();
}

std::unique_ptr<AudioBackend> AudioEngine::makeBackend(Output output)
{
    if (output == Output::Device) {
        // open gives nullptr when another mixer back end is live or the session fails; either way
        // the engine falls back to silence.
        if (auto device = MixerAudioBackend::open()) {
            return device;
        }
        spdlog::warn("Audio: no sound device; the game plays silently");
    }
    return std::make_unique<SilentAudioBackend>();
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> chosen) : output(std::move(chosen))
{
    // The handler holds only a weak pointer, so it does not keep the table alive and may be called
    // from the back end's thread.
    std::weak_ptr<SourceTable> table = sources;
    output->setEffectFinishedHandler([table](SoundSourceId id) { reportFinished(table, id); });
    output->setMusicVolume(musicVolume);
}

AudioEngine::~AudioEngine() = default;

bool AudioEngine::playBackgroundMusic(const std::filesystem::path& file)
{
    // The old track stops first, so a failed lookup or play leaves silence rather than the
    // previous track.
    output->stopMusic();
    const std::optional<std::filesystem::path> found = AudioFileResolver::resolve(file);
    if (!found) {
        spdlog::warn("Audio: no music file {} (looked for {})", file.string(), preferredNames(file));
        return false;
    }
    if (!output->playMusic(*found)) {
        return false;
    }
    // The kept volume is set again so the new track plays at it.
    output->setMusicVolume(musicVolume);
    return true;
}

void AudioEngine::stopBackgroundMusic()
{
    output->stopMusic();
}

void AudioEngine::pauseBackgroundMusic()
{
    output->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    output->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    return output->isMusicPlaying();
}

void AudioEngine::setBackgroundVolume(double volume)
{
    // std::clamp passes NaN through, since every comparison with it is false, so NaN is dropped
    // here before it could be stored.
    if (std::isnan(volume)) {
        return;
    }
    // For example, 1.5 becomes 1.0 and -0.2 becomes 0.
    musicVolume = std::clamp(volume, 0.0, kFullVolume);
    output->setMusicVolume(musicVolume);
}

void AudioEngine::setFloatProperty(const std::string& name, double value)
{
    if (name == kBackgroundVolumeKey) {
        setBackgroundVolume(value);
    }
}

std::optional<double> AudioEngine::getFloatProperty(const std::string& name) const
{
    if (name == kBackgroundVolumeKey) {
        return musicVolume;
    }
    return std::nullopt;
}

std::shared_ptr<SoundSource> AudioEngine::playEffect(const std::filesystem::path& file, const EffectSettings& settings)
{
    // 0 means no source, so a wrapped counter skips it.
    if (++lastId == 0) {
        // After the counter wraps from its maximum to 0, the next id is 1.
        ++lastId;
    }
    auto source = std::make_shared<SoundSource>(lastId);
    // The source is entered before playing, so a finish report for this id finds it.
    sources->emplace(source->id(), source);
    const std::optional<std::filesystem::path> found = AudioFileResolver::resolve(file);
    if (!found) {
        spdlog::warn("Audio: no sound file {} (looked for {})", file.string(), preferredNames(file));
    }
    // The back end has logged why it refused the file.
    if (!found || !output->playEffect(source->id(), *found, settings.clamped())) {
        // A failure is reported through the queue, not finished here, so the caller can set the
        // source's finish callback on the returned source before it runs.
        reportFinished(sources, source->id());
    }
    return source;
}

void AudioEngine::stopEffect(SoundSourceId id)
{
    // Only ids still in the table are stopped, and erasing first means a late finish report for
    // this id finds nothing.
    if (sources->erase(id) > 0) {
        output->stopEffect(id);
    }
}

void AudioEngine::stopAllEffects()
{
    // The ids are copied first because stopEffect erases from the map, which would break a loop
    // over it.
    std::vector<SoundSourceId> ids;
    for (const auto& [id, source] : *sources) {
        ids.push_back(id);
    }
    for (SoundSourceId id : ids) {
        stopEffect(id);
    }
}

void AudioEngine::finish(SourceTable& table, SoundSourceId id)
{
    auto found = table.find(id);
    if (found == table.end()) {
        return;
    }
    // Moving the source out keeps it alive after its entry is erased.
    std::shared_ptr<SoundSource> source = std::move(found->second);
    table.erase(found);
    // The callback may start the next voice, so the table is settled first.
    if (auto callback = source->takeOnFinished()) {
        callback();
    }
}

void AudioEngine::reportFinished(const std::weak_ptr<SourceTable>& table, SoundSourceId id)
{
    // On the main queue; if the engine and its table are gone, lock() fails and the report is
    // dropped.
    MainQueue::getSharedInstance().async([table, id] {
        if (auto live = table.lock()) {
            finish(*live, id);
        }
    });
}

} // namespace quorvane
