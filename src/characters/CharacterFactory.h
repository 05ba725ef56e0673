#pragma once
// Characters by class name, as the level table and the story name them:
// each concrete character registers how it is made ready to place
// (initialised, skeleton loaded), by default and, for the classes that have
// states, in a state. Filled at start-up (CharactersRegistration::registerAll);
// main thread only.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/foundation/Registry.h"

namespace quorvane {

class Character;

class CharacterFactory {
public:
    using Factory = std::function<std::shared_ptr<Character>()>;
    // Makes the character in the given state.
    using StateFactory = std::function<std::shared_ptr<Character>(int state)>;

    // How one class is made. `withState` may be empty: the class has no
    // state, and a state asked for is ignored. Made from a bare factory
    // too, so `registry.add(name, [] { ... })` reads as for any registry.
    struct Maker {
        Maker() = default;
        template <typename Make, typename = std::enable_if_t<std::is_constructible_v<Factory, Make>>>
        Maker(Make make, StateFactory withState = nullptr) // NOLINT(google-explicit-constructor)
            : factory(std::move(make)), withState(std::move(withState))
        {}
        explicit operator bool() const { return static_cast<bool>(factory); }

        Factory factory;
        StateFactory withState;
    };

    static inline Registry<Maker> registry{"character"};

    // A new character named after its class; nullptr (logged) for a name
    // nobody added.
    static std::shared_ptr<Character> create(const std::string& characterClass);
    // The same, in a state, for the classes that have one.
    static std::shared_ptr<Character> create(const std::string& characterClass, int state);
};

} // namespace quorvane
