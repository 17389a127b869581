/*
 * Builds puzzle levels by random search and writes those that pass the asked limits as JSON files.
 * The words of the command line fill the options; a worker then draws a random map and changes it
 * step by step, turning each candidate into a level document and exploring its model to get the
 * par and dead ends that decide whether the change stays. Finished maps are measured, compared
 * with the maps of this run and with the built-in levels, given a solution and star times, and
 * written out. One random generator runs through all the tries, so the results depend on the seed
 * and on the order of the draws.
 */
#include "tools/level_generator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "content/level_format.h"
#include "tools/map_similarity.h"
#include "tools/play_graph.h"

namespace zubo::tools {

namespace {

using Json = nlohmann::ordered_json;

// The words `pieces=` accepts. Worker::addPiece compares against the same spellings and reports
// success for a word it has no branch for, so a new word needs a branch there as well, or its
// steps are spent on an unchanged map.
const std::vector<std::string> kPieces = {"spikes", "holes", "ice", "switches", "buttons", "inverter"};

// The whole text must be the number: "12x" stops after two characters and is refused. Text without
// digits and values too large for an int make stoi throw, which also ends in false. `out` is
// written only on success, so callers may pass an option's field directly.
bool toInt(const std::string& text, int lo, int hi, int& out) {
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        if (used != text.size() || v < lo || v > hi) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Works as toInt does, with both ends of the range allowed, and leaves `out` alone when it fails.
bool toShare(const std::string& text, double& out) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used != text.size() || v < 0 || v > 1) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The map being worked on, top row first, in the symbols of the files it
// becomes: '#' wall, '.' floor, B P N characters, G goals, x spikes, o holes,
// s switches with their doors S (shut) and O (open), b buttons with their
// doors D, r l u d ice that breaks that way, i the inverter.
struct Sketch {
    int width = 0, height = 0;
    std::vector<std::string> rows;
    // y counts up from the bottom while rows[0] is the top: in a map 8 high, y = 1 is rows[6]. The
    // coordinates are not checked.
    char& at(int x, int y) { return rows[size_t(height - 1 - y)][size_t(x)]; }
    int count(char c) const {
        int n = 0;
        for (auto& r : rows) n += int(std::count(r.begin(), r.end(), c));
        return n;
    }
};

// The prefab and link names one model uses for the sketch's symbols. A null entry marks what the
// model does not have, and levelJson then leaves it out.
struct Names {
    const char* floor;
    const char* characters[3];
    const char* goal[3];
    const char* spike;
    const char* hole;
    const char* sw;
    const char* swLink;
    const char* swCells;
    const char* shut;
    const char* open;
    const char* button;
    const char* buttonLink;
    const char* buttonCells;
    const char* buttonDoor;
    const char* ice[4];  // right, left, up, down
    const char* inverter;
};

// The initializers go by position, so a field added to Names in the middle shifts every name after
// it, here and in kGrid.
const Names kRay = {"Floor", {"Blue", "Pink", "Green"}, {"Goal", "Goal2", "Goal3"}, "Spike", nullptr,
                    "Switch", "RaySwitch.Block", nullptr, "SwitchDoor", "OpenGate", "Button", "RayButton.Block",
                    nullptr, "Door", {"Ice Right", "Ice Left", "Ice Up", "Ice Down"}, "Inverter"};
// Switch doors that start shut and button doors share one prefab here; they stay apart in the file
// because S and D are separate legend symbols with separate links.
const Names kGrid = {"Floor", {"GridBlue", "GridPink", "GridGreen"}, {"Goal", "Goal2", "Goal3"}, "Spike", "Hole",
                     "GridSwitch", "SwitchToggle.Block", "SwitchToggle.ButtonPlace", "GridDoor", "GridDoorOpen",
                     "GridButton", "ButtonToggle.Block", "ButtonToggle.ButtonPlace", "GridDoor",
                     {"IceRight", "IceLeft", "IceUp", "IceDown"}, nullptr};

Json onFloor(const char* prefab) { return Json::array({prefab, "Floor"}); }

// Turns a sketch into the document readLevel takes. Apart from wall and floor, a symbol enters the
// legend only when it is on the map. Both scoring and the final file go through here, so what is
// written is laid out as what was scored.
Json levelJson(const Sketch& s, const std::string& model, int characters) {
    const Names& n = model == "ray" ? kRay : kGrid;
    Json legend = Json::object();
    auto used = [&](char c) { return s.count(c) > 0; };
    legend["#"] = "Wall";
    legend["f"] = n.floor;
    const char* chars = "BPN";
    for (int i = 0; i < 3; ++i)
        if (used(chars[i])) legend[std::string(1, chars[i])] = onFloor(n.characters[i]);
    // Every G on the map gets the same prefab, chosen by the number of characters: with 2 of them
    // the index is 1, "Goal2". The clamp keeps the index within the three names.
    if (used('G')) legend["G"] = onFloor(n.goal[std::clamp(characters, 1, 3) - 1]);
    if (used('x')) legend["x"] = onFloor(n.spike);
    // The hole is the one piece placed without a floor under it.
    if (used('o') && n.hole) legend["o"] = n.hole;
    auto trigger = [&](const char* prefab, const char* link, const char* cells) {
        Json t = {{"place", onFloor(prefab)}, {"link", link}};
        if (cells) t["cells"] = cells;
        return t;
    };
    Json links = Json::array();
    if (used('s')) {
        legend["s"] = trigger(n.sw, n.swLink, n.swCells);
        Json to = Json::array();
        if (used('S')) legend["S"] = onFloor(n.shut), to.push_back("S");
        if (used('O')) legend["O"] = onFloor(n.open), to.push_back("O");
        links.push_back({{"from", "s"}, {"to", to}});
    }
    // A button can be left without a door, when no cell was free for one or when a later step
    // removed it; its link then has an empty list of targets.
    if (used('b')) {
        legend["b"] = trigger(n.button, n.buttonLink, n.buttonCells);
        if (used('D')) legend["D"] = onFloor(n.buttonDoor);
        links.push_back({{"from", "b"}, {"to", used('D') ? Json::array({"D"}) : Json::array()}});
    }
    const char* ice = "rlud";
    for (int i = 0; i < 4; ++i)
        if (used(ice[i])) legend[std::string(1, ice[i])] = onFloor(n.ice[i]);
    if (used('i') && n.inverter) legend["i"] = onFloor(n.inverter);
    Json map = Json::array();
    // The row is a copy, so the sketch keeps its '.' for the steps that look for empty cells.
    for (auto row : s.rows) {
        std::replace(row.begin(), row.end(), '.', 'f');
        map.push_back(row);
    }
    Json doc = {{"model", model}, {"map", map}, {"legend", legend}};
    if (!links.empty()) doc["links"] = links;
    return doc;
}

// Names the kinds present on the finished map for the report. S, O and D all count as "doors",
// once, whether a switch or a button opens them.
std::vector<std::string> piecesOn(const Sketch& s) {
    std::vector<std::string> out;
    for (auto [symbols, name] : {std::pair<const char*, const char*>{"SOD", "doors"}, {"b", "buttons"}, {"o", "holes"},
                                 {"rlud", "ice"}, {"i", "inverters"}, {"x", "spikes"}, {"s", "switches"}}) {
        bool any = false;
        for (const char* c = symbols; *c; ++c) any = any || s.count(*c) > 0;
        if (any) out.push_back(name);
    }
    return out;
}

// What one candidate map is worth. The model is kept so that the level finally chosen can be
// measured and solved without being built again.
struct Scored {
    bool ok = false;
    int par = -1;
    size_t dead = 0;
    SolverLevel model;
};

// Judges a sketch by exploring its model; `ok` stays false for any map that cannot be used. minPar
// is not tested here, so a map may start below it and grow; generateLevels applies it once the
// steps are over.
Scored score(const Sketch& s, const GeneratorOptions& o, const content::PrefabLibrary& prefabs) {
    Scored out;
    content::LevelDoc doc;
    try {
        // A layout the reader refuses is just a bad candidate. Only ContentError is caught, so
        // other failures still end the run.
        doc = content::readLevel(levelJson(s, o.model, o.characters), "generated.json", prefabs);
    } catch (const content::ContentError&) {
        return out;
    }
    out.model = modelOf(doc);
    if (!out.model.unsupported.empty() || !openRuns(out.model).empty()) return out;
    // A map whose exploration does not complete within the limit of 20000 is dropped, since its
    // par and dead ends would come from part of the graph.
    PlayGraph g = explore(out.model, 20000);
    if (!g.complete || g.states.empty()) return out;
    out.par = g.par();
    out.dead = g.deadEnds();
    out.ok = out.par > 0 && out.par <= o.maxPar;
    return out;
}

// Holds the options and prefabs by reference, so both must outlive it. Its draws come from one
// sequence: adding, removing or reordering a call to below changes every later map of the same
// seed.
class Worker {
public:
    Worker(const GeneratorOptions& o, const content::PrefabLibrary& prefabs)
        : o_(o), prefabs_(prefabs), rng_(o.seed) {}

