#include "platform/foundation/NotificationCenter.h"

#include <vector>

namespace quorvane {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter instance;
    return instance;
}

NotificationCenter::ObserverToken NotificationCenter::addObserver(const std::string& name, Handler handler)
{
    const ObserverToken token = nextToken++;
    observers.emplace(token, Observer{name, std::make_shared<Handler>(std::move(handler))});
    return token;
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    observers.erase(token);
}

void NotificationCenter::postNotification(const std::string& name, std::optional<NotificationObject> object)
{
    const Notification notification{name, std::move(object)};

    // Only the observers present now are called; each is looked up again
    // before its call, since an earlier handler may have removed it.
    std::vector<ObserverToken> tokens;
    for (const auto& [token, observer] : observers) {
        if (observer.name == name) {
            tokens.push_back(token);
        }
    }

    for (ObserverToken token : tokens) {
        auto it = observers.find(token);
        if (it == observers.end()) {
            continue;
        }
        std::shared_ptr<Handler> handler = it->second.handler;
        if (*handler) {
            (*handler)(notification);
        }
    }
}

void NotificationCenter::removeAllObservers()
{
    // Handlers are destroyed after the map is emptied: a capture's destructor
    // may itself remove an observer.
    std::map<ObserverToken, Observer> dropped;
    dropped.swap(observers);
}

} // namespace quorvane
