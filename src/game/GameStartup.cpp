#include "game/GameStartup.h"

#include <filesystem>
#include <iostream>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "analytics/AnalyticsRegistration.h"
#include "analytics/database/CloudStartup.h"
#include "board/BoardRegistration.h"
#include "board/TapScriptPlayer.h"
#include "characters/CharactersRegistration.h"
#include "data/migrations/AppMigrationManager.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/EquationsRegistration.h"
#include "game/AnalyticsLaunch.h"
#include "menus/MenusRegistration.h"
#include "parents/ParentsRegistration.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/EngineRandom.h"
#include "platform/engine/EngineRunner.h"
#include "platform/engine/sdl/DisplayAvailability.h"
#include "platform/engine/sdl/OpenGlProbe.h"
#include "platform/engine/sdl/SdlBackend.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/HeapRelease.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/ProcessLock.h"
#include "platform/foundation/TapScript.h"
#include "platform/services/HttpClient.h"
#include "promotions/PromotionsRegistration.h"
#include "shell/ShellRegistration.h"
#include "shell/media/WebpTextureLoader.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/startup/AppController.h"
#include "shell/startup/DefaultAppServices.h"
#include "shell/startup/LaunchHooks.h"
#include "shell/startup/ShellServices.h"
#include "story/StoryRegistration.h"

namespace quorvane {

void GameStartup::registerAll()
{
    // Data's own hooks into the start-up, which lives above it.
    LaunchHooks::shared().runVersionMigrations.install(AppMigrationManager::migrateAtLaunch);
    // Fonts, texture loading, the shell's screens and the pause panel's stand-in.
    ShellRegistration::registerAll();
    // Skill-progress rules for learner creation and the version migrations.
    EquationsRegistration::registerAll();
    // Powers and characters by class name, and their demo screens.
    CharactersRegistration::registerAll();
    // The level table, the board scene and the counters.
    BoardRegistration::registerAll();
    // Story scenes, frame and tip executors, the story controller.
    StoryRegistration::registerAll();
    // The home screen over the shell's placeholder.
    MenusRegistration::registerAll();
    // The parental gate and the parents' views.
    ParentsRegistration::registerAll();
    // Remote settings backed by the tag-manager container.
    analytics::AnalyticsRegistration::registerAll();
    // The cross-promotion and competition pages.
    PromotionsRegistration::registerAll();
    // The realtime database's start-up, on the facade's background thread.
    LaunchHooks::shared().startRealtimeDatabase.install([] {
        const char* arguments[] = {kProgramName};
        common_main(1, arguments);
    });
    // The analytics pipeline and the rating prompt, joined to the shell and the result screen.
    AnalyticsLaunch::registerAll();
}

int GameStartup::run(int argc, char** argv)
{
    const CommandLine::Result commandLine = CommandLine::parse(argc, argv);
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        // The screens exist only once every folder has registered its own.
        registerAll();
        std::cout << CommandLine::usage(kProgramName, ScreenRegistry::registry.names());
        return commandLine.exitCode;
    case CommandLine::Action::Fail:
        std::cerr << kProgramName << ": " << commandLine.error << "\n\n" << CommandLine::usage(kProgramName);
        return commandLine.exitCode;
    case CommandLine::Action::Run:
        break;
    }
    HeapRelease::keepLargeBlocksMapped();
    // main caught SIGINT and SIGTERM; SDL puts its own handlers only over the
    // default ones, and with this not at all (nor in the OpenGL probe's copy).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const CommandLineOptions& options = commandLine.options;
    if (!options.headless && !DisplayAvailability::hasDisplay()) {
        std::cerr << kProgramName << ": " << DisplayAvailability::kNoDisplayMessage << "\n";
        return kExitFailure;
    }
    // Before any thread or file is made: the copy that may ask the OpenGL
    // driver its name, so the driver is never loaded here unless the game
    // draws with it.
    if (!options.headless) {
        OpenGlProbe::forkWaiting();
    }

    // Absolute, so nothing depends on the working folder later.
    std::error_code error;
    const std::filesystem::path documents =
        std::filesystem::absolute(options.dataDirectory.value_or(FileLocations::defaultDocumentsDirectory()), error);
    if (error || !FileLocations::ensureDirectory(documents)) {
        std::cerr << kProgramName << ": cannot use the data folder " << documents << "\n";
        return kExitFailure;
    }
    // Before the log: a second copy must not rotate the first one's log.
    ProcessLock folderLock;
    if (folderLock.acquire(documents) == ProcessLock::Result::HeldElsewhere) {
        EngineRunner::tellUserOfFailure(
            std::string(EngineRunner::kWindowTitle) + " is already running with the data folder " + documents.string()
                + " (" + ProcessLock::kFileName + " is locked); only one copy can use it at a time",
            options.headless);
        return kExitFailure;
    }
    FileLocations::setDocumentsDirectory(documents);
    DeviceProfile::setCurrent(options.device);
    Logging::setUp(documents);
    spdlog::info("{} starting; data folder {}, bundle {}", EngineRunner::kWindowTitle, documents.string(),
                 FileLocations::bundleRoot().string());
    if (!folderLock.notice().empty()) {
        spdlog::warn("ProcessLock: {}", folderLock.notice());
    }
    if (!options.headless) {
        SdlBackend::prepareRendererChoice();
    }

    registerAll();
    AnalyticsLaunch::setRemoteSettingsSource(options.remoteSettings);
    if (options.screen && !ScreenRegistry::registry.contains(*options.screen)) {
        std::cerr << kProgramName << ": no screen named '" << *options.screen << "'; screens:";
        for (const std::string& name : ScreenRegistry::registry.names()) {
            std::cerr << " " << name;
        }
        std::cerr << "\n";
        spdlog::shutdown();
        return kExitUsage;
    }

    // Headless game time outruns any server: each frame waits for the
    // answers to what it asked, and they run in the next frame.
    const bool inGameTime = options.headless && options.seconds;
    if (inGameTime) {
        HttpClient::holdSharedAnswers();
    }

    if (options.seed) {
        QuorvaneRandom::getSharedInstance().seed(*options.seed);
        EngineRandom::getSharedInstance().seed(*options.seed);
    }
    if (options.taps) {
        const TapScript::Result script = TapScript::load(*options.taps);
        if (!script.ok()) {
            std::cerr << kProgramName << ": " << script.error << "\n";
            spdlog::error("Tap script refused: {}", script.error);
            spdlog::shutdown();
            return kExitUsage;
        }
        spdlog::info("Playing {} scripted taps from {}", script.taps.size(), options.taps->string());
        TapScriptPlayer::start(script.taps);
    }

    AudioEngine::setUpShared(options.headless ? AudioEngine::Output::Silent : AudioEngine::Output::Device);
    EngineRunner::Options engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.seconds = options.seconds;
    engineOptions.screenshot = options.screenshot;
    if (inGameTime) {
        engineOptions.settle = [](const std::function<bool()>& stopped) {
            return HttpClient::settleShared(stopped) > 0;
        };
    }
    // The controller shows the home screen, or the screen asked for, once the
    // remote settings have answered.
    auto controller = AppController::create(std::make_shared<DefaultAppServices>(engineOptions), options.screen);
    const int status = controller->run();
    // PNG copies of decoded art may still be on their way to the disk.
    if (auto loader = ShellServices::getTextureLoader()) {
        loader->waitForPendingWrites();
    }
    // Requests still on their way would log after the log has closed.
    HttpClient::stopSharedClient();
    spdlog::shutdown();
    return status;
}

} // namespace quorvane
