/*
 * Runs one half of a split-screen two-player round through the shared
 * SplitScreenMultiplayerHelper, which each call reaches with this half as its key. On entry the
 * half asks the helper for a match. When the match starts, both players' ids are stored in the
 * round record, the player's name is shown over the half, and the base class carries on. Data goes
 * out through the helper, and the left half is always elected player 1. The dimming overlay and
 * the login label are added to the half's parent, the engine scene, so they sit outside the turned
 * half.
 */
#include "board/MultiPlayerSingleDevicePlayStrategy.h"

#include <charconv>

#include <spdlog/spdlog.h>

#include "board/GameBoardDetail.h"
#include "board/SplitScreenMultiplayerHelper.h"
#include "characters/GameController.h"
#include "data/model/Student.h"
#include "platform/engine/Label.h"
#include "platform/engine/LayerColor.h"
#include "shell/media/FontUtil.h"
#include "shell/screens/QuorvaneLayerBase.h"
#include "shell/widgets/TextPlate.h"

namespace quorvane {

namespace {
// Turns a player id text into a number: "42" gives 42, while empty, non-numeric or out-of-range
// text gives no id.
std::optional<std::int32_t> idOf(const std::string& text)
{
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || text.empty()) {
        return std::nullopt;
    }
    return value;
}
} // namespace

MultiPlayerSingleDevicePlayStrategy::MultiPlayerSingleDevicePlayStrategy(std::shared_ptr<GameBoardDetail> detail)
    : MultiPlayerPlayStrategy(std::move(detail))
{}

bool MultiPlayerSingleDevicePlayStrategy::isLeft() const
{
    return SplitScreenMultiplayerHelper::sharedInstance().isLeft(*this);
}

void MultiPlayerSingleDevicePlayStrategy::onEnter()
{
    MultiPlayerPlayStrategy::onEnter();
    // Both the minimum and the maximum are MatchPlayers, so the match needs exactly that many
    // halves.
    SplitScreenMultiplayerHelper::sharedInstance().findMatchWithMinPlayers(
        SplitScreenMultiplayerHelper::MatchPlayers, SplitScreenMultiplayerHelper::MatchPlayers, *this);
}

void MultiPlayerSingleDevicePlayStrategy::matchStarted()
{
    spdlog::warn("Matching started");
    const auto& helper = SplitScreenMultiplayerHelper::sharedInstance();
    const auto& detail = gameBoardDetail();
    // The ids go into the record before the login label is added, since the label looks up this
    // half's student.
    detail->setStudentId(idOf(helper.getPlayerIdFor(*this)));
    detail->setOtherStudentId(idOf(helper.getOtherPlayerIdFor(*this)));
    addLoginLabel();
    MultiPlayerPlayStrategy::matchStarted();
}

void MultiPlayerSingleDevicePlayStrategy::addLoginLabel()
{
    const auto studentId = getStudentId();
    const auto student = studentId ? Student::findByEntityId(*studentId) : nullptr;
    const auto node = getSceneNode();
    Node* holder = node ? node->getParent() : nullptr;
    const auto* layer = dynamic_cast<const QuorvaneLayerBase*>(node.get());
    // Without a known student, a parent to hold the label, or a base layer to give the window
    // size, no label is shown.
    if (!student || !holder || !layer) {
        return;
    }
    const Size& win = layer->getWinSize();
    // The name as the learner typed it; the login is its lower-cased key.
    const auto firstname = student->firstname();
    // An empty or missing first name falls back to the login, and a missing login falls back to
    // empty text.
    const std::string name = firstname && !firstname->empty() ? *firstname : student->login().value_or("");
    auto label = Label::create(name, FontUtil::headerFont(), FontUtil::largeFontSize());
    label->setColor(Color::white());
    label->setOpacity(LoginLabelOpacity);
    // Centred over its own half, a quarter or three quarters of the way across, near the top edge.
    label->setPosition(Point{win.width * (isLeft() ? 0.25 : 0.75), win.height * LoginLabelYShare});
    // The halves' bright sky shows through white words; the plate keeps them readable.
    TextPlate::fit(*label);
    // Over the halves (which reach the top edge on wide screens), under the dimming.
    holder->addChild(label, LoginLabelZ);
}

void MultiPlayerSingleDevicePlayStrategy::matchEnded()
{
    spdlog::warn("Matching ended");
    SplitScreenMultiplayerHelper::sharedInstance().cleanup();
    endScene(EndReasonMatchEnded);
}

void MultiPlayerSingleDevicePlayStrategy::sendData(const std::vector<std::uint8_t>& data)
{
    SplitScreenMultiplayerHelper::sharedInstance().sendDataToAllPlayers(data, *this);
}

bool MultiPlayerSingleDevicePlayStrategy::electsPlayer1(std::uint32_t) const
{
    // The other side's number is ignored, so the left half always leads.
    return isLeft();
}

bool MultiPlayerSingleDevicePlayStrategy::handlesMessageType(std::int32_t messageType) const
{
    switch (messageType) {
    case MessageHeader::RandomNumber:
    case MessageHeader::GameBegin:
    case MessageHeader::Move:
    case MessageHeader::ConsumeCandy:
    case MessageHeader::DismissPopup:
    case MessageHeader::Active:
    case MessageHeader::GameOver:
    case MessageHeader::CandyCounts:
        return true;
    default:
        return false;
    }
}

void MultiPlayerSingleDevicePlayStrategy::addOverlay()
{
    const auto node = getSceneNode();
    Node* holder = node ? node->getParent() : nullptr;
    const auto* layer = dynamic_cast<const QuorvaneLayerBase*>(node.get());
    if (!holder || !layer) {
        return;
    }
    const Size& win = layer->getWinSize();
    if (win.width <= 0.0 || win.height <= 0.0) {
        return;
    }
    auto overlay = LayerColor::create(Color::clear());
    overlay->setOpacity(OverlayOpacity);
    // Turned like the half, the window-sized layer must cover exactly that half.
    overlay->setScaleX(win.height / win.width);
    overlay->setScaleY(win.width / win.height / 2.0);
    overlay->setRotation(node->getRotation());
    overlay->setAnchorPoint(node->getAnchorPoint());
    overlay->setPosition(node->getPosition());
    // Each half uses its own tag, so getOverlay finds this half's overlay and not the other's.
    holder->addChild(overlay, GameController::OverlayZ, getOverlayTag());
}

std::shared_ptr<Node> MultiPlayerSingleDevicePlayStrategy::getOverlay() const
{
    const auto node = getSceneNode();
    Node* holder = node ? node->getParent() : nullptr;
    return holder ? holder->getChildByTag(getOverlayTag()) : nullptr;
}

bool MultiPlayerSingleDevicePlayStrategy::refreshBoard()
{
    if (gameBoardDetail()->countTime() < MinSecondsForRefresh) {
        // When the round is too young, nothing is refreshed and false is returned.
        return false;
    }
    // The left half rebuilds the scene of both halves; the right one waits for it.
    if (isLeft()) {
        if (const auto scene = getScene()) {
            scene->refreshBoard();
        }
    }
    return true;
}

} // namespace quorvane
