// Story characters made by class name in a pose: the roster's own state
// factories apply the state, classes without one come in their default
// state, a story factory comes first, an unknown class gives nothing.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "StoryContentTest.h"
#include "characters/Dextra.h"
#include "characters/Dovu.h"
#include "story/StoryCharacterFactory.h"

namespace quorvane {
namespace {

class StoryCharacterFactoryTest : public StoryContentTest {};

TEST_F(StoryCharacterFactoryTest, TheRosterMakesStoryCharactersInTheAskedState)
{
    struct Case {
        const char* characterClass;
        int state;
    };
    for (const Case& entry : {Case{"Dextra", 1}, Case{"Dextra", 0}, Case{"Dovu", 3}, Case{"Dovu", 0}}) {
        SCOPED_TRACE(std::string(entry.characterClass) + " " + std::to_string(entry.state));
        const auto character = StoryCharacterFactory::getSharedInstance().create(entry.characterClass, entry.state);
        ASSERT_TRUE(character);
        if (const auto dextra = std::dynamic_pointer_cast<Dextra>(character)) {
            EXPECT_EQ(dextra->state(), entry.state);
        } else {
            const auto dovu = std::dynamic_pointer_cast<Dovu>(character);
            ASSERT_TRUE(dovu);
            EXPECT_EQ(dovu->state(), entry.state);
        }
    }
    // A class without states comes as it always does; an unknown one not at all.
    EXPECT_TRUE(StoryCharacterFactory::getSharedInstance().create("TikTok", 4));
    EXPECT_FALSE(StoryCharacterFactory::getSharedInstance().create("NoSuchCharacter", 0));
}

TEST_F(StoryCharacterFactoryTest, AStoryFactoryComesBeforeTheRoster)
{
    int asked = -1;
    StoryCharacterFactory::getSharedInstance().registerCharacter("Dextra", [&asked](int state) {
        asked = state;
        return CharacterFactory::getSharedInstance().create("TikTok");
    });
    const auto character = StoryCharacterFactory::getSharedInstance().create("Dextra", 1);
    StoryCharacterFactory::getSharedInstance().removeCharacter("Dextra");
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(std::dynamic_pointer_cast<Dextra>(character));
}

} // namespace
} // namespace quorvane