    // A number from 0 to n - 1. With n of 1 or less the answer is 0 and nothing is drawn from the
    // generator.
    int below(int n) { return n <= 1 ? 0 : int(rng_() % uint32_t(n)); }

    // Tries random cells inside the outer walls, so on a crowded map it can fail although a free
    // cell remains. It does not claim the cell: the caller must write a symbol there before asking
    // for another, or may get the same one twice.
    bool emptyCell(Sketch& s, int& x, int& y) {
        for (int tries = 0; tries < 200; ++tries) {
            x = 1 + below(s.width - 2);
            y = 1 + below(s.height - 2);
            if (s.at(x, y) == '.') return true;
        }
        return false;
    }

    // A closed border, about 22 walls in 100 inside, then for each character its own symbol and
    // one goal on cells still free.
    Sketch fresh() {
        Sketch s;
        s.width = o_.width;
        s.height = o_.height;
        for (int r = 0; r < s.height; ++r) {
            std::string row(size_t(s.width), '#');
            if (r > 0 && r + 1 < s.height)
                for (int x = 1; x + 1 < s.width; ++x) row[size_t(x)] = below(100) < 22 ? '#' : '.';
            s.rows.push_back(row);
        }
        const char* chars = "BPN";
        for (int i = 0; i < o_.characters; ++i)
            for (char c : {chars[i], 'G'}) {
                int x, y;
                if (emptyCell(s, x, y)) s.at(x, y) = c;
            }
        return s;
    }

