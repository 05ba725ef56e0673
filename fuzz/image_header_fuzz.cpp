// The picture header reader on arbitrary bytes: whatever it accepts names a
// format whose signature the bytes start with and a size within the bound
// the decoders are allowed to allocate; whatever it refuses says why. Told
// the length of the whole file, it accepts no more than from the bytes alone,
// and the same size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quorvane::ImageHeader;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto header = ImageHeader::read(bytes, problem);
    if (!header) {
        if (problem.empty()) {
            std::abort();
        }
        return 0;
    }
    if (header->getWidth() < 1 || header->getHeight() < 1 || header->getWidth() > ImageHeader::kMaxDimension
        || header->getHeight() > ImageHeader::kMaxDimension) {
        std::abort();
    }
    const bool png = bytes.starts_with("\x89PNG");
    const bool jpeg = bytes.starts_with("\xFF\xD8");
    const bool webp = bytes.starts_with("RIFF");
    const auto format = header->getFormat();
    if ((format == ImageHeader::Format::Png) != png || (format == ImageHeader::Format::Jpeg) != jpeg
        || (format == ImageHeader::Format::Webp) != webp) {
        std::abort();
    }
    // The bytes as the whole file, and as the start of a longer one.
    const std::uintmax_t longer = size + (std::uintmax_t{data[size - 1]} << 16);
    for (const std::uintmax_t fileBytes : {std::uintmax_t{size}, longer}) {
        std::string why;
        const auto judged = ImageHeader::read(bytes, fileBytes, why);
        if (!judged) {
            if (why.empty()) {
                std::abort();
            }
            continue;
        }
        if (judged->getFormat() != format || judged->getWidth() != header->getWidth()
            || judged->getHeight() != header->getHeight()) {
            std::abort();
        }
    }
    return 0;
}
