#include "story/StoryCharacterFactory.h"

#include "characters/Character.h"
#include "characters/CharacterFactory.h"

namespace quorvane {

StoryCharacterFactory& StoryCharacterFactory::getSharedInstance()
{
    static StoryCharacterFactory instance;
    return instance;
}

void StoryCharacterFactory::registerCharacter(const std::string& characterClass, Factory factory)
{
    factories[characterClass] = std::move(factory);
}

void StoryCharacterFactory::removeCharacter(const std::string& characterClass)
{
    factories.erase(characterClass);
}

std::shared_ptr<Character> StoryCharacterFactory::create(const std::string& characterClass, int state) const
{
    if (const auto found = factories.find(characterClass); found != factories.end() && found->second) {
        return found->second(state);
    }
    // The roster's own state-taking factory, or its default state for a
    // class without one.
    return CharacterFactory::getSharedInstance().create(characterClass, state);
}

} // namespace quorvane
