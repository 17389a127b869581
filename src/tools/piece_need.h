// Whether a level needs one of its pieces: the test of a piece's first level,
// which should not be won without the one new thing it teaches.
#pragma once

#include <string>

#include "tools/level_solver.h"

namespace zubo::tools {

// `piece` is a kind of the report's pieces column. A piece a character uses
// (escalators, inverters, buttons, switches, ice, bombs) is needed when no
// line of at most `within` swipes wins without using it: riding an
// escalator, crossing an inverter or a switch, pressing a button, breaking
// an ice block, the lantern lighting a bomb. A deadly piece (spikes, walkers,
// guns) is never crossed on a win, so it is needed when it takes a win away:
// with it made harmless, some line of at most `within` swipes wins by
// crossing it. False for a kind the map does not have.
bool needsPiece(const SolverLevel& level, const std::string& piece, int within);

}  // namespace zubo::tools
