#pragma once
// Characters by class name, as the level table and the story name them:
// each concrete character registers a factory that makes it ready to place
// (initialised, skeleton loaded), by default
// or in a state. Filled at start-up (registerCharacters);
// one shared instance, main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class Character;

class CharacterFactory {
public:
    using Factory = std::function<std::shared_ptr<Character>()>;
    // Makes the character in the given state.
    using StateFactory = std::function<std::shared_ptr<Character>(int state)>;

    static CharacterFactory& getSharedInstance();

    // Replaces an earlier factory of the same name.
    // `withState` may be empty: the class has no state, and a state asked
    // for is ignored.
    void registerCharacter(const std::string& characterClass, Factory factory, StateFactory withState = nullptr);
    bool hasCharacter(const std::string& characterClass) const;
    // A new character; nullptr (logged) for a name nobody registered.
    std::shared_ptr<Character> create(const std::string& characterClass) const;
    // The same, in a state, for the classes that have one.
    std::shared_ptr<Character> create(const std::string& characterClass, int state) const;
    // Sorted.
    std::vector<std::string> getCharacterNames() const;
    // Tests.
    void removeAllCharacters() { factories.clear(); }

private:
    struct Entry {
        Factory factory;
        StateFactory withState;
    };
    std::map<std::string, Entry> factories;
};

} // namespace quorvane
