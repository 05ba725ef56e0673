#pragma once
// One cell of the board as a fixed 96-byte record: the equation on its candy,
// its position and its tile tag. The board scene keeps a 6 x 6 grid of them,
// indexed [column][row], and the two-player begin message carries that grid
// byte for byte, so the layout below is a wire format. Plain data only: it
// includes nothing above the platform layer, so lower folders may use it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace quorvane {

struct GridCellInfo {
    static constexpr char EmptyOp = 'Z';
    static constexpr std::size_t SkillCodeSize = 50;
    static constexpr std::size_t WireSize = 96;
    // candyIndex of a cell without a candy tile; a tile's picture is one of
    // CandyPictureCount, numbered from 0.
    static constexpr std::int32_t NoCandy = -1;
    static constexpr std::int32_t CandyPictureCount = 7;

    std::int32_t num1 = -1;
    std::int32_t num2 = -1;
    std::int32_t i = 0; // column (x), 0 on the left
    std::int32_t j = 0; // row (y), 0 at the top
    std::int32_t tag = 0; // tile tag the board gave the cell
    char op = EmptyOp; // operator character; 'Z' marks an empty cell
    std::uint8_t padding1[3] = {};
    std::int32_t candyIndex = -1;
    char skillCode[SkillCodeSize] = {}; // UTF-8, ended by a zero byte
    std::uint8_t padding2[2] = {};
    std::int32_t skillTypeSequence = -1;
    std::int32_t correctAnswer = -1;
    std::int32_t answer = -1;
    // A byte rather than bool: the record arrives from the other half of a
    // match, and any byte value must be safe to read.
    std::uint8_t isCorrect = 0;
    std::uint8_t padding3[3] = {};

    bool operator==(const GridCellInfo&) const = default;
};

// The text of a zero-ended UTF-8 field of a wire record, up to its zero
// byte and never past the field's end, even when the sender left none.
inline std::string readTextField(const char* field, std::size_t size)
{
    const char* end = std::find(field, field + size, '\0');
    return std::string(field, end);
}

// Writes the text cut to size - 1 bytes (never inside a UTF-8 sequence),
// zero-filling the rest of the field.
inline void writeTextField(char* field, std::size_t size, const std::string& text)
{
    if (size == 0) {
        return;
    }
    std::size_t length = std::min(text.size(), size - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), length);
}

constexpr int GridCellInfoColumns = 6;
constexpr int GridCellInfoRows = 6;
// The board's cells, indexed [column][row]; rows beyond the board's own row
// count (4 on phones) stay unused.
using GridCellInfoGrid = GridCellInfo[GridCellInfoColumns][GridCellInfoRows];

// The wire layout, for reference: TwoPlayerMessageCodec writes and reads
// the fields one by one as little-endian bytes.
static_assert(sizeof(GridCellInfo) == GridCellInfo::WireSize);
static_assert(offsetof(GridCellInfo, num1) == 0);
static_assert(offsetof(GridCellInfo, num2) == 4);
static_assert(offsetof(GridCellInfo, i) == 8);
static_assert(offsetof(GridCellInfo, j) == 12);
static_assert(offsetof(GridCellInfo, tag) == 16);
static_assert(offsetof(GridCellInfo, op) == 20);
static_assert(offsetof(GridCellInfo, candyIndex) == 24);
static_assert(offsetof(GridCellInfo, skillCode) == 28);
static_assert(offsetof(GridCellInfo, skillTypeSequence) == 80);
static_assert(offsetof(GridCellInfo, correctAnswer) == 84);
static_assert(offsetof(GridCellInfo, answer) == 88);
static_assert(offsetof(GridCellInfo, isCorrect) == 92);
static_assert(sizeof(GridCellInfoGrid) == 3456);

} // namespace quorvane
