// The PVR texture reader on arbitrary bytes, read as a bare, a gzipped and a
// CCZ file: whatever it accepts is a picture within the size bound with
// exactly its pixels' bytes; whatever it refuses says why. No claim of the
// bytes may make it allocate past its ceiling (the sanitizer's allocation
// limit catches one that does).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/PvrReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quorvane::PvrReader;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto container : {PvrReader::Container::Plain, PvrReader::Container::Gzip, PvrReader::Container::Ccz}) {
        std::string problem;
        const auto picture = PvrReader::decode(bytes, container, problem);
        if (!picture) {
            if (problem.empty()) {
                std::abort();
            }
            continue;
        }
        const auto pixels = static_cast<std::uint64_t>(picture->width) * static_cast<std::uint64_t>(picture->height);
        if (picture->width < 1 || picture->height < 1 || picture->width > PvrReader::kMaxDimension
            || picture->height > PvrReader::kMaxDimension || pixels * 4 > PvrReader::kMaxDecodedBytes
            || picture->rgba.size() != pixels * 4 || !problem.empty()) {
            std::abort();
        }
    }
    return 0;
}
