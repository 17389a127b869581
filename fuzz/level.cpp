// A compact level: read against the built-in prefabs, expanded on its frame
// into a scene and validated, and turned into the solver's model.
#include "built_in_content.h"
#include "content/scene_builder.h"
#include "tools/level_solver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zubo::content;
    const ContentLibrary& lib = zubo::fuzz::builtInContent();
    try {
        LevelDoc level = readLevel(parseJson(zubo::fuzz::textOf(data, size), "levels/l.json"), "levels/l.json", lib.prefabs());
        zubo::tools::modelOf(level);
        SceneDef scene = lib.levelScene(level, 1);
        validateScene(scene);
    } catch (const ContentError&) {
    }
    return 0;
}
