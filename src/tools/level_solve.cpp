/*
 * Turns one level file into the figures a level writer reads. `solveLevelFile` parses the text,
 * builds the solver's model, alters the model or the search rule for a variant, and has `explore`
 * build the graph of positions. The counts come from that graph, `storedLine` picks one shortest
 * win out of it, and a replay from the start gives the characters' cells after each swipe.
 * `solveJson` and `solveText` only format the finished figures, a variant without a win included.
 */
#include "tools/level_solve.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/content_json.h"
#include "content/content_limits.h"
#include "content/level_format.h"
#include "tools/friend_hold.h"
#include "tools/play_graph.h"

namespace zubo::tools {

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& what) {
    content::fail(content::Origin{file, path}, what);
}

std::string readText(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) fail(path, "", "not a file that can be read");
    // On an error `file_size` returns the largest value there is, so a size that cannot be read is
    // refused here too.
    if (std::filesystem::file_size(path, ec) > content::limits::kFileBytes)
        fail(path, "", "larger than 1 MB");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a failed open. An empty file sets the fail bit of `text` alone, so it passes on as
    // an empty string.
    if (!in) fail(path, "", "cannot be read");
    return text.str();
}

// The order of won positions that picks a level's stored line: the players'
// cells by column then row, the lanterns' cells, then the doors open, the
// buttons spent, the ice broken, the inverter and the bombs lit, each as a
// number.
using EndKey = std::tuple<std::vector<std::pair<int, int>>, std::vector<std::pair<int, int>>, uint64_t, uint64_t,
                          uint64_t, bool, uint64_t>;

EndKey endKey(const SolverLevel& L, const State& s) {
    EndKey k;
    auto& [players, guys, doors, spent, broken, inverse, lit] = k;
    for (size_t i = 0; i < s.movers.size(); ++i)
        (L.guy[i] ? guys : players).push_back({s.movers[i].x, s.movers[i].y});
    // Players are interchangeable, so (3,1),(2,5) and (2,5),(3,1) must give one key. Lanterns stay
    // in mover order.
    std::sort(players.begin(), players.end());
    doors = s.doorsOpen;
    spent = s.spent;
    broken = s.broken;
    inverse = s.inverse;
    lit = s.lit;
    return k;
}

// Fewest swipes from `from` to every position (-1: not reachable), along the
// swipes or, `backwards`, against them.
std::vector<int> distances(const PlayGraph& g, int from, bool backwards) {
    std::vector<std::vector<int>> links(g.states.size());
    for (size_t s = 0; s < g.states.size(); ++s)
        for (int n : g.next[s])
            if (n >= 0) backwards ? links[size_t(n)].push_back(int(s)) : links[s].push_back(n);
    // -1 also marks a position as not yet visited; the search goes breadth first, so the first
    // distance written is the smallest.
    std::vector<int> dist(g.states.size(), -1);
    dist[size_t(from)] = 0;
    for (std::deque<int> todo{from}; !todo.empty(); todo.pop_front())
        for (int n : links[size_t(todo.front())])
            if (dist[size_t(n)] < 0) {
                dist[size_t(n)] = dist[size_t(todo.front())] + 1;
                todo.push_back(n);
            }
    return dist;
}

// A level's stored line: of the shortest wins, one that ends in the first
// won position by `endKey`, and of the lines to it the first by the order
// right, left, up, down. The stored hints were chosen by this rule, so a
// level written again keeps its hint.
std::vector<Swipe> storedLine(const SolverLevel& L, const PlayGraph& g, int par) {
    // Position 0 is the start. `par` must be the depth of some won position, or `end` stays -1 and
    // is then used as an index.
    const std::vector<int> depth = distances(g, 0, false);
    int end = -1;
    for (size_t s = 0; s < g.states.size(); ++s)
        if (g.won[s] && depth[s] == par && (end < 0 || endKey(L, g.states[s]) < endKey(L, g.states[size_t(end)])))
            end = int(s);
    const std::vector<int> toEnd = distances(g, end, true);
    std::vector<Swipe> line;
    for (int at = 0; at != end;)
        for (int d = 0; d < 4; ++d) {
            const int n = g.next[size_t(at)][size_t(d)];
            // `at` is not yet `end`, so its distance is at least 1 and the -1 of a cut-off
            // position never matches. With par 3 the distances run 3, 2, 1, 0; taking the first
            // `d` that fits at each step gives the first line in swipe order.
            if (n >= 0 && toEnd[size_t(n)] == toEnd[size_t(at)] - 1) {
                line.push_back(Swipe(d));
                at = n;
                break;
            }
        }
    return line;
}

}  // namespace

