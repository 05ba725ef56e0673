#pragma once
// Puts a node at a position at once.
#include <memory>

#include "platform/engine/Point.h"
#include "platform/engine/actions/ActionInstant.h"

namespace quorvane {

class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(const Point& position);
    std::shared_ptr<Action> clone() const override;
    void update(double t) override;

private:
    explicit Place(const Point& where) : position(where) {}

    Point position;
};

} // namespace quorvane
