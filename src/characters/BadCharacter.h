#pragma once
// Marks the opponents: ruveduzs, villains and breakable props.
#include "characters/Character.h"

namespace quorvane {

class BadCharacter : public virtual Character {};

} // namespace quorvane
