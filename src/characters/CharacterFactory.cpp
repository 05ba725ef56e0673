#include "characters/CharacterFactory.h"

#include "characters/BaseCharacter.h"
#include "characters/Character.h"

namespace quorvane {

namespace {
std::shared_ptr<Character> named(std::shared_ptr<Character> character, const std::string& characterClass)
{
    if (auto figure = std::dynamic_pointer_cast<BaseCharacter>(character)) {
        figure->setClassName(characterClass);
    }
    return character;
}
} // namespace

std::shared_ptr<Character> CharacterFactory::create(const std::string& characterClass)
{
    const Maker* maker = registry.find(characterClass);
    return maker != nullptr ? named(maker->factory(), characterClass) : nullptr;
}

std::shared_ptr<Character> CharacterFactory::create(const std::string& characterClass, int state)
{
    // A class without states is made in its default state, and an unknown
    // one is logged once, by the plain create().
    if (registry.contains(characterClass)) {
        const Maker* maker = registry.find(characterClass);
        if (maker != nullptr && maker->withState) {
            return named(maker->withState(state), characterClass);
        }
    }
    return create(characterClass);
}

} // namespace quorvane
