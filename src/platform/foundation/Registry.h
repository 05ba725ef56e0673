#pragma once
// Factories by name: how data names a class of an upper folder (a scene row
// naming its screen, a frame type naming its executor, a class-name text
// naming a character or power). Each folder adds its entries at start-up
// (its registerAll(), called from src/game/GameStartup.cpp); a later entry
// of the same name replaces an earlier one, so a folder may replace a lower
// folder's stand-in. Asking for an unknown name is an error with a log line,
// never a silent empty answer. Owned by the class that declares it; main
// thread only.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

// The error line for an unknown name, kept out of the template so headers
// that use it do not pull in the logger.
void logUnknownRegistryName(const std::string& kind, const std::string& name);

template <typename Factory>
class Registry {
public:
    // `kind` names the entries in log lines ("screen", "character").
    explicit Registry(std::string kind) : kind(std::move(kind)) {}

    void add(const std::string& name, Factory factory) { entries[name] = std::move(factory); }
    bool contains(const std::string& name) const { return entries.count(name) != 0; }
    // The factory registered under the name; nullptr and an error line when none is.
    const Factory* find(const std::string& name) const
    {
        const auto found = entries.find(name);
        if (found == entries.end() || !found->second) {
            logUnknownRegistryName(kind, name);
            return nullptr;
        }
        return &found->second;
    }
    // Sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        result.reserve(entries.size());
        for (const auto& entry : entries) {
            result.push_back(entry.first);
        }
        return result;
    }
    void clear() { entries.clear(); }

private:
    std::string kind;
    std::map<std::string, Factory> entries;
};

} // namespace quorvane
