#pragma once
// The install screen: the login background, the intro music and a long
// progress bar, with the first-run flow on top; it gives way to the home
// screen once both its conversion phase (a fixed 0.5 s: the PNG copies of
// the art are made by the texture loader on first use, so the bar stays at
// its start) and the first-run flow have ended. Shown only when asked for
// (`quorvane --screen ConvertWebpToPng`). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/names/ScreenNames.h"
#include "platform/foundation/ServiceSlot.h"
#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class ProgressBar;
class SceneNode;

class ConvertWebpToPng : public QuorvaneActLayerBase {
public:
    // Makes the first-run flow layer; it calls `onExit` when it has finished.
    using FirstRunFlowFactory = std::function<std::shared_ptr<Node>(std::function<void()> onExit)>;

    static constexpr const char* ScreenName = "ConvertWebpToPng";
    static constexpr const char* HomeScreenName = ScreenNames::Home;
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/login/backgrounds/background.webp";
    static constexpr const char* BarBackgroundImage = "Assets/image/quorvane/progress/long_background.webp";
    static constexpr const char* BarImage = "Assets/image/quorvane/progress/long.webp";
    static constexpr const char* InstallAction = "Install";
    static constexpr const char* ConversionEndedAction = "ConversionEnded";
    static constexpr double ConversionSeconds = 0.5;
    static constexpr int ItemsPerSuffix = 12;
    static constexpr std::int64_t ProgressBarTag = 9108;
    static constexpr int ProgressBarZ = 2;
    static constexpr int FirstRunFlowZ = 100;
    static constexpr double BarWidthShare = 0.8;
    static constexpr double BarHeightShare = 1.0 / 6.0;
    // This engine loads art at one resolution: its search order has one entry.
    static const std::vector<std::string>& resourceSearchOrder();

    static std::shared_ptr<SceneNode> scene();
    // The parents' area installs the first-run flow here; without one the
    // flow counts as ended at once.
    static inline ServiceSlot<FirstRunFlowFactory> firstRunFlowFactory;

    void onEnter() override;
    void onExit() override;
    // Sent by the first-run flow when it has finished.
    void onHelpLayerExit();
    // The end of the conversion phase.
    void conversionsEnded();

    bool hasConversionsEnded() const { return conversionsHaveEnded; }
    bool hasGuideEnded() const { return guideEnded; }
    std::uint64_t getTotalItemsToConvert() const { return kTotalItensToConvert; }
    const std::shared_ptr<ProgressBar>& getProgressBar() const { return progressBar; }

private:
    void addProgressBar();
    void updateProgressBar();
    void addFirstRunFlow();
    void moveToHome();

    bool conversionsHaveEnded = false;
    bool guideEnded = false;
    bool movedHome = false;
    int totalProgress = 0;
    std::uint64_t kTotalItensToConvert = 0;
    std::shared_ptr<Node> progressBarContainer;
    std::shared_ptr<ProgressBar> progressBar;
};

} // namespace quorvane
