#pragma once
// The fixture of the promotions pages' tests: the outward pages' fixture
// (recorded remote-settings events, a recording browser, the alerts shown)
// with a plain scene running below the page, as the home screen would be,
// and the game's web client waited on so a loopback page's answer arrives
// on a chosen turn of the main queue.
#include <memory>

#include "parents/OutwardPagesTest.h"
#include "platform/engine/LayerColor.h"
#include "platform/services/HttpClient.h"
#include "support/LoopbackServer.h"

namespace quorvane {

class PromotionsTest : public OutwardPagesTest {
protected:
    // A bound a loopback answer never nears, even on a loaded machine.
    static constexpr double kAnswerWait = 30.0;

    void SetUp() override
    {
        OutwardPagesTest::SetUp();
        below = show(LayerColor::create());
    }

    void TearDown() override
    {
        ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kAnswerWait));
        runDueJobs();
        OutwardPagesTest::TearDown();
    }

    // Pushes the scene over the one below and lets it enter.
    void push(const std::shared_ptr<SceneNode>& scene)
    {
        director().pushScene(scene);
        step(0.05);
    }

    // The answers of the loads under way, handed to the main queue and run.
    void deliverAnswers()
    {
        ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kAnswerWait));
        runDueJobs();
    }

    bool belowIsShown() { return director().getRunningScene() == below; }

    LoopbackServer server;
    std::shared_ptr<SceneNode> below;
};

} // namespace quorvane
