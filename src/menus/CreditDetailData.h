#pragma once
// One line of the credits: its text and colour. A plain value the credits
// screen builds its list from.
#include <string>
#include <utility>

#include "platform/engine/Color.h"

namespace quorvane {

class CreditDetailData {
public:
    CreditDetailData(std::string label, const Color& color) : label(std::move(label)), color(color) {}

    const std::string& getLabel() const { return label; }
    const Color& getColor() const { return color; }

private:
    std::string label;
    Color color;
};

} // namespace quorvane
