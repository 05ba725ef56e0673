/*
 * Keeps the scene's characters and sprites in maps keyed by name, with each character's loop state
 * (stop flag and generation) in its own entry. Every name-based query goes through
 * getCharacterScreenData. An unknown name therefore yields nullptr, false or generation 0, and the
 * setters do nothing for it.
 */
#include "story/executors/BaseSceneData.h"

#include "characters/Character.h"
#include "platform/engine/Node.h"
#include "story/speech/SpeechBubble.h"

namespace quorvane {

std::shared_ptr<CharacterSceneData> BaseSceneData::getCharacterScreenData(const std::string& name) const
{
    const auto found = characters.find(name);
    return found == characters.end() ? nullptr : found->second;
}

std::shared_ptr<Character> BaseSceneData::getCharacterWithName(const std::string& name) const
{
    const auto entry = getCharacterScreenData(name);
    return entry ? entry->getCharacter() : nullptr;
}

std::shared_ptr<CharacterSceneData> BaseSceneData::addCharacter(std::shared_ptr<Character> character,
                                                                const std::string& name)
{
    auto entry = std::make_shared<CharacterSceneData>(std::move(character));
    // Adding under a name already in use replaces the earlier entry, and its loop state goes with
    // it.
    characters[name] = entry;
    return entry;
}

bool BaseSceneData::isAnimationToBeStoppedFor(const std::string& name) const
{
    const auto entry = getCharacterScreenData(name);
    return entry && entry->isAnimationToBeStopped();
}

void BaseSceneData::startAnimationFor(const std::string& name)
{
    // Clearing the flag and bumping the generation together lets the new loop run, while any older
    // loop for the same name sees a different generation and stops.
    if (auto entry = getCharacterScreenData(name)) {
        entry->setIsAnimationToBeStopped(false);
        entry->setAnimationGeneration(entry->getAnimationGeneration() + 1);
    }
}

std::uint64_t BaseSceneData::getAnimationGenerationFor(const std::string& name) const
{
    const auto entry = getCharacterScreenData(name);
    return entry ? entry->getAnimationGeneration() : 0;
}

void BaseSceneData::stopAnimationFor(const std::string& name)
{
    if (auto entry = getCharacterScreenData(name)) {
        entry->setIsAnimationToBeStopped(true);
    }
}

void BaseSceneData::addSprite(std::shared_ptr<Node> sprite, const std::string& name)
{
    // A sprite added under an existing name replaces the earlier one.
    sprites[name] = std::move(sprite);
}

std::shared_ptr<Node> BaseSceneData::getSpriteWithName(const std::string& name) const
{
    const auto found = sprites.find(name);
    return found == sprites.end() ? nullptr : found->second;
}

void BaseSceneData::onBeforeExit()
{
    // Every stop flag is set first, so a loop step that still arrives ends instead of raising
    // another event; then each present character gets its own onBeforeExit.
    for (auto& [name, entry] : characters) {
        entry->setIsAnimationToBeStopped(true);
        if (entry->getCharacter()) {
            entry->getCharacter()->onBeforeExit();
        }
    }
}

} // namespace quorvane
