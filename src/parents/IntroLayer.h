#pragma once
// The first-run flow: the grown-up adds or picks a learner, then, while no
// parent address is known, the e-mail capture step with the onboarding
// configuration; then the flow slides away and tells its host it has
// finished. With a learner and a known address it slides away at once.
// Hosted by the install screen, which nothing in the game opens.
#include <functional>
#include <memory>

#include "menus/SelectUserDelegate.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class IntroLayer : public QuorvaneLayerBase, public SelectUserDelegate {
public:
    static constexpr const char* ScreenName = "IntroLayer";
    static constexpr std::int64_t kChooserTag = 92883;
    static constexpr std::int64_t kCaptureTag = 9999;
    static constexpr int kChooserZ = 101;
    static constexpr int kCaptureZ = 0;
    static constexpr const char* kChooserTitle = "Add Learner";
    static constexpr const char* kAnalyticsCategory = "Intro";
    static constexpr const char* kUserFormAction = "UserForm";
    static constexpr const char* kCreateStudentAction = "CreateStudent";
    static constexpr const char* kCaptureStage = "EmailScreenWithMaybeLaterLink";
    static constexpr double kLeaveSeconds = 0.25;
    static constexpr double kLeaveWidths = -3.0;

    // `onHelpLayerExit` is told when the flow has finished.
    static std::shared_ptr<IntroLayer> create(std::function<void()> onHelpLayerExit);
    // The flow alone on a scene (to look at it).
    static std::shared_ptr<SceneNode> scene();
    IntroLayer();

    void onEnter() override;
    void showUserLayer();
    void studentSelected(const Student& student, bool isNewStudent) override;
    bool studentSelectionCanceled() override;
    void actualEndAndExit();
    void removeEmailCaptureControls();

private:
    std::function<void()> onHelpLayerExit;
    bool leaving = false;
};

} // namespace quorvane
