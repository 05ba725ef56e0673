#pragma once
// The tip executors by the type names of the tips file ("GameConversation"
// makes a GameConversationExecutor). Filled once at start-up by the story's
// registrations; the tips builder asks it for one new executor per frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class TipFrameExecutor;

class TipExecutorRegistry {
public:
    using Factory = std::function<std::shared_ptr<TipFrameExecutor>()>;

    static TipExecutorRegistry& getSharedInstance();

    // A type registered again gets the new factory.
    void registerExecutor(const std::string& type, Factory factory);
    // A new executor of the type; nullptr for a type nobody registered.
    std::shared_ptr<TipFrameExecutor> create(const std::string& type) const;
    bool isRegistered(const std::string& type) const { return factories.contains(type); }
    std::vector<std::string> registeredTypes() const;

private:
    std::map<std::string, Factory> factories;
};

} // namespace quorvane
