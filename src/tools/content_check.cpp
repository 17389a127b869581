/*
 * Checks the game's content and returns the problems as lines of text. checkContent() runs the
 * library's own validation first and stops there if that finds anything; otherwise it spreads
 * level checks and scene builds over worker threads as one numbered list of jobs. A level check
 * turns the level into a solver model, compares the length of the shortest line with the written
 * par, then plays the stored solution in the engine at different paces. Each job fills its own
 * slot, and the slots are joined in scene order, so the report does not depend on which thread
 * finishes first.
 */
#include "tools/content_check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "content/scene_builder.h"
#include "core/saved_keys.h"
#include "hosts/headless/view.h"
#include "hosts/headless/headless_host.h"
#include "platform/log.h"
#include "tools/device_simulators.h"
#include "tools/parallel.h"
#include "tools/level_run.h"
#include "tools/level_solver.h"

namespace zubo::tools {

// Slot 0 keeps the defaults, and each later slot changes only the fields it is about. checkLevel()
// plays them in this order and stops at the first failure, so the order decides which pace a
// problem names.
std::vector<PlayPace> checkPaces() {
    std::vector<PlayPace> out(4);
    out[1].frameSeconds = 1.0 / 144;
    out[1].startOffset = 0.007;
    out[1].keys = true;
    out[2].frameSeconds = 1.0 / 30;
    out[2].startOffset = 0.013;
    out[3].jitterSeed = 7;
    out[3].startOffset = 0.01;
    return out;
}

std::string playToWin(const content::ContentLibrary& lib, int index, const std::vector<std::string>& swipes,
                      const PlayPace& pace) {
    LevelRun run(lib, index, pace);
    if (!run.loaded()) return "the scene does not load";
    for (size_t n = 0; n < swipes.size(); ++n) {
        if (run.won()) return {};
        if (!run.swipe(swipes[n]))
            return "swipe " + std::to_string(n + 1) + ": \"" + swipes[n] + "\" is not right, left, up or down";
        // A chapter's last scene may lead on to another scene (its ending) after the last swipe.
        if (run.leftLevel() && !run.won()) {
            // Leaving without a win passes only on the last swipe: of 5 swipes, leaving after the
            // fifth returns empty, after the third it is a problem.
            if (n + 1 == swipes.size()) return {};
            return "the level ended after swipe " + std::to_string(n + 1) + " of " + std::to_string(swipes.size()) +
                   " without a win";
        }
    }
    // The win may still be pending after the last swipe, so the run gets time to reach it. Leaving
    // the level during the wait passes too.
    run.awaitWin();
    if (!run.won() && !run.leftLevel()) {
        std::string last = run.lastError();
        return "played in the game, its " + std::to_string(swipes.size()) + " swipes do not win the level" +
               (last.empty() ? "" : "; the log says: " + last);
    }
    return {};
}

namespace {

// A stored line in the model's terms (the reader accepts only the four names).
std::vector<Swipe> storedSwipes(const content::LevelDoc& level) {
    std::vector<Swipe> out;
    for (auto& name : level.solution) {
        Swipe s;
        swipeFromName(name, s);
        out.push_back(s);
    }
    return out;
}

std::string lineText(const std::vector<Swipe>& swipes) {
    std::string line;
    for (Swipe w : swipes) line += std::string(line.empty() ? "" : " ") + swipeName(w);
    return line;
}

void proveByModel(const content::LevelDoc& level, const SolverLevel& model, const std::string& file, LevelCheck& out) {
    // Only an unsolvable level ends the proof early, as the rest needs a shortest line. Later
    // findings add up, so one level can report both a wrong par and a losing solution.
    Solution s = solve(model);
    if (!s.solved) {
        out.problems.push_back(file + ": /map: the level cannot be won: " + s.why);
        return;
    }
    const int fewest = int(s.swipes.size());
    out.par = fewest;
    if (level.par < 0)
        out.problems.push_back(file + ": /par: missing; the solver finds " + std::to_string(fewest) + " (" +
                               lineText(s.swipes) + ")");
    else if (level.par != fewest)
        out.problems.push_back(file + ": /par: " + std::to_string(level.par) + " is written but the fewest swipes are " +
                               std::to_string(fewest) + " (" + lineText(s.swipes) + ")");
    if (!level.solution.empty() && !wins(model, storedSwipes(level)))
        out.problems.push_back(file + ": /solution: does not win the level by the movement rules");
    // The game may cross a bug's round or a cannon's column at a lucky moment:
    // with them made safe no line may be shorter, or a player would find it.
    if (!model.hazards.empty()) {
        // An equal count passes: 5 swipes with hazards and 5 without is fine, 5 and 3 is reported.
        Solution safe = solve(withoutHazards(model));
        if (safe.solved && int(safe.swipes.size()) < fewest)
            out.problems.push_back(file + ": /map: with the bug's round and the cannon's column taken away the fewest swipes are " +
                                   std::to_string(safe.swipes.size()) + " (" + lineText(safe.swipes) +
                                   "), fewer than " + std::to_string(fewest) +
                                   ": a player crossing them at the right moment wins in fewer than the par");
    }
}

LevelCheck checkLevel(const content::ContentLibrary& lib, int index, const CheckOptions& options) {
    LevelCheck out;
    out.scene = index;
    out.file = lib.scenes()[size_t(index)].file;
    const std::string& file = out.file;
    try {
        content::LevelDoc level = lib.readLevelAt(index);
        SolverLevel model = modelOf(level);
        // The game's rays end: a character that could see no wall would stay
        // put while the rest of the group moves.
        if (std::vector<Cell> open = openRuns(model); !open.empty()) {
            const Cell& c = open.front();
            // The model counts rows from the bottom and the map from the top: with height 10, y 2
            // is /map/7. Four open cells read as the first one "and 3 more".
            out.problems.push_back(file + ": /map/" + std::to_string(model.height - 1 - c.y) + ": column " +
                                   std::to_string(c.x) + ": a character can reach this cell, and from it (and " +
                                   std::to_string(open.size() - 1) + " more) a ray finds no wall within " +
                                   std::to_string(model.rayReach) +
                                   " tiles, as far as the characters' rays reach; close the run with a wall");
            return out;
        }
        // The && stops early, so a run is set up to look for a boss only when the model lists
        // something unsupported.
        const bool boss = !model.unsupported.empty() && LevelRun(lib, index).hasBoss();
        if (!model.unsupported.empty() && !boss) {
            out.problems.push_back(file + ": /map: the solver cannot prove this level: " + model.unsupported);
            return out;
        }
        if (boss && level.solution.empty()) {
            out.problems.push_back(file + ": /solution: missing; a boss fight is proven by its stored winning line");
            return out;
        }
        out.by = boss ? "line" : "solver";
        // A boss's par is set even with options.solve off; its stored line is put to the test only
        // by the play step below.
        if (boss) out.par = int(level.solution.size());
        else if (options.solve) proveByModel(level, model, file, out);
        if (options.play && !level.solution.empty())
            for (const PlayPace& pace : checkPaces()) {
                std::string why = playToWin(lib, index, level.solution, pace);
                if (why.empty()) continue;
                out.problems.push_back(file + ": /solution: at " + pace.name() + ": " + why);
                break;  // one report a level
            }
    } catch (const content::ContentError& err) {
        out.problems.push_back(err.what());
    }
    return out;
}

// Each scene built in an engine of its own and run two frames: its error lines.
std::vector<std::string> buildErrors(const content::ContentLibrary& lib, int index) {
    std::vector<std::string> out;
    HeadlessHost host;
    // onFrame keeps a reference to `device`, so it must outlive the last frames() call; declared
    // after `host`, it is also destroyed before the log it was given.
    DeviceSimulators device("", host.log());
    device.provide(host.engine().services());
    host.onFrame = [&device](double dt) { device.advance(dt); };
    host.engine().setSceneList(lib.sceneEntries());
    // A scene that fails to load runs no frames, but the log is read either way, so errors logged
    // during the load are still reported.
    if (host.engine().loadSceneNow(index)) host.frames(2);
    for (auto& line : host.log().lines())
        if (line.level == LogLevel::Error)
            out.push_back(lib.scenes()[size_t(index)].file + ": scene \"" + lib.scenes()[size_t(index)].name + "\": " +
                          line.text);
    return out;
}

}  // namespace

std::string levelCheckLine(const LevelCheck& f) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", f.seconds);
    // -1 means no par was proven, as when solving is switched off, and prints as "-".
    std::string par = f.par >= 0 ? std::to_string(f.par) : "-";
    std::string by = f.by == "line" ? "par " + par + " by its stored line" : "par " + par + " by the solver";
    return "scene " + std::to_string(f.scene) + " " + f.file + ": " + by + ", " +
           (f.problems.empty() ? "ok" : std::to_string(f.problems.size()) + " problem(s)") + " (" + seconds + ")";
}

