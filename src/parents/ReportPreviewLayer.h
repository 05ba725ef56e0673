#pragma once
// A screen to look at the Report tab on its own (`quorvane --screen
// ReportParentView`): the report view of the session's learner over a white
// page with a coloured band where the parents' scene lays its background.
// The parents' scene is where parents reach the tab; this screen only shows it.
#include <memory>
#include <optional>
#include <string>

#include "menus/SelectUserDelegate.h"
#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class SceneNode;

class ReportPreviewLayer : public QuorvaneActLayerBase, public SelectUserDelegate {
public:
    static constexpr const char* ScreenName = "ReportParentView";
    static constexpr Color BandColor{0.55, 0.80, 0.98, 1.0};
    static constexpr double BandShare = 0.9;
    static constexpr int ViewZ = 3;
    static constexpr std::int64_t ViewTag = 98766;
    static constexpr const char* BandName = "band";

    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;

    // The chooser's answer: the report of the learner chosen.
    void studentSelected(const Student& student, bool isNewStudent) override;
    bool studentSelectionCanceled() override { return true; }

private:
    void showReportFor(std::optional<std::int64_t> studentId, const std::string& login);

    std::optional<std::string> chosenLogin;
};

} // namespace quorvane
