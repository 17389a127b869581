#include "tools/level_solver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <tuple>

namespace zubo::tools {

const char* swipeName(Swipe s) {
    // Indexed by the enum's value, so the order must follow Swipe; swipeFromName searches the same
    // table.
    static const char* names[] = {"right", "left", "up", "down"};
    return names[int(s)];
}

bool swipeFromName(const std::string& name, Swipe& out) {
    for (int d = 0; d < 4; ++d)
        if (name == swipeName(Swipe(d))) {
            out = Swipe(d);
            return true;
        }
    return false;
}

// False outside the map, like the two tests below: a ray therefore runs on past the edge until its
// reach ends, while a grid glide stops there because the edge is not floor.
bool SolverLevel::isWall(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && wall[size_t(y * width + x)];
}
bool SolverLevel::isDeadly(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && deadly[size_t(y * width + x)];
}
bool SolverLevel::isFloor(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && !wall[size_t(y * width + x)] &&
           !hole[size_t(y * width + x)];
}

namespace {

// Escalators, bugs and cannons, which only the ray floor has. False for a role
// the model does not know there.
bool addMovingPiece(const content::LevelDoc& L, SolverLevel& m, const std::string& role, Cell at) {
    const bool known = role.rfind("escalator ", 0) == 0 || role == "walker" || role == "gun";
    if (!known) return role != "inverter" && role != "bomb";  // floor, places and decoration take no part
    if (L.model == "grid") return false;
    if (role == "gun") {
        m.wall[size_t(at.y * m.width + at.x)] = 1;  // it stands on the blocking layer
        return true;
    }
    if (role == "walker") return true;  // its round is marked once the whole map is read
    Swipe d;
    if (!swipeFromName(role.substr(10), d)) return false;
    m.escalators.push_back({at, d});
    return true;
}

std::optional<Cell> placeNamed(const content::LevelDoc& L, const std::string& ref) {
    const std::string name = ref.rfind("@/", 0) == 0 ? ref.substr(2) : ref;
    for (const auto& o : L.extras) {
        if (!o.is_object() || o.value("name", std::string()) != name) continue;
        auto p = o.find("position");
        if (p == o.end() || !p->is_array() || p->size() < 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
            return std::nullopt;
        return Cell{int(std::lround((*p)[0].get<double>())), int(std::lround((*p)[1].get<double>()))};
    }
    return std::nullopt;
}

// The places a bug walks between, in order, from its LadyBugScript; empty when
// it names none it can find.
std::vector<Cell> roundOf(const content::LevelDoc& L, const content::Json& use) {
    std::vector<Cell> out;
    auto comps = use.find("components");
    if (comps == use.end() || !comps->is_array()) return out;
    for (const auto& c : *comps) {
        if (!c.is_object() || c.value("type", std::string()) != "LadyBugScript") continue;
        auto places = c.find("Places");
        if (places == c.end() || !places->is_array()) continue;
        for (const auto& ref : *places) {
            std::optional<Cell> p = ref.is_string() ? placeNamed(L, ref.get<std::string>()) : std::nullopt;
            if (!p) return {};
            out.push_back(*p);
        }
    }
    return out;
}

void markDeadly(SolverLevel& m, Cell c) {
    if (c.x < 0 || c.y < 0 || c.x >= m.width || c.y >= m.height) return;
    const size_t i = size_t(c.y * m.width + c.x);
    if (m.deadly[i]) return;
    m.deadly[i] = 1;
    m.hazards.push_back(c);
}

// A bug's round (every cell between its places, walking from the last back to
// the first) and a cannon's column (its bullets pass walls down to an eater)
// are deadly whenever a character is there, since when the bug or a bullet
// is there hangs on the moment.
void markHazards(const content::LevelDoc& L, SolverLevel& m) {
    if (L.model == "grid") return;
    for (int y = 0; y < L.height; ++y)
        for (int x = 0; x < L.width; ++x) {
            auto it = L.legend.find(L.at(x, y));
            if (it == L.legend.end()) continue;
            const auto& e = it->second;
            for (size_t u = 0; u < e.roles.size() && u < e.uses.size(); ++u) {
                if (e.roles[u] == "walker") {
                    std::vector<Cell> round = roundOf(L, e.uses[u]);
                    if (round.empty()) {
                        m.unsupported = "a bug at column " + std::to_string(x) + " names no places it walks";
                        return;
                    }
                    round.insert(round.begin(), Cell{x, y});  // it walks to its first place first
                    for (size_t k = 0; k < round.size(); ++k) {
                        Cell a = round[k], b = round[k + 1 < round.size() ? k + 1 : 1 % round.size()];
                        if (a.x != b.x && a.y != b.y) {
                            m.unsupported = "a bug walks off the rows and columns";
                            return;
                        }
                        const int dx = (b.x > a.x) - (b.x < a.x), dy = (b.y > a.y) - (b.y < a.y);
                        const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
                        for (int t = 0; t <= n; ++t) markDeadly(m, {a.x + t * dx, a.y + t * dy});
                    }
                } else if (e.roles[u] == "gun") {
                    if (e.uses[u].contains("rotation") && e.uses[u]["rotation"] != 0) {
                        m.unsupported = "a cannon turned from firing down";
                        return;
                    }
                    for (int cy = y - 1; cy >= 0; --cy) {
                        auto below = L.legend.find(L.at(x, cy));
                        bool eater = false;
                        if (below != L.legend.end())
                            for (const auto& use : below->second.uses) eater = eater || use.value("prefab", std::string()) == "Eater";
                        if (eater) break;
                        markDeadly(m, {x, cy});
                    }
                }
            }
        }
}

}  // namespace

SolverLevel withoutHazards(SolverLevel m) {
    for (const Cell& c : m.hazards) m.deadly[size_t(c.y * m.width + c.x)] = 0;
    m.hazards.clear();
    return m;
}

SolverLevel modelOf(const content::LevelDoc& L) {
    SolverLevel m;
    m.grid = L.model == "grid";
    m.width = L.width;
    m.height = L.height;
    m.wall.assign(size_t(m.width * m.height), 0);
    m.deadly.assign(size_t(m.width * m.height), 0);
    m.hole.assign(size_t(m.width * m.height), 0);
    std::map<char, std::vector<int>> doorsBySymbol;
    std::map<char, std::vector<int>> triggersBySymbol;
    for (int y = L.height - 1; y >= 0; --y)  // the builder's order: top row first
        for (int x = 0; x < L.width; ++x) {
            char c = L.at(x, y);
            size_t i = size_t(y * m.width + x);
            if (c == ' ') m.hole[i] = 1;
            auto it = L.legend.find(c);
            if (it == L.legend.end()) continue;
            for (auto& role : it->second.roles) {
                if (role == "wall") m.wall[i] = 1;
                else if (role == "player" || role == "guy") {
                    m.movers.push_back({x, y});
                    m.guy.push_back(role == "guy");
                } else if (role == "goal") m.goals.push_back({x, y});
                else if (role == "deadly") m.deadly[i] = 1;
                else if (role == "hole" || role == "outside") {
                    m.hole[i] = 1;
                    if (!m.grid) m.deadly[i] = 1;
                } else if (role == "door" || role == "open door") {
                    doorsBySymbol[c].push_back(int(m.doors.size()));
                    m.doors.push_back({{x, y}, role == "open door"});
                } else if (role == "button" || role == "switch") {
                    triggersBySymbol[c].push_back(int(m.triggers.size()));
                    m.triggers.push_back({{x, y}, role == "button", {}});
                } else if (role.rfind("ice ", 0) == 0) {
                    Swipe d;
                    if (!swipeFromName(role.substr(4), d)) m.unsupported = "unknown ice role \"" + role + "\"";
                    else m.ices.push_back({{x, y}, d});
                } else if (role == "inverter" && !m.grid) {
                    m.inverters.push_back({x, y});
                } else if (role == "bomb" && !m.grid) {
                    m.bombs.push_back({x, y});
                } else if (role == "coin") {
                    m.coins.push_back({x, y});
                } else if (!addMovingPiece(L, m, role, {x, y})) {
                    m.unsupported = "the solver does not model \"" + role + "\" on the " + L.model + " floor";
                }
            }
        }
    markHazards(L, m);
    for (const auto& link : L.links)
        for (int t : triggersBySymbol[link.from])
            for (char to : link.to)
                for (int d : doorsBySymbol[to]) m.triggers[size_t(t)].doors.push_back(d);
    // Only a button or a switch brings a door's cell in line with its tag, so
    // a door none of them lists never blocks.
    std::vector<char> listed(m.doors.size(), 0);
    for (auto& t : m.triggers)
        for (int d : t.doors) listed[size_t(d)] = 1;
    for (size_t i = 0; i < m.doors.size(); ++i)
        if (!listed[i]) m.doors[i].openAtStart = true;
    if (m.doors.size() > 64 || m.triggers.size() > 64 || m.ices.size() > 64 || m.bombs.size() > 64)
        m.unsupported = "more than 64 doors, buttons, ice blocks or bombs";
    if (m.movers.empty() && m.unsupported.empty()) m.unsupported = "the level has no character";
    // A level without goals is won some other way (a boss beaten): only playing it can tell.
    if (m.goals.empty() && m.unsupported.empty()) m.unsupported = "the level has no goal";
    return m;
}

State startOf(const SolverLevel& L) {
    State s;
    s.movers = L.movers;
    for (size_t i = 0; i < L.doors.size(); ++i)
        if (L.doors[i].openAtStart) s.doorsOpen |= uint64_t(1) << i;
    return s;
}

namespace {

Cell step(Cell c, Swipe s) {
    switch (s) {
        case Swipe::Right: return {c.x + 1, c.y};
        case Swipe::Left: return {c.x - 1, c.y};
        case Swipe::Up: return {c.x, c.y + 1};
        case Swipe::Down: return {c.x, c.y - 1};
    }
    return c;
}

Swipe opposite(Swipe s) {
    switch (s) {
        case Swipe::Right: return Swipe::Left;
        case Swipe::Left: return Swipe::Right;
        case Swipe::Up: return Swipe::Down;
        case Swipe::Down: return Swipe::Up;
    }
    return s;
}

// The smaller the key, the further ahead the cell lies. For a swipe right, x = 5 gives -5 and x =
// 2 gives -2, so the mover at 5 is resolved first.
int aheadKey(Cell c, Swipe s) {
    switch (s) {
        case Swipe::Right: return -c.x;
        case Swipe::Left: return c.x;
        case Swipe::Up: return -c.y;
        case Swipe::Down: return c.y;
    }
    return 0;
}

// Checks the doors against the state passed in, so the same test serves the position before a
// swipe and the one after it.
bool closedDoorAt(const SolverLevel& L, const State& st, Cell c) {
    for (size_t i = 0; i < L.doors.size(); ++i)
        if (L.doors[i].cell == c && !(st.doorsOpen >> i & 1)) return true;
    return false;
}

int escalatorAt(const SolverLevel& L, Cell c) {
    for (size_t i = 0; i < L.escalators.size(); ++i)
        if (L.escalators[i].cell == c) return int(i);
    return -1;
}

// On the ray floor a door told to close waits, open, while a character rests
// on its cell.
bool rayDoorShutAt(const SolverLevel& L, const State& st, Cell c) {
    return closedDoorAt(L, st, c) && std::find(st.movers.begin(), st.movers.end(), c) == st.movers.end();
}

bool standingIceAt(const SolverLevel& L, const State& st, Cell c) {
    for (size_t i = 0; i < L.ices.size(); ++i)
        if (L.ices[i].cell == c && !(st.broken >> i & 1)) return true;
    return false;
}

// Returns indices rather than cells, so that paths and guy can still be looked up by mover. Movers
// level with each other keep their list order, which makes the result repeatable.
std::vector<size_t> frontMostFirst(const std::vector<Cell>& movers, Swipe s) {
    std::vector<size_t> order(movers.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return aheadKey(movers[a], s) < aheadKey(movers[b], s); });
    return order;
}

// Ray: the clearance pass, then each mover's scan, both in the way the group
// moves (the other one once inverted). Fills `paths` with the cells each
// mover crosses.
void rayMove(const SolverLevel& L, const State& st, std::vector<Cell>& movers, Swipe way,
             std::vector<std::vector<Cell>>& paths) {
    auto blocked = [&](Cell c) { return L.isWall(c.x, c.y) || rayDoorShutAt(L, st, c) || standingIceAt(L, st, c); };
    auto escalator = [&](Cell c) { return escalatorAt(L, c) >= 0; };
    const std::vector<Cell> before = movers;
    auto beforeAt = [&](Cell c) -> int {
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] == c) return int(i);
        return -1;
    };
    const std::vector<size_t> order = frontMostFirst(before, way);
    // Pass 1: room in front, measured before anyone moves. A ray that meets
    // nothing within its reach leaves no room either.
    std::vector<char> permit(movers.size(), 0);
    for (size_t i : order) {
        bool seen = false;
        Cell n = before[i];
        for (int k = 1; k <= L.rayReach && !seen; ++k) {
            n = step(n, way);
            seen = blocked(n) || beforeAt(n) >= 0 || escalator(n);
        }
        Cell first = step(before[i], way);
        permit[i] = seen && !(blocked(first) || beforeAt(first) >= 0 || escalator(first));
    }
    // Pass 2, front-most first. Positions are those before the swipe; a
    // character counts as making room when it has started, or, not yet
    // asked, when pass 1 gave it room.
    std::vector<char> started(movers.size(), 0);
    for (size_t i : order) {
        const Cell c = before[i];
        Cell first = step(c, way);
        if (blocked(first) || beforeAt(first) >= 0 || escalator(first)) continue;  // the one-tile gate
        int passed = 0, dist = 0;
        bool stopped = false;
        Cell n = c;
        for (int k = 1; k <= L.rayReach && !stopped; ++k) {
            n = step(n, way);
            if (blocked(n)) {
                dist = k - 1 - passed;
                stopped = true;
                break;
            }
            int other = beforeAt(n);
            if (other >= 0) {
                if (!started[size_t(other)] && !permit[size_t(other)]) {
                    dist = k - 1 - passed;  // in front of a character that stands
                    stopped = true;
                    break;
                }
                ++passed;
            }
            if (escalator(n)) {
                dist = k - passed;  // onto it, or one tile back for each mover passed
                stopped = true;
                break;
            }
        }
        if (!stopped) continue;  // the ray meets nothing it can stop at: stay
        Cell at = c;
        for (int k = 1; k <= dist; ++k) {
            at = step(at, way);
            paths[i].push_back(at);
        }
        movers[i] = at;
        started[i] = 1;
    }
}

