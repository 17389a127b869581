// Every field that names a file stays inside the content folder, once links
// are followed, and every name (a sound clip, a drawing, a look) names one
// that exists; numbers keep the range of their use. Each is a fault naming
// the file and the JSON path of the field that named it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "content/content_library.h"
#include "content_fixture.h"

using namespace zubo;
using namespace zubo::content;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Serves for the drawings inside the content folder as well as the one outside, so a linked
// drawing differs from a proper one only in where it lies.
const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>)";

// A file beside the content folder that no content may reach.
struct Outside {
    zubo::testing::ContentDir dir;
    // Both files are well formed; evil.json has the same text as the base's levels/frame_ray.json.
    // A loader that followed a link to them would find nothing else to complain about, and the
    // case would fail as accepted.
    Outside() {
        dir.write("evil.json", R"({"objects": []})");
        dir.write("evil.svg", kSvg);
    }
    std::string file(const std::string& name) const { return dir.root() + "/" + name; }
};

struct PathCase {
    // Becomes the end of the test's name, so it has to be unique and free of spaces and
    // punctuation.
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // replacing the base's
    std::vector<std::pair<std::string, std::string>> links;  // content file -> a file outside ("" for the folder)
    // Where the first problem must be and a part of its text. The path leads through the JSON by
    // keys and indexes from 0, as in "/scenes/1/level" for the second entry of the list; it is
    // empty when the fault concerns the file as a whole.
    std::string file, path, expected;
};
std::ostream& operator<<(std::ostream& o, const PathCase& c) { return o << c.name; }

// Places the components in the only object, so their paths start with "/objects/0/components/".
// The text may hold several, separated by commas: MisspeltSoundPlayedByAButton passes two, and its
// button is component 1.
std::string sceneWith(const std::string& component) {
    return R"({"objects": [{"name": "A", "components": [)" + component + "]}]}";
}

class ContentPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ContentPaths, AreFaultsAtTheFieldThatNamedThem) {
    const PathCase& c = GetParam();
    // A folder separate from `dir`, alive until the end of the test, so the links made below have
    // a real target while the library loads.
    Outside outside;
    zubo::testing::ContentDir dir;
    // A small content folder with a scene, a level and what they need, to which each case makes
    // its change. The level names no frame: as FrameOfTheModelLinkedOut shows,
    // levels/frame_ray.json is then reached through its model, and a fault in it is placed at
    // "/model".
    std::vector<std::pair<std::string, std::string>> files = {
        {"scenes.json", R"({"scenes": [{"name": "S", "scene": "scenes/s.json"}, {"name": "L", "level": "levels/l.json"}]})"},
        {"scenes/s.json", R"({"objects": [{"name": "A"}]})"},
        {"levels/l.json", R"({"map": ["#"], "legend": {"#": "Wall"}})"},
        {"levels/frame_ray.json", R"({"objects": []})"},
        {"prefabs/p.json", R"({"prefabs": {"Wall": {"role": "wall"}}})"},
        {"sounds.json", R"({"sounds": {"coin": {"tones": [{"frequency": 880}]}}})"},
        {"art/box.svg", kSvg},
        {"art/night/box.svg", kSvg}};
    for (auto& given : c.files) {
        bool replaced = false;
        // The comma expression replaces the text and yields true, and once `replaced` is true the
        // rest is skipped. A file of the case thus takes the place of the base's file of the same
        // name, or is added below if there is none.
        for (auto& f : files) replaced = replaced || (f.first == given.first && (f.second = given.second, true));
        if (!replaced) files.push_back(given);
    }
    for (auto& [file, text] : files) dir.write(file, text);
    // Links come after the files, because writing to a name that is already a link would go
    // through it and change the file outside.
    for (auto& [file, target] : c.links) {
        // A link can't be made where something exists, so the base's file goes first, or a whole
        // folder, as with "art". A name that isn't there yet, such as "prefabs/q.json", is no
        // error.
        fs::remove_all(fs::path(dir.root()) / file);
        // Needed for a link in a folder that the base does not have, such as "animations/a.json".
        fs::create_directories((fs::path(dir.root()) / file).parent_path());
        // An empty target links to the outside folder itself, so "art" as a link makes the image
        // "evil" lead to the evil.svg in there.
        fs::create_symlink(target.empty() ? outside.dir.root() : outside.file(target), fs::path(dir.root()) / file);
    }
    std::vector<Problem> problems;
    ContentLibrary lib(dir.root());
    // A fault may come out in either of two stages: load() throws a ContentError that carries its
    // problems, while check() returns those it finds in content that did load. Both end up in
    // `problems`, so a case need not say which stage finds its fault.
    try {
        lib.load();
        problems = lib.check();
    } catch (const ContentError& e) {
        problems = e.problems();
    }
    // Has to stop the test, as the lines below read the first problem.
    ASSERT_FALSE(problems.empty()) << "accepted";
    // Only the first problem is compared; others may follow it. A new case must therefore be built
    // so that its own fault is reported before any that result from it.
    EXPECT_EQ(problems[0].where.file, c.file) << problems[0].text();
    EXPECT_EQ(problems[0].where.path, c.path) << problems[0].text();
    EXPECT_THAT(problems[0].text(), HasSubstr(c.expected));
}

// The cases for kUp and kAbs make no links, as the path's own text is enough to refuse it. Those
// for kOut name a path that looks proper, and the fault shows only once the link is followed.
const std::string kOut = "leads outside the content folder", kUp = "climbs out with \"..\"", kAbs = "is an absolute path";

// A fault belongs to the field that led to the file, not to the file reached: in
// LooksRedrawingLinkedOut art/box.svg is in order, but the look "night" redraws it from a linked
// file, and the sprite's image field is named. Prefab and animation files have no field that names
// them, so their own name stands with an empty path. Among the numbers, -2147483649 is one below
// the smallest 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentPaths,
    ::testing::Values(
        PathCase{"SceneListClimbsOut", {{"scenes.json", R"({"scenes": [{"name": "S", "scene": "../x/evil.json"}]})"}}, {},
                 "scenes.json", "/scenes/0/scene", kUp},
        PathCase{"SceneListAbsolute", {{"scenes.json", R"({"scenes": [{"name": "L", "level": "/etc/passwd"}]})"}}, {},
                 "scenes.json", "/scenes/0/level", kAbs},
        PathCase{"SceneFileLinkedOut", {}, {{"scenes/s.json", "evil.json"}}, "scenes.json", "/scenes/0/scene", kOut},
        PathCase{"LevelFileLinkedOut", {}, {{"levels/l.json", "evil.json"}}, "scenes.json", "/scenes/1/level", kOut},
        PathCase{"SceneListLinkedOut", {}, {{"scenes.json", "evil.json"}}, "scenes.json", "", kOut},
        PathCase{"PrefabFileLinkedOut", {}, {{"prefabs/q.json", "evil.json"}}, "prefabs/q.json", "", kOut},
        PathCase{"AnimationFileLinkedOut", {}, {{"animations/a.json", "evil.json"}}, "animations/a.json", "", kOut},
        PathCase{"SoundsLinkedOut", {}, {{"sounds.json", "evil.json"}}, "sounds.json", "", kOut},
        PathCase{"FrameLinkedOut", {{"levels/l.json", R"({"map": ["#"], "legend": {"#": "Wall"}, "frame": "levels/f.json"})"}},
                 {{"levels/f.json", "evil.json"}}, "levels/l.json", "/frame", kOut},
        PathCase{"FrameOfTheModelLinkedOut", {}, {{"levels/frame_ray.json", "evil.json"}}, "levels/l.json", "/model", kOut},
        PathCase{"FrameBaseClimbsOut", {{"levels/frame_ray.json", R"({"base": "../../evil.json"})"}}, {},
                 "levels/frame_ray.json", "/base", kUp},
        PathCase{"FrameBaseLinkedOut", {{"levels/frame_ray.json", R"({"base": "levels/b.json"})"}},
                 {{"levels/b.json", "evil.json"}}, "levels/frame_ray.json", "/base", kOut},
        PathCase{"ImageClimbsOut", {{"scenes/s.json", sceneWith(R"({"type": "Sprite", "image": "../../outside/evil"})")}},
                 {}, "scenes/s.json", "/objects/0/components/0/image", kUp},
        PathCase{"ImageAbsolute", {{"scenes/s.json", sceneWith(R"({"type": "Sprite", "image": "/tmp/evil"})")}}, {},
                 "scenes/s.json", "/objects/0/components/0/image", kAbs},
        PathCase{"ImageLinkedOut", {{"scenes/s.json", sceneWith(R"({"type": "Sprite", "image": "linked"})")}},
                 {{"art/linked.svg", "evil.svg"}}, "scenes/s.json", "/objects/0/components/0/image", kOut},
        PathCase{"ArtFolderLinkedOut", {{"scenes/s.json", sceneWith(R"({"type": "Sprite", "image": "evil"})")}},
                 {{"art", ""}}, "scenes/s.json", "/objects/0/components/0/image", kOut},
        PathCase{"BackdropLinkedOut", {{"scenes/s.json", sceneWith(R"({"type": "Camera", "backdrop": "linked"})")}},
                 {{"art/linked.svg", "evil.svg"}}, "scenes/s.json", "/objects/0/components/0/backdrop", kOut},
        PathCase{"LookClimbsOut", {{"scenes/s.json", sceneWith(R"({"type": "Camera", "look": "../.."})")}}, {},
                 "scenes/s.json", "/objects/0/components/0/look", kUp},
        PathCase{"LookLinkedOut", {{"scenes/s.json", sceneWith(R"({"type": "Camera", "look": "dark"})")}},
                 {{"art/dark", ""}}, "scenes/s.json", "/objects/0/components/0/look", kOut},
        PathCase{"LooksRedrawingLinkedOut",
                 {{"scenes/s.json", R"({"objects": [{"components": [{"type": "Camera", "look": "night"}]},
                                                   {"components": [{"type": "Sprite", "image": "box"}]}]})"}},
                 {{"art/night/box.svg", "evil.svg"}}, "scenes/s.json", "/objects/1/components/0/image", kOut},
        PathCase{"VideoClipClimbsOut", {{"scenes/s.json", sceneWith(R"({"type": "VideoPlayer", "clip": "../../x"})")}},
                 {}, "scenes/s.json", "/objects/0/components/0/clip", kUp},
        // Names that are inside but name nothing.
        PathCase{"MisspeltSoundClip", {{"scenes/s.json", sceneWith(R"({"type": "AudioPlayer", "clip": "nosuchsound"})")}},
                 {}, "scenes/s.json", "/objects/0/components/0/clip", "no sound \"nosuchsound\" in sounds.json (its sounds: coin)"},
        PathCase{"MisspeltSoundPlayedByAButton",
                 {{"scenes/s.json", sceneWith(R"({"type": "AudioPlayer"}, {"type": "Button", "onClick":
                                                 [{"target": "@A", "op": "PlayOneShot", "args": ["coin"]},
                                                  {"target": "@A", "op": "PlayOneShot", "args": ["cion"]}]})")}},
                 {}, "scenes/s.json", "/objects/0/components/1/onClick/1/args/0", "no sound \"cion\""},
        PathCase{"MissingImage", {{"scenes/s.json", sceneWith(R"({"type": "Sprite", "image": "bx"})")}}, {},
                 "scenes/s.json", "/objects/0/components/0/image", "no drawing art/bx.svg"},
        PathCase{"MissingLook", {{"scenes/s.json", sceneWith(R"({"type": "Camera", "look": "nigth"})")}}, {},
                 "scenes/s.json", "/objects/0/components/0/look", "no folder art/nigth"},
        PathCase{"MissingController", {{"scenes/s.json", sceneWith(R"({"type": "AnimationPlayer", "controller": "Nope"})")}},
                 {}, "scenes/s.json", "/objects/0/components/0/controller", "\"Nope\" is not one"},
        PathCase{"MissingPrefab", {{"scenes/s.json", R"({"objects": [{"prefab": "Wal"}]})"}}, {}, "scenes/s.json",
                 "/objects/0/prefab", "unknown prefab \"Wal\""},
        // Numbers beyond their use.
        PathCase{"SortingOrderBeyond32Bits", {{"scenes/s.json", sceneWith(R"({"type": "Sprite", "sortingOrder": -2147483649})")}},
                 {}, "scenes/s.json", "/objects/0/components/0/sortingOrder", "a number from -2147483648 to 2147483647"},
        PathCase{"VolumeAboveOne", {{"scenes/s.json", sceneWith(R"({"type": "AudioPlayer", "volume": 1e23})")}}, {},
                 "scenes/s.json", "/objects/0/components/0/volume", "a number from 0 to 1"},
        PathCase{"NegativeParticleCount", {{"scenes/s.json", sceneWith(R"({"type": "ParticleEffect", "count": -5})")}}, {},
                 "scenes/s.json", "/objects/0/components/0/count", "a number from 0 to 1000"},
        PathCase{"ShapeBeyondItsNames", {{"scenes/s.json", sceneWith(R"({"type": "Sprite", "shape": 9})")}}, {},
                 "scenes/s.json", "/objects/0/components/0/shape", "a number from 0 to 4"},
        PathCase{"ColourBeyondOne", {{"scenes/s.json", sceneWith(R"({"type": "Sprite", "color": [214, 40, 40, 0]})")}}, {},
                 "scenes/s.json", "/objects/0/components/0/color", "from 0 to 1"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

}  // namespace
