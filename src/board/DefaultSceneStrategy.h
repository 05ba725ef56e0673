/*
 * Holds one level's description: the ten Definition values kept together in one member, plus the
 * unlocked-world flag, three music file names and the map colour stored beside it. The
 * SceneStrategy getters and the plain property accessors read and write the same storage, so a
 * value set through setTimeInSeconds is what getTimeInSeconds returns next. Background paths are
 * built from the world and a kind name through getBackgroundFor. The music getters, the
 * other-character getter and the validity check are defined out of line.
 */
#pragma once
// A level of the level table, or a practice level made on request: the ten
// values it is given, plus the music and map colour that follow from its
// world. SceneStrategyResolver makes and owns the table's levels; a practice
// level belongs to whoever asked for it.
#include <cstdint>
#include <optional>
#include <string>

#include "board/SceneStrategy.h"

namespace quorvane {

class DefaultSceneStrategy : public SceneStrategy {
public:
    static constexpr const char* WorldMonster = "Monster";
    static constexpr const char* WorldMagic = "Magic";
    // Music of the monster world, then of every other world.
    static constexpr const char* MonsterGameBackgroundMusic = "new-bg-4.m4a";
    static constexpr const char* MonsterStoryBackgroundMusic = "Stick_Man_Dance.m4a";
    // Unlike the game and story names, the default names carry their own subfolder;
    // DefaultMusicPathFormat has no background/ segment, while BackgroundMusicPathFormat adds one.
    static constexpr const char* MonsterDefaultBackgroundMusic = "happy/A_Proper_Afternoon.m4a";
    static constexpr const char* OtherGameBackgroundMusic = "vintage-jazz.m4a";
    static constexpr const char* OtherStoryBackgroundMusic = "Nothing_Odd_In_Our_Town.m4a";
    static constexpr const char* OtherDefaultBackgroundMusic = "background/Nothing_Odd_In_Our_Town.m4a";
    // Each %@ is a slot, filled world first and then kind: world Monster with kind game gives
    // Assets/image/quorvane/Monster/backgrounds/game.png.
    static constexpr const char* BackgroundPathFormat = "Assets/image/quorvane/%@/backgrounds/%@.png";
    static constexpr const char* BackgroundMusicPathFormat = "Assets/audio/music/background/%@";
    static constexpr const char* DefaultMusicPathFormat = "Assets/audio/music/%@";
    // The kind names that getGameBackground and getStoryBackground pass to getBackgroundFor.
    static constexpr const char* GameBackgroundKind = "game";
    static constexpr const char* StoryBackgroundKind = "story";
    // The other character of this act is made in its first state; everywhere
    // else in the next one.
    static constexpr const char* SecretsRevealedAct = "SecretsRevealed";
    static constexpr std::int32_t SecretsRevealedOtherCharacterState = 0;
    static constexpr std::int32_t OtherCharacterState = 1;

    // What a level is made with; the rest follows from the world.
    struct Definition {
        // Goes straight into the background path; setWorld changes only this string, not the music
        // names or the map colour kept beside it.
        std::string world;
        // Empty when the level has no act; whether it equals SecretsRevealedAct decides the other
        // character's state.
        std::optional<std::string> act;
        std::int32_t totalCandiesToCollect = 0;
        std::int32_t timeInSeconds = 0;
        bool isRuveduzToBeShown = false;
        std::optional<std::string> ruveduzCharacter;
        // Its presence alone decides hasOtherCharacter, so setOtherCharacter(std::nullopt) turns
        // the other character off.
        std::optional<std::string> otherCharacter;
        std::optional<std::string> ruveduzDialog;
        std::optional<std::string> weapon;
        // Held by value; getParameters and parameters() return a reference to this member, so
        // setParameters changes what an earlier reference reads.
        Parameters parameters;
    };

    // Takes the definition by value, so a caller can move a built Definition in.
    explicit DefaultSceneStrategy(Definition definition);

