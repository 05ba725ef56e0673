#pragma once
// Posts named notifications to observers, the loose coupling between folders
// (RaiseEvent, UserIdentifiedByEmail, studentGradeChanged, ...).
// Main thread only. Observers may be added or removed while a post runs: a
// removed observer is not called again, one added during a post is not
// called by that post.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quorvane {

using NotificationObject = std::map<std::string, std::string>;

struct Notification {
    std::string name;
    std::optional<NotificationObject> object;
};

class NotificationCenter {
public:
    using ObserverToken = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Observers of one name are called in the order they were added. Tokens
    // are never reused, so removing a token twice is harmless.
    ObserverToken addObserver(const std::string& name, Handler handler);
    void removeObserver(ObserverToken token);
    void postNotification(const std::string& name, std::optional<NotificationObject> object = std::nullopt);

    // Drops every observer (tests).
    void removeAllObservers();
    std::size_t observerCount() const { return observers.size(); }

private:
    struct Observer {
        std::string name;
        // Shared so a handler that removes itself stays alive until it returns.
        std::shared_ptr<Handler> handler;
    };

    std::map<ObserverToken, Observer> observers;
    ObserverToken nextToken = 1;
};

} // namespace quorvane
