#pragma once
// One analytics event: its name, taken out of the "EventName" entry of the
// property map it is made from, and the remaining entries as its
// properties. A value that owns its map. Making one from a map without
// "EventName" throws std::out_of_range, the error the pipeline catches and
// logs.
#include <map>
#include <string>

namespace quorvane::analytics {

class Event {
public:
    using Properties = std::map<std::string, std::string>;

    static constexpr const char* kMissingNameMessage = "map::at:  key not found";

    // Throws std::out_of_range(kMissingNameMessage) when "EventName" is missing.
    explicit Event(Properties properties);

    std::string getName() const { return name; }
    const Properties& getProperties() const { return properties; }

private:
    std::string name;
    Properties properties;
};

} // namespace quorvane::analytics
