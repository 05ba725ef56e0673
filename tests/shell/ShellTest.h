#pragma once
// The fixture of the shell tests: the engine fixture (manual clock, fresh
// director with the tablet view, empty caches) plus a bundle of our own in
// the test's folder, holding pictures of known sizes under the names the
// shell loads and short voice files, the silent audio engine, fresh shell
// singletons, no store left open and the font table. Pictures are written as real WebP files,
// so they go through the same loading as the game's art.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <webp/encode.h>

#include "data/model/CoreDataStore.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/Image.h"
#include "platform/foundation/FileLocations.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/screens/PausePanelFactory.h"
#include "shell/screens/QuorvaneLayerBase.h"
#include "shell/screens/ScreenRegistry.h"
#include "support/EngineTest.h"
#include "support/SoundFiles.h"

namespace quorvane {

class ShellTest : public EngineTest {
protected:
    // Lengths of the voice files of the bundle, in seconds.
    static constexpr double kVoiceSeconds = 0.5;

    void SetUp() override
    {
        EngineTest::SetUp();
        bundle = temporaryDirectory() / "bundle";
        FileLocations::setBundleRoot(bundle);
        resetShell();
        QuorvaneRandom::getSharedInstance().seed(99);
        FontUtil::installFontTable();
        writeArt();
        for (const char* name : {"one", "two", "three"}) {
            test::writeWav(bundle / "Assets/audio/sounds/voiceOvers" / (std::string(name) + ".wav"), kVoiceSeconds);
        }
        test::writeWav(bundle / QuorvaneCocosUtil::BleepSound, 0.1);
        test::writeWav(bundle / "Assets/audio/music/first.wav", 2.0);
        test::writeWav(bundle / "Assets/audio/music/second.wav", 2.0);
        // Screens read the switches on enter: music and sound on.
        QuorvaneCocosUtil::getSharedInstance().refreshAudioSettings();
    }

    void TearDown() override
    {
        resetShell();
        EngineTest::TearDown();
    }

    // A picture of the size, filled with the colour, as a WebP file of the bundle.
    void writeWebp(const std::string& relativePath, int width, int height, Color fill = Color::fromBytes(40, 160, 200))
    {
        const std::string& bytes = encodedWebp(width, height, fill);
        ASSERT_FALSE(bytes.empty()) << relativePath;
        const std::filesystem::path file = bundle / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    const SilentAudioBackend& silentAudio() const
    {
        return dynamic_cast<const SilentAudioBackend&>(AudioEngine::getSharedInstance().backend());
    }

    std::filesystem::path bundle;

private:
    void writeArt()
    {
        writeWebp(QuorvaneLayerBase::PauseButtonImage, 100, 100);
        writeWebp(QuorvaneLayerBase::HandButtonImage, 80, 120);
        writeWebp("Assets/image/quorvane/buttons/red_horns.webp", 128, 128);
        writeWebp("Assets/image/quorvane/buttons/turquoise_blue.webp", 192, 96);
        writeWebp("Assets/image/quorvane/layermask.webp", 64, 64);
        writeWebp("Assets/image/quorvane/panel/pause_panel.webp", 100, 90);
        writeWebp("Assets/image/quorvane/panel/panel_button.webp", 240, 80);
        writeWebp("Assets/image/quorvane/backgrounds/wide.webp", 200, 100);
        writeWebp("Assets/image/quorvane/flash.webp", 128, 96);
    }

    // Encoding is slow under the sanitizers: each picture is encoded once per run.
    static const std::string& encodedWebp(int width, int height, Color fill)
    {
        static std::map<std::tuple<int, int, int, int, int>, std::string> encoded;
        const auto key =
            std::make_tuple(width, height, Color::toByte(fill.r), Color::toByte(fill.g), Color::toByte(fill.b));
        if (auto found = encoded.find(key); found != encoded.end()) {
            return found->second;
        }
        const Image image(width, height, fill);
        std::uint8_t* output = nullptr;
        const std::size_t size = WebPEncodeLosslessRGBA(image.data(), width, height, image.getPitch(), &output);
        std::string bytes(reinterpret_cast<const char*>(output), size);
        WebPFree(output);
        return encoded.emplace(key, std::move(bytes)).first->second;
    }

    static void resetShell()
    {
        AudioEngine::resetSharedInstanceForTesting();
        QuorvaneCocosUtil::resetSharedInstanceForTesting();
        QuorvaneLayerBase::resetIntroMusicForTesting();
        QuorvaneLayerBase::sceneRestarter.install(nullptr);
        PausePanelFactory::slot.install(nullptr);
        ScreenRegistry::registry.clear();
        ServerSettingsFactory::slot.install(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
        // The store opens in the documents folder of the test that first
        // used it; kept, it would hand that test's rows to the next one.
        CoreDataStore::resetDefaultStoreForTesting();
    }
};

} // namespace quorvane
