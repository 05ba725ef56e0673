// The one way a lower folder reaches what an upper one provides: a slot for
// one service or factory, a registry for factories by name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Registry.h"
#include "platform/foundation/ServiceSlot.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

// An abstract interface, so the slot can hold a derived object through a shared_ptr to the base.
struct Service {
    virtual ~Service() = default;
    virtual int answer() const = 0;
};

struct FortyTwo : Service {
    int answer() const override { return 42; }
};

TEST(SlotTest, EmptyUntilInstalledAndEmptiedByAnEmptyValue)
{
    ServiceSlot<std::shared_ptr<Service>> service;
    EXPECT_FALSE(service.isInstalled());
    EXPECT_EQ(service.get(), nullptr);

    service.install(std::make_shared<FortyTwo>());
    ASSERT_TRUE(service);
    EXPECT_EQ(service.get()->answer(), 42);

    // Installing an empty value empties the slot, just as reset does.
    service.install(nullptr);
    EXPECT_FALSE(service);
    service.install(std::make_shared<FortyTwo>());
    service.reset();
    EXPECT_FALSE(service);
}

TEST(SlotTest, AFunctionSlotIsCalledThroughTheSlot)
{
    ServiceSlot<std::function<int(int)>> twice;
    EXPECT_FALSE(twice);
    twice.install([](int value) { return 2 * value; });
    ASSERT_TRUE(twice);
    // A slot holding a function is called directly, passing its argument to the installed
    // function.
    EXPECT_EQ(twice(21), 42);
    twice.install(nullptr);
    EXPECT_FALSE(twice);
}

TEST(RegistryTest, FindsByNameLaterEntriesReplaceAndUnknownNamesAreLogged)
{
    // The label "screen" is what appears in the message logged for a name not found.
    Registry<std::function<std::string()>> screens("screen");
    screens.add("Home", [] { return std::string("stand-in"); });
    screens.add("Map", [] { return std::string("map"); });
    screens.add("Home", [] { return std::string("home"); });

    // A second add under "Home" replaces its factory, but names keeps each name once, in the order
    // it was first added.
    EXPECT_EQ(screens.names(), (std::vector<std::string>{"Home", "Map"}));
    EXPECT_TRUE(screens.contains("Map"));
    ASSERT_NE(screens.find("Home"), nullptr);
    EXPECT_EQ((*screens.find("Home"))(), "home");

    // A mistyped name and a name registered without a factory.
    screens.add("Empty", nullptr);
    for (const char* name : {"Hoem", "Empty"}) {
        SCOPED_TRACE(name);
        test::LogCapture log;
        EXPECT_EQ(screens.find(name), nullptr);
        const auto lines = log.lines();
        // Each failed find logs exactly one line, holding the registry's label and the name asked
        // for.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines.front().find("screen"), std::string::npos);
        EXPECT_NE(lines.front().find(name), std::string::npos);
    }

    screens.clear();
    EXPECT_TRUE(screens.names().empty());
}

TEST(RegistryTest, CreatePassesItsArgumentsAndAKeyOtherThanANameIsLoggedAsItsNumber)
{
    // Play strategies by mode number, made for a number of players.
    Registry<std::function<std::shared_ptr<int>(int players)>, int> strategies("play strategy");
    strategies.add(2, [](int players) { return std::make_shared<int>(players * 10); });
    // create finds the factory by its key and passes the remaining arguments on: three players
    // give 3 × 10 = 30.
    const auto made = strategies.create(2, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*made, 30);
    EXPECT_EQ(strategies.names(), std::vector<int>{2});

    test::LogCapture log;
    EXPECT_EQ(strategies.create(7, 3), nullptr);
    // A key that is not a string is logged as its number, inside the same message used for names.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"No play strategy is registered under the name '7'"});
}

} // namespace
} // namespace quorvane
