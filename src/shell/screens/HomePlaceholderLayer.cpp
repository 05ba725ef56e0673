/*
 * Builds the placeholder home screen: a covering background with two centred, outlined labels
 * above it.
 */
#include "shell/screens/HomePlaceholderLayer.h"

#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "shell/media/FontUtil.h"

namespace quorvane {

namespace {
const Color kOutline = Color::fromBytes(40, 70, 120);
} // namespace

std::shared_ptr<SceneNode> HomePlaceholderLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<HomePlaceholderLayer>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void HomePlaceholderLayer::onEnter()
{
    QuorvaneLayerBase::onEnter();
    const Size view = getWinSize();
    setupBackground(BackgroundImage, BackgroundModeCover);

    // The title is twice the larger font size, at 62% of the view height; both labels sit at z 2
    // and share kOutline.
    auto title = Label::create(TitleText, FontUtil::headerFont(), FontUtil::largerFontSize() * 2.0);
    title->setName("title");
    title->setOutlineColor(kOutline);
    title->setOutlineWidth(OutlineWidth);
    title->setPosition(Point{view.width / 2.0, view.height * TitleHeightShare});
    addChild(title, 2);

    auto subtitle = Label::create(SubtitleText, FontUtil::buttonFont(), FontUtil::largeFontSize());
    subtitle->setName("subtitle");
    subtitle->setOutlineColor(kOutline);
    // Half the title's outline width: 1.5 against 3.0.
    subtitle->setOutlineWidth(OutlineWidth / 2.0);
    subtitle->setPosition(Point{view.width / 2.0, view.height * SubtitleHeightShare});
    addChild(subtitle, 2);
}

} // namespace quorvane
