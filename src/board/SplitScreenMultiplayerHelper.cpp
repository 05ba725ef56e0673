/*
 * Couples the two halves of a split-screen board in one process, holding each half's play strategy
 * weakly as a MultiPlayerDelegate in the shared instance. addSecondHalf makes the right layer and
 * registers both halves. The left half's findMatchWithMinPlayers then picks the opponent from the
 * record, the remembered login or the chooser. A choice fills both records, and after a delay
 * startGameAfterStudentSelection stores the two learner ids and starts the match on each half.
 * From then on sendDataToAllPlayers hands one half's data straight to the other.
 */
#include "board/SplitScreenMultiplayerHelper.h"

#include <spdlog/spdlog.h>

#include "board/GameBoardDetail.h"
#include "board/MultiPlayerDelegate.h"
#include "board/PlayStrategy.h"
#include "board/VortleScene.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "platform/engine/Director.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/UserDefaults.h"

namespace quorvane {

namespace {
// No id gives an empty string.
std::string idText(const std::optional<std::int32_t>& id)
{
    return id ? std::to_string(*id) : std::string{};
}
} // namespace

SplitScreenMultiplayerHelper& SplitScreenMultiplayerHelper::sharedInstance()
{
    static SplitScreenMultiplayerHelper helper;
    return helper;
}

void SplitScreenMultiplayerHelper::resetForTesting()
{
    // Assigns a fresh instance over the shared one, so the halves, controllers, ids and installed
    // chooser are all dropped.
    sharedInstance() = SplitScreenMultiplayerHelper{};
}

std::shared_ptr<VortleScene> SplitScreenMultiplayerHelper::addSecondHalf(const std::string& name,
                                                                         SceneNode& engineScene, VortleScene& left)
{
    const auto& leftStrategy = left.playStrategy();
    // Without the left strategy or its record no second half is made and null is returned.
    if (!leftStrategy || !leftStrategy->gameBoardDetail()) {
        return nullptr;
    }
    // The right layer's record is a clone of the left one made by cloneAndSwapPlayerInformation,
    // and the layer is tagged as a board layer.
    auto second = VortleScene::createLayer(name, engineScene, VortleScene::SecondLayerAngle,
                                           leftStrategy->gameBoardDetail()->cloneAndSwapPlayerInformation(),
                                           GameController::BoardLayerTag);
    second->setInstructions(false);
    const auto& rightStrategy = second->playStrategy();
    // Each half knows its board from the start, so the opponent choice can
    // reach both before the right half has entered.
    leftStrategy->setController(left.sharedAs<VortleScene>());
    rightStrategy->setController(second);
    // A strategy that is not a MultiPlayerDelegate casts to null, and that half is then held
    // empty.
    sharedInstance().beginGameWithLeft(std::dynamic_pointer_cast<MultiPlayerDelegate>(leftStrategy),
                                       std::dynamic_pointer_cast<MultiPlayerDelegate>(rightStrategy));
    // The right half plays without voice.
    rightStrategy->setIsVoiceEnabled(false);
    return second;
}

void SplitScreenMultiplayerHelper::beginGameWithLeft(const std::shared_ptr<MultiPlayerDelegate>& leftHalf,
                                                     const std::shared_ptr<MultiPlayerDelegate>& rightHalf)
{
    cleanup();
    left = leftHalf;
    right = rightHalf;
    // Controllers and ids of an earlier match are dropped before the new one.
    leftController.reset();
    rightController.reset();
    playerIds.clear();
}

void SplitScreenMultiplayerHelper::findMatchWithMinPlayers(int, int, const MultiPlayerDelegate& delegate)
{
    // Only the left half's request runs, so one choice serves both halves.
    if (!isLeft(delegate)) {
        return;
    }
    const auto leftHalf = left.lock();
    const auto rightHalf = right.lock();
    // Kept weakly so studentSelected can give each half its scene again.
    leftController = leftHalf->getScene();
    if (rightHalf) {
        rightController = rightHalf->getScene();
    }
    if (leftHalf->gameBoardDetail()->otherStudentId()) {
        // A rematch or a refreshed round: the same two learners go on.
        performAfterDelay([] { sharedInstance().startGameAfterStudentSelection(); }, KnownOpponentDelay);
        return;
    }
    // The last chosen opponent, remembered by login, is used without asking.
    if (const auto login = UserDefaults::standardUserDefaults().stringForKey(OpponentKey)) {
        if (auto student = StudentFacade::getSharedInstance().fetchStudentByLogin(*login)) {
            studentSelected(student, false);
            return;
        }
        // The learner was deleted since; the child chooses again.
        spdlog::warn("The stored opponent {} is no longer a learner; choosing again", *login);
    }
    showChooser();
}

void SplitScreenMultiplayerHelper::showChooser()
{
    if (!chooser.isInstalled()) {
        spdlog::warn("No opponent chooser is installed; the split screen ends");
        studentSelectionCanceled();
        return;
    }
    ChooserRequest request;
    // The left half's learner plays already and cannot be their own opponent.
    if (const auto leftHalf = left.lock()) {
        request.exceptStudentId = leftHalf->gameBoardDetail()->studentId();
    }
    request.title = ChooserTitle;
    request.canDeleteStudents = false;
    // The callbacks capture nothing and reach the helper through sharedInstance.
    request.onSelected = [](const std::shared_ptr<Student>& student, bool isNew) {
        sharedInstance().studentSelected(student, isNew);
    };
    // Passes on the false that studentSelectionCanceled always returns.
    request.onCanceled = [] { return sharedInstance().studentSelectionCanceled(); };
    if (auto screen = chooser(request)) {
        Director::getSharedInstance().pushScene(std::move(screen));
    } else {
        spdlog::warn("The opponent chooser made no screen; the split screen ends");
        studentSelectionCanceled();
    }
}

void SplitScreenMultiplayerHelper::studentSelected(const std::shared_ptr<Student>& student, bool)
{
    if (!student) {
        return;
    }
    // The login is remembered before the halves are checked, so it is kept even when a half has
    // gone.
    if (const auto login = student->login()) {
        UserDefaults::standardUserDefaults().setString(OpponentKey, *login);
    }
    const auto leftHalf = left.lock();
    const auto rightHalf = right.lock();
    if (!leftHalf || !rightHalf) {
        return;
    }
    const auto& leftRecord = leftHalf->gameBoardDetail();
    const auto& rightRecord = rightHalf->gameBoardDetail();
    // With learner 3 on the left choosing learner 8, the left record's opponent becomes 8 and the
    // right record plays 8 against 3.
    leftRecord->setOtherStudentId(student->entityId());
    rightRecord->setStudentId(student->entityId());
    rightRecord->setOtherStudentId(leftRecord->studentId());
    // Each half gets back the scene stored when the match was requested, if that scene still
    // lives.
    if (const auto scene = leftController.lock()) {
        leftHalf->setController(scene);
    }
    if (const auto scene = rightController.lock()) {
        rightHalf->setController(scene);
    }
    performAfterDelay([] { sharedInstance().startGameAfterStudentSelection(); }, ChosenOpponentDelay);
}

bool SplitScreenMultiplayerHelper::studentSelectionCanceled()
{
    const auto leftHalf = left.lock();
    const auto rightHalf = right.lock();
    // Both halves end their match, and then the director goes back to its root scene after
    // HomeDelay.
    if (leftHalf) {
        leftHalf->matchEnded();
    }
    if (rightHalf) {
        rightHalf->matchEnded();
    }
    performAfterDelay([] { sharedInstance().goBackToHomePage(); }, HomeDelay);
    return false;
}

void SplitScreenMultiplayerHelper::startGameAfterStudentSelection()
{
    const auto leftHalf = left.lock();
    const auto rightHalf = right.lock();
    if (!leftHalf || !rightHalf) {
        return;
    }
    // Ids go as decimal text, left first, so 3 and 8 become "3" and "8"; a missing id becomes an
    // empty string.
    matchmakerViewControllerDidFindMatch(
        {idText(leftHalf->gameBoardDetail()->studentId()), idText(rightHalf->gameBoardDetail()->studentId())});
}

void SplitScreenMultiplayerHelper::matchmakerViewControllerDidFindMatch(const std::vector<std::string>& ids)
{
    spdlog::warn("Ready to start match!");
    lookupPlayers(ids);
}

void SplitScreenMultiplayerHelper::lookupPlayers(const std::vector<std::string>& ids)
{
    spdlog::warn("Looking up {} players...", ids.size());
    // Index 0 is the left half's id and index 1 the right half's, as getPlayerIdFor reads them.
    playerIds = ids;
    // Each call may deliver messages to the other half; hold both meanwhile.
    const auto leftHalf = left.lock();
    const auto rightHalf = right.lock();
    if (leftHalf) {
        leftHalf->matchStarted();
    }
    if (rightHalf) {
        rightHalf->matchStarted();
    }
}

bool SplitScreenMultiplayerHelper::sendDataToAllPlayers(const std::vector<std::uint8_t>& data,
                                                        const MultiPlayerDelegate& sender)
{
    const auto leftHalf = left.lock();
    const auto rightHalf = right.lock();
    if (!leftHalf || !rightHalf) {
        return false;
    }
    // Senders are told apart by address: the left half's data goes to the right half, and any
    // other sender's data goes to the left half.
    const auto& receiver = leftHalf.get() == &sender ? rightHalf : leftHalf;
    // The data is labelled with the sender's own player id.
    receiver->didReceiveData(data, getPlayerIdFor(sender));
    return true;
}

std::string SplitScreenMultiplayerHelper::getPlayerIdFor(const MultiPlayerDelegate& delegate) const
{
    const std::size_t index = isLeft(delegate) ? 0 : 1;
    // Before lookupPlayers fills the ids, this gives an empty string.
    return index < playerIds.size() ? playerIds[index] : std::string{};
}

std::string SplitScreenMultiplayerHelper::getOtherPlayerIdFor(const MultiPlayerDelegate& delegate) const
{
    const std::size_t index = isLeft(delegate) ? 1 : 0;
    return index < playerIds.size() ? playerIds[index] : std::string{};
}

std::shared_ptr<MultiPlayerDelegate>
SplitScreenMultiplayerHelper::getOtherDelegate(const MultiPlayerDelegate& delegate) const
{
    return isLeft(delegate) ? right.lock() : left.lock();
}

bool SplitScreenMultiplayerHelper::isLeft(const MultiPlayerDelegate& delegate) const
{
    const auto leftHalf = left.lock();
    // Once the left half has expired, no delegate counts as left.
    return leftHalf && leftHalf.get() == &delegate;
}

void SplitScreenMultiplayerHelper::goBackToHomePage()
{
    Director::getSharedInstance().popToRootScene();
}

void SplitScreenMultiplayerHelper::performAfterDelay(std::function<void()> call, double seconds)
{
    // The delayed call is queued with the left half, held weakly, as its target.
    const std::weak_ptr<void> target = left;
    RunLoop::getSharedInstance().performSelectorAfterDelay(target, std::move(call), seconds);
}

} // namespace quorvane
