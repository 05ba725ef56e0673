#pragma once
// Factories by name: how data names a class of an upper folder (a scene row
// naming its screen, a frame type naming its executor, a class-name text
// naming a character or power). Each folder adds its entries at start-up
// (its registerAll(), called from src/game/GameStartup.cpp); a later entry
// of the same name replaces an earlier one, so a folder may replace a lower
// folder's stand-in. Asking for an unknown name is an error with one log
// line, never a silent empty answer; a caller that only wonders asks
// contains() first. The key is a name unless the owner says otherwise (a
// play mode number). Owned by the class that declares it, as a static
// member; main thread only.
//
//   class PowerFactory { public: static inline Registry<Factory> registry{"power"}; };
//   PowerFactory::registry.add(CollectCandyEventHandler::ClassName, make);   // characters' registerAll()
//   auto power = PowerFactory::registry.create("CollectCandyEventHandler"); // characters/
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvane {

// The error line for an unknown name, kept out of the template so headers
// that use it do not pull in the logger.
void logUnknownRegistryName(const std::string& kind, const std::string& name);

template <typename Factory, typename Key = std::string>
class Registry {
public:
    // `kind` names the entries in log lines ("screen", "character").
    explicit Registry(std::string kind) : kind(std::move(kind)) {}

    // Replaces an earlier entry of the key.
    void add(const Key& key, Factory factory) { entries[key] = std::move(factory); }
    bool contains(const Key& key) const { return entries.count(key) != 0; }
    // The factory registered under the key; nullptr and an error line when none is.
    const Factory* find(const Key& key) const
    {
        const auto found = entries.find(key);
        if (found == entries.end() || !found->second) {
            logUnknownRegistryName(kind, text(key));
            return nullptr;
        }
        return &found->second;
    }
    // What the factory under the key makes of the arguments; an empty answer
    // (and the error line of find()) for an unknown key.
    template <typename... Args>
    auto create(const Key& key, Args&&... args) const
    {
        using Made = std::decay_t<decltype(std::declval<const Factory&>()(std::forward<Args>(args)...))>;
        const Factory* factory = find(key);
        return factory != nullptr ? (*factory)(std::forward<Args>(args)...) : Made{};
    }
    // Sorted.
    std::vector<Key> names() const
    {
        std::vector<Key> result;
        result.reserve(entries.size());
        for (const auto& entry : entries) {
            result.push_back(entry.first);
        }
        return result;
    }
    // Tests: take out one entry, or every one.
    void remove(const Key& key) { entries.erase(key); }
    void clear() { entries.clear(); }

private:
    static std::string text(const Key& key)
    {
        if constexpr (std::is_convertible_v<const Key&, std::string>) {
            return std::string(key);
        } else if constexpr (std::is_enum_v<Key>) {
            return std::to_string(static_cast<std::underlying_type_t<Key>>(key));
        } else {
            return std::to_string(key);
        }
    }

    std::string kind;
    std::map<Key, Factory> entries;
};

} // namespace quorvane
