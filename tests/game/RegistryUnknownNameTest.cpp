// Every registry of the game, filled as the game fills them, answers a name
// nobody added the same way: an empty answer and exactly one error line that
// names the kind of entry and the name, so a mistyped class name in a story
// row, a level or a tips file shows up once in the log, not twice and not
// silently. A wrapper that also logs, or swallows the registry's line, fails
// here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/ResultLayer.h"
#include "characters/Character.h"
#include "characters/CharacterFactory.h"
#include "characters/events/EventHandler.h"
#include "characters/powers/PowerFactory.h"
#include "configuration/json/reader.h"
#include "game/GameStartup.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneNode.h"
#include "shell/screens/ScreenRegistry.h"
#include "story/SceneClassRegistry.h"
#include "story/StoryCharacterFactory.h"
#include "story/executors/SceneFrameExecutor.h"
#include "story/executors/SceneFrameExecutorBuilder.h"
#include "story/frames/FrameData.h"
#include "story/tips/TipExecutorRegistry.h"
#include "story/tips/TipFrameExecutor.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

constexpr const char* kUnknown = "Nobodyzz";

struct UnknownNameCase {
    const char* registry;
    // The kind the error line names.
    const char* kind;
    // The name the error line names.
    std::string name;
    // Asks for the unknown name the way the game asks; true when the answer is empty.
    std::function<bool()> answersNothing;
};

class RegistryUnknownNameTest : public TestEnvironment {};

TEST_F(RegistryUnknownNameTest, EveryRegistryAnswersAnUnknownNameWithNothingAndOneErrorLine)
{
    GameStartup::registerAll();
    const std::string unknown = kUnknown;
    const std::vector<UnknownNameCase> cases = {
        {"ScreenRegistry", "screen", unknown, [&] { return !ScreenRegistry::registry.create(unknown); }},
        {"SceneClassRegistry", "scene class", unknown,
         [&] { return !SceneClassRegistry::registry.create(unknown, "AnyScene"); }},
        {"CharacterFactory", "character", unknown, [&] { return !CharacterFactory::create(unknown); }},
        {"CharacterFactory in a state", "character", unknown, [&] { return !CharacterFactory::create(unknown, 1); }},
        // Story characters fall back on the roster, which names the kind.
        {"StoryCharacterFactory", "character", unknown, [&] { return !StoryCharacterFactory::create(unknown, 0); }},
        {"PowerFactory", "power", unknown, [&] { return !PowerFactory::registry.create(unknown); }},
        {"SceneFrameExecutorBuilder", "frame executor", unknown + SceneFrameExecutorBuilder::ExecutorSuffix,
         [&] {
             const auto frame = FrameData::fromObject(json::parse(R"({"type": ")" + unknown + R"("})").get_object());
             return !SceneFrameExecutorBuilder::buildFor(frame);
         }},
        {"TipExecutorRegistry", "tip executor", unknown,
         [&] { return !TipExecutorRegistry::registry.create(unknown); }},
        {"ResultLayer", "result screen", unknown, [&] { return !ResultLayer::registry.create(unknown); }},
    };
    for (const UnknownNameCase& c : cases) {
        SCOPED_TRACE(c.registry);
        test::LogCapture log("%l %v");
        EXPECT_TRUE(c.answersNothing());
        const std::vector<std::string> lines = log.lines();
        ASSERT_EQ(lines.size(), 1U) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines.front(), std::string("error No ") + c.kind + " is registered under the name '" + c.name + "'");
    }
}

} // namespace
} // namespace quorvane
