// The two-player board message on the receiving side: reading and checking
// a full 36-candy begin message (every cell repaired and placed), and
// writing one, against a goal of well under 50 microseconds a message.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "data/twoplayer/TwoPlayerMessageCodec.h"

namespace {

using namespace quorvane;

// A 6-row board with a candy in every cell, so every cell is checked.
GameBeginMessage fullBoard()
{
    // Every field set, and every cell of the grid filled, so the decoder checks each one.
    GameBeginMessage board;
    board.countTime = 90;
    board.answer = 12;
    board.resultSubType = 3;
    board.setTopicCode("ADD_10");
    for (int x = 0; x < GridCellInfoColumns; ++x) {
        for (int y = 0; y < GridCellInfoRows; ++y) {
            GridCellInfo& cell = board.grid[x][y];
            cell.i = x;
            cell.j = y;
            cell.num1 = x + 3;
            cell.num2 = y + 1;
            cell.op = '+';
            // Cycles through the picture count, so each index stays in range.
            cell.candyIndex = (x + y) % GridCellInfo::CandyPictureCount;
            writeTextField(cell.skillCode, GridCellInfo::SkillCodeSize, "ADD_WITHIN_20");
            cell.skillTypeSequence = 40;
            cell.correctAnswer = 12;
            // The answer is x + y + 4, so only cells with x + y = 8 are correct: x = 5, y = 3
            // gives 12, isCorrect 1 and tag -8888; the others carry their answer as the tag.
            cell.answer = x + y + 4;
            cell.isCorrect = cell.answer == 12 ? 1 : 0;
            cell.tag = cell.isCorrect ? -8888 : cell.answer;
        }
    }
    return board;
}

void BM_DecodeBeginMessage(benchmark::State& state)
{
    // Encoded once, outside the loop, so only decoding is timed.
    const std::vector<std::uint8_t> bytes = TwoPlayerMessageCodec::encode(fullBoard());
    for (auto _ : state) {
        TwoPlayerMessageCodec::Decoded decoded = TwoPlayerMessageCodec::decode(bytes);
        // A refused message ends the run with an error rather than timing the refusal path.
        if (decoded.outcome != TwoPlayerMessageCodec::Outcome::Accepted) {
            state.SkipWithError("the begin message was not accepted");
            break;
        }
        benchmark::DoNotOptimize(decoded);
    }
    // Iterations times the message's size, so the result also shows bytes a second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeBeginMessage)->Unit(benchmark::kMicrosecond);

void BM_EncodeBeginMessage(benchmark::State& state)
{
    // Built once; each iteration times only the encoding, and DoNotOptimize keeps the bytes from
    // being dropped.
    const TwoPlayerMessageCodec::Message board = fullBoard();
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = TwoPlayerMessageCodec::encode(board);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeBeginMessage)->Unit(benchmark::kMicrosecond);

void BM_DecodeMoveMessage(benchmark::State& state)
{
    // A move message with only x and y set; its outcome is not checked.
    const std::vector<std::uint8_t> bytes = TwoPlayerMessageCodec::encode(MoveMessage{.x = 4, .y = 2});
    for (auto _ : state) {
        TwoPlayerMessageCodec::Decoded decoded = TwoPlayerMessageCodec::decode(bytes);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DecodeMoveMessage)->Unit(benchmark::kMicrosecond);

} // namespace
