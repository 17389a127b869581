/*
 * Turns a level list into figures and prints them as a table, as JSON or as targets met or not. A
 * level the solver can follow is explored into a graph of positions, and its par, dead ends,
 * greedy play and random play are all read from that one graph; other levels take their par from
 * the length of their stored line. A second pass compares the maps with each other, once the first
 * has filled in all their tiles. The printing functions work from the finished figures alone,
 * where an unset figure means not measured, which differs from zero.
 */
#include "tools/level_report.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/map_similarity.h"
#include "tools/parallel.h"
#include "tools/piece_need.h"
#include "tools/play_graph.h"

namespace zubo::tools {

namespace {

// Several roles can share one kind: "door" and "open door" both give "doors". An empty result
// means the role is no piece worth listing, and describeMap skips it. The names must match those
// in kFirstLevels, which reach the same reports.
std::string pieceOf(const std::string& role) {
    if (role == "deadly") return "spikes";
    if (role == "hole" || role == "outside") return "holes";
    if (role == "door" || role == "open door") return "doors";
    if (role == "button") return "buttons";
    if (role == "switch") return "switches";
    // rfind with position 0 is a prefix test. The blank belongs to the prefix, so a role needs
    // something after "ice " to count.
    if (role.rfind("ice ", 0) == 0) return "ice";
    if (role.rfind("escalator ", 0) == 0) return "escalators";
    if (role == "inverter") return "inverters";
    if (role == "walker") return "walkers";
    if (role == "gun") return "guns";
    if (role == "bomb") return "bombs";
    if (role == "coin") return "coins";
    return {};
}

// The level each piece comes alone in (the chapters' plan in
// content/README.md), for the pieces a map shows. Coins are never needed to
// win, and on the grid a hole stops a character as a wall does, so neither
// has a test.
struct FirstLevel {
    int scene;
    const char* piece;
};
// The numbers are positions in the library's scene list, so a scene inserted or moved there shifts
// the levels meant here. "switches" stands twice, so scenes 30 and 49 are both tested for it.
constexpr FirstLevel kFirstLevels[] = {{7, "spikes"},  {13, "buttons"},   {27, "ice"},      {30, "switches"},
                                       {43, "escalators"}, {46, "inverters"}, {49, "switches"}, {52, "walkers"},
                                       {54, "guns"},   {57, "bombs"}};

const char* firstOf(int scene) {
    for (const FirstLevel& f : kFirstLevels)
        if (f.scene == scene) return f.piece;
    return nullptr;
}

// Adds to the character count instead of setting it, so `f` must come in with `characters` at 0.
// The set drops repeats and gives the sorted order that `pieces` promises.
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

// Position 0 of the graph is the start, so dist[0] is the par. The same level, options and seed
// give the same figures, since the seed drives nothing but the random lines.
LevelFigures measureModel(const SolverLevel& L, const ReportOptions& options, uint32_t seed) {
    LevelFigures f;
    f.by = "solver";
    PlayGraph g = explore(L, options.maxPositions);
    f.allPositions = g.complete;
    f.positions = g.states.size();
    // Without a start position there is no dist[0] and the dead end share would divide by zero;
    // the par stays -1 and the other figures stay unset.
    if (g.states.empty()) return f;
    const std::vector<int> dist = g.toWin();
    f.par = dist[0];
    f.shortestLines = g.shortestLines();
    f.deadEnds = double(g.deadEnds()) / double(g.states.size());
    // Both players below are limited by the par, so without one their figures stay unset and print
    // as "-". Positions and dead ends are kept.
    if (f.par < 0) return f;

    // The greedy player: the swipe that leaves the characters nearest the
    // goals, never one that loses or changes nothing; the first such in the
    // order right, left, up, down on a tie.
    int at = 0;
    // A start that is already won counts as a greedy win with no swipe made.
    bool greedy = g.won[0];
    // The player remembers nothing and may swing between two positions for ever; the limit ends
    // that. With a par of 6 it gets 8 swipes.
    for (int step = 0; step < f.par + 2 && !greedy; ++step) {
        int best = INT_MAX, pick = -1;
        for (int n : g.next[size_t(at)]) {
            if (n < 0 || n == at) continue;
            // A winning swipe costs -1, which puts it ahead of a distance of 0 or more. The strict
            // comparison below keeps the earlier direction on a tie.
            const int cost = g.won[size_t(n)] ? -1 : distanceToGoals(L, g.states[size_t(n)]);
            if (cost < best) best = cost, pick = n;
        }
        // Every swipe loses or leaves the position as it is, so the player is stuck and has
        // failed.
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
        // A line has three times the par in swipes, so 18 for a par of 6. `s` must be tested
        // before it is used as an index, as a lost line leaves it negative. The generator gives 32
        // bits, so the remainder by 4 favours no direction, and it repeats alike on every
        // platform, which a standard distribution would not promise.
        for (int k = 0; k < 3 * f.par && s >= 0 && !g.won[size_t(s)]; ++k) s = g.next[size_t(s)][rng() % 4];
        wins += s >= 0 && g.won[size_t(s)];
    }
    f.randomTrials = options.randomTrials;
    f.randomWins = options.randomTrials > 0 ? double(wins) / options.randomTrials : 0.0;
    return f;
}

std::vector<LevelFigures> reportLevels(const content::ContentLibrary& lib, const ReportOptions& options) {
    std::vector<int> scenes;
    for (size_t i = 0; i < lib.scenes().size(); ++i)
        if (lib.scenes()[i].isLevel) scenes.push_back(int(i));
    // Sized before the jobs start, so that each job writes to its own slot and needs no lock, and
    // the result keeps scene order whichever job ends first.
    std::vector<LevelFigures> out(scenes.size());
    std::vector<MapTiles> tiles(scenes.size());
    // The deepest levels are the last: start them first.
    forEachInParallel(scenes.size(), options.workers, [&](size_t job) {
        const size_t k = scenes.size() - 1 - job;
        const int i = scenes[k];
        const auto& e = lib.scenes()[size_t(i)];
        content::LevelDoc level = lib.readLevelAt(i);
        SolverLevel model = modelOf(level);
        LevelFigures f;
        if (model.unsupported.empty()) {
            // The seed depends on the scene and not on the job, so the number of workers does not
            // change the figures.
            f = measureModel(model, options, options.seed + uint32_t(i));
            if (const char* piece = firstOf(i)) {
                f.introduces = piece;
                // Without a par there is no length to search to, so needsPiece stays unset;
                // reportTargets then counts the level as not needing its piece.
                if (f.par >= 0) f.needsPiece = needsPiece(model, piece, f.par + 2);
            }
        } else {
            f.by = "line";
            f.par = int(level.solution.size());
        }
        // Filled in after the measuring, because measureModel returns a whole new set of figures
        // that would wipe these out.
        f.scene = i;
        f.file = e.file;
        f.name = e.name;
        describeMap(level, f);
        out[k] = std::move(f);
        tiles[k] = tilesOf(level);
    });
    // A pass of its own, since it needs the tiles of all levels. Each job changes just the nearest
    // level fields of its own entry and reads the scene and file of others, which no longer
    // change.
    forEachInParallel(out.size(), options.workers, [&](size_t a) {
        for (size_t b = 0; b < out.size(); ++b) {
            if (a == b) continue;
            int s = similarity(tiles[a], tiles[b]);
            // The second test lets the first map compared in even at 0 percent. After that a tie
            // keeps the earlier scene. A list of one level leaves nearestScene at -1.
            if (s > out[a].similarity || out[a].nearestScene < 0) {
                out[a].similarity = s;
                out[a].nearestScene = out[b].scene;
                out[a].nearestFile = out[b].file;
            }
        }
    });
    return out;
}

namespace {

// Small shares get a decimal: 0.034 gives "3.4%" and 0.25 gives "25%". An exact zero prints "0%",
// while a tiny share above it prints "0.0%".
std::string percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, share < 0.1 && share > 0 ? "%.1f%%" : "%.0f%%", share * 100);
    return buf;
}

// Text that fills or exceeds its column still gets one blank, so neighbours stay apart though the
// rest of the line shifts right.
std::string column(const std::string& text, size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string reportLine(const LevelFigures& f) {
    auto num = [](auto v) { return std::to_string(v); };
    std::string pieces;
    for (auto& p : f.pieces) pieces += (pieces.empty() ? "" : ",") + p;
    // A "+" marks a search that stopped at its limit, so the count is a lower bound.
    std::string positions = f.positions ? num(*f.positions) + (f.allPositions ? "" : "+") : "-";
    std::string line = column(num(f.scene), 6) + column(f.file, 30) + column(f.model, 5) + column(f.by, 7) +
                       column(num(f.width) + "x" + num(f.height), 6) + column(num(f.characters), 3) +
                       column(f.par >= 0 ? num(f.par) : "-", 4) +
                       column(f.shortestLines ? num(*f.shortestLines) : "-", 9) + column(positions, 10) +
                       column(f.deadEnds ? percent(*f.deadEnds) : "-", 6) +
                       column(f.greedyWins ? (*f.greedyWins ? "wins" : "fails") : "-", 7) +
                       column(f.randomWins ? percent(*f.randomWins) : "-", 7) +
                       column(f.nearestScene >= 0 ? num(f.nearestScene) + " " + num(f.similarity) + "%" : "-", 9) +
                       column(f.needsPiece ? (*f.needsPiece ? "yes" : "no") : "-", 6) +
                       (pieces.empty() ? "-" : pieces);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// The widths and the order repeat those in reportLine; change both together or the header no
// longer stands over its figures.
std::string reportTable(const std::vector<LevelFigures>& levels) {
    std::string out = column("scene", 6) + column("file", 30) + column("model", 5) + column("by", 7) +
                      column("size", 6) + column("ch", 3) + column("par", 4) + column("shortest", 9) +
                      column("positions", 10) + column("dead", 6) + column("greedy", 7) + column("random", 7) +
                      column("nearest", 9) + column("needs", 6) + "pieces\n";
    for (auto& f : levels) out += reportLine(f) + "\n";
    return out;
}

namespace {

// Ranks count from 1. For 5, 7, 7, 9 the two sevens sit at sorted places 1 and 2, so both get (1 +
// 2) / 2 + 1 = 2.5, and the result is 1, 2.5, 2.5, 4.
std::vector<double> ranks(const std::vector<double>& v) {
    std::vector<size_t> order(v.size());
    for (size_t i = 0; i < v.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        for (size_t k = i; k <= j; ++k) r[order[k]] = (double(i) + double(j)) / 2 + 1;  // ties share their mean rank
        i = j + 1;
    }
    return r;
}

// The usual correlation taken on ranks, so it asks whether one list rises with the other and not
// by how much. Both lists must have the same length.
double rankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() < 2) return 0;
    const std::vector<double> ra = ranks(a), rb = ranks(b);
    double ma = 0, mb = 0;
    for (size_t i = 0; i < ra.size(); ++i) ma += ra[i], mb += rb[i];
    ma /= double(ra.size()), mb /= double(rb.size());
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < ra.size(); ++i) {
        sab += (ra[i] - ma) * (rb[i] - mb);
        saa += (ra[i] - ma) * (ra[i] - ma);
        sbb += (rb[i] - mb) * (rb[i] - mb);
    }
    // Values that are all equal have no spread; 0 is returned instead of dividing by zero.
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// Whole division makes scene 21 chapter 1 and scene 22 chapter 2. Zero stands for a scene outside
// the chapters.
int chapterOf(int scene) { return scene >= 1 && scene <= 63 ? (scene - 1) / 21 + 1 : 0; }

}  // namespace

std::string reportTargets(const std::vector<LevelFigures>& levels) {
    // Indexed by chapter number, so slot 0 stays empty. The pointers lead into `levels`. Boss
    // fights are left out, so the places counted below are among regular levels and can differ
    // from the scene's place in its chapter.
    std::vector<std::vector<const LevelFigures*>> chapters(4);
    for (auto& f : levels)
        if (f.by != "line" && chapterOf(f.scene)) chapters[size_t(chapterOf(f.scene))].push_back(&f);
    std::string out;
    auto line = [&](bool met, const std::string& what, const std::string& figures) {
        out += std::string(met ? "met      " : "not met  ") + what + ": " + figures + "\n";
    };
    auto fixed = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return std::string(buf);
    };
    int parOne = 0;
    bool parOneEarly = true;
    std::string parOneAt;
    for (int c = 1; c <= 3; ++c) {
        const auto& ch = chapters[size_t(c)];
        const std::string name = "chapter " + std::to_string(c);
        std::vector<double> number, par;
        std::string low, deep;
        int withDead = 0, afterFifth = 0, maxPar = -1;
        for (size_t i = 0; i < ch.size(); ++i) {
            const LevelFigures& f = *ch[i];
            if (f.par >= 0) number.push_back(double(i)), par.push_back(double(f.par));
            if (f.par == 1) {
                ++parOne;
                parOneAt += " " + std::to_string(f.scene);
                parOneEarly = parOneEarly && c == 1 && i < 3;
            }
            // `i` counts from 0, so 4 is the fifth level. A level with no par found is not listed
            // here.
            if (i >= 4 && f.par >= 0 && f.par < 4) low += " " + std::to_string(f.scene);
            if (i >= 5) {
                ++afterFifth;
                withDead += f.deadEnds && *f.deadEnds > 0;
            }
            // Written as a sum because size() is unsigned: subtracting 5 from a shorter chapter
            // would wrap round. With 20 levels it picks `i` from 15 to 19.
            if (i + 5 >= ch.size()) {
                // An unset figure fails the test, so a level that was not fully measured counts
                // against the target.
                const bool ok = f.par >= 10 && f.positions.value_or(0) >= 500 && f.randomWins &&
                                *f.randomWins < 0.02 && f.greedyWins && !*f.greedyWins;
                if (!ok) deep += " " + std::to_string(f.scene);
            }
            maxPar = std::max(maxPar, f.par);
        }
        line(number.size() >= 2 && rankCorrelation(number, par) >= 0.8, name + ": pars rise (rank correlation at least 0.8)",
             fixed(rankCorrelation(number, par)));
        line(low.empty(), name + ": no par below 4 after the fourth level", low.empty() ? "none" : "scenes" + low);
        line(!ch.empty() && deep.empty(),
             name + ": the last five have par 10+, 500+ positions, random wins under 2%, the greedy player fails",
             deep.empty() ? "all five" : "not scenes" + deep);
        line(maxPar >= 16, name + ": a level of par 16 or more", "longest par " + std::to_string(maxPar));
        // Doubling avoids rounding the half down: of 15 levels, 8 are enough and 7 are not.
        line(afterFifth > 0 && withDead * 2 >= afterFifth, name + ": half the levels after the fifth have dead ends",
             std::to_string(withDead) + " of " + std::to_string(afterFifth));
    }
    line(parOne <= 2 && parOneEarly, "at most two levels of par 1, both in chapter 1's first three",
         parOne ? std::to_string(parOne) + ": scenes" + parOneAt : "none");
    // The highest par wins, and among equal pars the most positions. A chapter with no regular
    // levels gives -1 and 0, which cannot pass the strict comparisons below for a later chapter.
    auto hardest = [&](int c, int& par, size_t& positions) {
        par = -1, positions = 0;
        for (auto* f : chapters[size_t(c)])
            if (f->par > par || (f->par == par && f->positions.value_or(0) > positions))
                par = f->par, positions = f->positions.value_or(0);
    };
    int p1, p2, p3;
    size_t n1, n2, n3;
    hardest(1, p1, n1);
    hardest(2, p2, n2);
    hardest(3, p3, n3);
    line(p3 > p2 && p2 > p1 && n3 > n2 && n2 > n1, "each chapter's hardest level harder than the one before (par and positions)",
         "par " + std::to_string(p1) + ", " + std::to_string(p2) + ", " + std::to_string(p3) + "; positions " +
             std::to_string(n1) + ", " + std::to_string(n2) + ", " + std::to_string(n3));
    // Holds each pair with the lower scene first, so two levels that are each other's nearest are
    // listed once. Only a level's nearest map is known here, so a further one above 70 percent may
    // go unnamed.
    std::set<std::pair<int, int>> pairs;
    std::string alike;
    for (auto& f : levels)
        if (f.by != "line" && f.similarity >= 70 &&
            pairs.insert({std::min(f.scene, f.nearestScene), std::max(f.scene, f.nearestScene)}).second)
            alike += " " + std::to_string(f.scene) + "/" + std::to_string(f.nearestScene) + " " +
                     std::to_string(f.similarity) + "%";
    line(alike.empty(), "no two levels 70% alike or more", alike.empty() ? "none" : alike.substr(1));
    std::string unneeded;
    int firsts = 0;
    for (auto& f : levels)
        if (!f.introduces.empty()) {
            ++firsts;
            if (!f.needsPiece.value_or(false)) unneeded += " " + std::to_string(f.scene) + " (" + f.introduces + ")";
        }
    line(unneeded.empty(), "every first level of a piece needs it (no line of par + 2 swipes wins without it)",
         unneeded.empty() ? "0 such levels of " + std::to_string(firsts) : "not scenes" + unneeded);
    return out;
}

// A figure that was not measured becomes null, so a reader cannot take it for a zero or for a par
// of -1. The ordered type keeps the keys as written here.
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
        j["introduces"] = f.introduces.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(f.introduces);
        j["needsPiece"] = f.needsPiece ? nlohmann::ordered_json(*f.needsPiece) : nlohmann::ordered_json();
        all.push_back(j);
    }
    return all.dump(1) + "\n";
}

}  // namespace zubo::tools
