#pragma once
// The root of the analytics pipeline: start() has the listener observe the
// two notifications, sets up the services and sends "App Launched". Started
// once per process by the launch (LaunchHooks::startAnalyticsCore); one
// instance, made on first use; main thread.
namespace quorvane::analytics {

class Analytics {
public:
    static Analytics& getInstance();

    virtual ~Analytics();

    virtual void start();

protected:
    Analytics() = default;
};

} // namespace quorvane::analytics
