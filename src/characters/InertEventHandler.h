#pragma once
// A power whose class is named in a character's power list but does not act
// yet: it accepts no event. Registered under each such class name, so power
// lists keep their final order. Owned by its character.
#include <string>

#include "characters/BaseEventHandler.h"

namespace quorvane {

class InertEventHandler : public BaseEventHandler {
public:
    explicit InertEventHandler(std::string powerClass) : className(std::move(powerClass)) {}

    const std::string& powerClassName() const { return className; }

private:
    std::string className;
};

} // namespace quorvane
