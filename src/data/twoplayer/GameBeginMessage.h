#pragma once
// The record in which one board travels to the other half of a two-player
// match: player 1's clock, the wanted answer, the 6 x 6 cells, the result
// subtype and the topic code. Read from the wire only through
// TwoPlayerMessageCodec, which checks every field. Plain data only: lower
// folders (the play recorder) may include it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "data/twoplayer/GridCellInfo.h"
#include "data/twoplayer/MessageHeader.h"

namespace quorvane {

struct GameBeginMessage {
    static constexpr std::int32_t MessageType = MessageHeader::GameBegin;
    static constexpr std::size_t TopicCodeSize = 50;
    static constexpr std::size_t WireSize = 3524;

    MessageHeader header{MessageType};
    std::int32_t countTime = 0;
    std::int32_t answer = 0;
    GridCellInfoGrid grid{}; // [column x][row y]
    std::int32_t resultSubType = 0;
    char topicCode[TopicCodeSize] = {}; // UTF-8, ended by a zero byte
    std::uint8_t padding[2] = {};

    std::string topicCodeText() const { return readTextField(topicCode, TopicCodeSize); }
    void setTopicCode(const std::string& code) { writeTextField(topicCode, TopicCodeSize, code); }

    // The message held by exactly these bytes, checked and repaired as the
    // codec does; none (and a log line) when they are not a sound begin
    // message.
    static std::optional<GameBeginMessage> fromBytes(const void* data, std::size_t size);

    bool operator==(const GameBeginMessage&) const = default;
};

// The wire layout, for reference; the codec writes the fields one by one.
static_assert(sizeof(GameBeginMessage) == GameBeginMessage::WireSize);
static_assert(offsetof(GameBeginMessage, countTime) == 4);
static_assert(offsetof(GameBeginMessage, answer) == 8);
static_assert(offsetof(GameBeginMessage, grid) == 12);
static_assert(offsetof(GameBeginMessage, resultSubType) == 3468);
static_assert(offsetof(GameBeginMessage, topicCode) == 3472);

} // namespace quorvane
