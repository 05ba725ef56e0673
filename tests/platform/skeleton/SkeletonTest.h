#pragma once
// The fixture of the skeleton tests: a fresh test environment (manual clock,
// temporary folders), a fresh director with a running scene to put skeleton
// nodes in, an empty texture cache, and the small skeletons of
// tests/fixtures/skeleton.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SkeletonLogCapture.h"
#include "platform/engine/Director.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/skeleton/SkeletonDataCache.h"
#include "platform/skeleton/SkeletonNode.h"
#include "support/TestEnvironment.h"

namespace quorvane {

class SkeletonTest : public TestEnvironment {
protected:
    static constexpr double kFrame = Director::kDefaultAnimationInterval;

    void SetUp() override
    {
        TestEnvironment::SetUp();
        DeviceProfile::setCurrent(DeviceProfile::tablet());
        resetEngine();
        scene = SceneNode::create();
        director().runWithScene(scene);
    }

    void TearDown() override
    {
        scene.reset();
        resetEngine();
        TestEnvironment::TearDown();
    }

    Director& director() { return Director::getSharedInstance(); }

    static std::string fixture(const std::string& name)
    {
        return std::string(QUORVANE_TEST_FIXTURES) + "/skeleton/" + name;
    }

    // The fixture skeleton `name` (.json and .atlas), in the running scene.
    std::shared_ptr<SkeletonNode> addFixture(const std::string& name, double scale = 1.0)
    {
        auto node = SkeletonNode::create(fixture(name + ".json"), fixture(name + ".atlas"), scale);
        scene->addChild(node);
        return node;
    }

    // Writes a file into the test's temporary folder and answers its path.
    std::string writeFile(const std::string& name, const std::string& text)
    {
        const auto path = temporaryDirectory() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    static std::string readFixture(const std::string& name)
    {
        std::ifstream in(fixture(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Steps the director frame by frame (the clock moves with it).
    void step(double seconds) { director().advance(seconds); }

    std::shared_ptr<SceneNode> scene;

private:
    static void resetEngine()
    {
        Director::resetSharedInstance();
        RunLoop::getSharedInstance().cancelAll();
        TextureCache::resetSharedInstance();
        SkeletonDataCache::resetSharedInstance();
    }
};

} // namespace quorvane
