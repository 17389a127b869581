#include "tools/content_check.h"

#include "content/scene_builder.h"
#include "hosts/headless/headless_host.h"
#include "platform/log.h"
#include "tools/device_simulators.h"
#include "tools/level_solver.h"

namespace zubo::tools {

std::vector<std::string> checkContent(const content::ContentLibrary& lib, const CheckOptions& options) {
    std::vector<std::string> out;
    for (auto& p : lib.check()) out.push_back(p.text());
    if (!out.empty()) return out;  // building what does not validate only repeats it

    if (options.solve)
        for (size_t i = 0; i < lib.scenes().size(); ++i) {
            const auto& e = lib.scenes()[i];
            if (!e.isLevel) continue;
            try {
                content::LevelDoc level = lib.readLevelAt(int(i));
                SolverLevel model = modelOf(level);
                if (!model.unsupported.empty()) continue;  // other models are proven by their own tests
                Solution s = solve(model);
                if (!s.solved)
                    out.push_back(e.file + ": /map: the level cannot be won: " + s.why);
                else if (level.par < 0)
                    out.push_back(e.file + ": /par: missing; the solver finds " + std::to_string(s.swipes.size()));
                else if (level.par != int(s.swipes.size()))
                    out.push_back(e.file + ": /par: " + std::to_string(level.par) + " is written but the fewest swipes are " +
                                  std::to_string(s.swipes.size()));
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
