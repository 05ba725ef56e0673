// The game executable: reads the command line, settles where the game's files
// live, starts the log and the sound, puts each folder's services in place
// and hands over to the application controller, which launches the game and
// runs it until it ends.
#include "analytics/GoogleServerSettings.h"
#include "data/migrations/AppMigrationManager.h"
#include "equations/SkillProgress.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/EngineRunner.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Logging.h"
#include "shell/startup/AppController.h"
#include "shell/startup/DefaultAppServices.h"
#include "shell/startup/LaunchHooks.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/startup/ShellServices.h"
#include "shell/media/WebpTextureLoader.h"

#include <filesystem>
#include <iostream>

#include <spdlog/spdlog.h>

namespace {
constexpr const char* kProgramName = "quorvane";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
} // namespace

int main(int argc, char** argv)
{
    using namespace quorvane;

    const CommandLine::Result commandLine = CommandLine::parse(argc, argv);
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        std::cout << CommandLine::usage(kProgramName);
        return commandLine.exitCode;
    case CommandLine::Action::Fail:
        std::cerr << kProgramName << ": " << commandLine.error << "\n\n" << CommandLine::usage(kProgramName);
        return commandLine.exitCode;
    case CommandLine::Action::Run:
        break;
    }

    // Absolute, so nothing depends on the working folder later.
    std::error_code error;
    const std::filesystem::path documents = std::filesystem::absolute(
        commandLine.options.dataDirectory.value_or(FileLocations::defaultDocumentsDirectory()), error);
    if (error || !FileLocations::ensureDirectory(documents)) {
        std::cerr << kProgramName << ": cannot use the data folder " << documents << "\n";
        return kExitFailure;
    }
    FileLocations::setDocumentsDirectory(documents);
    DeviceProfile::setCurrent(commandLine.options.device);
    Logging::setUp(documents);
    spdlog::info("Quorvane starting; data folder {}, bundle {}", documents.string(),
                 FileLocations::bundleRoot().string());


    const CommandLineOptions& options = commandLine.options;
    ShellServices::install();
    // Folders above the shell fill the start-up's hooks before the launch.
    SkillProgress::install();
    LaunchHooks::shared().runVersionMigrations = AppMigrationManager::migrateAtLaunch;
    analytics::GoogleServerSettings::install();
    if (options.screen && !ScreenRegistry::getSharedInstance().hasScreen(*options.screen)) {
        std::cerr << kProgramName << ": no screen named '" << *options.screen << "'; screens:";
        for (const std::string& name : ScreenRegistry::getSharedInstance().getScreenNames())
            std::cerr << " " << name;
        std::cerr << "\n";
        spdlog::shutdown();
        return kExitUsage;
    }
    AudioEngine::setUpShared(options.headless ? AudioEngine::Output::Silent : AudioEngine::Output::Device);
    EngineRunner::Options engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.seconds = options.seconds;
    engineOptions.screenshot = options.screenshot;
    // The controller shows the home screen, or the screen asked for, once the
    // remote settings have answered.
    auto controller = AppController::create(std::make_shared<DefaultAppServices>(engineOptions), options.screen);
    const int status = controller->run();
    // PNG copies of decoded art may still be on their way to the disk.
    if (auto loader = ShellServices::getTextureLoader()) {
        loader->waitForPendingWrites();
    }
    spdlog::shutdown();
    return status;
}
