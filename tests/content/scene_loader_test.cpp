// Scenes from content files: objects, fields and references built through the
// registry; prefabs with per-use overrides; faults that name file, path and
// what was expected; a scene that fails leaves the game where it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cctype>
#include <unistd.h>

#include "content/content_library.h"
#include "content/scene_builder.h"
#include "content_fixture.h"
#include "core/global_control.h"
#include "harness.h"
#include "platform/log.h"

using namespace zubo;
using namespace zubo::content;
using ::testing::HasSubstr;

namespace {

// Writes scenes as JSON text to a temporary folder and looks at what comes of them: live objects
// in the engine, or a fault. Loaded writes the shared prefabs, the scene list and two scenes, then
// loads the library. Tests that build a scene hand the library's entries to the harness's engine
// and load by index or name, reading faults from the log; the fault table asks the library's check
// alone. The component has number, text, reference and list fields for the scenes to set, and
// counts its awake calls.
struct Probe : Component {
    int count = 0;
    float speed = 1;
    std::string label;
    Ref<SceneObject> target;
    Ref<GlobalControl> control;
    std::vector<Ref<SceneObject>> doors;
    int awoken = 0;
    void awake() override { ++awoken; }
    void Add(int n) { count += n; }
};

}  // namespace

// JSON reaches the members by these names: a misspelt one such as "cuont" is a fault that quotes
// it.
ZUBO_COMPONENT(Probe, reg.field("count", &Probe::count); reg.field("speed", &Probe::speed);
               reg.field("label", &Probe::label); reg.field("target", &Probe::target);
               reg.field("control", &Probe::control); reg.field("doors", &Probe::doors);
               reg.op("Add", &Probe::Add))

namespace {

// Components merge by type along the chain: BigDoor's Probe takes speed 2 from Door and replaces
// only the label, and its Knob comes from Door too.
const char* kPrefabs = R"({"prefabs": {
  "Door": {"tag": "close", "layer": 10, "components": [{"type": "Probe", "label": "door", "speed": 2}],
           "children": [{"name": "Knob", "position": [0.3, 0]}]},
  "BigDoor": {"prefab": "Door", "scale": 2, "components": [{"type": "Probe", "label": "big"}]}
}})";

const char* kScenes = R"({"scenes": [
  {"name": "Menu", "scene": "scenes/menu.json"},
  {"name": "Broken", "scene": "scenes/broken.json"}
]})";

// The folder is declared before the library, so it is destroyed after it.
struct Loaded {
    zubo::testing::ContentDir dir;
    std::unique_ptr<ContentLibrary> lib;
    void make(const std::string& menu, const std::string& broken = R"({"objects": []})") {
        dir.write("prefabs/doors.json", kPrefabs);
        dir.write("scenes.json", kScenes);
        dir.write("scenes/menu.json", menu);
        dir.write("scenes/broken.json", broken);
        lib = std::make_unique<ContentLibrary>(dir.root());
        // A broken scene must not stop this load: the fault cases call check afterwards, and the
        // failed-load test still starts Menu.
        lib->load();
    }
};

}  // namespace