std::vector<std::string> checkContent(const content::ContentLibrary& lib, const CheckOptions& options) {
    std::vector<std::string> out;
    for (auto& p : lib.check()) out.push_back(p.text());
    if (!out.empty()) return out;  // building what does not validate only repeats it

    std::vector<int> levels;
    for (size_t i = 0; i < lib.scenes().size(); ++i)
        if (lib.scenes()[i].isLevel) levels.push_back(int(i));
    // The deepest levels come last in the list and take longest: start them first.
    std::reverse(levels.begin(), levels.end());
    // Sized before the threads start and not resized while they run: each job assigns one element,
    // so these need no lock.
    std::vector<LevelCheck> found(levels.size());
    std::vector<std::vector<std::string>> built(lib.scenes().size());
    std::mutex tell;
    const bool levelWork = options.solve || options.play;
    // Level jobs come first, then scene builds: with 3 levels and 5 scenes, jobs 0 to 2 are levels
    // and job 4 builds scene 4 - 3 = 1. With solve and play both off, scenes start at job 0.
    const size_t jobs = (levelWork ? levels.size() : 0) + (options.build ? lib.scenes().size() : 0);
    forEachInParallel(jobs, options.workers, [&](size_t job) {
        if (levelWork && job < levels.size()) {
            const auto began = std::chrono::steady_clock::now();
            found[job] = checkLevel(lib, levels[job], options);
            // Set after checkLevel(), whose result replaces the whole entry.
            found[job].seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            if (options.onLevel) {
                std::lock_guard<std::mutex> hold(tell);
                options.onLevel(found[job]);
            }
            return;
        }
        const size_t scene = job - (levelWork ? levels.size() : 0);
        built[scene] = buildErrors(lib, int(scene));
    });
    // Undoes the reversed order the levels were started in. With no level work the entries are
    // blank and add no problems.
    std::sort(found.begin(), found.end(), [](const LevelCheck& a, const LevelCheck& b) { return a.scene < b.scene; });
    for (auto& f : found) out.insert(out.end(), f.problems.begin(), f.problems.end());
    for (auto& b : built) out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace zubo::tools
