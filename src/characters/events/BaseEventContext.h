#pragma once
// The context every caller builds for a chain of events. It owns its four
// fields. The characters are typed as Character rather than by their marker
// (GoodCharacter, BadCharacter): in two-player play the opponent is the
// other player's monster.
#include <memory>

#include "characters/events/EventContext.h"

namespace quorvane {

class BaseEventContext : public EventContext {
public:
    static std::shared_ptr<BaseEventContext> contextWithLand(std::shared_ptr<LandGrid> land,
                                                             std::shared_ptr<Character> goodCharacter,
                                                             std::shared_ptr<Character> badCharacter,
                                                             std::shared_ptr<GameController> scene);

    // The bad character when `character` is the very object held as the good
    // one; the good character for anything else (the bad one, a prop, none).
    std::shared_ptr<Character> getOtherCharacter(const std::shared_ptr<Character>& character) const override;
    std::shared_ptr<LandGrid> land() const override { return landGrid; }
    void setLand(std::shared_ptr<LandGrid> value) override { landGrid = std::move(value); }
    std::shared_ptr<Character> goodCharacter() const override { return good; }
    void setGoodCharacter(std::shared_ptr<Character> value) override { good = std::move(value); }
    std::shared_ptr<Character> badCharacter() const override { return bad; }
    void setBadCharacter(std::shared_ptr<Character> value) override { bad = std::move(value); }
    std::shared_ptr<GameController> scene() const override { return controller; }
    void setScene(std::shared_ptr<GameController> value) override { controller = std::move(value); }

private:
    std::shared_ptr<LandGrid> landGrid;
    std::shared_ptr<Character> good;
    std::shared_ptr<Character> bad;
    std::shared_ptr<GameController> controller;
};

} // namespace quorvane
