// The settings' sound flag as the movement pieces read it: 0 is on. Without a
// global controller (a level started on its own) the defaults hold: sound on.
#pragma once

#include "core/global_control.h"

namespace zubo {

inline bool soundOn() { return !GlobalControl::Instance || GlobalControl::Instance->sound == 0; }

}  // namespace zubo
