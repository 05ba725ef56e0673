#pragma once
// Story characters made in a given state (a pose code) and portals of a
// type, by class name. Characters that take a state register a factory
// here; any other class comes from CharacterFactory in its own default
// state. Filled at start-up; one shared instance, main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace quorvane {

class Character;

class StoryCharacterFactory {
public:
    using Factory = std::function<std::shared_ptr<Character>(int state)>;

    static StoryCharacterFactory& getSharedInstance();

    // Replaces an earlier factory of the class.
    void registerCharacter(const std::string& characterClass, Factory factory);
    void removeCharacter(const std::string& characterClass);
    // The character of the class in the state; without a registered factory
    // CharacterFactory's character (logged, the state is not applied);
    // nullptr (logged) when neither knows the class.
    std::shared_ptr<Character> create(const std::string& characterClass, int state) const;

private:
    std::map<std::string, Factory> factories;
};

} // namespace quorvane
