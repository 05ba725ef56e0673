// No figure of a story scene is cut by the screen's edge: every cut-scene of
// the story is opened as the game opens it, on the tablet's 4:3 view and on
// the phone's 16:9 one, and once it has settled every figure on show that
// lies partly inside the view must lie wholly inside it. Figures waiting
// wholly outside (a magician before his entrance) are left alone.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenCensus.h"
#include "data/model/Scene.h"
#include "data/model/StudentScene.h"
#include "platform/engine/Director.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/skeleton/SkeletonNode.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {
namespace {

class StoryFiguresInViewTest : public ScreenCensus {
protected:
    static std::vector<std::string> storyScenes()
    {
        std::vector<std::string> names;
        for (const auto& scene : Scene::fetchWithPredicate(key(Scene::Attributes::type) == std::string("StoryScene"),
                                                           SortDescriptor(key(Scene::Attributes::sequence), true),
                                                           StudentScene::defaultContext(), 0)) {
            names.push_back(scene->name().value_or(""));
        }
        return names;
    }

    // The figures on show that the view's edge cuts, described.
    static void findCutFigures(const Node& node, const Size& view, std::ostringstream& cut)
    {
        for (const auto& child : node.getChildren()) {
            if (!child->isVisible()) {
                continue;
            }
            const auto* figure = dynamic_cast<const SkeletonNode*>(child.get());
            if (figure && figure->getOpacity() > 0.0) {
                const Rect box = figure->boundingBox();
                const bool partlyInside = box.getMaxX() > 0.0 && box.getMinX() < view.width && box.getMaxY() > 0.0
                    && box.getMinY() < view.height;
                const bool whollyInside = box.getMinX() >= 0.0 && box.getMaxX() <= view.width && box.getMinY() >= 0.0
                    && box.getMaxY() <= view.height;
                if (partlyInside && !whollyInside) {
                    cut << "\n    figure \"" << figure->getName() << "\" from x " << box.getMinX() << " to "
                        << box.getMaxX() << ", y " << box.getMinY() << " to " << box.getMaxY();
                }
            }
            findCutFigures(*child, view, cut);
        }
    }
};

TEST_F(StoryFiguresInViewTest, NoFigureOfAStorySceneIsCutByTheScreensEdge)
{
    const std::vector<std::string> scenes = storyScenes();
    ASSERT_FALSE(scenes.empty());
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone, 16:9" : "tablet, 4:3");
        for (const std::string& name : scenes) {
            SCOPED_TRACE(name);
            startOver();
            DeviceProfile::setCurrent(phone ? DeviceProfile::phone() : DeviceProfile::tablet());
            // A new director takes the view of the device.
            Director::resetSharedInstance();
            ASSERT_TRUE(open(name));
            std::ostringstream cut;
            findCutFigures(*director().getRunningScene(), director().getWinSize(), cut);
            EXPECT_TRUE(cut.str().empty()) << "figures cut by the edge:" << cut.str();
        }
    }
}

} // namespace
} // namespace quorvane
