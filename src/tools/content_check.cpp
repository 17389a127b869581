#include "tools/content_check.h"

#include "content/scene_builder.h"
#include "core/saved_keys.h"
#include "hosts/headless/scripted_swipe.h"
#include "hosts/headless/view.h"
#include "movement/moveable_cell.h"
#include "hosts/headless/headless_host.h"
#include "platform/log.h"
#include "tools/device_simulators.h"
#include "tools/level_solver.h"

namespace zubo::tools {

namespace {

bool anyGridPlayerMoving(Engine& e) {
    for (auto* o : e.findAllWithTag("Player"))
        if (auto* cell = o->get<Grid::MoveableCell>(); cell && cell->isMoving()) return true;
    return false;
}

}  // namespace

std::string playToWin(const content::ContentLibrary& lib, int index, const std::vector<std::string>& swipes) {
    HeadlessHost host;
    DeviceSimulators device("", host.log());
    device.provide(host.engine().services());
    host.onFrame = [&device](double dt) { device.advance(dt); };
    host.engine().setSceneList(lib.sceneEntries());
    if (!host.engine().loadSceneNow(index)) return "the scene does not load";
    host.frames(5);
    Engine& e = host.engine();
    PointerButtons pointer;
    // Won: the next level opened, the level's stars written or a boss beaten
    // (its kill is saved; its level opens nothing). A chapter's last scene may
    // instead lead on to another scene (its ending) after the last swipe.
    auto won = [&] {
        return host.store().getInt(keys::levelOpen(index + 1)) == 1 || host.store().getInt(keys::levelStars(index)) >= 1 ||
               host.store().getInt(keys::kBoss1Killed) == 1 || host.store().getInt(keys::kBoss2Killed) == 1;
    };
    for (size_t n = 0; n < swipes.size(); ++n) {
        if (won()) return {};
        if (!swipeFromCentre(host, pointer, swipes[n]))
            return "swipe " + std::to_string(n + 1) + ": \"" + swipes[n] + "\" is not right, left, up or down";
        // A second settles a ray swipe, an escalator's push and a breaking ice
        // block; a long grid glide may take longer.
        host.run(1);
        for (int guard = 0; guard < 600 && anyGridPlayerMoving(e); ++guard) host.frame();
        if (e.activeSceneIndex() != index && !won()) {
            if (n + 1 == swipes.size()) return {};
            return "the level ended after swipe " + std::to_string(n + 1) + " of " + std::to_string(swipes.size()) +
                   " without a win";
        }
    }
    for (int guard = 0; guard < 600 && !won() && e.activeSceneIndex() == index; ++guard) host.frame();
    if (!won() && e.activeSceneIndex() == index) {
        std::string last;
        for (auto& line : host.log().lines())
            if (line.level == LogLevel::Error) last = "; the log says: " + line.text;
        return "played in the game, its " + std::to_string(swipes.size()) + " swipes do not win the level" + last;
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
            try {
                content::LevelDoc level = lib.readLevelAt(int(i));
                SolverLevel model = modelOf(level);
                std::vector<Swipe> stored;
                for (auto& name : level.solution) {
                    Swipe s;
                    swipeFromName(name, s);  // the reader accepts only the four names
                    stored.push_back(s);
                }
                if (!model.unsupported.empty() && level.solution.empty()) {
                    out.push_back(e.file + ": /solution: missing; the solver cannot prove this level (" +
                                  model.unsupported + "), so it needs a winning line of swipes");
                    continue;
                }
                if (options.solve && model.unsupported.empty()) {
                    Solution s = solve(model);
                    std::string line;
                    for (Swipe w : s.swipes) line += std::string(line.empty() ? "" : " ") + swipeName(w);
                    if (!s.solved)
                        out.push_back(e.file + ": /map: the level cannot be won: " + s.why);
                    else if (level.par < 0)
                        out.push_back(e.file + ": /par: missing; the solver finds " + std::to_string(s.swipes.size()) +
                                      " (" + line + ")");
                    else if (level.par != int(s.swipes.size()))
                        out.push_back(e.file + ": /par: " + std::to_string(level.par) +
                                      " is written but the fewest swipes are " + std::to_string(s.swipes.size()) +
                                      " (" + line + ")");
                    if (s.solved && !level.solution.empty() && !wins(model, stored))
                        out.push_back(e.file + ": /solution: does not win the level by the movement rules");
                }
                if (options.play && !level.solution.empty()) {
                    std::string why = playToWin(lib, int(i), level.solution);
                    if (!why.empty()) out.push_back(e.file + ": /solution: " + why);
                }
            } catch (const content::ContentError& err) {
                out.push_back(err.what());
            }
        }

    if (options.build) {
        HeadlessHost host;
        DeviceSimulators device("", host.log());
        device.provide(host.engine().services());
        host.onFrame = [&device](double dt) { device.advance(dt); };
        host.engine().setSceneList(lib.sceneEntries());
        for (size_t i = 0; i < lib.scenes().size(); ++i) {
            host.log().clear();
            bool ok = host.engine().loadSceneNow(int(i));
            if (ok) host.frames(2);
            for (auto& line : host.log().lines())
                if (line.level == LogLevel::Error)
                    out.push_back(lib.scenes()[i].file + ": scene \"" + lib.scenes()[i].name + "\": " + line.text);
        }
    }
    return out;
}

}  // namespace zubo::tools
