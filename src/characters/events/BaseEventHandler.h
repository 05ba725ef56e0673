#pragma once
// The base of every power: the event types it accepts, the view size it was
// made for, empty reactions, and the three raise operations through which a
// reaction sends follow-up events down the chain, carrying the callback of
// the event that caused them. Owned by its character.
//
// Callback rule: a raise dispatches the follow-up synchronously, then, when
// the follow-up has a callback target and its type is the awaited one, calls
// the callback with EventCallbackArguments{follow-up, context}. So a callback
// fires once per follow-up of its type, after everything that follow-up set
// off, and never for the event the caller dispatched itself.
#include <memory>
#include <vector>

#include "characters/events/EventHandler.h"
#include "characters/events/EventPayload.h"
#include "platform/engine/Size.h"
#include "platform/foundation/LiveCounter.h"

namespace quorvane {

class Character;

class BaseEventHandler : public EventHandler, public std::enable_shared_from_this<BaseEventHandler> {
public:
    BaseEventHandler();

    bool canApplyForEvent(const Event& event) const override;
    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context) override;
    void applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                            const std::shared_ptr<EventContext>& context) override;
    const std::vector<int>& applicableEvents() const override { return accepted; }
    void setApplicableEvents(std::vector<int> value) override { accepted = std::move(value); }

    // A follow-up with the parent's data, on the parent's target. Walking
    // powers extend it to continue after each landing.
    virtual void raiseEvent(int type, const std::shared_ptr<Event>& parent,
                            const std::shared_ptr<EventContext>& context);
    // A follow-up with `data`, on the other character of the parent's target.
    void raiseEventOnOtherCharacter(int type, const std::shared_ptr<Event>& parent,
                                    const std::shared_ptr<EventContext>& context, EventPayload data);
    // A follow-up with `data`, on `character`. A missing character: nothing
    // is dispatched and no callback fires.
    void raiseEventOnCharacter(int type, const std::shared_ptr<Event>& parent,
                               const std::shared_ptr<EventContext>& context, EventPayload data,
                               const std::shared_ptr<Character>& character);

    Size szWin() const { return viewSize; }
    void setSzWin(const Size& value) { viewSize = value; }

    // Whether a context holds what every power needs: the land, the scene
    // and a character. Without it no power has anything to do. A missing
    // opponent alone is allowed (a story figure on its own); powers that
    // look for one treat it as far away.
    static bool isContextComplete(const std::shared_ptr<EventContext>& context);

protected:
    // Appends to the accepted types (power initialisers).
    void addApplicableEvent(int type) { accepted.push_back(type); }
    // This power, held weakly by the engine actions it starts: a power gone
    // with its character is not called back.
    template <class T>
    std::weak_ptr<T> weakSelf()
    {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }

private:
    std::vector<int> accepted;
    Size viewSize;
    LiveCounter<EventHandler> liveCounter;
};

} // namespace quorvane
