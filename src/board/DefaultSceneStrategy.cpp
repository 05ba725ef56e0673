/*
 * A scene strategy built from a Definition. The constructor picks the music names and the map
 * colour by whether the world is WorldMonster. The path getters fill "%@" formats with those
 * names, the lower-cased world name and a kind. isValidFor accepts a student scene whose scene
 * exists and has the definition's act. The other character is made through CharacterFactory, with
 * a state that depends on whether the act is SecretsRevealedAct.
 */
#include "board/DefaultSceneStrategy.h"

#include <cctype>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

#include "characters/Character.h"
#include "characters/CharacterFactory.h"
#include "data/model/Scene.h"
#include "data/model/StudentScene.h"

namespace quorvane {

namespace {
// The format with each "%@" replaced by the next value, in order.
std::string fill(std::string format, std::initializer_list<std::string> values)
{
    constexpr std::string_view placeholder = "%@";
    std::size_t from = 0;
    for (const std::string& value : values) {
        const std::size_t at = format.find(placeholder, from);
        if (at == std::string::npos) {
            break;
        }
        format.replace(at, placeholder.size(), value);
        // The search resumes after the text just inserted, so a value that itself holds "%@" is
        // never filled again. Extra values are ignored and unfilled placeholders stay. For
        // example, "a/%@/%@.webp" with {"monster", "map"} gives "a/monster/map.webp".
        from = at + value.size();
    }
    return format;
}
} // namespace

DefaultSceneStrategy::DefaultSceneStrategy(Definition definition) : given(std::move(definition))
{
    const bool monster = given.world == WorldMonster;
    gameMusicName = monster ? MonsterGameBackgroundMusic : OtherGameBackgroundMusic;
    storyMusicName = monster ? MonsterStoryBackgroundMusic : OtherStoryBackgroundMusic;
    defaultMusicName = monster ? MonsterDefaultBackgroundMusic : OtherDefaultBackgroundMusic;
    mapColorValue = monster ? Color::white() : Color::black();
}

bool DefaultSceneStrategy::isValidFor(const StudentScene& studentScene) const
{
    const std::shared_ptr<Scene> scene = studentScene.scene();
    // Needs a scene, and the definition's act must be set. A scene with an unset act never
    // matches.
    return scene && given.act && scene->act() == given.act;
}

std::string DefaultSceneStrategy::getWorldPathPrefix() const
{
    std::string prefix = given.world;
    for (char& letter : prefix) {
        // Casting to unsigned char first keeps std::tolower from getting a negative value, which
        // is undefined.
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return prefix;
}

std::string DefaultSceneStrategy::getGameBackgroundMusic() const
{
    return fill(BackgroundMusicPathFormat, {gameMusicName});
}

std::string DefaultSceneStrategy::getStoryBackgroundMusic() const
{
    return fill(BackgroundMusicPathFormat, {storyMusicName});
}

std::string DefaultSceneStrategy::getDefaultBackgroundMusic() const
{
    return fill(DefaultMusicPathFormat, {defaultMusicName});
}

std::string DefaultSceneStrategy::getBackgroundFor(const std::string& kind) const
{
    // The world prefix fills the first "%@" and the kind the second.
    return fill(BackgroundPathFormat, {getWorldPathPrefix(), kind});
}

std::shared_ptr<Character> DefaultSceneStrategy::getOtherCharacter() const
{
    // A definition without an other character gives nullptr.
    if (!given.otherCharacter) {
        return nullptr;
    }
    return CharacterFactory::create(*given.otherCharacter, getOtherCharacterState());
}

std::int32_t DefaultSceneStrategy::getOtherCharacterState() const
{
    return given.act == SecretsRevealedAct ? SecretsRevealedOtherCharacterState : OtherCharacterState;
}

} // namespace quorvane