bool solveWithoutFromName(const std::string& name, SolveWithout& out) {
    if (name == "hazards") out = SolveWithout::Hazards;
    else if (name == "holds") out = SolveWithout::Holds;
    else return false;
    return true;
}

LevelSolveFigures solveLevelFile(const content::ContentLibrary& lib, const std::string& path, SolveWithout without) {
    const content::LevelDoc level = content::readLevel(content::parseJson(readText(path), path), path, lib.prefabs());
    SolverLevel model = modelOf(level);
    if (!model.unsupported.empty()) fail(path, "/map", "the solver cannot prove this level: " + model.unsupported);
    // Done before the search, so the graph, the line and the replay all use the same model.
    if (without == SolveWithout::Hazards) model = withoutHazards(model);
    LevelSolveFigures f;
    f.file = path;
    const PlayGraph g = explore(model, 300000, without == SolveWithout::Holds ? RefusedSwipe(friendHeldBack) : nullptr);
    f.positions = g.states.size();
    f.allPositions = g.complete;
    f.deadEnds = g.deadEnds();
    f.par = g.par();
    if (f.par < 0 && without == SolveWithout::Nothing)
        fail(path, "/map", "the level cannot be won (" + std::to_string(f.positions) + " positions" +
                               (f.allPositions ? "" : ", the search stopped at its limit") + ")");
    // Only a variant gets here without a win; its line and cells stay empty, but the position
    // counts are already filled in.
    if (f.par < 0) return f;
    f.shortestLines = g.shortestLines();
    f.line = storedLine(model, g, f.par);
    // The replay keeps each character at its index in `movers`, so one index follows one character
    // through `lineCells`. The starting cells are not included: a par of 3 gives three entries.
    State st = startOf(model);
    for (Swipe s : f.line) {
        applySwipe(model, st, s);
        f.lineCells.push_back(st.movers);
    }
    return f;
}

std::string solveJson(const LevelSolveFigures& f) {
    nlohmann::ordered_json j;
    j["file"] = f.file;
    j["par"] = f.par;
    j["shortestLines"] = f.shortestLines;
    // Made an array explicitly so that a line with no swipes is written as [] and not null.
    nlohmann::ordered_json line = nlohmann::ordered_json::array();
    for (Swipe s : f.line) line.push_back(swipeName(s));
    j["line"] = line;
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const auto& after : f.lineCells) {
        nlohmann::ordered_json one = nlohmann::ordered_json::array();
        for (const Cell& c : after) one.push_back({c.x, c.y});
        cells.push_back(one);
    }
    j["lineCells"] = cells;
    j["positions"] = f.positions;
    j["allPositions"] = f.allPositions;
    j["deadEnds"] = f.deadEnds;
    return j.dump(1) + "\n";
}

// A "+" after the number of positions means the search stopped at its limit, so the count is a
// lower bound.
std::string solveText(const LevelSolveFigures& f) {
    if (f.par < 0)
        return f.file + ": no win, " + std::to_string(f.positions) + (f.allPositions ? "" : "+") + " positions\n";
    std::string line;
    for (Swipe s : f.line) line += std::string(line.empty() ? "" : " ") + swipeName(s);
    return f.file + ": par " + std::to_string(f.par) + ", " + std::to_string(f.shortestLines) + " shortest line(s), " +
           std::to_string(f.positions) + (f.allPositions ? "" : "+") + " positions, " + std::to_string(f.deadEnds) +
           " dead ends\n  " + line + "\n";
}

}  // namespace zubo::tools
