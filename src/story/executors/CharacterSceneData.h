#pragma once
// One character of a story cast, its stop flag, set when a later frame
// asks the character's repeating animation to stop, and the generation of
// that animation, raised by each start. Owned by the scene data.
#include <cstdint>
#include <memory>

namespace quorvane {

class Character;

class CharacterSceneData {
public:
    explicit CharacterSceneData(std::shared_ptr<Character> value) : character(std::move(value)) {}

    const std::shared_ptr<Character>& getCharacter() const { return character; }
    bool isAnimationToBeStopped() const { return animationToBeStopped; }
    void setIsAnimationToBeStopped(bool value) { animationToBeStopped = value; }
    std::uint64_t getAnimationGeneration() const { return animationGeneration; }
    void setAnimationGeneration(std::uint64_t value) { animationGeneration = value; }

private:
    std::shared_ptr<Character> character;
    bool animationToBeStopped = false;
    std::uint64_t animationGeneration = 0;
};

} // namespace quorvane
