// Feeds arbitrary bytes to the remote settings' reader as a source's text or
// a web answer, in memory: no file is written or read per input. Text it
// takes must be an object within the nesting bound, every typed read must
// answer, and the copy it would save must be compact text the reader takes
// back as the same values. A hang, a crash or a sanitizer report fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/JsonNesting.h"
#include "platform/services/RemoteSettingsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RemoteSettingsReader::Result read = RemoteSettingsReader::parse(text);
    if (!read.object) {
        // A refusal always says why.
        if (read.reason.empty() || read.refusal == RemoteSettingsReader::Refusal::none) {
            std::abort();
        }
        return 0;
    }
    if (!read.object->is_object() || !read.reason.empty()) {
        std::abort();
    }
    for (const auto& [key, value] : read.object->items()) {
        (void)key;
        (void)RemoteSettingsReader::booleanOf(&value);
        (void)RemoteSettingsReader::doubleOf(&value);
        (void)RemoteSettingsReader::stringOf(&value);
        (void)RemoteSettingsReader::int64Of(&value);
    }
    const auto saved = RemoteSettingsReader::savedText(*read.object);
    if (!saved) {
        return 0; // refused by the container as too large to save
    }
    if (saved->size() > JsonNesting::kMaxFileBytes || JsonNesting::depthOf(*saved) > JsonNesting::kMaxDepth
        || saved->find('\n') != std::string::npos) {
        std::abort();
    }
    const RemoteSettingsReader::Result again = RemoteSettingsReader::parse(*saved);
    if (!again.object || *again.object != *read.object) {
        std::abort();
    }
    return 0;
}
