/*
 * Builds the demo when the layer enters: the background, the Dovu skeleton in the lower left, then
 * two bubbles made by addBubble and filled by updateSpeech. The speaker's bubble points at the
 * skeleton, while the narrator's bubble points at its own root node. Both bubbles then fade to 240
 * over a second.
 */
#include "story/SpeechBubbleDemoLayer.h"

#include "data/util/QuorvaneUtil.h"
#include "platform/engine/SceneNode.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/media/FontUtil.h"
#include "story/speech/BaseSpeechStrategy.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {

namespace {
// The monster stands in the lower left; its height is this share of the view.
constexpr double kSpeakerXShare = 0.18;
constexpr double kSpeakerYShare = 0.08;
// On a 768-high view the monster is drawn 168.96 tall, so a 300-high skeleton is scaled by 0.5632.
constexpr double kSpeakerHeightShare = 0.22;
// Bubbles are made as wide as the board's (W / 1.5) and then fitted to their text.
constexpr double kFinalWidthDivisor = 1.5;
// The narrator stands at the top, its lines no wider than this percent of the view.
constexpr double kNarratorYShare = 0.9;
// On a 1024-wide view the narrator's lines are held to 512 wide.
constexpr double kNarratorMaxWidthPercent = 50.0;
} // namespace

std::shared_ptr<SceneNode> SpeechBubbleDemoLayer::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<SpeechBubbleDemoLayer>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void SpeechBubbleDemoLayer::onEnter()
{
    QuorvaneLayerBase::onEnter();
    const Size view = getWinSize();
    setupBackground(BackgroundImage, BackgroundModeCover);
    // Must run before the speaker's bubble is filled, because updateSpeech is given `speaker` as
    // the node to point at.
    addSpeaker();

    speakerBubble = addBubble(SpeakerBubbleTag, Point{view.width / 2.0, view.height / 2.0});
    speakerBubble->updateSpeech(SpeakerLine, SpeechDirectionLeftDown, speaker, speakerBubble->fontName(),
                                speakerBubble->fontSize(), BaseSpeechStrategy::NoMaxWidth, std::nullopt, false);
    speakerBubble->fadeTo(FadeInOpacity, FadeInSeconds);

    narratorBubble = addBubble(NarratorBubbleTag, Point{view.width / 2.0, view.height * kNarratorYShare});
    narratorBubble->updateSpeech(NarratorLine, SpeechDirectionNarrate, narratorBubble->getRootNode(),
                                 narratorBubble->fontName(), narratorBubble->fontSize(), kNarratorMaxWidthPercent,
                                 std::nullopt, false);
    narratorBubble->fadeTo(FadeInOpacity, FadeInSeconds);
}

void SpeechBubbleDemoLayer::addSpeaker()
{
    const Size view = getWinSize();
    auto skeleton = SkeletonNode::create(SpeakerSkeleton, SpeakerAtlas);
    skeleton->setAnimation(0, SpeakerAnimation, true);
    skeleton->setPosition(Point{view.width * kSpeakerXShare, view.height * kSpeakerYShare});
    const double height = skeleton->boundingBox().size.height;
    // A skeleton with no measured height keeps its scale instead of dividing by zero.
    if (height > 0.0) {
        skeleton->setScale(view.height * kSpeakerHeightShare / height);
    }
    addChild(skeleton, SpeakerZ);
    speaker = skeleton;
}

std::shared_ptr<SpeechBubble> SpeechBubbleDemoLayer::addBubble(int tag, const Point& position)
{
    const Size view = getWinSize();
    // Each bubble starts at the speech font size and a width of view / 1.5, which is 682.67 on a
    // 1024-wide view; onEnter then sets its real text with updateSpeech.
    const int fontSize = QuorvaneUtil::getSharedInstance().unitToFontSize(SpeechBubble::SpeechFontUnits);
    auto bubble = SpeechBubble::create("Dummy Content", FontUtil::storyFont(), fontSize, position, "", tag,
                                       SpeechDirectionNarrate, view.width / kFinalWidthDivisor);
    bubble->updateIconOpacity(0.0, 0.0);
    bubble->addToParent(*this, BubbleZ);
    return bubble;
}

} // namespace quorvane
