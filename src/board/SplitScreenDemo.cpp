#include "board/SplitScreenDemo.h"

#include "board/GameBoardDetail.h"
#include "board/SplitScreenMultiplayerHelper.h"
#include "board/VortleScene.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/UserDefaults.h"

namespace quorvane {

std::shared_ptr<SceneNode> SplitScreenDemo::scene()
{
    auto& facade = StudentFacade::getSharedInstance();
    const auto left = facade.createParentAndStudentIfRequired(LeftLogin, Grade);
    const auto right = facade.createParentAndStudentIfRequired(RightLogin, Grade);
    if (left) {
        Session::getSharedInstance().beginSessionFor(*left);
    }
    if (right && right->login()) {
        UserDefaults::standardUserDefaults().setString(SplitScreenMultiplayerHelper::OpponentKey, *right->login());
    }
    return VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModeSplitScreen);
}

} // namespace quorvane
