#include "tools/level_report.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/game_figures.h"
#include "tools/game_search.h"
#include "tools/level_run.h"
#include "tools/map_similarity.h"
#include "tools/play_graph.h"

namespace zubo::tools {

namespace {

std::string pieceOf(const std::string& role) {
    if (role == "deadly") return "spikes";
    if (role == "hole" || role == "outside") return "holes";
    if (role == "door" || role == "open door") return "doors";
    if (role == "button") return "buttons";
    if (role == "switch") return "switches";
    if (role.rfind("ice ", 0) == 0) return "ice";
    if (role == "escalator") return "escalators";
    if (role == "inverter") return "inverters";
    if (role == "walker") return "walkers";
    if (role == "gun") return "guns";
    if (role == "coin") return "coins";
    return {};
}

void describeMap(const content::LevelDoc& level, LevelFigures& f) {
    f.model = level.model;
    f.width = level.width;
    f.height = level.height;
    std::set<std::string> pieces;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            auto it = level.legend.find(level.at(x, y));
            if (it == level.legend.end()) continue;
            for (auto& role : it->second.roles) {
                if (role == "player" || role == "guy") ++f.characters;
                if (std::string p = pieceOf(role); !p.empty()) pieces.insert(p);
            }
        }
    if (level.model == "grid")  // a blank on the grid is a hole
        for (auto& row : level.map)
            if (row.find(' ') != std::string::npos) pieces.insert("holes");
    f.pieces.assign(pieces.begin(), pieces.end());
}

}  // namespace

LevelFigures measureModel(const SolverLevel& L, const ReportOptions& options, uint32_t seed) {
    LevelFigures f;
    f.by = "solver";
    PlayGraph g = explore(L, options.maxPositions);
    f.allPositions = g.complete;
    f.positions = g.states.size();
    if (g.states.empty()) return f;
    const std::vector<int> dist = g.toWin();
    f.par = dist[0];
    f.shortestLines = g.shortestLines();
    f.deadEnds = double(g.deadEnds()) / double(g.states.size());
    if (f.par < 0) return f;

    // The greedy player: the swipe that leaves the characters nearest the
    // goals, never one that loses or changes nothing; the first such in the
    // order right, left, up, down on a tie.
    int at = 0;
    bool greedy = g.won[0];
    for (int step = 0; step < f.par + 2 && !greedy; ++step) {
        int best = INT_MAX, pick = -1;
        for (int n : g.next[size_t(at)]) {
            if (n < 0 || n == at) continue;
            const int cost = g.won[size_t(n)] ? -1 : distanceToGoals(L, g.states[size_t(n)]);
            if (cost < best) best = cost, pick = n;
        }
        if (pick < 0) break;
        at = pick;
        greedy = g.won[size_t(at)];
    }
    f.greedyWins = greedy;

    // Random swipes, each of the four alike; a loss (or a swipe the model
    // does not follow) ends the line.
    std::mt19937 rng(seed);
    int wins = 0;
    for (int t = 0; t < options.randomTrials; ++t) {
        int s = 0;
        for (int k = 0; k < 3 * f.par && s >= 0 && !g.won[size_t(s)]; ++k) s = g.next[size_t(s)][rng() % 4];
        wins += s >= 0 && g.won[size_t(s)];
    }
    f.randomTrials = options.randomTrials;
    f.randomWins = options.randomTrials > 0 ? double(wins) / options.randomTrials : 0.0;
    return f;
}

std::vector<LevelFigures> reportLevels(const content::ContentLibrary& lib, const ReportOptions& options) {
    std::vector<LevelFigures> out;
    std::vector<MapTiles> tiles;
    for (size_t i = 0; i < lib.scenes().size(); ++i) {
        const auto& e = lib.scenes()[i];
        if (!e.isLevel) continue;
        content::LevelDoc level = lib.readLevelAt(int(i));
        SolverLevel model = modelOf(level);
        const uint32_t seed = options.seed + uint32_t(i);
        LevelFigures f;
        if (model.unsupported.empty()) {
            f = measureModel(model, options, seed);
        } else if (LevelRun(lib, int(i)).hasBoss()) {
            f.by = "line";
            f.par = int(level.solution.size());
        } else {
            f.by = "game";
            Solution s = searchInGame(lib, int(i), 20, 60000, level.par);
            f.positions = s.statesSeen;
            f.allPositions = s.solved;
            f.par = s.solved ? int(s.swipes.size()) : -1;
            const int par = f.par > 0 ? f.par : level.par;
            if (par > 0) {
                f.greedyWins = greedyWinsInGame(lib, int(i), model, par + 2);
                f.randomWins = randomWinsInGame(lib, int(i), 3 * par, options.gameRandomTrials, seed);
                f.randomTrials = options.gameRandomTrials;
            }
        }
        f.scene = int(i);
        f.file = e.file;
        f.name = e.name;
        describeMap(level, f);
        out.push_back(f);
        tiles.push_back(tilesOf(level));
    }
    for (size_t a = 0; a < out.size(); ++a)
        for (size_t b = 0; b < out.size(); ++b) {
            if (a == b) continue;
            int s = similarity(tiles[a], tiles[b]);
            if (s > out[a].similarity || out[a].nearestScene < 0) {
                out[a].similarity = s;
                out[a].nearestScene = out[b].scene;
                out[a].nearestFile = out[b].file;
            }
        }
    return out;
}

