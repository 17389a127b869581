/*
 * Searches a level's positions breadth first from its start, then measures the graph it has built.
 * `explore` fills `states`, `next` and `won` in step, so one index names the same position in all
 * three and 0 is the start. `toWin` walks those links backwards from the won positions, and `par`,
 * `shortestLines` and `deadEnds` each run it afresh and read their answer from its distances.
 * `distanceToGoals` needs no graph: it measures a single position.
 */
#include "tools/play_graph.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <map>
#include <tuple>

namespace zubo::tools {

namespace {

using Key = std::tuple<std::vector<Cell>, uint64_t, uint64_t, uint64_t, uint64_t, bool>;

Key keyOf(const SolverLevel& L, const State& s) {
    // Positions with equal canonical forms share a key and become one node. A part of the state
    // that changes play must be in the key, or two different positions would merge.
    State c = canonical(L, s);
    return Key{c.movers, c.doorsOpen, c.spent, c.broken, c.lit, c.inverse};
}

}  // namespace

PlayGraph explore(const SolverLevel& L, size_t maxStates, const RefusedSwipe& refused) {
    PlayGraph g;
    // Leaves the graph without even a start, which is why `par` and `shortestLines` test for empty
    // `states` before reading index 0.
    if (!L.unsupported.empty()) {
        g.complete = false;
        return g;
    }
    std::map<Key, int> index;
    auto add = [&](const State& s) {
        // The size before the push is the index the new position gets, so this must come first.
        index.emplace(keyOf(L, s), int(g.states.size()));
        g.states.push_back(s);
        g.next.push_back({PlayGraph::kOver, PlayGraph::kOver, PlayGraph::kOver, PlayGraph::kOver});
        g.won.push_back(isWon(L, s));
    };
    add(startOf(L));
    // `states` is also the queue: `add` lengthens it while the loop runs, so positions are
    // expanded in order of their swipes from the start.
    for (size_t at = 0; at < g.states.size(); ++at) {
        if (g.won[at]) continue;
        for (int d = 0; d < 4; ++d) {
            State n = g.states[at];
            Outcome o = applySwipe(L, n, Swipe(d));
            // Asked about completed moves only, so a deadly swipe stays `kLost`.
            if (o == Outcome::Moved && refused && refused(g.states[at], Swipe(d), n)) o = Outcome::Unsound;
            if (o != Outcome::Moved) {
                g.next[at][size_t(d)] = o == Outcome::Lost ? PlayGraph::kLost : PlayGraph::kUnsound;
                continue;
            }
            auto it = index.find(keyOf(L, n));
            if (it != index.end()) {
                g.next[at][size_t(d)] = it->second;
                continue;
            }
            // Tested after the lookup, so a full graph still records links between positions it
            // holds. With `maxStates` 1 only the start is kept, and a swipe to any new position
            // becomes `kUnsound`.
            if (g.states.size() >= maxStates) {
                g.complete = false;
                g.next[at][size_t(d)] = PlayGraph::kUnsound;
                continue;
            }
            g.next[at][size_t(d)] = int(g.states.size());
            add(n);
        }
    }
    return g;
}

// In a graph cut short by the cap, a distance can be too long, or -1, because the links to the
// dropped positions are absent.
std::vector<int> PlayGraph::toWin() const {
    std::vector<std::vector<int>> from(states.size());
    for (size_t s = 0; s < states.size(); ++s)
        for (int n : next[s])
            if (n >= 0) from[size_t(n)].push_back(int(s));
    std::vector<int> dist(states.size(), -1);
    std::deque<int> todo;
    for (size_t s = 0; s < states.size(); ++s)
        if (won[s]) {
            // Starting from all wins at once gives each position the distance to its nearest one.
            dist[s] = 0;
            todo.push_back(int(s));
        }
    while (!todo.empty()) {
        int s = todo.front();
        todo.pop_front();
        for (int p : from[size_t(s)])
            if (dist[size_t(p)] < 0) {
                dist[size_t(p)] = dist[size_t(s)] + 1;
                todo.push_back(p);
            }
    }
    return dist;
}

int PlayGraph::par() const { return states.empty() ? -1 : toWin()[0]; }

uint64_t PlayGraph::shortestLines() const {
    if (states.empty()) return 0;
    const std::vector<int> dist = toWin();
    if (dist[0] < 0) return 0;
    // Lines along which the distance to a win falls by one at every swipe.
    std::vector<uint64_t> ways(states.size(), 0);
    // Nearest first, so the counts one swipe closer to a win are final before they are added up.
    std::vector<int> order;
    for (size_t s = 0; s < states.size(); ++s)
        if (dist[s] >= 0) order.push_back(int(s));
    std::sort(order.begin(), order.end(), [&](int a, int b) { return dist[size_t(a)] < dist[size_t(b)]; });
    for (int s : order) {
        if (won[size_t(s)]) {
            // One way to win from here: no further swipe.
            ways[size_t(s)] = 1;
            continue;
        }
        // Two swipes to the same position count as two lines. The sum is compared with the room
        // left before adding, so it stops at the cap and cannot wrap.
        uint64_t total = 0;
        for (int n : next[size_t(s)])
            if (n >= 0 && dist[size_t(n)] == dist[size_t(s)] - 1)
                total = ways[size_t(n)] > UINT64_MAX - total ? UINT64_MAX : total + ways[size_t(n)];
        ways[size_t(s)] = total;
    }
    return ways[0];
}

size_t PlayGraph::deadEnds() const {
    const std::vector<int> dist = toWin();
    size_t n = 0;
    for (size_t s = 0; s < states.size(); ++s)
        if (!won[s] && dist[s] < 0) ++n;
    return n;
}

int distanceToGoals(const SolverLevel& L, const State& st) {
    const size_t goals = L.goals.size();
    if (goals == 0) return 0;
    std::vector<char> used(st.movers.size(), 0);
    int best = INT_MAX;
    // Goals in order, each taking a character not yet taken: at most three
    // characters in the game's levels, so trying every match is cheap.
    auto go = [&](auto& self, size_t g, int sum) -> void {
        // Steps are never negative, so a partial sum that has reached the best cannot beat it.
        // Characters at x 0 and 3 with goals at 2 and 5 give 2 + 2 = 4 first; the other match, 1 +
        // 5, is dropped at 6.
        if (sum >= best) return;
        if (g == goals) {
            best = sum;
            return;
        }
        bool any = false;
        for (size_t m = 0; m < st.movers.size(); ++m) {
            if (used[m] || (m < L.guy.size() && L.guy[m])) continue;  // a "guys" character takes no goal
            any = true;
            used[m] = 1;
            self(self, g + 1,
                 sum + std::abs(st.movers[m].x - L.goals[g].x) + std::abs(st.movers[m].y - L.goals[g].y));
            used[m] = 0;
        }
        // A goal left without a character costs nothing, so the recursion still reaches the end
        // and sets `best`.
        if (!any) self(self, g + 1, sum);  // more goals than characters
    };
    go(go, 0, 0);
    return best;
}

}  // namespace zubo::tools
