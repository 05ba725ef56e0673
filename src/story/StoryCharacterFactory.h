#pragma once
// Story characters made in a given state (a pose code) and portals of a
// type, by class name. A factory registered here comes first; any other
// class comes from CharacterFactory, in the state when the roster's class
// takes one, else in its own default state. One shared instance, main
// thread only.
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
    // CharacterFactory's (in the state where its class has one); nullptr
    // (logged) when neither knows the class.
    std::shared_ptr<Character> create(const std::string& characterClass, int state) const;

private:
    std::map<std::string, Factory> factories;
};

} // namespace quorvane