TEST(SceneLoader, BuildsObjectsFieldsReferencesAndPrefabUses) {
    Loaded c;
    // Hub's doors name objects that come later in the file, so references can't all be bound as
    // each object is read. @./Panel/Title walks down from Hub itself, @Control looks a name up,
    // and @/Left gives a path from the top.
    c.make(R"({"objects": [
      {"name": "Control", "components": [{"type": "GlobalControl", "maxLife": 7}]},
      {"name": "Hub", "position": [1, 2, 3], "rotation": 90, "active": true,
       "components": [{"type": "Probe", "count": 3, "label": "hub", "target": "@./Panel/Title",
                       "control": "@Control", "doors": ["@/Left", "@Right"]}],
       "children": [{"name": "Panel", "active": false, "children": [{"name": "Title"}]}]},
      {"prefab": "Door", "name": "Left", "position": [-2, 0]},
      {"prefab": "BigDoor", "name": "Right", "components": [{"type": "Probe", "speed": 5}],
       "children": [{"name": "Knob", "position": [0.6, 0]}, {"name": "Hinge"}]}
    ]})");
    zubo::testing::Harness h;
    h.engine().setSceneList(c.lib->sceneEntries());
    ASSERT_TRUE(h.engine().loadSceneNow(0)) << h.log().lines().back().text;

    SceneObject& hub = h.object("Hub");
    auto* p = hub.get<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->label, "hub");
    EXPECT_EQ(p->awoken, 1);
    EXPECT_EQ(hub.transform().position(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(hub.transform().rotation(), 90);
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->name(), "Title");
    EXPECT_FALSE(p->target->activeInHierarchy());  // its parent Panel is inactive
    ASSERT_TRUE(p->control);
    EXPECT_EQ(p->control->maxLife, 7);
    ASSERT_EQ(p->doors.size(), 2u);
    EXPECT_EQ(p->doors[0]->name(), "Left");
    EXPECT_EQ(p->doors[1]->name(), "Right");

    // The prefab's values, the nested prefab's, and each use's overrides.
    SceneObject& left = h.object("Left");
    EXPECT_EQ(left.tag(), "close");
    EXPECT_EQ(left.layer(), 10);
    EXPECT_EQ(left.get<Probe>()->label, "door");
    EXPECT_FLOAT_EQ(left.get<Probe>()->speed, 2);
    EXPECT_EQ(left.transform().position(), Vec3(-2, 0, 0));
    SceneObject& right = h.object("Right");
    EXPECT_EQ(right.get<Probe>()->label, "big");
    // Three layers meet here: Door's speed 2 passes through BigDoor, and the use sets 5.
    EXPECT_FLOAT_EQ(right.get<Probe>()->speed, 5);
    EXPECT_EQ(right.transform().localScale(), Vec2(2, 2));
    EXPECT_EQ(right.getAll<Probe>().size(), 1u);  // an override changes, never duplicates
    // Children merge by name: the use's Knob moves the inherited one from 0.3 to 0.6 and only
    // Hinge is new; without the match there would be three.
    ASSERT_EQ(right.transform().childCount(), 2);
    EXPECT_FLOAT_EQ(right.transform().findChild("Knob")->localPosition().x, 0.6f);
    EXPECT_NE(right.transform().findChild("Hinge"), nullptr);
}

struct FaultCase {
    // Doubles as the test's name, so it must stay unique once caseName drops spaces and
    // punctuation.
    const char* what;
    const char* scene;
    const char* file;
    const char* path;
    const char* expected;
};

std::ostream& operator<<(std::ostream& o, const FaultCase& f) { return o << f.what; }

// "fault inside a prefab use" -> "FaultInsideAPrefabUse"
std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.what; *c; ++c) {
        // GoogleTest allows only letters, digits and underscores in a name, so anything else is
        // dropped and raises the next letter. The cast matters because isalnum is undefined for
        // most negative values, which a plain char can hold.
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
        } else {
            name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        }
    }
    return name;
}

class SceneFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SceneFaults, NameFilePathAndWhatWasExpected) {
    const FaultCase& f = GetParam();
    Loaded c;
    // The first scene is valid, so the expected problem can only come from the second.
    c.make(R"({"objects": [{"name": "Hub"}]})", f.scene);
    auto problems = c.lib->check();
    ASSERT_FALSE(problems.empty()) << f.what;
    std::string text = problems[0].text();
    EXPECT_EQ(problems[0].where.file, f.file) << text;
    EXPECT_EQ(problems[0].where.path, f.path) << text;
    EXPECT_THAT(text, HasSubstr(f.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Content, SceneFaults,
    ::testing::Values(
        FaultCase{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Sprit"}]}]})",
                  "scenes/broken.json", "/objects/0/components/0/type", "unknown component \"Sprit\""},
        FaultCase{"unknown field", R"({"objects": [{"components": [{"type": "Probe", "cuont": 1}]}]})",
                  "scenes/broken.json", "/objects/0/components/0/cuont", "unknown field \"cuont\" of Probe"},
        FaultCase{"wrong field type", R"({"objects": [{"components": [{"type": "Probe", "count": "three"}]}]})",
                  "scenes/broken.json", "/objects/0/components/0/count", "expected a number, found a text"},
        FaultCase{"fraction for a whole number", R"({"objects": [{"components": [{"type": "Probe", "count": 1.5}]}]})",
                  "scenes/broken.json", "/objects/0/components/0/count", "expected a whole number"},
        FaultCase{"missing prefab", R"({"objects": [{"name": "A"}, {"prefab": "Dor"}]})", "scenes/broken.json",
                  "/objects/1/prefab", "unknown prefab \"Dor\""},
        FaultCase{"missing object", R"({"objects": [{"components": [{"type": "Probe", "target": "@Nobody"}]}]})",
                  "scenes/broken.json", "/objects/0/components/0/target", "no object named \"Nobody\""},
        FaultCase{"ambiguous name", R"({"objects": [{"name": "X"}, {"name": "X"},
                  {"components": [{"type": "Probe", "target": "@X"}]}]})",
                  "scenes/broken.json", "/objects/2/components/0/target", "2 objects are named \"X\""},
        FaultCase{"missing child", R"({"objects": [{"name": "X", "components": [{"type": "Probe", "target": "@./Y"}]}]})",
                  "scenes/broken.json", "/objects/0/components/0/target", "\"X\" has no child \"Y\""},
        FaultCase{"unknown object key", R"({"objects": [{"nmae": "X"}]})", "scenes/broken.json", "/objects/0/nmae",
                  "unknown key \"nmae\" of an object"},
        FaultCase{"fault inside a prefab use", R"({"objects": [{"prefab": "Door", "components": [{"type": "Probe", "speed": true}]}]})",
                  "scenes/broken.json", "/objects/0/components/0/speed", "expected a number"},
        FaultCase{"missing drawing", R"({"objects": [{"name": "A", "components": [{"type": "Sprite", "image": "tiles/wal"}]}]})",
                  "scenes/broken.json", "/objects/0/components/0/image", "no drawing art/tiles/wal.svg"},
        FaultCase{"syntax", "{\"objects\": [\n  {\"name\": }\n]}", "scenes/broken.json", "",
                  "not valid JSON at line 2"}),
    caseName);

TEST(SceneLoader, AFailedSceneIsReportedAndTheGameStaysWhereItWas) {
    Loaded c;
    c.make(R"({"objects": [{"name": "Hub", "components": [{"type": "Probe"}]}]})",
           R"({"objects": [{"name": "New", "components": [{"type": "Probe", "count": "x"}]}]})");
    zubo::testing::Harness h;
    h.engine().setSceneList(c.lib->sceneEntries());
    // A scene must be running first, or there would be nothing to stay in.
    ASSERT_TRUE(h.engine().loadSceneNow(0));
    h.engine().loadScene("Broken");
    // Gives the engine a frame to act on the request; without it the scene checks below could pass
    // before the load was tried.
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "Menu");
    EXPECT_NE(h.engine().find("Hub"), nullptr);
    // New is valid apart from its count, so a partly built scene would show up here.
    EXPECT_EQ(h.engine().find("New"), nullptr);
    ASSERT_FALSE(h.log().lines().empty());
    EXPECT_THAT(h.log().lines().back().text, HasSubstr("scenes/broken.json: /objects/0/components/0/count"));
}

TEST(SceneLoader, AReferenceToAComponentNeedsThatComponent) {
    // Only building can see that "@Hub" has no GlobalControl: still a clean fault.
    Loaded c;
    // Hub exists, so the name is found, but it carries a Probe alone while the field is a
    // reference to a GlobalControl. The library's load accepts this, which is why make succeeds.
    c.make(R"({"objects": [{"name": "Hub", "components": [{"type": "Probe", "control": "@Hub"}]}]})");
    zubo::testing::Harness h;
    h.engine().setSceneList(c.lib->sceneEntries());
    EXPECT_FALSE(h.engine().loadSceneNow(0));
    // loadSceneNow answers only true or false, so the reason is read from the last log line.
    EXPECT_THAT(h.log().lines().back().text, HasSubstr("/objects/0/components/0/control"));
    EXPECT_THAT(h.log().lines().back().text, HasSubstr("an object with the component this field needs"));
}
