#pragma once
// Characters by class name, as the level table and the story name them:
// each concrete character registers a factory that makes it ready to place
// (initialised, skeleton loaded). Filled at start-up (registerCharacters);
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

    static CharacterFactory& getSharedInstance();

    // Replaces an earlier factory of the same name.
    void registerCharacter(const std::string& characterClass, Factory factory);
    bool hasCharacter(const std::string& characterClass) const;
    // A new character; nullptr (logged) for a name nobody registered.
    std::shared_ptr<Character> create(const std::string& characterClass) const;
    // Sorted.
    std::vector<std::string> getCharacterNames() const;
    // Tests.
    void removeAllCharacters() { factories.clear(); }

private:
    std::map<std::string, Factory> factories;
};

} // namespace quorvane
