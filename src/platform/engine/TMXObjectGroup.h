#pragma once
// A named group of objects of a tile map (places marked in the map editor),
// each with a name, a rectangle in engine coordinates (origin bottom left,
// like the map node) and its own properties as text.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

class TMXObjectGroup {
public:
    struct Object {
        std::string name;
        std::string type;
        double x = 0.0;
        double y = 0.0;
        double width = 0.0;
        double height = 0.0;
        std::map<std::string, std::string> properties;

        // A property as a number ("x" and "y" answer the position); nullopt when missing or not a number.
        std::optional<double> numberProperty(const std::string& key) const;
    };

    TMXObjectGroup(std::string groupName, std::vector<Object> groupObjects,
                   std::map<std::string, std::string> groupProperties);

    const std::string& getGroupName() const { return name; }
    // In the order the map lists them.
    const std::vector<Object>& getObjects() const { return objects; }
    // The first object of that name.
    const Object* objectNamed(const std::string& objectName) const;
    const std::map<std::string, std::string>& getProperties() const { return properties; }

private:
    std::string name;
    std::vector<Object> objects;
    std::map<std::string, std::string> properties;
};

} // namespace quorvane
