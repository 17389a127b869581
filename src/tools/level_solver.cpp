#include "tools/level_solver.h"

#include <algorithm>
#include <map>
#include <queue>
#include <set>

namespace zubo::tools {

const char* swipeName(Swipe s) {
    static const char* names[] = {"right", "left", "up", "down"};
    return names[int(s)];
}

bool SolverLevel::isWall(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && wall[size_t(y * width + x)];
}
bool SolverLevel::isDeadly(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && deadly[size_t(y * width + x)];
}

SolverLevel modelOf(const content::LevelDoc& L) {
    SolverLevel m;
    m.width = L.width;
    m.height = L.height;
    m.wall.assign(size_t(m.width * m.height), 0);
    m.deadly.assign(size_t(m.width * m.height), 0);
    if (L.model != "ray") m.unsupported = "the solver models ray levels only (this one is \"" + L.model + "\")";
    for (int y = 0; y < L.height; ++y)
        for (int x = 0; x < L.width; ++x) {
            auto it = L.legend.find(L.at(x, y));
            if (it == L.legend.end()) continue;
            for (auto& role : it->second.roles) {
                size_t i = size_t(y * m.width + x);
                if (role == "wall") m.wall[i] = 1;
                else if (role == "player" || role == "guy") m.movers.push_back({x, y});
                else if (role == "goal") m.goals.push_back({x, y});
                else if (role == "deadly" || role == "hole") m.deadly[i] = 1;
                else if (role == "escalator" || role == "inverter" || role == "door" || role == "button" ||
                         role == "switch")
                    m.unsupported = "the solver does not model \"" + role + "\" yet";
            }
        }
    if (m.movers.empty() && m.unsupported.empty()) m.unsupported = "the level has no character";
    return m;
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

bool applySwipe(const SolverLevel& L, std::vector<Cell>& movers, Swipe s) {
    std::vector<size_t> order(movers.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return aheadKey(movers[a], s) < aheadKey(movers[b], s); });
    auto moverAt = [&](Cell c) -> int {
        for (size_t i = 0; i < movers.size(); ++i)
            if (movers[i] == c) return int(i);
        return -1;
    };
    // Pass 1: room in front, measured before anyone moves.
    std::vector<char> permit(movers.size(), 0);
    for (size_t i : order) {
        Cell n = step(movers[i], s);
        permit[i] = !(L.isWall(n.x, n.y) || moverAt(n) >= 0);
    }
    // Pass 2, front-most first. Positions are those before the swipe (the rays
    // of pass 1); a character ahead that moves counts as making room.
    const std::vector<Cell> before = movers;
    auto beforeAt = [&](Cell c) -> int {
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] == c) return int(i);
        return -1;
    };
    const int limit = L.width + L.height + 2;
    for (size_t i : order) {
        Cell c = before[i];
        Cell first = step(c, s);
        if (L.isWall(first.x, first.y) || beforeAt(first) >= 0) continue;  // the one-tile gate
        int passed = 0, dist = 0;
        bool stopped = false;
        Cell at = c;
        for (int k = 1; k <= limit; ++k) {
            Cell n = step(c, s);
            for (int j = 1; j < k; ++j) n = step(n, s);
            if (L.isWall(n.x, n.y)) {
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
        for (int k = 1; k <= dist; ++k) {
            at = step(at, s);
            if (L.isDeadly(at.x, at.y)) return false;
        }
        movers[i] = at;  // it keeps its room flag: it is moving for the rest of this swipe
    }
    return true;
}

bool isWon(const SolverLevel& L, const std::vector<Cell>& movers) {
    for (const Cell& g : L.goals)
        if (std::find(movers.begin(), movers.end(), g) == movers.end()) return false;
    return !L.goals.empty();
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
    using State = std::vector<Cell>;
    auto norm = [](State s) {
        std::sort(s.begin(), s.end());
        return s;
    };
    std::map<State, std::pair<State, int>> from;  // state -> (previous, swipe)
    std::queue<State> todo;
    State start = L.movers;
    from[norm(start)] = {State{}, -1};
    todo.push(start);
    while (!todo.empty()) {
        State s = todo.front();
        todo.pop();
        if (isWon(L, s)) {
            out.solved = true;
            State key = norm(s);
            while (from[key].second >= 0) {
                out.swipes.push_back(Swipe(from[key].second));
                key = norm(from[key].first);
            }
            std::reverse(out.swipes.begin(), out.swipes.end());
            out.statesSeen = from.size();
            return out;
        }
        for (int d = 0; d < 4; ++d) {
            State n = s;
            if (!applySwipe(L, n, Swipe(d))) continue;
            State key = norm(n);
            if (from.count(key)) continue;
            from[key] = {s, d};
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
