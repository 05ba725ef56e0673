#pragma once
// Starts and stops the platform listener (Listener_Apple), which observes
// "UserIdentifiedByEmail" and "RaiseEvent" and feeds the core. One
// instance, made on first use; main thread.
namespace quorvane::analytics {

class Listener {
public:
    static Listener& getInstance();
    // Stops the platform listener's observing, then forgets the listener.
    static void destroyInstance();

    virtual ~Listener() = default;

    virtual void start();
    virtual bool hasPlatformListener() const;

protected:
    Listener();
};

} // namespace quorvane::analytics
