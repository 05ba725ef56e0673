// Feeds arbitrary bytes to the pasteboard reader as a shared pasteboard file
// and reads a type from it, as the shared configuration does: unbounded, as
// the learner list is, and bounded as the parent's address is (a value
// read must then be within the bound). A file it refuses is left as it is;
// a hang, a crash or a sanitizer report fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFolder.h"
#include "platform/foundation/Pasteboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvane;
    const auto& folder = fuzz::scratchFolder();
    fuzz::clearFolder(folder / "shared");
    const std::string name = "com.quorvane.students";
    fuzz::writeFile(folder / "shared" / Pasteboard::fileNameForName(name), data, size);

    auto pasteboard = Pasteboard::pasteboardWithName(name, false);
    if (!pasteboard) {
        std::abort();
    }
    constexpr std::uintmax_t kAddressBytes = 254;
    const Pasteboard::Reading bounded = pasteboard->read(name, kAddressBytes);
    if (bounded.status == Pasteboard::ReadStatus::Found && bounded.bytes.size() > kAddressBytes) {
        std::abort();
    }
    const auto value = pasteboard->dataForPasteboardType(name);
    // A value the bound admits reads the same without it.
    if (bounded.status == Pasteboard::ReadStatus::Found && value != bounded.bytes) {
        std::abort();
    }
    // Whatever was read writes back and reads again byte for byte.
    if (value) {
        pasteboard->setValue(*value, name);
        if (pasteboard->dataForPasteboardType(name) != value) {
            std::abort();
        }
    }
    return 0;
}
