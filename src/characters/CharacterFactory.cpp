#include "characters/CharacterFactory.h"

#include <spdlog/spdlog.h>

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

CharacterFactory& CharacterFactory::getSharedInstance()
{
    static CharacterFactory instance;
    return instance;
}

void CharacterFactory::registerCharacter(const std::string& characterClass, Factory factory, StateFactory withState)
{
    factories[characterClass] = Entry{std::move(factory), std::move(withState)};
}

bool CharacterFactory::hasCharacter(const std::string& characterClass) const
{
    return factories.count(characterClass) > 0;
}

std::shared_ptr<Character> CharacterFactory::create(const std::string& characterClass) const
{
    const auto found = factories.find(characterClass);
    if (found == factories.end() || !found->second.factory) {
        spdlog::error("No character class named {}", characterClass);
        return nullptr;
    }
    return named(found->second.factory(), characterClass);
}

std::shared_ptr<Character> CharacterFactory::create(const std::string& characterClass, int state) const
{
    const auto found = factories.find(characterClass);
    if (found != factories.end() && found->second.withState) {
        return named(found->second.withState(state), characterClass);
    }
    return create(characterClass);
}

std::vector<std::string> CharacterFactory::getCharacterNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : factories) {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace quorvane
