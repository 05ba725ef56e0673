// The game executable: reads the command line, settles where the game's files
// live, starts the log and runs the game.
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Logging.h"

#include <filesystem>
#include <iostream>

#include <spdlog/spdlog.h>

namespace {
constexpr const char* kProgramName = "quorvane";
constexpr int kExitFailure = 1;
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
    Logging::setUp(documents);
    spdlog::info("Quorvane starting; data folder {}, bundle {}", documents.string(),
                 FileLocations::bundleRoot().string());

    spdlog::shutdown();
    return 0;
}
