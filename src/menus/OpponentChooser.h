#pragma once
// The learner chooser as the split screen asks for it ("Choose Opponent"):
// hands the choice or the cancel to the callbacks of the request. Each
// chooser scene owns its delegate, so the callbacks live as long as it.
#include <memory>

#include "board/SplitScreenMultiplayerHelper.h"
#include "menus/SelectUserDelegate.h"

namespace quorvane {

class SceneNode;

class OpponentChooser : public SelectUserDelegate {
public:
    explicit OpponentChooser(SplitScreenMultiplayerHelper::ChooserRequest request) : request(std::move(request)) {}

    static std::shared_ptr<SceneNode> scene(const SplitScreenMultiplayerHelper::ChooserRequest& request);

    void studentSelected(const Student& student, bool isNewStudent) override;
    bool studentSelectionCanceled() override;

private:
    SplitScreenMultiplayerHelper::ChooserRequest request;
};

} // namespace quorvane
