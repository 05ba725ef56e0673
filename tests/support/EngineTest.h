#pragma once
// The fixture of the engine tests: a fresh test environment (manual clock,
// empty main queue, temporary folders), a fresh director with the tablet
// view, empty texture, frame and font caches, no delayed calls and a seeded
// engine random source. runScene() starts a scene to put nodes in.
#include <memory>

#include "platform/engine/Director.h"
#include "platform/engine/EngineRandom.h"
#include "platform/engine/FontCache.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextImageCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/DeviceProfile.h"
#include "support/TestEnvironment.h"

namespace quorvane {

class EngineTest : public TestEnvironment {
protected:
    static constexpr double kFrame = Director::kDefaultAnimationInterval;

    void SetUp() override
    {
        TestEnvironment::SetUp();
        DeviceProfile::setCurrent(DeviceProfile::tablet());
        resetEngine();
        EngineRandom::getSharedInstance().seed(1234);
    }

    void TearDown() override
    {
        resetEngine();
        TestEnvironment::TearDown();
    }

    Director& director() { return Director::getSharedInstance(); }

    // A running scene, entered at once.
    std::shared_ptr<SceneNode> runScene()
    {
        auto scene = SceneNode::create();
        director().runWithScene(scene);
        return scene;
    }

    // Steps the director frame by frame (the clock moves with it).
    void step(double seconds) { director().advance(seconds); }

private:
    static void resetEngine()
    {
        Director::resetSharedInstance();
        RunLoop::getSharedInstance().cancelAll();
        TextureCache::resetSharedInstance();
        SpriteFrameCache::resetSharedInstance();
        FontCache::resetSharedInstance();
        TextImageCache::resetSharedInstance();
    }
};

} // namespace quorvane
