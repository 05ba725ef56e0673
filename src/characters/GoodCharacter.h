#pragma once
// Marks the player-side characters (the monsters and their friends).
#include "characters/Character.h"

namespace quorvane {

class GoodCharacter : public virtual Character {};

} // namespace quorvane
