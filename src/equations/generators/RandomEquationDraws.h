#pragma once
// The generators' draws in the game: QuorvaneRandom's bounded draw, so one
// seed repeats a whole board. The shared instance is EquationDraws::shared().
#include "equations/generators/EquationDraws.h"

namespace quorvane {

class RandomEquationDraws : public EquationDraws {
public:
    int between(int first, int other) override;
};

} // namespace quorvane