    // A piece added, or false when none fits.
    bool addPiece(Sketch& s) {
        if (o_.pieces.empty()) return false;
        const std::string piece = o_.pieces[size_t(below(int(o_.pieces.size())))];
        int x, y, x2, y2;
        // The cell is drawn before it is known whether the piece fits, so a refusal further down
        // still uses up random numbers.
        if (!emptyCell(s, x, y)) return false;
        if (piece == "spikes") s.at(x, y) = 'x';
        else if (piece == "holes") s.at(x, y) = 'o';
        else if (piece == "ice") s.at(x, y) = "rlud"[below(4)];
        else if (piece == "inverter") {
            if (s.count('i') > 0) return false;
            s.at(x, y) = 'i';
        } else if (piece == "switches") {
            // The first switch comes before any door. After that, while there is one switch, a
            // second comes one time in three; otherwise a door is added until S and O together
            // make three.
            if (s.count('s') == 0 || (s.count('s') < 2 && below(3) == 0)) s.at(x, y) = 's';
            else if (s.count('S') + s.count('O') < 3) s.at(x, y) = below(2) ? 'S' : 'O';
            else return false;
            // The first switch gets its door in the same step. Alone it would open nothing, would
            // not improve the score, and would be dropped before a door could join it. The switch
            // is already on the map, so the door cannot land on it.
            if (s.count('S') + s.count('O') == 0 && emptyCell(s, x2, y2)) s.at(x2, y2) = below(2) ? 'S' : 'O';
        } else if (piece == "buttons") {
            // One button at most, with up to two doors; as with the switch, the first door comes
            // along with it.
            if (s.count('b') == 0) {
                s.at(x, y) = 'b';
                if (emptyCell(s, x2, y2)) s.at(x2, y2) = 'D';
            } else if (s.count('D') < 2) {
                s.at(x, y) = 'D';
            } else {
                return false;
            }
        }
        return true;
    }

