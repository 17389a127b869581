// A prefab file: every prefab it defines is used once, so prefabs that use
// prefabs are expanded, and the object is validated like a scene's.
#include "built_in_content.h"
#include "content/scene_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zubo::content;
    try {
        PrefabLibrary prefabs;
        prefabs.addFile(parseJson(zubo::fuzz::textOf(data, size), "prefabs/p.json"), "prefabs/p.json");
        for (const std::string& name : prefabs.names()) {
            try {
                SceneDef scene;
                scene.objects.push_back(prefabs.readObject(Json{{"prefab", name}}, {"scenes/s.json", "/objects/0"}));
                validateScene(scene);
            } catch (const ContentError&) {
            }
        }
    } catch (const ContentError&) {
    }
    return 0;
}
