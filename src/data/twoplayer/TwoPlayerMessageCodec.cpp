/*
 * Encodes each message record into a little-endian byte vector and decodes byte buffers back into
 * checked records. Encoding uses std::visit to pick the write overload for the held record, and
 * each overload feeds a ByteWriter field by field with padding written as zeros. Decoding reads
 * the header type with a ByteReader, asks wireSizeOf for that type's size, rejects any other
 * length, then passes the reader to a per-type reader that checks ranges and repairs small faults.
 * Every rejection goes through rejected(), which logs it; ignored types are not logged.
 */
#include "data/twoplayer/TwoPlayerMessageCodec.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

namespace quorvane {

namespace {

// Appends little-endian fields to a message's bytes.
class ByteWriter {
public:
    // Reserving the type's wire size up front means the appends that follow never reallocate.
    explicit ByteWriter(std::size_t size) { bytes.reserve(size); }

    // The signed value goes through its unsigned bits, so -1 is written as FF FF FF FF.
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void u32(std::uint32_t value)
    {
        // Lowest byte first: 0x11223344 goes out as 44 33 22 11.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void u8(std::uint8_t value) { bytes.push_back(value); }
    void chars(const char* field, std::size_t size)
    {
        for (std::size_t k = 0; k < size; ++k) {
            bytes.push_back(static_cast<std::uint8_t>(field[k]));
        }
    }
    void zeros(std::size_t count) { bytes.insert(bytes.end(), count, 0); }
    // Moves the buffer out and leaves the writer empty, so each writer is taken from once.
    std::vector<std::uint8_t> take() { return std::move(bytes); }

private:
    std::vector<std::uint8_t> bytes;
};

// Reads little-endian fields in order. The caller has checked the message's
// size against its type, so every read stays within the bytes.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    std::uint32_t u32()
    {
        // The assert only checks debug builds; decode's exact size check is what keeps the offset
        // in range.
        assert(offset + 4 <= size);
        std::uint32_t value = 0;
        // Starts from the highest byte and shifts down, so the bytes 44 33 22 11 give 0x11223344,
        // which is the inverse of ByteWriter::u32.
        for (int k = 3; k >= 0; --k) {
            value = (value << 8) | data[offset + static_cast<std::size_t>(k)];
        }
        offset += 4;
        return value;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint8_t u8()
    {
        assert(offset < size);
        return data[offset++];
    }
    void chars(char* field, std::size_t count)
    {
        assert(offset + count <= size);
        for (std::size_t k = 0; k < count; ++k) {
            field[k] = static_cast<char>(data[offset + k]);
        }
        offset += count;
    }
    void skip(std::size_t count) { offset += count; }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset = 0;
};

using Decoded = TwoPlayerMessageCodec::Decoded;
using Outcome = TwoPlayerMessageCodec::Outcome;

// An accepted result always carries the record and an empty reason.
Decoded accepted(std::int32_t type, TwoPlayerMessageCodec::Message message)
{
    return Decoded{Outcome::Accepted, type, std::move(message), {}};
}

// Every reader returns its failures through here, so each rejection is logged exactly once, with
// the same text stored in the result.
Decoded rejected(std::int32_t type, std::string reason)
{
    spdlog::warn("Two-player message rejected: {}", reason);
    return Decoded{Outcome::Rejected, type, std::nullopt, std::move(reason)};
}

// Inclusive range: with 0 and 5, the values 0 to 5 pass, while -1 and 6 fail.
bool isCell(std::int32_t coordinate)
{
    return coordinate >= TwoPlayerMessageCodec::FirstCell && coordinate <= TwoPlayerMessageCodec::LastCell;
}

// Folds any non-zero byte to 1, so 0x80 reads as 1 and a decoded flag only ever holds 0 or 1.
std::uint8_t asFlag(std::uint8_t byte)
{
    return byte != 0 ? 1 : 0;
}

// --- writing ---

void writeCell(ByteWriter& out, const GridCellInfo& cell)
{
    // Fields go out in declaration order, and each padding run is as long as its member, so
    // readCell must read in exactly this order; changing one means changing the other.
    out.i32(cell.num1);
    out.i32(cell.num2);
    out.i32(cell.i);
    out.i32(cell.j);
    out.i32(cell.tag);
    out.u8(static_cast<std::uint8_t>(cell.op));
    out.zeros(sizeof cell.padding1);
    out.i32(cell.candyIndex);
    out.chars(cell.skillCode, GridCellInfo::SkillCodeSize);
    out.zeros(sizeof cell.padding2);
    out.i32(cell.skillTypeSequence);
    out.i32(cell.correctAnswer);
    out.i32(cell.answer);
    out.u8(cell.isCorrect);
    out.zeros(sizeof cell.padding3);
}

std::vector<std::uint8_t> write(const MessageHeader& message)
{
    // A header-only message is just its four-byte type.
    ByteWriter out(MessageHeader::WireSize);
    out.i32(message.messageType);
    return out.take();
}

std::vector<std::uint8_t> write(const RandomNumberMessage& message)
{
    ByteWriter out(RandomNumberMessage::WireSize);
    out.i32(RandomNumberMessage::MessageType);
    out.u32(message.randomNumber);
    out.i32(message.rows);
    return out.take();
}

std::vector<std::uint8_t> write(const GameBeginMessage& message)
{
    ByteWriter out(GameBeginMessage::WireSize);
    out.i32(GameBeginMessage::MessageType);
    out.i32(message.countTime);
    out.i32(message.answer);
    // Column by column, as the grid is indexed: cell (x, y) at 12 + 576 x + 96 y.
    for (int x = 0; x < GridCellInfoColumns; ++x) {
        for (int y = 0; y < GridCellInfoRows; ++y) {
            writeCell(out, message.grid[x][y]);
        }
    }
    out.i32(message.resultSubType);
    out.chars(message.topicCode, GameBeginMessage::TopicCodeSize);
    out.zeros(sizeof message.padding);
    return out.take();
}

std::vector<std::uint8_t> write(const MoveMessage& message)
{
    ByteWriter out(MoveMessage::WireSize);
    out.i32(MoveMessage::MessageType);
    out.i32(message.x);
    out.i32(message.y);
    out.u8(message.flag);
    out.zeros(sizeof message.padding);
    out.i32(message.value);
    return out.take();
}

std::vector<std::uint8_t> write(const ConsumeCandyMessage& message)
{
    ByteWriter out(ConsumeCandyMessage::WireSize);
    out.i32(ConsumeCandyMessage::MessageType);
    out.i32(message.x);
    out.i32(message.y);
    return out.take();
}

std::vector<std::uint8_t> write(const GameOverMessage& message)
{
    ByteWriter out(GameOverMessage::WireSize);
    out.i32(GameOverMessage::MessageType);
    out.u8(message.senderWon);
    out.zeros(sizeof message.padding);
    return out.take();
}

std::vector<std::uint8_t> write(const CandyCountsMessage& message)
{
    ByteWriter out(CandyCountsMessage::WireSize);
    out.i32(CandyCountsMessage::MessageType);
    out.i32(message.player1Candies);
    out.i32(message.player2Candies);
    return out.take();
}

std::vector<std::uint8_t> write(const RefreshingStatusMessage& message)
{
    ByteWriter out(RefreshingStatusMessage::WireSize);
    // Uses the record's own header type, because one record carries both type 13 and type 14.
    out.i32(message.header.messageType);
    out.zeros(RefreshingStatusMessage::ReservedSize);
    return out.take();
}

// --- reading; each reader gets exactly its type's number of bytes ---

GridCellInfo readCell(ByteReader& in)
{
    // Mirrors writeCell field for field. The padding is skipped, not read, so those bytes in the
    // message have no effect.
    GridCellInfo cell;
    cell.num1 = in.i32();
    cell.num2 = in.i32();
    cell.i = in.i32();
    cell.j = in.i32();
    cell.tag = in.i32();
    cell.op = static_cast<char>(in.u8());
    in.skip(sizeof cell.padding1);
    cell.candyIndex = in.i32();
    in.chars(cell.skillCode, GridCellInfo::SkillCodeSize);
    in.skip(sizeof cell.padding2);
    cell.skillTypeSequence = in.i32();
    cell.correctAnswer = in.i32();
    cell.answer = in.i32();
    cell.isCorrect = asFlag(in.u8());
    in.skip(sizeof cell.padding3);
    return cell;
}

Decoded readRandomNumber(ByteReader& in)
{
    RandomNumberMessage message;
    message.randomNumber = in.u32();
    message.rows = in.i32();
    // Rows outside MinRows..MaxRows are refused; for example, 0 or 7 rows rejects the whole
    // message.
    if (message.rows < TwoPlayerMessageCodec::MinRows || message.rows > TwoPlayerMessageCodec::MaxRows) {
        return rejected(RandomNumberMessage::MessageType,
                        fmt::format("random number message with {} rows", message.rows));
    }
    return accepted(RandomNumberMessage::MessageType, message);
}

Decoded readGameBegin(ByteReader& in)
{
    GameBeginMessage message;
    // Clamped rather than rejected: -5 becomes 0, and 5000 becomes MaxCountTime (3600).
    message.countTime = std::clamp(in.i32(), 0, TwoPlayerMessageCodec::MaxCountTime);
    message.answer = in.i32();
    for (int x = 0; x < GridCellInfoColumns; ++x) {
        for (int y = 0; y < GridCellInfoRows; ++y) {
            GridCellInfo& cell = message.grid[x][y];
            cell = readCell(in);
            // The candy index is repaired before the position check, so a cell whose index is out
            // of range counts as empty and skips that check.
            if (cell.candyIndex < GridCellInfo::NoCandy || cell.candyIndex >= GridCellInfo::CandyPictureCount) {
                cell.candyIndex = GridCellInfo::NoCandy;
            }
            // Only cells with a tile are built, and the board finds them by
            // their place; unused cells keep whatever position they had.
            if (cell.candyIndex != GridCellInfo::NoCandy && (cell.i != x || cell.j != y)) {
                // Stops at the first misplaced cell; the cells after it, the result subtype and
                // the topic code are left unread.
                return rejected(
                    GameBeginMessage::MessageType,
                    fmt::format("begin message cell ({}, {}) says it is at ({}, {})", x, y, cell.i, cell.j));
            }
        }
    }
    // The padding after the topic code is never read; the size check already covers it.
    message.resultSubType = in.i32();
    in.chars(message.topicCode, GameBeginMessage::TopicCodeSize);
    return accepted(GameBeginMessage::MessageType, message);
}

Decoded readMove(ByteReader& in)
{
    MoveMessage message;
    message.x = in.i32();
    message.y = in.i32();
    // The flag and the value carry nothing and are not read: the record
    // holds what every sender sends.
    if (!isCell(message.x) || !isCell(message.y)) {
        // Either coordinate outside FirstCell..LastCell rejects the move.
        return rejected(MoveMessage::MessageType, fmt::format("move to cell ({}, {})", message.x, message.y));
    }
    return accepted(MoveMessage::MessageType, message);
}

Decoded readConsumeCandy(ByteReader& in)
{
    ConsumeCandyMessage message;
    message.x = in.i32();
    message.y = in.i32();
    if (!isCell(message.x) || !isCell(message.y)) {
        return rejected(ConsumeCandyMessage::MessageType,
                        fmt::format("candy consumed at cell ({}, {})", message.x, message.y));
    }
    return accepted(ConsumeCandyMessage::MessageType, message);
}

Decoded readGameOver(ByteReader& in)
{
    GameOverMessage message;
    message.senderWon = asFlag(in.u8());
    // The padding after the flag is left unread.
    return accepted(GameOverMessage::MessageType, message);
}

Decoded readCandyCounts(ByteReader& in)
{
    CandyCountsMessage message;
    // The counts are taken as sent, with no range check.
    message.player1Candies = in.i32();
    message.player2Candies = in.i32();
    return accepted(CandyCountsMessage::MessageType, message);
}

} // namespace

// The three header-only types share the header's size, and types 13 and 14 share one record size;
// any other value, including a negative one, gives nullopt.
std::optional<std::size_t> TwoPlayerMessageCodec::wireSizeOf(std::int32_t messageType)
{
    switch (messageType) {
    case MessageHeader::RandomNumber:
        return RandomNumberMessage::WireSize;
    case MessageHeader::GameBegin:
        return GameBeginMessage::WireSize;
    case MessageHeader::AfterInit:
    case MessageHeader::DismissPopup:
    case MessageHeader::Active:
        return MessageHeader::WireSize;
    case MessageHeader::Move:
        return MoveMessage::WireSize;
    case MessageHeader::ConsumeCandy:
        return ConsumeCandyMessage::WireSize;
    case MessageHeader::GameOver:
        return GameOverMessage::WireSize;
    case MessageHeader::CandyCounts:
        return CandyCountsMessage::WireSize;
    case MessageHeader::WaitingForRefresh:
    case MessageHeader::Refreshing:
        return RefreshingStatusMessage::WireSize;
    default:
        return std::nullopt;
    }
}

TwoPlayerMessageCodec::Decoded TwoPlayerMessageCodec::decode(const void* data, std::size_t size)
{
    // A null pointer is reported as 0 bytes, and the result carries type 0 because no header could
    // be read.
    if (!data || size < MessageHeader::WireSize) {
        return rejected(0, fmt::format("message of {} bytes has no header", data ? size : 0));
    }
    ByteReader in(static_cast<const std::uint8_t*>(data), size);
    const std::int32_t type = in.i32();
    const std::optional<std::size_t> expected = wireSizeOf(type);
    if (!expected) {
        // Unused types are ignored before any size check, so their length never matters and
        // nothing is logged.
        return Decoded{Outcome::Ignored, type, std::nullopt, {}};
    }
    // The length must match exactly, so a message that is too short or has trailing bytes is
    // rejected.
    if (size != *expected) {
        return rejected(type, fmt::format("message type {} needs {} bytes, got {}", type, *expected, size));
    }
    switch (type) {
    case MessageHeader::RandomNumber:
        return readRandomNumber(in);
    case MessageHeader::GameBegin:
        return readGameBegin(in);
    case MessageHeader::Move:
        return readMove(in);
    case MessageHeader::ConsumeCandy:
        return readConsumeCandy(in);
    case MessageHeader::GameOver:
        return readGameOver(in);
    case MessageHeader::CandyCounts:
        return readCandyCounts(in);
    case MessageHeader::WaitingForRefresh:
    case MessageHeader::Refreshing:
        // Rebuilds the record with the received type, so a type 13 message decodes as 13 and not
        // as the record's default, 14.
        return accepted(type, RefreshingStatusMessage{MessageHeader{type}, {}});
    default:
        // Only the header-only types reach this branch, because wireSizeOf has already filtered
        // out unused types and every other type has its own case.
        return accepted(type, MessageHeader{type});
    }
}

std::vector<std::uint8_t> TwoPlayerMessageCodec::encode(const Message& message)
{
    // The overload is chosen by the variant's held type, so adding a variant alternative without a
    // matching write overload fails to compile.
    return std::visit([](const auto& record) { return write(record); }, message);
}

} // namespace quorvane