    // Each piece or door on the map is equally likely to go; characters, goals and walls are not
    // candidates. A map without pieces stays as it is.
    void removePiece(Sketch& s) {
        std::vector<std::pair<int, int>> cells;
        for (int y = 1; y + 1 < s.height; ++y)
            for (int x = 1; x + 1 < s.width; ++x)
                if (std::string("xosSObDrludi").find(s.at(x, y)) != std::string::npos) cells.push_back({x, y});
        if (cells.empty()) return;
        auto [x, y] = cells[size_t(below(int(cells.size())))];
        // With two switches, removing one leaves the count at 1, so the doors stay for the other.
        s.at(x, y) = '.';
        // Doors no one opens any more go with their switch or button.
        for (auto [door, by] : {std::pair<const char*, char>{"SO", 's'}, {"D", 'b'}})
            if (s.count(by) == 0)
                for (auto& row : s.rows)
                    for (char& c : row)
                        if (std::string(door).find(c) != std::string::npos) c = '.';
    }

    // One time in three a character or goal moves; otherwise one inner cell turns from wall to
    // floor or back. If that cell holds anything else, nothing changes.
    void moveWallOrOne(Sketch& s) {
        if (below(3) == 0) {
            // A character or a goal to another place.
            std::vector<std::pair<int, int>> cells;
            for (int y = 1; y + 1 < s.height; ++y)
                for (int x = 1; x + 1 < s.width; ++x)
                    if (std::string("BPNG").find(s.at(x, y)) != std::string::npos) cells.push_back({x, y});
            int x, y;
            if (cells.empty() || !emptyCell(s, x, y)) return;
            auto [fx, fy] = cells[size_t(below(int(cells.size())))];
            // The target is a '.' cell, so the swap leaves floor where the character or goal
            // stood.
            std::swap(s.at(x, y), s.at(fx, fy));
            return;
        }
        const int x = 1 + below(s.width - 2), y = 1 + below(s.height - 2);
        if (s.at(x, y) == '.') s.at(x, y) = '#';
        else if (s.at(x, y) == '#') s.at(x, y) = '.';
    }

