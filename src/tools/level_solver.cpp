#include "tools/level_solver.h"

#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <tuple>

namespace zubo::tools {

const char* swipeName(Swipe s) {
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
                else if (role == "player" || role == "guy") m.movers.push_back({x, y});
                else if (role == "goal") m.goals.push_back({x, y});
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
                    if (!m.grid) m.unsupported = "the solver does not model ice in ray levels yet";
                    else if (!swipeFromName(role.substr(4), d)) m.unsupported = "unknown ice role \"" + role + "\"";
                    else m.ices.push_back({{x, y}, d});
                } else if (role == "escalator" || role == "inverter" || role == "walker" || role == "gun")
                    m.unsupported = "the solver does not model \"" + role + "\" yet";
            }
        }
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
    if (m.doors.size() > 64 || m.triggers.size() > 64 || m.ices.size() > 64)
        m.unsupported = "more than 64 doors, buttons or ice blocks";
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

int aheadKey(Cell c, Swipe s) {
    switch (s) {
        case Swipe::Right: return -c.x;
        case Swipe::Left: return c.x;
        case Swipe::Up: return -c.y;
        case Swipe::Down: return c.y;
    }
    return 0;
}

}  // namespace

namespace {

bool closedDoorAt(const SolverLevel& L, const State& st, Cell c) {
    for (size_t i = 0; i < L.doors.size(); ++i)
        if (L.doors[i].cell == c && !(st.doorsOpen >> i & 1)) return true;
    return false;
}

// Ray: the clearance rule of the ray casts. Fills `paths` with the cells each
// mover crosses; false when one leaves the field.
bool rayMove(const SolverLevel& L, const State& st, std::vector<Cell>& movers, Swipe s,
             std::vector<std::vector<Cell>>& paths) {
    auto blocked = [&](Cell c) { return L.isWall(c.x, c.y) || closedDoorAt(L, st, c); };
    std::vector<size_t> order(movers.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return aheadKey(movers[a], s) < aheadKey(movers[b], s); });
    const std::vector<Cell> before = movers;
    auto beforeAt = [&](Cell c) -> int {
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] == c) return int(i);
        return -1;
    };
    // Pass 1: room in front, measured before anyone moves.
    std::vector<char> permit(movers.size(), 0);
    for (size_t i : order) {
        Cell n = step(before[i], s);
        permit[i] = !(blocked(n) || beforeAt(n) >= 0);
    }
    // Pass 2, front-most first. Positions are those before the swipe (the rays
    // of pass 1); a character ahead that moves counts as making room.
    const int limit = L.width + L.height + 2;
    for (size_t i : order) {
        Cell c = before[i];
        Cell first = step(c, s);
        if (blocked(first) || beforeAt(first) >= 0) continue;  // the one-tile gate
        int passed = 0, dist = 0;
        bool stopped = false;
        Cell n = c;
        for (int k = 1; k <= limit; ++k) {
            n = step(n, s);
            if (blocked(n)) {
                dist = k - 1 - passed;
                stopped = true;
                break;
            }
            int other = beforeAt(n);
            if (other >= 0) {
                if (!permit[size_t(other)]) {
                    // Blocked by a standing character at hit index `passed`.
                    dist = k - 1 - passed;
                    stopped = true;
                    break;
                }
                ++passed;
            }
        }
        if (!stopped) return false;  // out of the field
        Cell at = c;
        for (int k = 1; k <= dist; ++k) {
            at = step(at, s);
            paths[i].push_back(at);
        }
        movers[i] = at;
    }
    return true;
}

