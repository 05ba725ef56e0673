// Writes the two-player fuzzer's starting corpus: one well-formed message of
// each type the protocol uses, encoded by the codec itself, so the seeds
// follow the wire format wherever it goes and no binary file is kept in the
// repository. scripts/fuzz runs it into the corpus folder before fuzzing.
// Usage: two_player_message_seeds FOLDER
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SeedWriter.h"
#include "data/twoplayer/TwoPlayerMessageCodec.h"

using namespace quorvane;

namespace {

GameBeginMessage beginMessage()
{
    GameBeginMessage begin;
    begin.countTime = 90;
    begin.answer = 7;
    begin.resultSubType = 1;
    begin.setTopicCode("EQUAL_TO");
    // A full board: every cell a candy at its own place, every third correct.
    for (int x = 0; x < GridCellInfoColumns; ++x) {
        for (int y = 0; y < GridCellInfoRows; ++y) {
            GridCellInfo& cell = begin.grid[x][y];
            cell.i = x;
            cell.j = y;
            cell.num1 = x + 1;
            cell.num2 = y + 1;
            cell.op = '+';
            cell.tag = (x + y) % 3 == 0 ? -8888 : x + y + 2;
            cell.candyIndex = (x * GridCellInfoRows + y) % GridCellInfo::CandyPictureCount;
            writeTextField(cell.skillCode, GridCellInfo::SkillCodeSize, "ADD_10");
            cell.skillTypeSequence = 30;
            cell.correctAnswer = 7;
            cell.answer = x + y + 2;
            cell.isCorrect = (x + y) % 3 == 0 ? 1 : 0;
        }
    }
    return begin;
}

std::vector<std::pair<std::string, TwoPlayerMessageCodec::Message>> seeds()
{
    RandomNumberMessage random;
    random.randomNumber = 4294967295u;
    random.rows = 6;
    MoveMessage move;
    move.x = 3;
    move.y = 2;
    ConsumeCandyMessage consume;
    consume.x = 5;
    consume.y = 1;
    GameOverMessage over;
    over.senderWon = 1;
    CandyCountsMessage counts;
    counts.player1Candies = 4;
    counts.player2Candies = 5;
    RefreshingStatusMessage waiting;
    waiting.header.messageType = MessageHeader::WaitingForRefresh;
    RefreshingStatusMessage refreshing;
    return {
        {"type00_random_number", random},
        {"type01_game_begin", beginMessage()},
        {"type02_after_init", MessageHeader{MessageHeader::AfterInit}},
        {"type03_move", move},
        {"type04_consume_candy", consume},
        {"type05_dismiss_popup", MessageHeader{MessageHeader::DismissPopup}},
        {"type06_active", MessageHeader{MessageHeader::Active}},
        {"type11_game_over", over},
        {"type12_candy_counts", counts},
        {"type13_waiting_for_refresh", waiting},
        {"type14_refreshing", refreshing},
    };
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<fuzz::Seed> encoded;
    for (const auto& [name, message] : seeds()) {
        const std::vector<std::uint8_t> bytes = TwoPlayerMessageCodec::encode(message);
        encoded.push_back({name, std::string(bytes.begin(), bytes.end())});
    }
    return fuzz::writeSeeds(argc, argv, encoded, [](const std::string& bytes) {
        const auto decoded = TwoPlayerMessageCodec::decode(bytes.data(), bytes.size());
        return decoded.outcome == TwoPlayerMessageCodec::Outcome::Accepted ? std::string()
                                                                           : std::string("it does not decode");
    });
}
