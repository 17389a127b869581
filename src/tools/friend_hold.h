// The hold that chapter 1's level 4 teaches: a friend right in front keeps a
// character where it is, even when that friend slides away in the same swipe
// (where it stands is judged before anyone moves).
#pragma once

#include "tools/level_solver.h"

namespace zubo::tools {

// True when swiping `s` took `before` to `after` with some character kept in
// place by a friend right in front of it (the way the group moves, the
// inverter counted) that moved in that swipe.
bool friendHeldBack(const State& before, Swipe s, const State& after);

}  // namespace zubo::tools
