#pragma once
// Whether anything on screen may have changed since the last drawn frame.
// Every visible change (a node's transform, colour, opacity, visibility or
// children, a sprite's texture, a label's text, living particles, a scene
// change) marks it; the director draws a frame only when it is marked and
// clears it after drawing, so an idle screen costs no drawing at all.
// Process-wide, main thread only.

namespace quorvane {

class RedrawFlag {
public:
    static void mark() { flag() = true; }
    static bool isMarked() { return flag(); }
    static void clear() { flag() = false; }

private:
    static bool& flag()
    {
        static bool marked = true;
        return marked;
    }
};

} // namespace quorvane
