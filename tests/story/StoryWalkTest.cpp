// The shipped story played through: the test walk from "DextraCaptureScene"
// to "DovuSavesDextraScene" and back to the start, every cut-scene played
// headless with the real roster, on the manual clock, with taps to continue
// skipped and a tap every 2 s, each ending in time through one end report
// and with nothing logged as an error.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StoryContentTest.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "platform/engine/Layer.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/UserDefaults.h"
#include "story/StoryScene.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

constexpr double kTapEverySeconds = 2.0;
constexpr double kLongestSceneSeconds = 120.0;
constexpr const char* kWorldMenuType = "MainMenuLayer";

class WalkSettings : public ServerSettings {
public:
    bool isTapToContinueToBeIgnored() const override { return true; }
};

class StoryWalkTest : public StoryContentTest {
protected:
    void SetUp() override
    {
        StoryContentTest::SetUp();
        ServerSettingsFactory::slot.install([] { return std::make_unique<WalkSettings>(); });
        ServerSettings::resetSharedInstanceForTesting();
        auto& classes = SceneClassRegistry::registry;
        classes.add(kStorySceneType, [this](const std::string& name) {
            opened.push_back(name);
            return StoryScene::scene(name);
        });
        // The world menu stands in as a layer named after its scene.
        classes.add(kWorldMenuType, [this](const std::string& name) {
            opened.push_back(name);
            auto scene = SceneNode::create();
            auto layer = Layer::create();
            layer->setName(name);
            scene->addChild(layer);
            return scene;
        });
    }

    void TearDown() override
    {
        ServerSettingsFactory::slot.install(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
        StoryContentTest::TearDown();
    }

    // The walk as the scene list orders it: the cut-scenes and the world menu.
    static std::vector<std::string> expectedWalk()
    {
        std::vector<std::string> walk;
        for (const SceneRow& row : sceneRows()) {
            if (row.type == kStorySceneType || row.type == kWorldMenuType) {
                walk.push_back(row.name);
            }
        }
        return walk;
    }

    std::shared_ptr<Node> runningLayer()
    {
        auto running = director().getRunningScene();
        return running && running->getChildrenCount() > 0 ? running->getChildren().front() : nullptr;
    }

    static std::vector<std::string> errorsIn(const std::vector<std::string>& lines, std::size_t from)
    {
        std::vector<std::string> errors;
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].rfind("error ", 0) == 0 || lines[i].rfind("critical ", 0) == 0) {
                errors.push_back(lines[i]);
            }
        }
        return errors;
    }

    std::vector<std::string> opened;
};

TEST_F(StoryWalkTest, TheWalkPlaysEverySceneToItsOneEndAndComesBackToTheStart)
{
    const std::vector<std::string> walk = expectedWalk();
    ASSERT_EQ(walk.size(), 26u);
    EXPECT_EQ(walk.front(), "DextraCaptureScene");
    EXPECT_EQ(walk.back(), "DovuSavesDextraScene");

    test::LogCapture log("%l %v");
    auto home = SceneNode::create();
    director().runWithScene(home);
    auto& controller = StoryController::getSharedInstance();
    director().pushScene(controller.nextSceneTest(std::nullopt));
    director().applyPendingSceneChange();

    std::size_t logged = 0;
    for (std::size_t entry = 0; entry < walk.size(); ++entry) {
        const std::string& name = walk[entry];
        SCOPED_TRACE(name);
        ASSERT_EQ(opened.size(), entry + 1) << "each scene opens the next one once";
        ASSERT_EQ(opened.back(), name);
        auto layer = runningLayer();
        ASSERT_TRUE(layer);
        ASSERT_EQ(layer->getName(), name);
        if (name == "ShowWorldsToChooseScene") {
            controller.onEndScene(name);
            step(kFrame);
            continue;
        }
        auto story = std::dynamic_pointer_cast<StoryScene>(layer);
        ASSERT_TRUE(story);
        double played = 0.0;
        while (opened.size() == entry + 1 && played < kLongestSceneSeconds) {
            story->onTap();
            step(kTapEverySeconds);
            played += kTapEverySeconds;
        }
        EXPECT_TRUE(story->hasEnded()) << "still playing after " << played << " s";
        ASSERT_EQ(opened.size(), entry + 2) << "one end report opens exactly the next scene";
        const auto lines = log.lines();
        const auto errors = errorsIn(lines, logged);
        EXPECT_TRUE(errors.empty()) << errors.front();
        logged = lines.size();
    }
    // Past the last scene the walk starts over and forgets where it was.
    EXPECT_EQ(opened.back(), walk.front());
    EXPECT_EQ(runningLayer()->getName(), walk.front());
    EXPECT_FALSE(UserDefaults::standardUserDefaults().stringForKey(StoryController::LastStorySceneKey));
}

} // namespace
} // namespace quorvane
