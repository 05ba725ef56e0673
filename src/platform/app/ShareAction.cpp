#include "platform/app/ShareAction.h"

#include <spdlog/spdlog.h>

#include "platform/engine/Director.h"
#include "platform/engine/RenderBackend.h"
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
    // The window's clipboard is where a person pastes from: a text it did
    // not take was not copied, whatever the pasteboard file holds.
    if (RenderBackend* backend = Director::getSharedInstance().getBackend()) {
        if (!backend->setClipboardText(text)) {
            spdlog::warn("Not shared: the clipboard did not take the text");
            return false;
        }
    }
    spdlog::info("Shared to the clipboard: {}", text);
    return true;
}

} // namespace quorvane
