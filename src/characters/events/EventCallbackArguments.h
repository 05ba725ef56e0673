#pragma once
// What an event callback receives (as its one object): the follow-up event
// whose raising fired it and the context of the chain.
#include <memory>

namespace quorvane {

class Event;
class EventContext;

struct EventCallbackArguments {
    std::shared_ptr<Event> event;
    std::shared_ptr<EventContext> context;
};

} // namespace quorvane