// Grid: the grid manager's resolution over filled cells. A door shut on a
// character at rest is filled only once the character has left.
void gridMove(const SolverLevel& L, const State& st, std::vector<Cell>& movers, Swipe s,
              std::vector<std::vector<Cell>>& paths) {
    // Holds what blocks a glide at this moment and is updated after each mover, so those behind
    // see where the ones ahead came to rest.
    std::set<Cell> filled(movers.begin(), movers.end());
    for (size_t i = 0; i < L.doors.size(); ++i)
        if (!(st.doorsOpen >> i & 1)) filled.insert(L.doors[i].cell);
    for (size_t i = 0; i < L.ices.size(); ++i)
        if (!(st.broken >> i & 1)) filled.insert(L.ices[i].cell);
    const std::vector<Cell> before = movers;
    for (size_t i : frontMostFirst(before, s)) {
        Cell c = before[i];
        // Tested against the old positions, not filled: a follower directly behind another
        // character stays even if that one has just slid away.
        if (std::find(before.begin(), before.end(), step(c, s)) != before.end()) continue;
        Cell d = c;
        for (;;) {
            Cell n = step(d, s);
            // The edge of the map is not floor, so the loop ends even with nothing in the way.
            if (!L.isFloor(n.x, n.y) || filled.count(n)) break;
            d = n;
            paths[i].push_back(d);
        }
        // The erase must come first, because a mover that could not slide has d equal to c and has
        // to remain in the set. A set keeps one entry per cell, so leaving a shut door's cell also
        // clears that door for the rest of this swipe.
        filled.erase(c);
        filled.insert(d);
        movers[i] = d;
    }
}