    // One map, improved step by step; false when no start was solvable.
    bool work(Sketch& best, Scored& bestScore) {
        // Expects `bestScore` to come in with `ok` false; otherwise no map would be drawn and
        // `best` would be left as passed in.
        for (int start = 0; start < 40 && !bestScore.ok; ++start) {
            best = fresh();
            bestScore = score(best, o_, prefabs_);
        }
        if (!bestScore.ok) return false;
        for (int step = 0; step < o_.steps; ++step) {
            Sketch next = best;
            // Out of ten: 0 to 3 add a piece, 4 removes one, 5 to 9 move something or flip a wall.
            const int kind = below(10);
            bool piece = false;
            if (kind < 4) {
                piece = addPiece(next);
                // Nothing fitted, so there is nothing to score; the step is spent all the same.
                if (!piece) continue;
            } else if (kind < 5) {
                removePiece(next);
            } else {
                moveWallOrOne(next);
            }
            Scored s = score(next, o_, prefabs_);
            if (!s.ok) continue;
            // A piece stays only when it makes the level longer or adds dead
            // ends; walls and places may also move sideways.
            const bool better = s.par > bestScore.par || (s.par == bestScore.par && s.dead > bestScore.dead);
            // From par 9 with 4 dead ends, a new spike that leaves both as they were is dropped,
            // while a wall flip is kept. Removals count as moves here, so a piece that no longer
            // matters can be cleared away. Par is compared first: par 10 with no dead ends beats
            // par 9 with many.
            const bool level = s.par == bestScore.par && s.dead == bestScore.dead;
            if (better || (!piece && level)) {
                best = std::move(next);
                bestScore = std::move(s);
            }
        }
        return true;
    }

private:
    const GeneratorOptions& o_;
    const content::PrefabLibrary& prefabs_;
    std::mt19937 rng_;
};

}  // namespace

// Also printed when a word is unknown, so a key added to parseGeneratorWords belongs here too.
std::string generatorWordsHelp() {
    return "model=ray|grid size=WxH characters=1-3 seed=N count=N tries=N steps=N out=DIR\n"
           "pieces=spikes,holes,ice,switches,buttons,inverter\n"
           "min-par=N max-par=N min-positions=N max-random=0..1 greedy=fails|any min-dead=0..1";
}

// Applies the words in order, a later one overriding an earlier one. `o` is changed along the way,
// so after a false return it may hold some of the words; `error` then tells what was refused.
bool parseGeneratorWords(const std::vector<std::string>& words, GeneratorOptions& o, std::string& error) {
    for (const std::string& w : words) {
        const size_t eq = w.find('=');
        // The split is at the first '=', so a folder given to `out` may contain that sign itself.
        const std::string key = w.substr(0, eq), value = eq == std::string::npos ? "" : w.substr(eq + 1);
        auto bad = [&](const std::string& why) {
            error = "--generate: " + w + ": " + why;
            return false;
        };
        int n = 0;
        if (eq == std::string::npos || value.empty()) return bad("expected key=value");
        if (key == "model") {
            if (value != "ray" && value != "grid") return bad("the model is ray or grid");
            o.model = value;
        } else if (key == "size") {
            const size_t x = value.find('x');
            // Both sides go to locals first, so a bad height does not leave a new width behind.
            // "8x10x3" fails because "10x3" is not a whole number.
            int w2 = 0, h2 = 0;
            if (x == std::string::npos || !toInt(value.substr(0, x), 4, 16, w2) || !toInt(value.substr(x + 1), 4, 16, h2))
                return bad("the size is WxH, each 4 to 16 tiles with the outer walls");
            o.width = w2;
            o.height = h2;
        } else if (key == "characters") {
            if (!toInt(value, 1, 3, o.characters)) return bad("1 to 3 characters");
        } else if (key == "pieces") {
            // The list replaces the one held so far. A repeated word is kept and raises its odds:
            // with "ice,ice,spikes", addPiece picks ice two times in three.
            o.pieces.clear();
            size_t at = 0;
            // The `<=` makes a trailing comma an error: after "ice," one more round reads an empty
            // name, which is not in kPieces. For plain "ice", `at` becomes 4, past the size of 3,
            // and the loop ends.
            while (at <= value.size()) {
                const size_t comma = std::min(value.find(',', at), value.size());
                const std::string p = value.substr(at, comma - at);
                if (std::find(kPieces.begin(), kPieces.end(), p) == kPieces.end())
                    return bad("no piece \"" + p + "\" (spikes, holes, ice, switches, buttons, inverter)");
                o.pieces.push_back(p);
                at = comma + 1;
            }
        } else if (key == "seed") {
            if (!toInt(value, 0, 2000000000, n)) return bad("a whole number");
            o.seed = uint32_t(n);
        } else if (key == "count") {
            if (!toInt(value, 1, 100, o.count)) return bad("1 to 100 levels");
        } else if (key == "tries") {
            if (!toInt(value, 1, 100000, o.tries)) return bad("1 to 100000 maps");
        } else if (key == "steps") {
            if (!toInt(value, 0, 100000, o.steps)) return bad("0 to 100000 changes");
        } else if (key == "min-par") {
            if (!toInt(value, 1, 100, o.minPar)) return bad("1 to 100 swipes");
        } else if (key == "max-par") {
            if (!toInt(value, 1, 100, o.maxPar)) return bad("1 to 100 swipes");
        } else if (key == "min-positions") {
            if (!toInt(value, 0, 20000, n)) return bad("0 to 20000 positions");
            o.minPositions = size_t(n);
        } else if (key == "max-random") {
            if (!toShare(value, o.maxRandomWins)) return bad("a share from 0 to 1");
        } else if (key == "min-dead") {
            if (!toShare(value, o.minDeadEnds)) return bad("a share from 0 to 1");
        } else if (key == "greedy") {
            if (value != "fails" && value != "any") return bad("fails or any");
            o.greedyFails = value == "fails";
        } else if (key == "out") {
            o.out = value;
        } else {
            return bad("unknown; the words are " + generatorWordsHelp());
        }
    }
    // These checks wait until all words are read because they compare options with each other, and
    // the words may come in any order.
    auto holds = [&](const char* p) { return std::find(o.pieces.begin(), o.pieces.end(), p) != o.pieces.end(); };
    if (o.minPar > o.maxPar) return error = "--generate: min-par is above max-par", false;
    if (o.model == "ray" && holds("holes")) return error = "--generate: holes are a grid piece", false;
    if (o.model == "grid" && holds("inverter")) return error = "--generate: the inverter is a ray piece", false;
    return true;
}

// Returns the levels written, which may be fewer than `count`, or none, when the tries run out.
// Throws when the folder, the inverter's sign or a file fails; files written before that remain.
std::vector<GeneratedLevel> generateLevels(const content::ContentLibrary& lib, const GeneratorOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) throw std::runtime_error("cannot make the folder " + o.out + ": " + ec.message());

