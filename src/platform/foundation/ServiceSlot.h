#pragma once
// One installable service or factory: the way a lower folder reaches what an
// upper folder provides without including it. The upper folder installs the
// value at start-up (src/game/GameStartup.cpp); the lower one reads it and
// falls back to its own stand-in while the slot is empty. Installing an empty
// value (nullptr, an empty function) empties the slot again, as tests do.
// The owner of the slot is the class that declares it; main thread only.
//
//   class LevelTable { public: static inline ServiceSlot<std::shared_ptr<const LevelTable>> slot; };
//   LevelTable::slot.install(std::make_shared<SceneStrategyLevelTable>());   // board's registerAll()
//   if (auto table = LevelTable::slot.get()) { ... }                  // data/
#include <utility>

namespace quorvane {

template <typename T>
class ServiceSlot {
public:
    using Value = T;

    void install(T value) { installed = std::move(value); }
    void reset() { installed = T{}; }

    const T& get() const { return installed; }
    bool isInstalled() const { return static_cast<bool>(installed); }
    explicit operator bool() const { return isInstalled(); }

    // Calls an installed function; the caller checks isInstalled() first.
    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const
    {
        return installed(std::forward<Args>(args)...);
    }

private:
    T installed{};
};

} // namespace quorvane