// When a glide of `length` tiles reaches `at` tiles from its start, in a unit
// common to every glide of one swipe. Grid glides keep one speed; a ray glide
// eases in (1 - cos) over a time proportional to its length.
double glideTime(bool grid, int length, double at) {
    at = std::clamp(at, 0.0, double(length));
    if (grid) return at;
    return length * std::acos(1.0 - at / length);
}

bool within1(Cell a, Cell b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// One ride: character `i`, at rest on an escalator, cast the escalator's way
// with every other character standing. Fills `leg` with the cells crossed.
void rideOnce(const SolverLevel& L, const State& st, size_t i, Swipe d, std::vector<Cell>& leg) {
    auto stops = [&](Cell c) {
        if (L.isWall(c.x, c.y) || closedDoorAt(L, st, c) || standingIceAt(L, st, c)) return true;
        return std::find(st.movers.begin(), st.movers.end(), c) != st.movers.end();
    };
    const Cell from = st.movers[i];
    Cell n = step(from, d);
    if (stops(n) || escalatorAt(L, n) >= 0) return;  // the one-tile gate
    for (int k = 1; k <= L.rayReach; ++k, n = step(n, d)) {
        if (stops(n)) return;
        leg.push_back(n);
        if (escalatorAt(L, n) >= 0) return;
    }
    leg.clear();  // the ray meets nothing within its reach: stay
}

// What a ride sets off on its way: spikes and lit bombs kill, the lantern
// lights bombs, buttons and switches flip their doors as it reaches them, a
// player breaks ice it runs at and leaves an inverter behind it.
Outcome afterRide(const SolverLevel& L, State& st, size_t i, Swipe d, const std::vector<Cell>& leg) {
    const Cell from = st.movers[i];
    const bool guy = L.guy[i];
    for (size_t j = 0; j < leg.size(); ++j) {
        const Cell c = leg[j];
        if (L.isDeadly(c.x, c.y)) return Outcome::Lost;
        for (size_t b = 0; b < L.bombs.size(); ++b) {
            if (!(L.bombs[b] == c)) continue;
            if (guy) st.lit |= uint64_t(1) << b;
            else if (st.lit >> b & 1) return Outcome::Lost;
        }
        for (size_t t = 0; t < L.triggers.size(); ++t) {
            const Trigger& tr = L.triggers[t];
            if (!(tr.cell == c) || (!tr.once && guy) || (tr.once && (st.spent >> t & 1))) continue;
            if (tr.once) st.spent |= uint64_t(1) << t;
            for (int door : tr.doors) st.doorsOpen ^= uint64_t(1) << door;
        }
    }
    // A door shut across the ride or onto a character waits, open, until its
    // cell is free, as for a glide.
    st.movers[i] = leg.back();
    if (guy) return Outcome::Moved;
    for (size_t k = 0; k < L.ices.size(); ++k) {
        const Ice& ice = L.ices[k];
        if (ice.breaksMoving != d || within1(from, ice.cell)) continue;
        for (const Cell& c : leg)
            if (within1(c, ice.cell)) st.broken |= uint64_t(1) << k;
    }
    for (const Cell& inv : L.inverters)
        for (size_t j = 0; j + 1 < leg.size(); ++j)
            if (leg[j] == inv) st.inverse = true;
    return Outcome::Moved;
}

// Once the swipe's glides have ended, the escalators carry on the characters
// at rest on them, one at a time, those that came to rest first first, until
// none moves. `paths` gets each ride's cells.
Outcome carryOnEscalators(const SolverLevel& L, State& st, std::vector<std::vector<Cell>>& paths) {
    if (L.escalators.empty()) return Outcome::Moved;
    std::vector<size_t> lastLeg(st.movers.size());
    for (size_t i = 0; i < paths.size(); ++i) lastLeg[i] = paths[i].size();
    std::vector<State> rounds;
    for (;;) {
        std::vector<size_t> riders;
        for (size_t i = 0; i < st.movers.size(); ++i)
            if (escalatorAt(L, st.movers[i]) >= 0) riders.push_back(i);
        // A ray glide lasts as long as it is long.
        std::stable_sort(riders.begin(), riders.end(), [&](size_t a, size_t b) { return lastLeg[a] < lastLeg[b]; });
        bool moved = false;
        for (size_t i : riders) {
            const int e = escalatorAt(L, st.movers[i]);
            if (e < 0) continue;
            const Swipe d = L.escalators[size_t(e)].carries;
            std::vector<Cell> leg;
            rideOnce(L, st, i, d, leg);
            lastLeg[i] = leg.size();
            if (leg.empty()) continue;
            if (Outcome o = afterRide(L, st, i, d, leg); o != Outcome::Moved) return o;
            paths[i].insert(paths[i].end(), leg.begin(), leg.end());
            moved = true;
        }
        if (!moved) return Outcome::Moved;
        // Escalators that hand a character round for ever: the game would never take another swipe.
        if (std::find(rounds.begin(), rounds.end(), st) != rounds.end()) return Outcome::Unsound;
        rounds.push_back(st);
    }
}

// Each coin a player's glide or ride crosses, once.
void takeCoins(const SolverLevel& L, const std::vector<std::vector<Cell>>& paths, std::vector<int>& taken) {
    taken.clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        if (L.guy[i]) continue;
        for (const Cell& c : paths[i])
            for (size_t k = 0; k < L.coins.size(); ++k)
                if (L.coins[k] == c && std::find(taken.begin(), taken.end(), int(k)) == taken.end())
                    taken.push_back(int(k));
    }
}

}  // namespace

