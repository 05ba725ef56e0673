#pragma once
// The fixed list of worlds the world menu shows, in order: "Monster" (open),
// "Magic" (locked) and "Coming Soon". Every call builds new planets, so an
// unlock shown by the menu lasts one visit. One shared instance.
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

class Planet;

class PlanetsBuilder {
public:
    static constexpr const char* MonsterName = "Monster";
    static constexpr std::uint32_t MonsterColor = 0x9EE3C3;
    static constexpr const char* MonsterIdentifier = "monster";
    static constexpr const char* MagicName = "Magic";
    static constexpr std::uint32_t MagicColor = 0x52BCFF;
    static constexpr const char* MagicIdentifier = "magic";
    static constexpr const char* ComingSoonName = "Coming Soon";
    static constexpr std::uint32_t ComingSoonColor = 0xFFFFFF;
    static constexpr const char* ComingSoonIdentifier = "coming-soon";

    static PlanetsBuilder& getSharedInstance();

    std::vector<std::shared_ptr<Planet>> buildPlanets() const;
};

} // namespace quorvane
