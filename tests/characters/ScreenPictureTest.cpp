// The demo screens drawn through the engine's blitting paths look as they do
// through the reference triangle path (both headless, in the same run), so
// screenshots keep their looks whichever way a picture reaches the frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/CharactersRegistration.h"
#include "characters/demos/CharacterDemoLayer.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "shell/media/FontUtil.h"
#include "shell/media/WebpTextureLoader.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/screens/ShellDemoLayer.h"
#include "shell/startup/ShellServices.h"
#include "support/EngineTest.h"
#include "support/ImageDifference.h"

namespace quorvane {

using test::differingShare;

namespace {

class ScreenPictureTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FontUtil::installFontTable();
        loader = WebpTextureLoader::install();
        ShellServices::registerScreens();
        CharactersRegistration::registerAll();
        backend = HeadlessBackend::create(1024, 768);
        ASSERT_NE(backend, nullptr);
        director().setBackend(backend);
    }

    void TearDown() override
    {
        Renderer::setTrianglesOnly(false);
        director().end();
        if (loader) {
            loader->waitForPendingWrites();
        }
        EngineTest::TearDown();
    }

    std::shared_ptr<WebpTextureLoader> loader;
    std::shared_ptr<HeadlessBackend> backend;
};

TEST_F(ScreenPictureTest, DemoScreensLookTheSameThroughBothPaths)
{
    for (const std::string name : {ShellDemoLayer::ScreenName, CharacterDemoLayer::ScreenName}) {
        SCOPED_TRACE(name);
        Renderer::setTrianglesOnly(false);
        auto scene = ScreenRegistry::registry.create(name);
        ASSERT_NE(scene, nullptr);
        director().runWithScene(scene);
        step(1.0);

        auto fast = director().snapshot();
        Renderer::setTrianglesOnly(true);
        auto reference = director().snapshot();
        ASSERT_TRUE(fast && reference);
        // Edges round differently between blits and triangles; a picture
        // misplaced, mirrored or tinted wrongly differs over many pixels.
        EXPECT_LT(differingShare(*fast, *reference, 6), 0.02);
        EXPECT_LT(differingShare(*fast, *reference, 60), 0.005);
    }
}

} // namespace
} // namespace quorvane
