// The lifecycle calls the window's events turn into.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ApplicationLifecycle.h"

namespace quorvane {
namespace {

// Records each listener call under a short name, so a whole run can be compared with one expected
// list.
class Trace : public ApplicationLifecycleListener {
public:
    void applicationWillResignActive() override { calls.push_back("resign"); }
    void applicationDidBecomeActive() override { calls.push_back("active"); }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationWillTerminate() override { calls.push_back("terminate"); }
    void applicationDidReceiveMemoryWarning() override { calls.push_back("memory"); }
    std::vector<std::string> calls;
};

TEST(ApplicationLifecycleTest, CallsComeInThePhonesOrderAndOnlyOnChanges)
{
    auto trace = std::make_shared<Trace>();
    ApplicationLifecycle lifecycle;
    lifecycle.setListener(trace);

    // Redundant calls add nothing: the second becomeActive, resignActive while in the background,
    // and becomeActive or terminate after termination. Entering the background while active
    // resigns first, becomeActive from the background reports the foreground first, and
    // terminating while active resigns first.
    lifecycle.becomeActive();
    lifecycle.becomeActive(); // focus gained twice
    lifecycle.resignActive(); // focus lost
    lifecycle.becomeActive();
    lifecycle.enterBackground(); // minimised while active
    lifecycle.resignActive();
    lifecycle.becomeActive(); // focus straight back from the background
    lifecycle.memoryWarning();
    lifecycle.terminate();
    lifecycle.becomeActive();
    lifecycle.terminate();

    EXPECT_EQ(trace->calls,
              (std::vector<std::string>{"active", "resign", "active", "resign", "background", "foreground", "active",
                                        "memory", "resign", "terminate"}));
    EXPECT_EQ(lifecycle.getState(), ApplicationLifecycle::State::Terminated);
}

TEST(ApplicationLifecycleTest, TerminatingFromTheBackgroundOnlyTerminates)
{
    auto trace = std::make_shared<Trace>();
    ApplicationLifecycle lifecycle;
    lifecycle.setListener(trace);
    // From a new lifecycle, entering the background emits no resign, and terminating from there
    // emits only terminate.
    lifecycle.enterBackground();
    lifecycle.terminate();
    EXPECT_EQ(trace->calls, (std::vector<std::string>{"background", "terminate"}));
}

} // namespace
} // namespace quorvane
