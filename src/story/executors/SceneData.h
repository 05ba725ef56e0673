#pragma once
// The cast that a story scene's frames share: characters and prop sprites by
// name, each character's stop flag (which tells a repeating animation that a
// later frame wants it to stop), and the scene's one speech bubble. Made by
// a Setup frame, handed from frame to frame and held by the story scene.
#include <cstdint>
#include <memory>
#include <string>

namespace quorvane {

class Character;
class CharacterSceneData;
class Node;
class SpeechBubble;

class SceneData {
public:
    virtual ~SceneData() = default;

    virtual std::shared_ptr<Character> getCharacterWithName(const std::string& name) const = 0;
    // Replaces any earlier entry of the name.
    virtual std::shared_ptr<CharacterSceneData> addCharacter(std::shared_ptr<Character> character,
                                                             const std::string& name) = 0;
    virtual bool isAnimationToBeStoppedFor(const std::string& name) const = 0;
    // Clears the stop flag and starts a new generation of the character's
    // repeating animation: a loop of an older generation stops at its next step.
    virtual void startAnimationFor(const std::string& name) = 0;
    // The generation the last start gave the character (0 before any).
    virtual std::uint64_t getAnimationGenerationFor(const std::string& name) const = 0;
    virtual void stopAnimationFor(const std::string& name) = 0;
    virtual void addSprite(std::shared_ptr<Node> sprite, const std::string& name) = 0;
    virtual std::shared_ptr<Node> getSpriteWithName(const std::string& name) const = 0;
    // Every character gets its onBeforeExit and every stop flag is set, so
    // no repeating animation goes on with a character that left the stage.
    virtual void onBeforeExit() = 0;
    virtual const std::shared_ptr<SpeechBubble>& speechBubble() const = 0;
    virtual void setSpeechBubble(std::shared_ptr<SpeechBubble> bubble) = 0;
};

} // namespace quorvane