    struct BuiltIn {
        int scene;
        std::string file;
        MapTiles tiles;
    };
    // The built-in levels are read once, before the tries, as every accepted map is compared with
    // all of them.
    std::vector<BuiltIn> builtIn;
    for (size_t i = 0; i < lib.scenes().size(); ++i)
        if (lib.scenes()[i].isLevel) builtIn.push_back({int(i), lib.scenes()[i].file, tilesOf(lib.readLevelAt(int(i)))});

    // The inverter turns on its sign on the screen: the one the built-in
    // levels show, so the generated files look as they do.
    Json inverterSign;
    // Looked for only when the inverter may be placed, and before the search, so a missing sign
    // stops the run before any level is written.
    if (std::find(o.pieces.begin(), o.pieces.end(), "inverter") != o.pieces.end()) {
        for (size_t i = 0; i < lib.scenes().size() && inverterSign.is_null(); ++i)
            if (lib.scenes()[i].isLevel)
                for (auto& extra : lib.readLevelAt(int(i)).extras)
                    if (extra.value("name", "") == "Inverted") inverterSign = Json::parse(extra.dump());
        if (inverterSign.is_null())
            throw std::runtime_error("no built-in level shows the inverter's sign (an extra named \"Inverted\") to copy");
    }

    std::vector<GeneratedLevel> out;
    std::vector<MapTiles> written;
    // Shared by all the tries: each goes on from where the last left the random sequence and so
    // draws new maps.
    Worker worker(o, lib.prefabs());
    ReportOptions report;
    for (int t = 0; t < o.tries && int(out.size()) < o.count; ++t) {
        Sketch sketch;
        Scored scored;
        if (!worker.work(sketch, scored) || scored.par < o.minPar) continue;
        // The try number is added to the seed so each map is measured with its own random lines,
        // and the same ones when the run is repeated.
        LevelFigures f = measureModel(scored.model, report, o.seed + uint32_t(t));
        // A figure that was not measured counts as the worst case: 0 positions, every random line
        // winning, the greedy player winning, no dead ends.
        if (f.positions.value_or(0) < o.minPositions || f.randomWins.value_or(1) > o.maxRandomWins ||
            (o.greedyFails && f.greedyWins.value_or(true)) || f.deadEnds.value_or(0) < o.minDeadEnds)
            continue;
        Json doc = levelJson(sketch, o.model, o.characters);
        const content::LevelDoc read = content::readLevel(doc, "generated.json", lib.prefabs());
        const MapTiles tiles = tilesOf(read);
        // A map too like one already written is the same level twice.
        bool repeat = false;
        // Only maps accepted in this run are compared; files already in the folder are not looked
        // at.
        for (auto& w : written) repeat = repeat || similarity(tiles, w) >= 70;
        if (repeat) continue;
        written.push_back(tiles);
        for (auto& b : builtIn) {
            // While nearestScene is negative the first level is taken whatever its score; after
            // that only a higher score replaces it, so a tie keeps the earlier scene. The result
            // is reported and rejects nothing.
            const int s = similarity(tiles, b.tiles);
            if (f.nearestScene < 0 || s > f.similarity) {
                f.nearestScene = b.scene;
                f.nearestFile = b.file;
                f.similarity = s;
            }
        }
        const Solution line = solve(scored.model);
        Json solution = Json::array();
        for (Swipe w : line.swipes) solution.push_back(swipeName(w));
        // The levels' own rule (content/README.md): the clock starts at the
        // first swipe; the par line at 10 seconds a swipe earns three stars,
        // at 20 two, and 30 seconds a swipe still finishes.
        const int time = 30 * f.par + 60, allowance = 10 * (f.par - 1) + 5, three = time - allowance;
        GeneratedLevel g;
        // Numbered by levels written, not by tries: ray-7-1.json, then ray-7-2.json. Another run
        // with the same model, seed and folder overwrites them.
        g.file = (fs::path(o.out) / (o.model + "-" + std::to_string(o.seed) + "-" + std::to_string(out.size() + 1) +
                                     ".json"))
                     .string();
        // Here the scene is the level's number within this run, from 1, while nearestScene is an
        // index into the library.
        f.scene = int(out.size()) + 1;
        f.file = g.file;
        f.model = o.model;
        f.width = read.width;
        f.height = read.height;
        f.characters = o.characters;
        f.pieces = piecesOn(sketch);
        g.figures = f;
        // Made once the fields above are filled in, since the same line also goes into the file's
        // "about".
        g.reportLine = reportLine(f);
        // For par 5 the time is 210 and the allowance 45, giving 165 for three stars and 120 for
        // two. Four gaps of 10 seconds leave 170, just enough for three.
        Json file = {{"about", "Generated, seed " + std::to_string(o.seed) + ": " + g.reportLine},
                     {"model", o.model},
                     {"par", f.par},
                     {"solution", solution},
                     {"numbers", {{"time", time}, {"threeStars", three}, {"twoStars", time - 2 * allowance}, {"oneStar", 1}}}};
        // The model is already written above; the map, legend and links follow it, as the ordered
        // JSON keeps keys in the order they were added.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "model") file[it.key()] = it.value();
        // Goes by the finished map: a level that was allowed an inverter but ended without one
        // gets no sign.
        if (sketch.count('i')) file["extras"] = Json::array({inverterSign});
        std::ofstream stream(g.file, std::ios::binary | std::ios::trunc);
        stream << file.dump(1) << "\n";
        if (!stream) throw std::runtime_error("cannot write " + g.file);
        out.push_back(g);
    }
    return out;
}

}  // namespace zubo::tools
