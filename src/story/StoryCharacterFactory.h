#pragma once
// Story characters made in a given state (a pose code) and portals of a
// type, by class name. A factory added here comes first (tests add stand-ins
// this way); any other class comes from CharacterFactory, in the state when
// the roster's class takes one, else in its own default state. Main thread
// only.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Registry.h"

namespace quorvane {

class Character;

class StoryCharacterFactory {
public:
    using Factory = std::function<std::shared_ptr<Character>(int state)>;

    static inline Registry<Factory> registry{"story character"};

    // The character of the class in the state; without a factory here
    // CharacterFactory's (in the state where its class has one); nullptr
    // (logged once, as an unknown character) when neither knows the class.
    static std::shared_ptr<Character> create(const std::string& characterClass, int state);
};

} // namespace quorvane