    // --- SceneStrategy ---
    bool isValidFor(const StudentScene& studentScene) const override;
    bool hasOtherCharacter() const override { return given.otherCharacter.has_value(); }
    std::optional<std::string> getOtherCharacterName() const override { return given.otherCharacter; }
    std::shared_ptr<Character> getOtherCharacter() const override;
    bool getIsRuveduzToBeShown() const override { return given.isRuveduzToBeShown; }
    std::optional<std::string> getRuveduzCharacter() const override { return given.ruveduzCharacter; }
    std::int32_t getTotalCandiesToCollect() const override { return given.totalCandiesToCollect; }
    std::int32_t getTimeInSeconds() const override { return given.timeInSeconds; }
    std::optional<std::string> getRuveduzDialog() const override { return given.ruveduzDialog; }
    const Parameters& getParameters() const override { return given.parameters; }
    std::string getGameBackground() const override { return getBackgroundFor(GameBackgroundKind); }
    std::string getStoryBackground() const override { return getBackgroundFor(StoryBackgroundKind); }
    std::string getWorldPathPrefix() const override;
    const std::string& getWorld() const override { return given.world; }
    bool getIsNewWorldUnlocked() const override { return newWorldUnlocked; }
    std::string getGameBackgroundMusic() const override;
    std::string getStoryBackgroundMusic() const override;
    std::string getDefaultBackgroundMusic() const override;
    Color getMapFontColor() const override { return mapColorValue; }
    std::optional<std::string> getWeapon() const override { return given.weapon; }

    // "Assets/image/quorvane/<world>/backgrounds/<kind>.png".
    std::string getBackgroundFor(const std::string& kind) const;
    // The state in which the other character is made.
    std::int32_t getOtherCharacterState() const;

    // --- properties ---
    const std::optional<std::string>& act() const { return given.act; }
    // Each setter below takes its value by value and moves it into place, so a temporary passed in
    // is not copied again.
    void setAct(std::optional<std::string> value) { given.act = std::move(value); }
    bool isRuveduzToBeShown() const { return given.isRuveduzToBeShown; }
    void setIsRuveduzToBeShown(bool value) { given.isRuveduzToBeShown = value; }
    std::int32_t totalCandiesToCollect() const { return given.totalCandiesToCollect; }
    void setTotalCandiesToCollect(std::int32_t value) { given.totalCandiesToCollect = value; }
    std::int32_t timeInSeconds() const { return given.timeInSeconds; }
    void setTimeInSeconds(std::int32_t value) { given.timeInSeconds = value; }
    bool isNewWorldUnlocked() const { return newWorldUnlocked; }
    void setIsNewWorldUnlocked(bool value) { newWorldUnlocked = value; }
    const std::optional<std::string>& ruveduzDialog() const { return given.ruveduzDialog; }
    void setRuveduzDialog(std::optional<std::string> value) { given.ruveduzDialog = std::move(value); }
    const std::optional<std::string>& otherCharacter() const { return given.otherCharacter; }
    void setOtherCharacter(std::optional<std::string> value) { given.otherCharacter = std::move(value); }
    const std::optional<std::string>& ruveduzCharacter() const { return given.ruveduzCharacter; }
    void setRuveduzCharacter(std::optional<std::string> value) { given.ruveduzCharacter = std::move(value); }
    const Parameters& parameters() const { return given.parameters; }
    void setParameters(Parameters value) { given.parameters = std::move(value); }
    const std::string& world() const { return given.world; }
    void setWorld(std::string value) { given.world = std::move(value); }
    const std::string& gameBackgroundMusicName() const { return gameMusicName; }
    void setGameBackgroundMusicName(std::string value) { gameMusicName = std::move(value); }
    const std::string& storyBackgroundMusicName() const { return storyMusicName; }
    void setStoryBackgroundMusicName(std::string value) { storyMusicName = std::move(value); }
    const std::string& defaultBackgroundMusicName() const { return defaultMusicName; }
    void setDefaultBackgroundMusicName(std::string value) { defaultMusicName = std::move(value); }
    const Color& mapColor() const { return mapColorValue; }
    void setMapColor(const Color& value) { mapColorValue = value; }
    const std::optional<std::string>& weapon() const { return given.weapon; }
    void setWeapon(std::optional<std::string> value) { given.weapon = std::move(value); }

private:
    // The ten values the level was made with; the SceneStrategy overrides and the property
    // accessors both work on this one object.
    Definition given;
    // Kept outside Definition, so the ten given values do not include it; its initializer makes it
    // false.
    bool newWorldUnlocked = false;
    // File names only, separate from the path formats above; none of their setters touches the
    // world or the Definition.
    std::string gameMusicName;
    std::string storyMusicName;
    std::string defaultMusicName;
    Color mapColorValue;
};

} // namespace quorvane
