#include "story/StoryCharacterFactory.h"

#include "characters/Character.h"
#include "characters/CharacterFactory.h"

namespace quorvane {

std::shared_ptr<Character> StoryCharacterFactory::create(const std::string& characterClass, int state)
{
    // Most classes are the roster's own: only asked here when added here, so
    // an unknown class is logged once, by the roster.
    if (registry.contains(characterClass)) {
        return registry.create(characterClass, state);
    }
    return CharacterFactory::create(characterClass, state);
}

} // namespace quorvane
