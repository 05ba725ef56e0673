#pragma once
// What a tip needs of the learner it coaches: the id and the candy total
// stored when the moment ran. A plain value, looked up for each run.
#include <cstdint>

namespace quorvane {

struct TipStudent {
    std::int32_t id = 0;
    std::int64_t totalCandies = 0;
};

} // namespace quorvane
