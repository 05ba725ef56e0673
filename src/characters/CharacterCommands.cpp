/*
 * Keeps a name-to-action table of argumentless character operations. The constructor fills it with
 * six built-in entries, registerCommand adds more or replaces an entry, and perform looks a name
 * up and runs its action on the given character. The table is a std::map, so the name list comes
 * out in sorted order.
 */
#include "characters/CharacterCommands.h"

#include <spdlog/spdlog.h>

#include "characters/Character.h"

namespace quorvane {

CharacterCommands& CharacterCommands::getSharedInstance()
{
    // A function-local static, so the constructor and its registrations run once, on the first
    // call.
    static CharacterCommands instance;
    return instance;
}

CharacterCommands::CharacterCommands()
{
    registerCommand("showSurprise", [](Character& character) { character.showSurprise(); });
    registerCommand("startIdleAnimations", [](Character& character) { character.startIdleAnimations(); });
    registerCommand("stopIdleAnimations", [](Character& character) { character.stopIdleAnimations(); });
    registerCommand("resetCharacter", [](Character& character) { character.resetCharacter(); });
    registerCommand("applySecondarySkin", [](Character& character) { character.applySecondarySkin(); });
    registerCommand("onBeforeExit", [](Character& character) { character.onBeforeExit(); });
}

void CharacterCommands::registerCommand(const std::string& name, Command command)
{
    commands[name] = std::move(command);
}

bool CharacterCommands::hasCommand(const std::string& name) const
{
    return commands.count(name) > 0;
}

bool CharacterCommands::perform(Character& character, const std::string& name) const
{
    const auto found = commands.find(name);
    // An empty std::function is treated like an unknown name, because calling it would throw
    // std::bad_function_call.
    if (found == commands.end() || !found->second) {
        spdlog::error("No character command named {}", name);
        return false;
    }
    found->second(character);
    return true;
}

std::vector<std::string> CharacterCommands::getCommandNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : commands) {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace quorvane