// Grid: the grid manager's resolution over filled cells.
void gridMove(const SolverLevel& L, const State& st, std::vector<Cell>& movers, Swipe s,
              std::vector<std::vector<Cell>>& paths) {
    std::set<Cell> filled(movers.begin(), movers.end());
    for (size_t i = 0; i < L.doors.size(); ++i)
        if (!(st.doorsOpen >> i & 1)) filled.insert(L.doors[i].cell);
    for (size_t i = 0; i < L.ices.size(); ++i)
        if (!(st.broken >> i & 1)) filled.insert(L.ices[i].cell);
    std::vector<size_t> order(movers.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return aheadKey(movers[a], s) < aheadKey(movers[b], s); });
    const std::vector<Cell> before = movers;
    for (size_t i : order) {
        Cell c = before[i];
        if (std::find(before.begin(), before.end(), step(c, s)) != before.end()) continue;
        Cell d = c;
        for (;;) {
            Cell n = step(d, s);
            if (!L.isFloor(n.x, n.y) || filled.count(n)) break;
            d = n;
            paths[i].push_back(d);
        }
        filled.erase(c);
        filled.insert(d);
        movers[i] = d;
    }
}

}  // namespace

bool applySwipe(const SolverLevel& L, State& st, Swipe s) {
    std::vector<Cell> movers = st.movers;
    std::vector<std::vector<Cell>> paths(movers.size());
    if (L.grid)
        gridMove(L, st, movers, s, paths);
    else if (!rayMove(L, st, movers, s, paths))
        return false;
    State next = st;
    next.movers = movers;
    for (size_t i = 0; i < movers.size(); ++i) {
        for (const Cell& c : paths[i]) {
            if (L.isDeadly(c.x, c.y)) return false;
            for (size_t t = 0; t < L.triggers.size(); ++t) {
                const Trigger& tr = L.triggers[t];
                if (!(tr.cell == c)) continue;
                if (tr.once && (next.spent >> t & 1)) continue;
                if (tr.once) next.spent |= uint64_t(1) << t;
                for (int d : tr.doors) next.doorsOpen ^= uint64_t(1) << d;
            }
        }
        // Slid up to an ice block that breaks this way.
        if (!paths[i].empty())
            for (size_t k = 0; k < L.ices.size(); ++k)
                if (L.ices[k].breaksMoving == s && L.ices[k].cell == step(movers[i], s))
                    next.broken |= uint64_t(1) << k;
    }
    // A door that ends closed must not be under or behind a character of this swipe.
    for (size_t i = 0; i < movers.size(); ++i) {
        if (closedDoorAt(L, next, movers[i])) return false;
        for (const Cell& c : paths[i])
            if (closedDoorAt(L, next, c)) return false;
    }
    st = std::move(next);
    return true;
}

bool isWon(const SolverLevel& L, const State& st) {
    for (const Cell& g : L.goals)
        if (std::find(st.movers.begin(), st.movers.end(), g) == st.movers.end()) return false;
    return !L.goals.empty();
}

bool wins(const SolverLevel& L, const std::vector<Swipe>& swipes) {
    State st = startOf(L);
    for (Swipe s : swipes) {
        if (isWon(L, st)) return true;
        if (!applySwipe(L, st, s)) return false;
    }
    return isWon(L, st);
}

Solution solve(const SolverLevel& L, size_t maxStates) {
    Solution out;
    if (!L.unsupported.empty()) {
        out.why = L.unsupported;
        return out;
    }
    if (L.goals.empty()) {
        out.why = "the level has no goal";
        return out;
    }
    using Key = std::tuple<std::vector<Cell>, uint64_t, uint64_t, uint64_t>;
    auto keyOf = [](const State& s) {
        std::vector<Cell> m = s.movers;
        std::sort(m.begin(), m.end());
        return Key{m, s.doorsOpen, s.spent, s.broken};
    };
    std::map<Key, std::pair<Key, int>> from;  // state -> (previous, swipe)
    std::queue<State> todo;
    State start = startOf(L);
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
            if (!applySwipe(L, n, Swipe(d))) continue;
            Key key = keyOf(n);
            if (from.count(key)) continue;
            from[key] = {keyOf(s), d};
            if (from.size() > maxStates) {
                out.why = "more than " + std::to_string(maxStates) + " positions; the search gave up";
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

}  // namespace zubo::tools
