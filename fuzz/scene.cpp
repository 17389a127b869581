// A scene file, read with its prefab uses expanded and validated against the
// component registry, as loading it and `zubo --check` do. Any fault must be
// a ContentError.
#include "built_in_content.h"
#include "content/scene_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zubo::content;
    try {
        SceneDef scene = zubo::fuzz::builtInContent().sceneFrom(parseJson(zubo::fuzz::textOf(data, size), "scenes/s.json"),
                                                                "scenes/s.json");
        validateScene(scene);
    } catch (const ContentError&) {
    }
    return 0;
}
