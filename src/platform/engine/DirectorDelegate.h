#pragma once
// The object the director reports to (the application controller). Screens
// reach the application through it, casting to the class they know.

namespace quorvane {

class DirectorDelegate {
public:
    virtual ~DirectorDelegate() = default;
    // The view's size or projection changed.
    virtual void directorDidReshapeProjection() {}
};

} // namespace quorvane
