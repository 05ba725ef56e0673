#pragma once
// The plain stand-in for the solo result screen, so a round always ends on
// something the child can leave: the candies of the round on a dimmed board,
// and a tap moves on as the real screen would (the story goes on once the
// level's row is complete, otherwise the level is played again). The menus
// replace it by registering the real screen under the same class name. The
// board's engine scene owns it.
#include <memory>
#include <string>

#include "board/ResultLayer.h"
#include "data/names/ScreenNames.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class PlaceholderResultLayer : public QuorvaneLayerBase, public ResultLayer {
public:
    static constexpr const char* ClassName = ScreenNames::DefaultResultLayer;
    static constexpr const char* CandiesFormat = "Candies: {}";
    static constexpr double DimAlpha = 0.6;
    static constexpr double FontUnits = 0.6;

    PlaceholderResultLayer();

    void setupWith(const std::string& sceneName, const std::shared_ptr<GameBoardDetail>& detail) override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    // Leaves the result: the story's next scene or the same level again.
    void moveToNextScreen();

private:
    std::string sceneName;
    std::shared_ptr<GameBoardDetail> detail;
    bool movedOn = false;
};

} // namespace quorvane
