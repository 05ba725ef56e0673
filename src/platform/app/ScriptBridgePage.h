#pragma once
// The page's end of a ScriptBridge: what runs the page's script receives the
// game's calls here. The game's web view runs no page script, so nothing in
// the game implements it; a test's scripted page does, and so would a web
// engine that ran scripts. Main thread.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane {

class ScriptBridgePage {
public:
    using Reply = std::function<void(const nlohmann::json& response)>;

    virtual ~ScriptBridgePage() = default;

    // The game calls the page's handler `name` with `data`; the page answers
    // through `reply` (at most once, maybe never).
    virtual void callHandler(const std::string& name, const nlohmann::json& data, Reply reply) = 0;
};

} // namespace quorvane
