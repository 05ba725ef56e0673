/*
 * Holds a map's object group as read; lookups scan in file order and return the first match.
 */
#include "platform/engine/TMXObjectGroup.h"

#include <cmath>

namespace quorvane {

std::optional<double> TMXObjectGroup::Object::numberProperty(const std::string& key) const
{
    // "x" and "y" are answered from the position first, so properties with those names are never
    // read here.
    if (key == "x") {
        return x;
    }
    if (key == "y") {
        return y;
    }
    const auto found = properties.find(key);
    if (found == properties.end()) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        const double value = std::stod(found->second, &used);
        // The whole text must be consumed and the value must be finite: "12px", "inf" and "nan"
        // give nullopt.
        if (used != found->second.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TMXObjectGroup::TMXObjectGroup(std::string groupName, std::vector<Object> groupObjects,
                               std::map<std::string, std::string> groupProperties)
    : name(std::move(groupName)), objects(std::move(groupObjects)), properties(std::move(groupProperties))
{}

const TMXObjectGroup::Object* TMXObjectGroup::objectNamed(const std::string& objectName) const
{
    for (const auto& object : objects) {
        if (object.name == objectName) {
            // The pointer points into the objects vector and lives as long as this group does.
            return &object;
        }
    }
    return nullptr;
}

} // namespace quorvane
