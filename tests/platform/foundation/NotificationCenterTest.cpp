/*
 * Checks the shared default NotificationCenter through a fixture whose observe helper registers a
 * handler that appends a label to calls, so each test can compare the order in which handlers ran.
 * The tests cover delivery by name in the order observers were added, a post without an object,
 * observers changed from inside a handler while a post is running, a post made from inside a
 * handler, and removing the same token twice.
 */
#include "platform/foundation/NotificationCenter.h"

#include "support/TestEnvironment.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

class NotificationCenterTest : public TestEnvironment {
protected:
    NotificationCenter& center() { return NotificationCenter::defaultCenter(); }

    NotificationCenter::ObserverToken observe(const std::string& name, const std::string& label)
    {
        // The handler captures this, so it writes into the fixture's calls vector. The returned
        // token is what removeObserver and the change cases below take.
        return center().addObserver(name, [this, label](const Notification&) { calls.push_back(label); });
    }

    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, ObserversOfTheNameGetTheObjectInTheOrderAdded)
{
    std::vector<Notification> received;
    center().addObserver("RaiseEvent", [&](const Notification& n) { received.push_back(n); });
    observe("RaiseEvent", "second");
    observe("studentGradeChanged", "other name");

    center().postNotification("RaiseEvent", NotificationObject{{"EventName", "Level Played"}, {"Reason", "Timer"}});
    center().postNotification("RaiseEvent");

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].name, "RaiseEvent");
    EXPECT_EQ(received[0].object, (NotificationObject{{"EventName", "Level Played"}, {"Reason", "Timer"}}));
    // A post made without an object reaches observers as an empty optional, not as an empty
    // object.
    EXPECT_EQ(received[1].object, std::nullopt);
    // The observer registered for another name is never called, and the direct observer above ran
    // before "second" because it was added first.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "second"}));
}

TEST_F(NotificationCenterTest, ChangesToObserversDuringAPost)
{
    // Who removes whom during the post, and who is called in it.
    enum class Change { RemoveSelf, RemoveLater, RemoveEarlier, RemoveAll, AddNew };
    struct Case {
        Change change;
        std::vector<std::string> firstPost;
        std::vector<std::string> secondPost;
    };
    // Each case gives who runs on the first post, during which b makes its one change, and who
    // runs on the second post. RemoveLater drops c before the first post reaches it, so c runs in
    // neither post. RemoveEarlier drops a after a has already run, so a misses only the second
    // post. AddNew's observer first runs in the post after the one it was added in.
    const Case cases[] = {
        {Change::RemoveSelf, {"a", "b", "c"}, {"a", "c"}},         {Change::RemoveLater, {"a", "b"}, {"a", "b"}},
        {Change::RemoveEarlier, {"a", "b", "c"}, {"b", "c"}},      {Change::RemoveAll, {"a", "b"}, {}},
        {Change::AddNew, {"a", "b", "c"}, {"a", "b", "c", "new"}},
    };
    for (const Case& c : cases) {
        center().removeAllObservers();
        calls.clear();
        const auto a = observe("n", "a");
        NotificationCenter::ObserverToken b = 0;
        NotificationCenter::ObserverToken cToken = 0;
        bool changed = false;
        // b and cToken are captured by reference, so b's handler sees b's own token and cToken
        // once both are assigned below, before the first post. The changed flag limits the change
        // to b's first call.
        b = center().addObserver("n", [&, a](const Notification&) {
            calls.push_back("b");
            if (changed) {
                return;
            }
            changed = true;
            switch (c.change) {
            case Change::RemoveSelf:
                center().removeObserver(b);
                break;
            case Change::RemoveLater:
                center().removeObserver(cToken);
                break;
            case Change::RemoveEarlier:
                center().removeObserver(a);
                break;
            case Change::RemoveAll:
                center().removeAllObservers();
                break;
            case Change::AddNew:
                observe("n", "new");
                break;
            }
        });
        cToken = observe("n", "c");

        center().postNotification("n");
        EXPECT_EQ(calls, c.firstPost) << static_cast<int>(c.change);
        calls.clear();
        center().postNotification("n");
        EXPECT_EQ(calls, c.secondPost) << static_cast<int>(c.change);
    }
}

TEST_F(NotificationCenterTest, AHandlerMayPostAndRemovingTwiceIsHarmless)
{
    const auto outer = center().addObserver("outer", [this](const Notification&) {
        calls.push_back("outer");
        center().postNotification("inner");
    });
    observe("inner", "inner");
    center().postNotification("outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));

    // The second removal of an already removed token is expected to do nothing and leave the other
    // observers in place.
    center().removeObserver(outer);
    center().removeObserver(outer);
    calls.clear();
    center().postNotification("outer");
    EXPECT_TRUE(calls.empty());
    // The count of one is the inner observer, which is still registered.
    EXPECT_EQ(center().observerCount(), 1u);
}

} // namespace
} // namespace quorvane
