/*
 * Makes the split screen's board scene for two made-up learners, creating each one when missing,
 * with the left learner named in a split-screen record.
 */
#include "board/SplitScreenDemo.h"

#include "board/GameBoardDetail.h"
#include "board/SplitScreenMultiplayerHelper.h"
#include "board/VortleScene.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/UserDefaults.h"

namespace quorvane {

std::shared_ptr<SceneNode> SplitScreenDemo::scene()
{
    auto& facade = StudentFacade::getSharedInstance();
    const auto left = facade.createParentAndStudentIfRequired(LeftLogin, Grade);
    const auto right = facade.createParentAndStudentIfRequired(RightLogin, Grade);
    // The made-up learners play in the round's record only: looking at the
    // demo logs nobody in.
    auto detail = GameBoardDetail::create();
    detail->setMode(GameBoardDetail::ModeSplitScreen);
    // If the left learner could not be made, the record names nobody.
    if (left) {
        detail->setStudentId(left->entityId());
    }
    if (right && right->login()) {
        // Stored by login, so the helper's opponent lookup finds the right learner without the
        // chooser.
        UserDefaults::standardUserDefaults().setString(SplitScreenMultiplayerHelper::OpponentKey, *right->login());
    }
    return VortleScene::scene(VortleScene::ScreenName, std::move(detail));
}

} // namespace quorvane
