/*
 * Builds a named one-layer scene. On enter, it sets a frosted snapshot as its background and adds
 * a skill summary for the logged-in learner. When no learner id or login is available, it only
 * logs and adds nothing.
 */
#include "parents/SkillResultModeScene.h"

#include <spdlog/spdlog.h>

#include "data/settings/Session.h"
#include "parents/SkillSummaryFilterView.h"
#include "platform/engine/SceneNode.h"
#include "shell/media/QuorvaneCocosUtil.h"

namespace quorvane {

std::shared_ptr<SceneNode> SkillResultModeScene::scene(const std::string& name)
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<SkillResultModeScene>();
    layer->setName(name);
    scene->addChild(layer);
    return scene;
}

void SkillResultModeScene::onEnter()
{
    QuorvaneLayerBase::onEnter();
    setUserInteractionEnabled(true);
    // The frosted sprite is set before addBackground, which places it.
    setBackground(QuorvaneCocosUtil::getSharedInstance().getFrostedBackgroundSprite());
    addBackground();
    addSkillResultModeView();
}

void SkillResultModeScene::addSkillResultModeView()
{
    const Session& session = Session::getSharedInstance();
    const auto studentId = session.getLoggedInStudentId();
    const auto login = session.getLoggedInStudentLogin();
    // Without a learner the summary would only tell the parent to reinstall.
    if (!studentId || !login || login->empty()) {
        spdlog::info(NoLearnerLog);
        return;
    }
    // Never zoomed in: the summary stays hidden here.
    auto view = SkillSummaryFilterView::create(studentId, *login, Point{0.0, 0.0}, getWinSize(), false);
    // Kept weakly: getSummary answers null once the summary has left this layer.
    summary = view;
    addChild(view, SummaryZ);
}

} // namespace quorvane
