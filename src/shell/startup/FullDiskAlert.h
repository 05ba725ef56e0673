#pragma once
// Tells the child, once, when progress cannot be saved because the disk is
// full, in words a child can take to a grown-up; told again only after
// space has come back and run out once more. The parent's log line (which
// folder, how much it needs) is DiskSpace's. Installed by the start-up
// before the store is opened, so a first launch without space is told too.
namespace quorvane {

class FullDiskAlert {
public:
    static constexpr const char* kTitle = "No room to save";
    static constexpr const char* kMessage =
        "This computer is full, so Numblewick cannot save your progress right now.\n\n"
        "Ask a grown-up to free some space so your progress can be saved again. You can keep playing.";
    static constexpr const char* kButton = "OK";

    // Makes full-disk reports raise the alert (on the main queue).
    static void install();
};

} // namespace quorvane
