#include "tools/level_solve.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/content_json.h"
#include "content/content_limits.h"
#include "content/level_format.h"
#include "tools/play_graph.h"

namespace zubo::tools {

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& what) {
    content::fail(content::Origin{file, path}, what);
}

std::string readText(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) fail(path, "", "not a file that can be read");
    if (std::filesystem::file_size(path, ec) > content::limits::kFileBytes)
        fail(path, "", "larger than 1 MB");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) fail(path, "", "cannot be read");
    return text.str();
}

}  // namespace

LevelSolveFigures solveLevelFile(const content::ContentLibrary& lib, const std::string& path) {
    const content::LevelDoc level = content::readLevel(content::parseJson(readText(path), path), path, lib.prefabs());
    const SolverLevel model = modelOf(level);
    if (!model.unsupported.empty()) fail(path, "/map", "the solver cannot prove this level: " + model.unsupported);
    LevelSolveFigures f;
    f.file = path;
    const PlayGraph g = explore(model);
    f.positions = g.states.size();
    f.allPositions = g.complete;
    f.deadEnds = g.deadEnds();
    f.par = g.par();
    if (f.par < 0)
        fail(path, "/map", "the level cannot be won (" + std::to_string(f.positions) + " positions" +
                               (f.allPositions ? "" : ", the search stopped at its limit") + ")");
    f.shortestLines = g.shortestLines();
    // One line down the distances to a win, the first swipe of right, left, up, down that keeps to it.
    const std::vector<int> dist = g.toWin();
    for (int at = 0; !g.won[size_t(at)];)
        for (int d = 0; d < 4; ++d) {
            const int n = g.next[size_t(at)][size_t(d)];
            if (n >= 0 && dist[size_t(n)] == dist[size_t(at)] - 1) {
                f.line.push_back(Swipe(d));
                at = n;
                break;
            }
        }
    return f;
}

std::string solveJson(const LevelSolveFigures& f) {
    nlohmann::ordered_json j;
    j["file"] = f.file;
    j["par"] = f.par;
    j["shortestLines"] = f.shortestLines;
    nlohmann::ordered_json line = nlohmann::ordered_json::array();
    for (Swipe s : f.line) line.push_back(swipeName(s));
    j["line"] = line;
    j["positions"] = f.positions;
    j["allPositions"] = f.allPositions;
    j["deadEnds"] = f.deadEnds;
    return j.dump(1) + "\n";
}

std::string solveText(const LevelSolveFigures& f) {
    std::string line;
    for (Swipe s : f.line) line += std::string(line.empty() ? "" : " ") + swipeName(s);
    return f.file + ": par " + std::to_string(f.par) + ", " + std::to_string(f.shortestLines) + " shortest line(s), " +
           std::to_string(f.positions) + (f.allPositions ? "" : "+") + " positions, " + std::to_string(f.deadEnds) +
           " dead ends\n  " + line + "\n";
}

}  // namespace zubo::tools