namespace {

std::string percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, share < 0.1 && share > 0 ? "%.1f%%" : "%.0f%%", share * 100);
    return buf;
}

std::string column(const std::string& text, size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string reportLine(const LevelFigures& f) {
    auto num = [](auto v) { return std::to_string(v); };
    std::string pieces;
    for (auto& p : f.pieces) pieces += (pieces.empty() ? "" : ",") + p;
    std::string positions = f.positions ? num(*f.positions) + (f.allPositions ? "" : "+") : "-";
    std::string line = column(num(f.scene), 6) + column(f.file, 30) + column(f.model, 5) + column(f.by, 7) +
                       column(num(f.width) + "x" + num(f.height), 6) + column(num(f.characters), 3) +
                       column(f.par >= 0 ? num(f.par) : "-", 4) +
                       column(f.shortestLines ? num(*f.shortestLines) : "-", 9) + column(positions, 10) +
                       column(f.deadEnds ? percent(*f.deadEnds) : "-", 6) +
                       column(f.greedyWins ? (*f.greedyWins ? "wins" : "fails") : "-", 7) +
                       column(f.randomWins ? percent(*f.randomWins) : "-", 7) +
                       column(f.nearestScene >= 0 ? num(f.nearestScene) + " " + num(f.similarity) + "%" : "-", 9) +
                       (pieces.empty() ? "-" : pieces);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string reportTable(const std::vector<LevelFigures>& levels) {
    std::string out = column("scene", 6) + column("file", 30) + column("model", 5) + column("by", 7) +
                      column("size", 6) + column("ch", 3) + column("par", 4) + column("shortest", 9) +
                      column("positions", 10) + column("dead", 6) + column("greedy", 7) + column("random", 7) +
                      column("nearest", 9) + "pieces\n";
    for (auto& f : levels) out += reportLine(f) + "\n";
    return out;
}

std::string reportJson(const std::vector<LevelFigures>& levels) {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (auto& f : levels) {
        nlohmann::ordered_json j;
        j["scene"] = f.scene;
        j["file"] = f.file;
        j["name"] = f.name;
        j["model"] = f.model;
        j["by"] = f.by;
        j["width"] = f.width;
        j["height"] = f.height;
        j["characters"] = f.characters;
        j["pieces"] = f.pieces;
        j["par"] = f.par >= 0 ? nlohmann::ordered_json(f.par) : nlohmann::ordered_json();
        j["shortestLines"] = f.shortestLines ? nlohmann::ordered_json(*f.shortestLines) : nlohmann::ordered_json();
        j["positions"] = f.positions ? nlohmann::ordered_json(*f.positions) : nlohmann::ordered_json();
        j["allPositions"] = f.allPositions;
        j["deadEnds"] = f.deadEnds ? nlohmann::ordered_json(*f.deadEnds) : nlohmann::ordered_json();
        j["greedyWins"] = f.greedyWins ? nlohmann::ordered_json(*f.greedyWins) : nlohmann::ordered_json();
        j["randomWins"] = f.randomWins ? nlohmann::ordered_json(*f.randomWins) : nlohmann::ordered_json();
        j["randomTrials"] = f.randomTrials;
        j["nearest"] = f.nearestScene >= 0
                           ? nlohmann::ordered_json{{"scene", f.nearestScene}, {"file", f.nearestFile},
                                                    {"similarity", f.similarity}}
                           : nlohmann::ordered_json();
        all.push_back(j);
    }
    return all.dump(1) + "\n";
}

}  // namespace zubo::tools
