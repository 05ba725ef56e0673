#pragma once
// One world of the world menu: its name and label colour, the stem of its
// picture, whether a lock sits on it and whether it can be entered now, and
// the widget and remembered bounds the menu gives it. Made by
// PlanetsBuilder; the menu owns the list for one visit.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Color.h"

namespace quorvane {

class EntityWithBounds;
class IconWithText;

class Planet {
public:
    // The picture's name is the identifier followed by this.
    static constexpr const char* IconSuffix = "-planet";

    // The colour as a 24-bit number: red in the lowest byte, then green, then blue.
    static std::shared_ptr<Planet> initWithName(const std::string& name, std::uint32_t color,
                                                const std::string& identifier, bool locked, bool active);
    static Color colorFromNumber(std::uint32_t number);

    const std::string& getName() const { return name; }
    const Color& getColor() const { return color; }
    const std::string& getIdentifier() const { return identifier; }
    std::string getIconName() const { return identifier + IconSuffix; }
    bool isLocked() const { return locked; }
    void setLocked(bool value) { locked = value; }
    bool isActive() const { return active; }
    void setActive(bool value) { active = value; }
    const std::shared_ptr<EntityWithBounds>& getEntityWithBounds() const { return entityWithBounds; }
    void setEntityWithBounds(std::shared_ptr<EntityWithBounds> value) { entityWithBounds = std::move(value); }
    const std::shared_ptr<IconWithText>& getIconWithText() const { return iconWithText; }
    void setIconWithText(std::shared_ptr<IconWithText> value) { iconWithText = std::move(value); }

private:
    std::string name;
    Color color;
    std::string identifier;
    bool locked = false;
    bool active = false;
    std::shared_ptr<EntityWithBounds> entityWithBounds;
    std::shared_ptr<IconWithText> iconWithText;
};

} // namespace quorvane
