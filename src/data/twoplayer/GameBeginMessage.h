#pragma once
// The record in which one board travels to the other half of a two-player
// match: player 1's clock, the wanted answer, the 6 x 6 cells, the result
// subtype and the topic code. A fixed little-endian layout sent byte for
// byte, so every field is read as untrusted input. Plain data only: lower
// folders (the play recorder) may include it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "data/twoplayer/GridCellInfo.h"

namespace quorvane {

// Opens every two-player message: its type.
struct MessageHeader {
    std::int32_t messageType = 0;
};

struct GameBeginMessage {
    static constexpr std::int32_t MessageType = 1;
    static constexpr std::size_t TopicCodeSize = 50;

    MessageHeader header{MessageType};
    std::int32_t countTime = 0;
    std::int32_t answer = 0;
    GridCellInfoGrid grid{}; // [column x][row y]
    std::int32_t resultSubType = 0;
    char topicCode[TopicCodeSize] = {}; // UTF-8, ended by a zero byte
    std::uint8_t padding[2] = {};

    std::string topicCodeText() const { return readTextField(topicCode, TopicCodeSize); }
    void setTopicCode(const std::string& code) { writeTextField(topicCode, TopicCodeSize, code); }

    // The message held by exactly these bytes, or none when the size or the
    // message type is not that of a begin message.
    static std::optional<GameBeginMessage> fromBytes(const void* data, std::size_t size)
    {
        if (!data || size != sizeof(GameBeginMessage))
            return std::nullopt;
        GameBeginMessage message;
        std::memcpy(&message, data, sizeof(GameBeginMessage));
        if (message.header.messageType != MessageType)
            return std::nullopt;
        return message;
    }
};

static_assert(std::endian::native == std::endian::little,
              "GameBeginMessage is exchanged as little-endian bytes");
static_assert(sizeof(GameBeginMessage) == 3524);
static_assert(offsetof(GameBeginMessage, countTime) == 4);
static_assert(offsetof(GameBeginMessage, answer) == 8);
static_assert(offsetof(GameBeginMessage, grid) == 12);
static_assert(offsetof(GameBeginMessage, resultSubType) == 3468);
static_assert(offsetof(GameBeginMessage, topicCode) == 3472);

} // namespace quorvane
