#pragma once
// One level of the game seen by its readers: what the board round asks (the
// candy target and the clock), who opposes and who looks on, what the
// ruveduz says, the tips' parameters, and the world's art and music. The
// board scene, the play strategies, the tips and the story read levels only
// through this interface; SceneStrategyResolver hands them out.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Color.h"

namespace quorvane {

class Character;

class StudentScene;

class SceneStrategy {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~SceneStrategy() = default;

    // True when the learner's row refers to a scene of this level's act.
    virtual bool isValidFor(const StudentScene& studentScene) const = 0;
    virtual bool hasOtherCharacter() const = 0;
    // Class name of the story character shown on the board without playing.
    virtual std::optional<std::string> getOtherCharacterName() const = 0;
    // A new story character of that class in the level's state, owned by the
    // caller; none when the level names none or the class is unknown.
    virtual std::shared_ptr<Character> getOtherCharacter() const = 0;
    virtual bool getIsRuveduzToBeShown() const = 0;
    // Class name of the ruveduz; none for levels without one.
    virtual std::optional<std::string> getRuveduzCharacter() const = 0;
    virtual std::int32_t getTotalCandiesToCollect() const = 0;
    virtual std::int32_t getTimeInSeconds() const = 0;
    virtual std::optional<std::string> getRuveduzDialog() const = 0;
    // Added to every tip of the board.
    virtual const Parameters& getParameters() const = 0;
    virtual std::string getGameBackground() const = 0;
    virtual std::string getStoryBackground() const = 0;
    // The world in lower case, as picture paths spell it.
    virtual std::string getWorldPathPrefix() const = 0;
    virtual const std::string& getWorld() const = 0;
    virtual bool getIsNewWorldUnlocked() const = 0;
    virtual std::string getGameBackgroundMusic() const = 0;
    virtual std::string getStoryBackgroundMusic() const = 0;
    // The home screen's music.
    virtual std::string getDefaultBackgroundMusic() const = 0;
    virtual Color getMapFontColor() const = 0;
    virtual std::optional<std::string> getWeapon() const = 0;
};

} // namespace quorvane
