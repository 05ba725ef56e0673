// The board pattern reader on arbitrary text, for both board heights: every
// group it keeps has at least one pattern, every pattern has exactly the
// board's rows of six cells, and the board finds a candy exactly where a
// cell holds 1, as many as its count says (what it fills with equations).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <spdlog/spdlog.h>

#include "equations/generators/PatternFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quorvane::PatternFileReader;
    static const bool silenced = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    static_cast<void>(silenced);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const int rows : {4, 6}) {
        for (const auto& group : PatternFileReader::read(text, rows, "fuzz")) {
            if (group.patterns().empty()) {
                std::abort();
            }
            for (const auto& pattern : group.patterns()) {
                if (pattern.arrangement().size() != static_cast<std::size_t>(rows)) {
                    std::abort();
                }
                std::int32_t candies = 0;
                for (int r = 0; r < rows; ++r) {
                    const auto& row = pattern.arrangement()[static_cast<std::size_t>(r)];
                    if (row.size() != static_cast<std::size_t>(PatternFileReader::kBoardColumns)) {
                        std::abort();
                    }
                    for (int c = 0; c < PatternFileReader::kBoardColumns; ++c) {
                        const bool candy = row[static_cast<std::size_t>(c)] == 1;
                        if (pattern.hasEquationAt(c, r) != candy) {
                            std::abort();
                        }
                        candies += candy ? 1 : 0;
                    }
                }
                if (pattern.totalEquations() != candies) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
