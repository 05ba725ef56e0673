/*
 * Replaces a named cast member with a freshly made character of the same name in the frame's
 * state. A fixed table lists the names that may be changed and the icon size each one passes on.
 * The old character must already be a BaseCharacter in the cast. The new one takes its place
 * through replaceThis and is then added under the same name. Every failure is logged and leaves
 * the cast as it was.
 */
#include "story/executors/ChangeCharacterExecutor.h"

#include <array>

#include <spdlog/spdlog.h>

#include "characters/BaseCharacter.h"
#include "characters/CharacterContext.h"
#include "story/StoryCharacterFactory.h"
#include "story/executors/SceneData.h"
#include "story/frames/ChangeCharacterFrameData.h"

namespace quorvane {

namespace {
// The characters a frame may change and whether each keeps the large icon size.
struct Changeable {
    // Compared with the frame's character name.
    const char* name;
    // Handed to replaceThis: 1 for Dextra and 0 for the rest.
    int iconSize;
};
// A name not in this table is logged and changes nothing.
constexpr std::array<Changeable, 5> kChangeable{{
    {"Dextra", 1},
    {"Dovu", 0},
    {"WhiteMagician", 0},
    {"DarkMagician", 0},
    {"DarkFly", 0},
}};
} // namespace

std::shared_ptr<SceneData> ChangeCharacterExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                               const FrameData& frameData,
                                                               std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    const ChangeCharacterFrameData frame(frameData);
    // A missing name becomes empty, which matches none of the five table names.
    const std::string name = frame.getCharacterName().value_or("");
    for (const Changeable& changeable : kChangeable) {
        if (name == changeable.name) {
            // The first match wins; the names in the table are distinct.
            changeCharacter(name, changeable.iconSize, frame.getState());
            return getSceneData();
        }
    }
    spdlog::error("ChangeCharacter: \"{}\" cannot be changed", name);
    return getSceneData();
}

void ChangeCharacterExecutor::changeCharacter(const std::string& name, int iconSize, int state)
{
    const auto& sceneData = getSceneData();
    // dynamic_pointer_cast gives null for a cast member of another class, so such a character
    // counts as missing.
    auto old = sceneData ? std::dynamic_pointer_cast<BaseCharacter>(sceneData->getCharacterWithName(name)) : nullptr;
    if (!old) {
        spdlog::error("ChangeCharacter: the cast has no {}", name);
        return;
    }
    // The factory builds the new character from the name and the frame's state; any result that is
    // not a BaseCharacter is refused.
    auto replacement = std::dynamic_pointer_cast<BaseCharacter>(StoryCharacterFactory::create(name, state));
    if (!replacement) {
        spdlog::error("ChangeCharacter: no new {} could be made", name);
        return;
    }
    // The new character takes the old one's stage place first; only then is it registered under
    // the same name.
    replacement->replaceThis(old, iconSize, CharacterContextScene);
    sceneData->addCharacter(replacement, name);
    // Only DarkFly is flagged to stop its repeating animation.
    if (name == DarkFlyName) {
        sceneData->stopAnimationFor(name);
    }
}

} // namespace quorvane
