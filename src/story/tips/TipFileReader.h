#pragma once
// Reads the parsed tips file of a board scene into its tips per moment: an
// object whose keys are the moments of TipEvent, each a list of frame
// objects. A moment that is not a list, or a list holding anything but
// objects, is logged and has no tips; every moment is in the answer, in the
// order of TipEvent::All. Pure: the executors the tips become are made by
// TipDataBuilder, so this part runs without the game.
#include <map>
#include <string>
#include <vector>

#include "configuration/json/value.h"
#include "story/tips/TipData.h"

namespace quorvane {

class TipFileReader {
public:
    using Moments = std::map<std::string, std::vector<TipData>>;

    // A null value (no file) gives every moment without tips, silently.
    static Moments read(const json::value& tips);
};

} // namespace quorvane
