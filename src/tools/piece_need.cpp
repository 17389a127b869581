#include "tools/piece_need.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace zubo::tools {

namespace {

bool deadlyKind(const std::string& piece) { return piece == "spikes" || piece == "walkers" || piece == "guns"; }

// The cells a swipe touches the piece on when a player's path enters them;
// the level's coins are replaced by them, since applySwipe names the coins a
// swipe's players cross. Pieces told by the state (a button spent, ice
// broken, the swipes turned, a bomb lit) need no cells.
std::vector<Cell> cellsOf(const SolverLevel& L, const std::string& piece) {
    std::vector<Cell> out;
    if (piece == "escalators")
        for (const Escalator& e : L.escalators) out.push_back(e.cell);
    if (piece == "switches")
        for (const Trigger& t : L.triggers)
            if (!t.once) out.push_back(t.cell);
    if (piece == "walkers" || piece == "guns") out = L.hazards;
    if (piece == "spikes")
        for (int y = 0; y < L.height; ++y)
            for (int x = 0; x < L.width; ++x) {
                const Cell c{x, y};
                const bool hazard = std::find(L.hazards.begin(), L.hazards.end(), c) != L.hazards.end();
                if (L.isDeadly(x, y) && !L.hole[size_t(y * L.width + x)] && !hazard) out.push_back(c);
            }
    return out;
}

bool touchedByState(const std::string& piece, const State& before, const State& after) {
    if (piece == "buttons") return before.spent != after.spent;
    if (piece == "ice") return before.broken != after.broken;
    if (piece == "inverters") return before.inverse != after.inverse;
    if (piece == "bombs") return before.lit != after.lit;
    return false;
}

}  // namespace

bool needsPiece(const SolverLevel& level, const std::string& piece, int within) {
    SolverLevel L = level;
    L.coins = cellsOf(level, piece);
    const bool deadly = deadlyKind(piece);
    if (deadly) {
        if (L.coins.empty()) return false;
        for (const Cell& c : L.coins) L.deadly[size_t(c.y * L.width + c.x)] = 0;
        L.hazards.clear();
    }
    // Breadth first over positions and whether the line so far has touched
    // the piece, to `within` swipes: a used piece is never touched, a deadly
    // one must be.
    using Key = std::tuple<std::vector<Cell>, uint64_t, uint64_t, uint64_t, uint64_t, bool, bool>;
    auto keyOf = [&L](const State& s, bool touched) {
        State c = canonical(L, s);
        return Key{c.movers, c.doorsOpen, c.spent, c.broken, c.lit, c.inverse, touched};
    };
    std::map<Key, int> seen;
    std::vector<std::pair<State, bool>> layer{{startOf(L), false}};
    seen[keyOf(layer[0].first, false)] = 0;
    for (int depth = 0; depth <= within && !layer.empty(); ++depth) {
        std::vector<std::pair<State, bool>> next;
        for (auto& [s, touched] : layer) {
            if (isWon(L, s)) {
                if (touched == deadly) return deadly;
                continue;
            }
            for (int d = 0; d < 4; ++d) {
                State n = s;
                std::vector<int> crossed;
                if (applySwipe(L, n, Swipe(d), crossed) != Outcome::Moved) continue;
                const bool touches = !crossed.empty() || touchedByState(piece, s, n);
                if (touches && !deadly) continue;
                const bool t = touched || touches;
                if (seen.emplace(keyOf(n, t), depth + 1).second) next.emplace_back(std::move(n), t);
            }
        }
        layer = std::move(next);
    }
    return !deadly;
}

}  // namespace zubo::tools
