#include "platform/app/ShareAction.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/engine/Director.h"
#include "platform/engine/sdl/SdlBackend.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/Utf8.h"

namespace quorvane {

bool ShareAction::shareText(const std::string& text)
{
    if (text.empty() || text.size() > kMaxTextBytes || !Utf8::isValid(text) || text.find('\0') != std::string::npos) {
        spdlog::warn("Not sharing a text of {} bytes: empty, too long or not UTF-8", text.size());
        return false;
    }
    if (auto pasteboard = Pasteboard::generalPasteboard()) {
        pasteboard->setValue(text, kPlainTextType);
    }
    if (dynamic_cast<SdlBackend*>(Director::getSharedInstance().getBackend()) != nullptr
        && SDL_SetClipboardText(text.c_str()) != 0) {
        spdlog::warn("The window's clipboard did not take the shared text: {}", SDL_GetError());
    }
    spdlog::info("Shared to the clipboard: {}", text);
    return true;
}

} // namespace quorvane
