/*
 * Checks a content library in up to three passes and gathers the problems as texts, so an empty
 * result means none was found. The library's own validation comes first and ends the check if it
 * reports something. Then each level's par is compared with what a solver or an in-game search
 * finds, and its stored solution is played at the paces from checkPaces. Last, a headless host
 * loads the scenes and the errors they log are collected.
 */
#include "tools/content_check.h"

#include "content/scene_builder.h"
#include "core/saved_keys.h"
#include "hosts/headless/view.h"
#include "hosts/headless/headless_host.h"
#include "platform/log.h"
#include "tools/device_simulators.h"
#include "tools/game_search.h"
#include "tools/level_run.h"
#include "tools/level_solver.h"

namespace zubo::tools {

// The first pace keeps PlayPace's defaults. The jitter seed is fixed, so a failing run can be
// repeated.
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

// An empty result means the swipes are accepted. A win before the last swipe is accepted too, and
// the rest are not played.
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
            // n counts from 0: of 12 swipes, leaving at n = 4 is reported as "after swipe 5 of
            // 12", while leaving at n = 11 passes.
            if (n + 1 == swipes.size()) return {};
            return "the level ended after swipe " + std::to_string(n + 1) + " of " + std::to_string(swipes.size()) +
                   " without a win";
        }
    }
    // The last swipe may still be playing out, so the win is awaited before the run is judged.
    run.awaitWin();
    if (!run.won() && !run.leftLevel()) {
        std::string last = run.lastError();
        return "played in the game, its " + std::to_string(swipes.size()) + " swipes do not win the level" +
               (last.empty() ? "" : "; the log says: " + last);
    }
    return {};
}

std::vector<std::string> checkContent(const content::ContentLibrary& lib, const CheckOptions& options) {
    std::vector<std::string> out;
    for (auto& p : lib.check()) out.push_back(p.text());
    if (!out.empty()) return out;  // building what does not validate only repeats it

    if (options.solve || options.play)
        for (size_t i = 0; i < lib.scenes().size(); ++i) {
            const auto& e = lib.scenes()[i];
            if (!e.isLevel) continue;
            // Caught per level, so one unreadable level gives a report and the next is still
            // checked.
            try {
                content::LevelDoc level = lib.readLevelAt(int(i));
                SolverLevel model = modelOf(level);
                std::vector<Swipe> stored;
                for (auto& name : level.solution) {
                    Swipe s;
                    swipeFromName(name, s);  // the reader accepts only the four names
                    stored.push_back(s);
                }
                // The game's rays end: a character that could see no wall would
                // stay put while the rest of the group moves.
                if (std::vector<Cell> open = openRuns(model); !open.empty()) {
                    // Rows are reported from the top while y counts from the bottom: with height
                    // 10, y = 0 becomes /map/9. Only the first open cell is named; the others are
                    // counted.
                    const Cell& c = open.front();
                    out.push_back(e.file + ": /map/" + std::to_string(model.height - 1 - c.y) + ": column " +
                                  std::to_string(c.x) + ": a character can reach this cell, and from it (and " +
                                  std::to_string(open.size() - 1) + " more) a ray finds no wall within " +
                                  std::to_string(model.rayReach) +
                                  " tiles, as far as the characters' rays reach; close the run with a wall");
                    continue;
                }
                if (!model.unsupported.empty() && level.solution.empty()) {
                    out.push_back(e.file + ": /solution: missing; the solver cannot prove this level (" +
                                  model.unsupported + "), so it needs a winning line of swipes");
                    continue;
                }
                // A boss fight is proven by playing its stored solution: the
                // in-game search does not try to outwit a boss.
                const int searched = 20;
                if (options.solve && (model.unsupported.empty() || !LevelRun(lib, int(i)).hasBoss())) {
                    const bool inGame = !model.unsupported.empty();
                    // The solver needs only the model; where the model falls short, the game
                    // itself is searched and the result can also go to the caller through
                    // options.searches.
                    Solution s = inGame ? searchInGame(lib, int(i), searched, 60000, level.par) : solve(model);
                    if (inGame && options.searches) (*options.searches)[int(i)] = s;
                    std::string line;
                    for (Swipe w : s.swipes) line += std::string(line.empty() ? "" : " ") + swipeName(w);
                    // This chain gives at most one report: no win, no par (negative), or a
                    // different par. A par of 7 with a win found in 5 swipes is reported along
                    // with those 5.
                    if (!s.solved)
                        out.push_back(e.file + (inGame ? ": /map: no win found by playing it: " : ": /map: the level cannot be won: ") + s.why);
                    else if (level.par < 0)
                        out.push_back(e.file + ": /par: missing; the solver finds " + std::to_string(s.swipes.size()) +
                                      " (" + line + ")");
                    else if (level.par != int(s.swipes.size()))
                        out.push_back(e.file + ": /par: " + std::to_string(level.par) +
                                      " is written but the fewest swipes are " + std::to_string(s.swipes.size()) +
                                      " (" + line + ")");
                    // The search above says nothing of the stored swipes, so they are tested
                    // separately; where the model falls short, only playing them below can do
                    // that.
                    if (s.solved && !inGame && !level.solution.empty() && !wins(model, stored))
                        out.push_back(e.file + ": /solution: does not win the level by the movement rules");
                }
                if (options.play && !level.solution.empty())
                    for (const PlayPace& pace : checkPaces()) {
                        std::string why = playToWin(lib, int(i), level.solution, pace);
                        if (why.empty()) continue;
                        out.push_back(e.file + ": /solution: at " + pace.name() + ": " + why);
                        break;  // one report a level
                    }
            } catch (const content::ContentError& err) {
                out.push_back(err.what());
            }
        }

    if (options.build) {
        HeadlessHost host;
        DeviceSimulators device("", host.log());
        // Provided before the first load, so that components find the simulated services when they
        // start.
        device.provide(host.engine().services());
        host.onFrame = [&device](double dt) { device.advance(dt); };
        host.engine().setSceneList(lib.sceneEntries());
        for (size_t i = 0; i < lib.scenes().size(); ++i) {
            // Cleared for each scene, so an error is reported under the scene that logged it.
            host.log().clear();
            bool ok = host.engine().loadSceneNow(int(i));
            // Two frames also bring out errors logged once the scene runs, not just while it
            // loads.
            if (ok) host.frames(2);
            for (auto& line : host.log().lines())
                if (line.level == LogLevel::Error)
                    out.push_back(lib.scenes()[i].file + ": scene \"" + lib.scenes()[i].name + "\": " + line.text);
        }
    }
    return out;
}

}  // namespace zubo::tools
