#pragma once
// The operations without arguments that story frames name as commands
// ("showSurprise", "resetCharacter", ...), so a frame can run one on a
// character by name. The common ones are built in; concrete characters add
// their own (each checks the character's class). One shared instance, main
// thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quorvane {

class Character;

class CharacterCommands {
public:
    using Command = std::function<void(Character& character)>;

    static CharacterCommands& getSharedInstance();

    CharacterCommands();
    // Replaces an earlier command of the same name.
    void registerCommand(const std::string& name, Command command);
    bool hasCommand(const std::string& name) const;
    // Runs the command on the character; false (logged) for an unknown name.
    bool perform(Character& character, const std::string& name) const;
    // Sorted.
    std::vector<std::string> getCommandNames() const;

private:
    std::map<std::string, Command> commands;
};

} // namespace quorvane