Outcome applySwipe(const SolverLevel& L, State& st, Swipe s) {
    std::vector<int> coins;
    return applySwipe(L, st, s, coins);
}

Outcome applySwipe(const SolverLevel& L, State& st, Swipe s, std::vector<int>& coinsTaken) {
    const Swipe way = st.inverse && !L.grid ? opposite(s) : s;
    std::vector<Cell> movers = st.movers;
    std::vector<std::vector<Cell>> paths(movers.size());
    if (L.grid) gridMove(L, st, movers, s, paths);
    else rayMove(L, st, movers, way, paths);
    for (auto& path : paths)
        for (const Cell& c : path)
            if (L.isDeadly(c.x, c.y)) return Outcome::Lost;
    uint64_t lit = st.lit;
    for (size_t i = 0; i < movers.size(); ++i)
        for (const Cell& c : paths[i])
            for (size_t b = 0; b < L.bombs.size() && L.guy[i]; ++b)
                if (L.bombs[b] == c) lit |= uint64_t(1) << b;
    for (size_t i = 0; i < movers.size(); ++i)
        for (const Cell& c : paths[i])
            for (size_t b = 0; b < L.bombs.size() && !L.guy[i]; ++b)
                if (L.bombs[b] == c && (lit >> b & 1)) return st.lit >> b & 1 ? Outcome::Lost : Outcome::Unsound;

    // Buttons and switches in the order the glides enter them (a cell is
    // entered half a tile before its centre).
    struct Entry {
        double time;
        size_t trigger;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < movers.size(); ++i) {
        const int n = int(paths[i].size());
        for (int j = 1; j <= n; ++j)
            for (size_t t = 0; t < L.triggers.size(); ++t)
                if (L.triggers[t].cell == paths[i][size_t(j - 1)] && (L.triggers[t].once || !L.guy[i]))
                    entries.push_back({glideTime(L.grid, n, j - 0.5), t});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    State next = st;
    next.movers = movers;
    next.lit = lit;
    std::vector<std::vector<double>> flips(L.doors.size());
    for (const Entry& e : entries) {
        const Trigger& tr = L.triggers[e.trigger];
        if (tr.once && (next.spent >> e.trigger & 1)) continue;
        if (tr.once) next.spent |= uint64_t(1) << e.trigger;
        for (int d : tr.doors) {
            next.doorsOpen ^= uint64_t(1) << d;
            flips[size_t(d)].push_back(e.time);
        }
    }
    // Grid: a door crossed must stay open from the glide's entering its cell to
    // its leaving it; closing behind the glide is fine. A ray door told to
    // close waits while a glide is on its way across its cell or onto it, so
    // no ray glide meets a shut door; one that ends on its cell leaves the
    // door open until the character leaves.
    for (size_t i = 0; i < movers.size() && L.grid; ++i) {
        const int n = int(paths[i].size());
        for (int j = 1; j < n; ++j)
            for (size_t d = 0; d < L.doors.size(); ++d) {
                if (!(L.doors[d].cell == paths[i][size_t(j - 1)])) continue;
                const double in = glideTime(L.grid, n, j - 0.5), out = glideTime(L.grid, n, j + 0.5);
                int before = 0, during = 0;
                for (double f : flips[d]) {
                    if (f <= in) ++before;
                    else if (f < out) ++during;
                }
                if (before % 2 == 1 || during > 0) return Outcome::Unsound;
            }
    }
    // Ice and inverters answer players only.
    for (size_t i = 0; i < movers.size(); ++i) {
        if (paths[i].empty() || L.guy[i]) continue;
        for (size_t k = 0; k < L.ices.size(); ++k) {
            const Ice& ice = L.ices[k];
            if (ice.breaksMoving != way) continue;
            bool breaks = false;
            if (L.grid) {
                breaks = ice.cell == step(movers[i], way);  // slid up to it
            } else if (!within1(st.movers[i], ice.cell)) {
                for (const Cell& c : paths[i]) breaks = breaks || within1(c, ice.cell);
            }
            if (breaks) next.broken |= uint64_t(1) << k;
        }
        // An inverter turns the group around once a player has left it.
        for (const Cell& inv : L.inverters) {
            if (st.movers[i] == inv) next.inverse = true;
            for (size_t j = 0; j + 1 < paths[i].size(); ++j)
                if (paths[i][j] == inv) next.inverse = true;
        }
    }
    if (Outcome o = carryOnEscalators(L, next, paths); o != Outcome::Moved) return o;
    takeCoins(L, paths, coinsTaken);
    st = std::move(next);
    return Outcome::Moved;
}

bool isWon(const SolverLevel& L, const State& st) {
    // A goal waits for a player: the "guys" carry no goal pairing.
    for (const Cell& g : L.goals) {
        bool held = false;
        for (size_t i = 0; i < st.movers.size() && !held; ++i) held = !L.guy[i] && st.movers[i] == g;
        if (!held) return false;
    }
    // With no goals the loop finds nothing to refuse, so an empty list must be turned down here.
    return !L.goals.empty();
}

State canonical(const SolverLevel& L, State s) {
    // Players are alike; a "guys" character keeps its place in the list.
    std::vector<Cell> players;
    for (size_t i = 0; i < s.movers.size(); ++i)
        if (!L.guy[i]) players.push_back(s.movers[i]);
    std::sort(players.begin(), players.end());
    // Sorted players go back into the player slots only, because L.guy is read by index. Players
    // at x = 3 and x = 1 in one row come out as 1, 3, with any guy between them untouched.
    for (size_t i = 0, k = 0; i < s.movers.size(); ++i)
        if (!L.guy[i]) s.movers[i] = players[k++];
    return s;
}

bool wins(const SolverLevel& L, const std::vector<Swipe>& swipes) {
    State st = startOf(L);
    for (Swipe s : swipes) {
        // Checked before each swipe, so a list that wins early counts as a win whatever follows.
        if (isWon(L, st)) return true;
        if (applySwipe(L, st, s) != Outcome::Moved) return false;
    }
    return isWon(L, st);
}

Solution solve(const SolverLevel& L, size_t maxStates) { return solveFrom(L, startOf(L), maxStates); }

Solution solveFrom(const SolverLevel& L, const State& start, size_t maxStates) {
    Solution out;
    if (!L.unsupported.empty()) {
        out.why = L.unsupported;
        return out;
    }
    if (L.goals.empty()) {
        out.why = "the level has no goal";
        return out;
    }
    using Key = std::tuple<std::vector<Cell>, uint64_t, uint64_t, uint64_t, uint64_t, bool>;
    auto keyOf = [&L](const State& s) {
        State c = canonical(L, s);
        return Key{c.movers, c.doorsOpen, c.spent, c.broken, c.lit, c.inverse};
    };
    std::map<Key, std::pair<Key, int>> from;  // state -> (previous, swipe)
    std::queue<State> todo;
    from[keyOf(start)] = {Key{}, -1};
    todo.push(start);
    while (!todo.empty()) {
        State s = todo.front();
        todo.pop();
        if (isWon(L, s)) {
            out.solved = true;
            Key key = keyOf(s);
            while (from[key].second >= 0) {
                out.swipes.push_back(Swipe(from[key].second));
                key = from[key].first;
            }
            std::reverse(out.swipes.begin(), out.swipes.end());
            out.statesSeen = from.size();
            return out;
        }
        for (int d = 0; d < 4; ++d) {
            State n = s;
            if (applySwipe(L, n, Swipe(d)) != Outcome::Moved) continue;
            Key key = keyOf(n);
            if (from.count(key)) continue;
            from[key] = {keyOf(s), d};
            if (from.size() > maxStates) {
                out.why = "more than " + std::to_string(maxStates) + " positions; the search gave up";
                out.gaveUp = true;
                out.statesSeen = from.size();
                return out;
            }
            todo.push(n);
        }
    }
    out.statesSeen = from.size();
    out.why = "no sequence of swipes wins it (" + std::to_string(out.statesSeen) + " positions tried)";
    return out;
}

std::vector<Cell> openRuns(const SolverLevel& L) {
    std::vector<Cell> out;
    if (L.grid) return out;
    std::vector<char> seen(size_t(L.width * L.height), 0);
    std::vector<Cell> todo;
    auto inside = [&](Cell c) { return c.x >= 0 && c.y >= 0 && c.x < L.width && c.y < L.height; };
    auto visit = [&](Cell c) {
        // Marked when pushed, not when popped, so a cell reached from several sides enters the
        // list once. Doors and ice are ignored because they may open later.
        if (!inside(c) || L.isWall(c.x, c.y) || seen[size_t(c.y * L.width + c.x)]) return;
        seen[size_t(c.y * L.width + c.x)] = 1;
        todo.push_back(c);
    };
    for (const Cell& m : L.movers) visit(m);
    while (!todo.empty()) {
        Cell c = todo.back();
        todo.pop_back();
        bool open = false;
        for (int d = 0; d < 4; ++d) {
            Cell n = c;
            bool wall = false;
            for (int k = 1; k <= L.rayReach && !wall; ++k) {
                n = step(n, Swipe(d));
                wall = L.isWall(n.x, n.y);
            }
            // One direction without a wall is enough. Cells beyond the edge are not walls, so a
            // ray leaving the map counts as open.
            open = open || !wall;
            visit(step(c, Swipe(d)));
        }
        if (open) out.push_back(c);
    }
    // The walk takes cells from the back of the list, so they are found in no useful order;
    // sorting puts them by row, then by column.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace zubo::tools
