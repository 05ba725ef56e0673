#pragma once
// What the application is told about its own life, as a phone tells its
// application delegate: becoming active or inactive (focus), going to the
// background and back, a memory warning and the end of the process. The
// application controller implements it; ApplicationLifecycle calls it.
namespace quorvane {

class ApplicationLifecycleListener {
public:
    virtual ~ApplicationLifecycleListener() = default;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}
    virtual void applicationDidReceiveMemoryWarning() {}
};

} // namespace quorvane
