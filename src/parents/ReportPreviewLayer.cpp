/*
 * Shows the Report tab on its own scene. The scene has a white background and a coloured band, and
 * a ReportParentView fills the band. The report is rebuilt on each enter, and also when a learner
 * is chosen while this screen runs. A chosen learner replaces the logged-in one from then on.
 */
#include "parents/ReportPreviewLayer.h"

#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "parents/ReportParentView.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/SceneNode.h"

namespace quorvane {

std::shared_ptr<SceneNode> ReportPreviewLayer::scene()
{
    auto scene = SceneNode::create();
    scene->addChild(std::make_shared<ReportPreviewLayer>());
    return scene;
}

void ReportPreviewLayer::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    const Size win = getWinSize();
    // onEnter runs again on each return, so the band's name marks that the background and band
    // were already added.
    if (!getChildByName(BandName)) {
        addChild(LayerColor::create(Color::white(), win), 0);
        auto band = LayerColor::create(BandColor, Size{win.width, win.height * BandShare});
        band->setName(BandName);
        addChild(band, 1);
    }
    // Back from the chooser, the learner chosen there.
    const std::string login =
        chosenLogin ? *chosenLogin : Session::getSharedInstance().getLoggedInStudentLogin().value_or("");
    // When no student is found or it has no entityId, the report is still built for the login,
    // with no id.
    const auto student = StudentFacade::getSharedInstance().fetchStudentByLogin(login);
    std::optional<std::int64_t> id;
    if (student && student->entityId()) {
        id = *student->entityId();
    }
    showReportFor(id, login);
}

void ReportPreviewLayer::studentSelected(const Student& student, bool)
{
    std::optional<std::int64_t> id;
    if (student.entityId()) {
        id = *student.entityId();
    }
    chosenLogin = student.login().value_or("");
    // Told while the chooser still shows: the report is built when this screen is back.
    if (isRunning()) {
        showReportFor(id, *chosenLogin);
    }
}

void ReportPreviewLayer::showReportFor(std::optional<std::int64_t> studentId, const std::string& login)
{
    const Size win = getWinSize();
    // Removes the earlier report by tag so only one is shown; on the first call there is nothing
    // to remove.
    removeChildByTag(ViewTag, true);
    // The report is centred on the band, at (w/2, h × BandShare / 2), and sized w × h × BandShare;
    // false keeps the change-student control visible.
    addChild(ReportParentView::create(studentId, login, Point{win.width / 2.0, win.height * BandShare / 2.0},
                                      Size{win.width, win.height * BandShare}, false),
             ViewZ, ViewTag);
}

} // namespace quorvane
