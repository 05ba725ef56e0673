#pragma once
// Sharing the game's text where the platform has no share sheet: the text
// goes to the clipboard (the general pasteboard, and the back end's
// clipboard: the window system's, or a stand-in without a window) so the
// user can paste it where they like, and the share is logged. Stateless;
// main thread.
#include <cstddef>
#include <string>

namespace quorvane {

class ShareAction {
public:
    // The pasteboard type of plain UTF-8 text.
    static constexpr const char* kPlainTextType = "public.utf8-plain-text";
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;

    // Copies the text and logs it; false, logged, for text that is empty,
    // not UTF-8, holds a NUL byte or is too long, or that the clipboard did
    // not take.
    static bool shareText(const std::string& text);
};

} // namespace quorvane
