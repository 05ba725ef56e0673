// The two-player messages as bytes: the exact bytes of every type, the
// begin message's offsets, and what the receiver rejects, repairs or
// ignores when the other side sends something it should not.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "data/twoplayer/TwoPlayerMessageCodec.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Codec = TwoPlayerMessageCodec;

// Little-endian 32-bit words, then raw bytes, as a reader of the format
// would write them down.
Bytes words(std::initializer_list<std::uint32_t> values)
{
    // Each value is written lowest byte first, four bytes per value, in the order given; an empty
    // list gives no bytes.
    Bytes bytes;
    for (std::uint32_t value : values) {
        for (int shift = 0; shift < 32; shift += 8) {
            // Shifts of 0, 8, 16 and 24 take the bytes from low to high, so 0xA1B2C3D4 becomes D4
            // C3 B2 A1.
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    return bytes;
}

// Reads the four bytes at offset back as one little-endian word. at() throws std::out_of_range on
// a short buffer, so a bad offset fails the test instead of reading past the end.
std::uint32_t wordAt(const Bytes& bytes, std::size_t offset)
{
    // The top byte is cast before its shift: a byte of 0x80 or more, promoted to int and shifted
    // by 24, would overflow int. The lower three shifts stay within int.
    return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16
        | static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

// Overwrites the four bytes at offset in place, low byte first. The buffer never grows, so a
// change made with it keeps the message's length.
void putWord(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k) {
        bytes.at(offset + static_cast<std::size_t>(k)) = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

// Offsets of the begin message.
constexpr std::size_t kGridOffset = 12;
// The begin message has a 12-byte header of three words and lays cells out column by column. A
// column is 576 bytes, six cells of 96, so cell (5, 3) starts at 12 + 5 × 576 + 3 × 96 = 3180.
constexpr std::size_t kCellOffset53 = kGridOffset + 5 * 576 + 3 * 96; // cell (5, 3)
// Offsets inside a 96-byte cell, as the tests read them: num1, num2, i, j and tag are words at 0,
// 4, 8, 12 and 16; op is one byte at 20 and isCorrect one byte at 92.
constexpr std::size_t kCellJ = 12;
constexpr std::size_t kCellOp = 20;
constexpr std::size_t kCellCandyIndex = 24;
constexpr std::size_t kCellSkillCode = 28;
constexpr std::size_t kCellIsCorrect = 92;

// A board as player 1 sends it: every cell holds its own place, a candy in
// (5, 3), the rest empty.
GameBeginMessage sampleBoard()
{
    GameBeginMessage board;
    // Each cell records its own column and row in i and j. The rejection cases expect the candy
    // cell's i and j to match its place.
    for (int x = 0; x < GridCellInfoColumns; ++x) {
        for (int y = 0; y < GridCellInfoRows; ++y) {
            board.grid[x][y].i = x;
            board.grid[x][y].j = y;
            board.grid[x][y].tag = -1;
        }
    }
    board.countTime = 90;
    board.answer = 12;
    board.resultSubType = 7;
    board.setTopicCode("ADD_10");
    // The one candy cell; the layout test checks its bytes, and the rejection cases alter them one
    // at a time.
    GridCellInfo& candy = board.grid[5][3];
    candy.num1 = 7;
    candy.num2 = 5;
    candy.op = '+';
    candy.tag = -8888;
    candy.candyIndex = 4;
    writeTextField(candy.skillCode, GridCellInfo::SkillCodeSize, "ADD1");
    candy.skillTypeSequence = 30;
    candy.correctAnswer = 12;
    candy.answer = 12;
    candy.isCorrect = 1;
    return board;
}

Codec::Decoded decode(const Bytes& bytes)
{
    return Codec::decode(bytes.data(), bytes.size());
}

TEST(TwoPlayerMessageCodecTest, EverySmallTypeHasItsExactBytes)
{
    struct Case {
        const char* name;
        Codec::Message message;
        Bytes expected;
    };
    // The move message is 20 bytes: type 3, x 4 and y 2, a zero word, then 1. The last two words
    // come from MoveMessage's defaults, since the case sets only x and y.
    Bytes move = words({3, 4, 2});
    move.insert(move.end(), {0, 0, 0, 0});
    const Bytes moveValue = words({1});
    move.insert(move.end(), moveValue.begin(), moveValue.end());
    // Game over is 8 bytes: type 11, then senderWon as one byte followed by three zero bytes, so
    // it is built byte by byte.
    Bytes over = words({11});
    over.insert(over.end(), {1, 0, 0, 0});
    const std::vector<Case> cases = {
        {"random number", RandomNumberMessage{.randomNumber = 0xA1B2C3D4u, .rows = 4}, words({0, 0xA1B2C3D4u, 4})},
        {"after init", MessageHeader{MessageHeader::AfterInit}, words({2})},
        {"move", MoveMessage{.x = 4, .y = 2}, move},
        {"consume candy", ConsumeCandyMessage{.x = 5, .y = 3}, words({4, 5, 3})},
        {"dismiss popup", MessageHeader{MessageHeader::DismissPopup}, words({5})},
        {"active", MessageHeader{MessageHeader::Active}, words({6})},
        {"game over", GameOverMessage{.senderWon = 1}, over},
        {"candy counts", CandyCountsMessage{.player1Candies = 3, .player2Candies = 5}, words({12, 3, 5})},
        {"waiting for refresh", RefreshingStatusMessage{.header = {MessageHeader::WaitingForRefresh}},
         words({13, 0, 0})},
        {"refreshing", RefreshingStatusMessage{.header = {MessageHeader::Refreshing}}, words({14, 0, 0})},
    };
    // Expected lengths in the order of the cases. They are checked apart from the bytes, so a
    // wrong size is reported as such; header-only types are 4 bytes.
    const std::vector<std::size_t> sizes = {12, 4, 20, 12, 4, 4, 8, 12, 12, 12};
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        const Bytes bytes = Codec::encode(c.message);
        EXPECT_EQ(bytes.size(), sizes[k]);
        EXPECT_EQ(bytes, c.expected);
        const auto decoded = decode(bytes);
        ASSERT_EQ(decoded.outcome, Codec::Outcome::Accepted) << decoded.reason;
        // The decoded type is the first word, read as a signed 32-bit value.
        EXPECT_EQ(decoded.messageType, static_cast<std::int32_t>(wordAt(bytes, 0)));
        // Decoding the encoded bytes must give back an equal message, so each type's encoding and
        // decoding agree.
        EXPECT_TRUE(decoded.message == c.message);
    }
}

TEST(TwoPlayerMessageCodecTest, TheBeginMessageLaysTheBoardOutColumnByColumn)
{
    const GameBeginMessage board = sampleBoard();
    const Bytes bytes = Codec::encode(board);
    // 3524 = 12 header bytes + 6 columns × 576 grid bytes + a 4-byte word + 50 topic-code bytes +
    // 2 trailing zero bytes, as the checks below place them.
    ASSERT_EQ(bytes.size(), 3524u);
    // The header words are type 1, countTime 90 and answer 12.
    EXPECT_EQ(wordAt(bytes, 0), 1u);
    EXPECT_EQ(wordAt(bytes, 4), 90u);
    EXPECT_EQ(wordAt(bytes, 8), 12u);
    // Cell (5, 3) starts 3168 bytes into the grid, in memory and on the wire.
    const auto* grid = reinterpret_cast<const char*>(&board.grid);
    // The grid's in-memory offset equals its wire offset minus the 12-byte header, so both layouts
    // agree.
    EXPECT_EQ(reinterpret_cast<const char*>(&board.grid[5][3]) - grid, 3168);
    EXPECT_EQ(kCellOffset53, 3180u);
    // The cell's first five words are num1 7, num2 5, i 5, j 3 and tag -8888.
    EXPECT_EQ(words({7, 5, 5, 3, static_cast<std::uint32_t>(-8888)}),
              Bytes(bytes.begin() + kCellOffset53, bytes.begin() + kCellOffset53 + 20));
    EXPECT_EQ(bytes[kCellOffset53 + kCellOp], '+');
    EXPECT_EQ(wordAt(bytes, kCellOffset53 + kCellCandyIndex), 4u);
    // Reading as a C string stops at the zero written after ADD1 in the skill code field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[kCellOffset53 + kCellSkillCode])), "ADD1");
    // The words at 80, 84 and 88 hold the skill type sequence 30 and the two answer values of 12
    // from sampleBoard.
    EXPECT_EQ(wordAt(bytes, kCellOffset53 + 80), 30u);
    EXPECT_EQ(wordAt(bytes, kCellOffset53 + 84), 12u);
    EXPECT_EQ(wordAt(bytes, kCellOffset53 + 88), 12u);
    EXPECT_EQ(bytes[kCellOffset53 + kCellIsCorrect], 1);
    // An empty cell keeps the defaults: num1 -1 and op 'Z' in cell (0, 0).
    EXPECT_EQ(wordAt(bytes, kGridOffset), 0xFFFFFFFFu);
    EXPECT_EQ(bytes[kGridOffset + kCellOp], 'Z');
    // resultSubType 7 comes straight after the grid, at 12 + 3456 = 3468, and the topic code
    // follows from 3472.
    EXPECT_EQ(wordAt(bytes, 3468), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[3472])), "ADD_10");
    EXPECT_EQ(bytes[3522], 0);
    EXPECT_EQ(bytes[3523], 0);

    const auto decoded = decode(bytes);
    ASSERT_EQ(decoded.outcome, Codec::Outcome::Accepted) << decoded.reason;
    const auto& received = std::get<GameBeginMessage>(*decoded.message);
    EXPECT_TRUE(received == board);
    EXPECT_EQ(received.topicCodeText(), "ADD_10");
    // fromBytes reads the begin message directly and must agree with the codec's decode.
    ASSERT_TRUE(GameBeginMessage::fromBytes(bytes.data(), bytes.size()));
    EXPECT_TRUE(*GameBeginMessage::fromBytes(bytes.data(), bytes.size()) == board);
}

TEST(TwoPlayerMessageCodecTest, RandomNumbersAreReadUnsigned)
{
    // 0xFFFFFFFF as the random number, with rows 6; read as unsigned, it exceeds our 1.
    const auto decoded = decode(words({0, 4294967295u, 6}));
    ASSERT_EQ(decoded.outcome, Codec::Outcome::Accepted);
    const std::uint32_t theirs = std::get<RandomNumberMessage>(*decoded.message).randomNumber;
    const std::uint32_t ours = 1;
    EXPECT_EQ(theirs, 4294967295u);
    EXPECT_GT(theirs, ours) << "as a signed number it would be -1 and lose";
}

TEST(TwoPlayerMessageCodecTest, UnsoundMessagesAreRejectedOrRepaired)
{
    const Bytes board = Codec::encode(sampleBoard());
    // Copies the sound encoded board and applies one change, so each case differs from a valid
    // begin message in one place.
    const auto beginWith = [&](const std::function<void(Bytes&)>& change) {
        Bytes bytes = board;
        change(bytes);
        return bytes;
    };
    // Returns cell (5, 3) by value; std::get throws if the decoded message is not a begin message.
    const auto cellOf = [](const Codec::Decoded& decoded) {
        return std::get<GameBeginMessage>(*decoded.message).grid[5][3];
    };
    struct Case {
        const char* name;
        Bytes bytes;
        Codec::Outcome outcome;
        std::function<void(const Codec::Decoded&)> check;
    };
    const std::vector<Case> cases = {
        {"no header", {1, 0, 0}, Codec::Outcome::Rejected, {}},
        {"begin one byte short", Bytes(board.begin(), board.end() - 1), Codec::Outcome::Rejected, {}},
        {"begin one byte long", beginWith([](Bytes& b) { b.push_back(0); }), Codec::Outcome::Rejected, {}},
        {"random one byte short", Bytes{0, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0}, Codec::Outcome::Rejected, {}},
        {"header-only type with a body", words({5, 0}), Codec::Outcome::Rejected, {}},
        {"rows 0", words({0, 9, 0}), Codec::Outcome::Rejected, {}},
        {"rows 7", words({0, 9, 7}), Codec::Outcome::Rejected, {}},
        {"rows 1", words({0, 9, 1}), Codec::Outcome::Accepted, {}},
        {"move to column 6", words({3, 6, 0, 0, 1}), Codec::Outcome::Rejected, {}},
        {"move to row -1", words({3, 0, static_cast<std::uint32_t>(-1), 0, 1}), Codec::Outcome::Rejected, {}},
        {"move to (5, 5)", words({3, 5, 5, 0, 1}), Codec::Outcome::Accepted, {}},
        {"consume at row 6", words({4, 0, 6}), Codec::Outcome::Rejected, {}},
        {"candy cell i 7", beginWith([](Bytes& b) { putWord(b, kCellOffset53 + 8, 7); }), Codec::Outcome::Rejected, {}},
        {"candy cell j of another row",
         beginWith([](Bytes& b) { putWord(b, kCellOffset53 + kCellJ, 2); }),
         Codec::Outcome::Rejected,
         {}},
        {"empty cell elsewhere is not checked",
         beginWith([](Bytes& b) { putWord(b, kGridOffset + 8, 9); }),
         Codec::Outcome::Accepted,
         {}},
        {"candyIndex 9 becomes no candy", beginWith([](Bytes& b) { putWord(b, kCellOffset53 + kCellCandyIndex, 9); }),
         Codec::Outcome::Accepted, [&](const Codec::Decoded& d) { EXPECT_EQ(cellOf(d).candyIndex, -1); }},
        {"candyIndex -2 becomes no candy",
         beginWith([](Bytes& b) { putWord(b, kCellOffset53 + kCellCandyIndex, static_cast<std::uint32_t>(-2)); }),
         Codec::Outcome::Accepted, [&](const Codec::Decoded& d) { EXPECT_EQ(cellOf(d).candyIndex, -1); }},
        {"candyIndex 6 stays", beginWith([](Bytes& b) { putWord(b, kCellOffset53 + kCellCandyIndex, 6); }),
         Codec::Outcome::Accepted, [&](const Codec::Decoded& d) { EXPECT_EQ(cellOf(d).candyIndex, 6); }},
        {"a moved cell without a candy is harmless", beginWith([](Bytes& b) {
             // candyIndex 9 alone becomes -1, and i 7 alone is rejected. Together they are
             // accepted, so the place check applies only to a cell that still holds a candy after
             // repair.
             putWord(b, kCellOffset53 + kCellCandyIndex, 9);
             putWord(b, kCellOffset53 + 8, 7);
         }),
         Codec::Outcome::Accepted, [&](const Codec::Decoded& d) { EXPECT_EQ(cellOf(d).candyIndex, -1); }},
        {"isCorrect 7 is true", beginWith([](Bytes& b) { b[kCellOffset53 + kCellIsCorrect] = 7; }),
         Codec::Outcome::Accepted, [&](const Codec::Decoded& d) { EXPECT_EQ(cellOf(d).isCorrect, 1); }},
        {"skill code of 50 bytes without a zero",
         beginWith([](Bytes& b) { std::memset(&b[kCellOffset53 + kCellSkillCode], 'k', 50); }),
         Codec::Outcome::Accepted,
         [&](const Codec::Decoded& d) {
             // Fifty bytes fill the field with no terminator. They are read back as exactly 50
             // characters, without running on into the words after the field.
             EXPECT_EQ(readTextField(cellOf(d).skillCode, GridCellInfo::SkillCodeSize), std::string(50, 'k'));
         }},
        {"topic code of 50 bytes without a zero", beginWith([](Bytes& b) { std::memset(&b[3472], 't', 50); }),
         Codec::Outcome::Accepted,
         [](const Codec::Decoded& d) {
             // The topic code fills 3472 to 3521 and is still read as 50 characters, ending before
             // the two zero bytes.
             EXPECT_EQ(std::get<GameBeginMessage>(*d.message).topicCodeText(), std::string(50, 't'));
         }},
        {"countTime -5 becomes 0", beginWith([](Bytes& b) { putWord(b, 4, static_cast<std::uint32_t>(-5)); }),
         Codec::Outcome::Accepted,
         [](const Codec::Decoded& d) { EXPECT_EQ(std::get<GameBeginMessage>(*d.message).countTime, 0); }},
        {"countTime 5000 becomes 3600", beginWith([](Bytes& b) { putWord(b, 4, 5000); }), Codec::Outcome::Accepted,
         [](const Codec::Decoded& d) { EXPECT_EQ(std::get<GameBeginMessage>(*d.message).countTime, 3600); }},
        {"game over byte 2 means won", Bytes{11, 0, 0, 0, 2, 9, 9, 9}, Codec::Outcome::Accepted,
         [](const Codec::Decoded& d) { EXPECT_EQ(std::get<GameOverMessage>(*d.message).senderWon, 1); }},
        {"type 7 ignored", words({7, 1, 2}), Codec::Outcome::Ignored, {}},
        {"type 10 ignored", words({10}), Codec::Outcome::Ignored, {}},
        {"type 15 ignored", words({15, 0, 0}), Codec::Outcome::Ignored, {}},
        {"type -1 ignored", words({0xFFFFFFFFu}), Codec::Outcome::Ignored, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the counts below see only this decode's log lines.
        test::LogCapture log;
        const auto decoded = decode(c.bytes);
        EXPECT_EQ(decoded.outcome, c.outcome) << decoded.reason;
        // Only an accepted message carries a value; ignored and rejected ones carry none.
        EXPECT_EQ(decoded.message.has_value(), c.outcome == Codec::Outcome::Accepted);
        // Only rejections are logged, each with its reason.
        if (c.outcome == Codec::Outcome::Rejected) {
            EXPECT_FALSE(decoded.reason.empty());
            // Exactly one line per rejection, and that line must contain the reason text.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(decoded.reason), std::string::npos);
        } else {
            // Ignoring an unknown type and repairing a field both log nothing.
            EXPECT_TRUE(log.lines().empty());
        }
        // The check runs only when a message exists, so an unexpected refusal fails on its outcome
        // instead of dereferencing an empty message.
        if (c.check && decoded.message) {
            c.check(decoded);
        }
    }
}

TEST(TwoPlayerMessageCodecTest, TheBeginMessageIsReadOnlyFromItsOwnBytes)
{
    const Bytes board = Codec::encode(sampleBoard());
    test::LogCapture log;
    // A null pointer given with a full length is refused.
    EXPECT_FALSE(GameBeginMessage::fromBytes(nullptr, board.size()));
    EXPECT_FALSE(GameBeginMessage::fromBytes(board.data(), board.size() - 1));
    const Bytes active = words({6});
    // A well-formed message of another type is still not a begin message.
    EXPECT_FALSE(GameBeginMessage::fromBytes(active.data(), active.size())) << "a sound message of another type";
    // Two log lines for three refusals, so one of them is refused without logging.
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace
} // namespace quorvane
