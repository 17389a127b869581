// The outcome of one attempt at a level, and whether it has been played. The
// first win or loss ends the attempt; a later one (a second victim, the border after a bullet, an impact
// still waiting when the level was won) must spend no heart and load nothing.
// Whoever is about to act on a win or a loss asks decide() first and acts only
// when it returns true. The record lives with the active scene: loading any
// scene starts a new attempt.
#pragma once

#include "platform/object.h"

namespace zubo {

// Left: the player restarted or left the level through the in-level menu.
enum class AttemptOutcome { None = 0, Won = 1, Lost = 2, Left = 3 };

namespace attempt {

// Records `outcome` for the attempt running in `self`'s engine. True for the
// first decision of the attempt; false, recording nothing, once it has one.
bool decide(const Component& self, AttemptOutcome outcome);
// What the running attempt ended with (None while it is still being played).
AttemptOutcome outcome(const Component& self);

// The swipe directors call this for every swipe they take: from then on,
// leaving the level loses a position the player worked for.
void notePlayed(const Component& self);
// Whether a swipe was taken since the running attempt's scene started.
bool played(const Component& self);

}  // namespace attempt
}  // namespace zubo
