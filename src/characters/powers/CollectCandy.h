#pragma once
// The candies a character has eaten (the monster answers its candy power's count).

namespace quorvane {

class CollectCandy {
public:
    virtual ~CollectCandy() = default;

    virtual int getCandyCount() const = 0;
};

} // namespace quorvane
