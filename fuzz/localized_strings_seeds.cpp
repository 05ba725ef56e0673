// Writes the localised strings fuzzer's starting corpus: lines in the form of
// the game's strings file, encoded as the file is (UTF-16 little-endian with
// a byte-order mark) and as the reader also accepts (big-endian, with and
// without a mark), each checked to read back. The file is UTF-16, so the
// seeds are written here rather than kept as binaries.
// Usage: localized_strings_seeds FOLDER
#include <string>
#include <vector>

#include "SeedWriter.h"
#include "data/settings/QuorvaneLocaleConfiguration.h"

namespace {

const char* const kText = "/* English texts of the game */\n"
                          "\"Play\" = \"Play\";\n"
                          "\"Settings\" = \"Settings\";\n"
                          "\"Quote\" = \"Say \\\"hello\\\"\\nthen go\";\n"
                          "\"Caf\xC3\xA9\" = \"na\xC3\xAFve \xF0\x9F\x8D\xAC\";\n";

// UTF-8 to UTF-16 code units, each written high byte first or last.
std::string utf16(const std::string& text, bool bigEndian, bool mark)
{
    std::u16string units;
    if (mark) {
        units.push_back(u'\xFEFF');
    }
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xF0) {
            code = lead & 0x07u;
            length = 4;
        } else if (lead >= 0xE0) {
            code = lead & 0x0Fu;
            length = 3;
        } else if (lead >= 0xC0) {
            code = lead & 0x1Fu;
            length = 2;
        }
        for (std::size_t k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        i += length;
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    std::string bytes;
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<quorvane::fuzz::Seed> seeds{
        {"little_endian_marked", utf16(kText, false, true)},
        {"big_endian_marked", utf16(kText, true, true)},
        {"big_endian_unmarked", utf16(kText, true, false)},
    };
    return quorvane::fuzz::writeSeeds(argc, argv, seeds, [](const std::string& bytes) {
        const auto table = quorvane::QuorvaneLocaleConfiguration::parseStrings(bytes);
        return table && table->size() == 4 ? std::string() : std::string("it does not read as four texts");
    });
}
