#pragma once
// Joins the analytics folder to the folders it cannot name (the shell's
// launch hooks and facade, the result screen, the app framework's store
// review) and gives the remote settings their source. Called from
// GameStartup, which links every folder.
#include <optional>
#include <string>

namespace quorvane {

class AnalyticsLaunch {
public:
    // The pipeline's start, the push token, the rating run counter and
    // prompt, and the rating callback's screen views and store page.
    static void registerAll();
    // The command line's source, else the deployment's; none leaves the
    // saved copy, or the offline container.
    static void setRemoteSettingsSource(const std::optional<std::string>& commandLineSource);
};

} // namespace quorvane
