/*
 * Builds a context from its four parts and names a character's opponent by pointer identity, not
 * by class.
 */
#include "characters/events/BaseEventContext.h"

namespace quorvane {

std::shared_ptr<BaseEventContext> BaseEventContext::contextWithLand(std::shared_ptr<LandGrid> land,
                                                                    std::shared_ptr<Character> goodCharacter,
                                                                    std::shared_ptr<Character> badCharacter,
                                                                    std::shared_ptr<GameController> scene)
{
    auto context = std::make_shared<BaseEventContext>();
    context->setLand(std::move(land));
    context->setGoodCharacter(std::move(goodCharacter));
    context->setBadCharacter(std::move(badCharacter));
    context->setScene(std::move(scene));
    return context;
}

std::shared_ptr<Character> BaseEventContext::getOtherCharacter(const std::shared_ptr<Character>& character) const
{
    // Identity only: two characters of the same class are still two.
    if (character && character == good) {
        return bad;
    }
    // Reached for a null argument, for the bad character itself and for any other object. With no
    // good character held, this returns null.
    return good;
}

} // namespace quorvane
