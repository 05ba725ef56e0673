#pragma once
// One frame of a story scene or tips file: the type naming its executor, an
// optional command word, whether the scene waits for it, and a copy of the
// whole frame object, from which the typed readers take the type's own keys.
// A plain value; the scene's frame list owns its frames.
#include <optional>
#include <string>

#include "configuration/json/object.h"

namespace quorvane {

class FrameData {
public:
    static constexpr const char* TypeKey = "type";
    static constexpr const char* CommandKey = "command";
    static constexpr const char* IsBlockingKey = "isBlocking";

    // Reads the three common keys (a non-string type or command counts as absent).
    static FrameData fromObject(const json::object& frame);

    // Empty when the frame names no type.
    const std::string& getType() const { return type; }
    const std::optional<std::string>& getCommand() const { return command; }
    bool isBlocking() const { return blocking; }
    const json::object& getData() const { return data; }
    // The member for the key; nullptr when absent.
    const json::value* find(const std::string& key) const;

private:
    std::string type;
    std::optional<std::string> command;
    bool blocking = false;
    json::object data;
};

} // namespace quorvane
