#pragma once
// One character of a story cast and its stop flag, set when a later frame
// asks the character's repeating animation to stop. Owned by the scene data.
#include <memory>

namespace quorvane {

class Character;

class CharacterSceneData {
public:
    explicit CharacterSceneData(std::shared_ptr<Character> value) : character(std::move(value)) {}

    const std::shared_ptr<Character>& getCharacter() const { return character; }
    bool isAnimationToBeStopped() const { return animationToBeStopped; }
    void setIsAnimationToBeStopped(bool value) { animationToBeStopped = value; }

private:
    std::shared_ptr<Character> character;
    bool animationToBeStopped = false;
};

} // namespace quorvane
