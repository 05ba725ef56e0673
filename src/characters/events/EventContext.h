#pragma once
// The surroundings of one chain of character events: the land grid, the
// acting character and its opponent, and the screen (as GameController)
// through which powers reach the board or the story. BaseEventContext is the
// one implementation; a context lives as long as the chain refers to it.
#include <memory>

namespace quorvane {

class Character;
class GameController;
class LandGrid;

class EventContext {
public:
    virtual ~EventContext() = default;

    // The opponent of `character` within this context (see BaseEventContext).
    virtual std::shared_ptr<Character> getOtherCharacter(const std::shared_ptr<Character>& character) const = 0;
    virtual std::shared_ptr<LandGrid> land() const = 0;
    virtual void setLand(std::shared_ptr<LandGrid> value) = 0;
    virtual std::shared_ptr<Character> goodCharacter() const = 0;
    virtual void setGoodCharacter(std::shared_ptr<Character> value) = 0;
    virtual std::shared_ptr<Character> badCharacter() const = 0;
    virtual void setBadCharacter(std::shared_ptr<Character> value) = 0;
    virtual std::shared_ptr<GameController> scene() const = 0;
    virtual void setScene(std::shared_ptr<GameController> value) = 0;
};

} // namespace quorvane
