// Hostile and broken content: numbers beyond what a field holds, nesting
// bombs, oversized maps, scenes and files, an unreadable folder. Each is a
// content fault naming the file, the JSON path and what was expected; none
// escapes as another exception or takes the stack or the memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "content/content_library.h"
#include "content_fixture.h"

using namespace zubo;
using namespace zubo::content;
using ::testing::HasSubstr;

namespace {

// Puts content past a limit on disk and checks the first fault the library reports for it. A case
// overlays its own files on a small valid folder, problemsOf loads that folder and then checks it,
// and the parameterised test compares the first problem with the case. Small generators make the
// texts too big to write out, and their sizes decide the expected paths. The component lends the
// cases an int and a float field. Two plain tests measure the built-in scenes and load a folder
// that can't be read.
struct LimitProbe : Component {
    int count = 0;
    float speed = 1;
};

}  // namespace

ZUBO_COMPONENT(LimitProbe, reg.field("count", &LimitProbe::count); reg.field("speed", &LimitProbe::speed))

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A scene, a level on its frame, a prefab, an animation and a sound: every
// kind of file the game reads. A case replaces some of them.
Files baseContent() {
    return {{"scenes.json", R"({"scenes": [{"name": "S", "scene": "scenes/s.json"},
                                          {"name": "L", "level": "levels/l.json"}]})"},
            {"scenes/s.json", R"({"objects": [{"name": "A"}]})"},
            {"levels/l.json", R"({"map": ["#"], "legend": {"#": "Wall"}})"},
            {"levels/frame_ray.json", R"({"objects": []})"},
            {"prefabs/p.json", R"({"prefabs": {"Wall": {"role": "wall"}}})"},
            {"animations/a.json", R"({"controllers": [{"name": "Blink", "states": [{"name": "Blink", "length": 1}]}]})"},
            {"sounds.json", R"({"sounds": {"coin": {"tones": [{"frequency": 880}]}}})"}};
}

std::string repeat(const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// An object whose children hold children, `depth` objects deep.
std::string nestedChildren(size_t depth) {
    // Depth 3 gives two wrappers around the innermost {}. The depth must be at least 1, since
    // depth - 1 is unsigned and would wrap at 0. Each child adds two JSON levels, its array and
    // itself: in the prefab case Deep is level 3, so 31 children reach level 3 + 62 = 65, the
    // first beyond 64.
    return repeat(R"({"children": [)", depth - 1) + "{}" + repeat("]}", depth - 1);
}

// Prefabs P0 ... Pn-1, each holding `fan` children that use the next one.
std::string prefabChain(int n, int fan) {
    // The text grows with n * fan but the objects with powers of fan: one P0 of prefabChain(6, 10)
    // opens up to 1 + 10 + 100 + 1000 + 10000 + 100000 objects. With fan 1 the chain only gets
    // deeper: P0 is object 1 and the child of P63 is object 65, one past the limit.
    std::string s = R"({"prefabs": {)";
    for (int i = 0; i < n; ++i) {
        s += (i ? "," : "") + std::string("\"P") + std::to_string(i) + "\": {\"children\": [";
        for (int k = 0; i + 1 < n && k < fan; ++k)
            s += (k ? "," : "") + std::string("{\"prefab\": \"P") + std::to_string(i + 1) + "\"}";
        s += "]}";
    }
    // The base level still maps # to Wall, and this file takes the place of the one that defined
    // it.
    return s + R"(, "Wall": {"role": "wall"}}})";
}

// Every cell is a Wall. In the full 64 by 64 case a Wall is itself plus three children, so 2500
// cells make exactly 10000 objects; rows 0 to 38 hold 2496 cells, columns 0 to 3 of row 39 fill
// the rest, and column 4 is the first too many.
std::string mapOf(size_t rows, size_t columns) {
    std::string s = R"({"legend": {"#": "Wall"}, "map": [)";
    for (size_t r = 0; r < rows; ++r) s += (r ? ",\"" : "\"") + std::string(columns, '#') + "\"";
    return s + "]}";
}

struct LimitCase {
    std::string name;
    Files files;  // replacing the base content's
    // What the first problem must carry: file and path match exactly, expected is a part of its
    // text.
    std::string file, path, expected;
};

std::ostream& operator<<(std::ostream& o, const LimitCase& c) { return o << c.name; }

// Every fault of the folder: the start's, else every scene's.
std::vector<Problem> problemsOf(const zubo::testing::ContentDir& dir) {
    ContentLibrary lib(dir.root());
    try {
        // Only content faults are caught: another exception leaves this function and fails the
        // test. check runs only after a load that succeeded.
        lib.load();
    } catch (const ContentError& e) {
        return e.problems();
    }
    return lib.check();
}

// The plain tests below can share this suite name, because the parameterised cases run as
// Content/ContentLimits.
class ContentLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ContentLimits, AreContentFaultsWithFilePathAndWhatWasExpected) {
    const LimitCase& c = GetParam();
    zubo::testing::ContentDir dir;
    for (auto& [file, text] : baseContent()) {
        bool replaced = false;
        // A prefix match, not equality: scenes/s.json/inside.json must also push out the file
        // scenes/s.json, or that name could not become a folder.
        for (auto& given : c.files) replaced = replaced || given.first.rfind(file, 0) == 0;
        if (!replaced) dir.write(file, text);
    }
    for (auto& [file, text] : c.files) dir.write(file, text);
    auto problems = problemsOf(dir);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].where.file, c.file) << problems[0].text();
    EXPECT_EQ(problems[0].where.path, c.path) << problems[0].text();
    EXPECT_THAT(problems[0].text(), HasSubstr(c.expected));
}

const std::string kOneMegabyte = "at most 1 MB";
// Cases append the number as their file spells it, so the fault has to quote the text. 1e309 is
// beyond a double, whose largest value is about 1.8e308.
const std::string kDouble = "a number from -1.7e308 to 1.7e308, found ";

// Some numbers would slip through a plain conversion: 4294967296 is 2^32 and would become layer 0
// in 32 bits, and 1e39 fits a double but not a float. In the field's nesting the value of count is
// level 6, so 59 more brackets reach level 65. The long song has 64 + 64 + 1 = 129 beats, one
// second each at tempo 60. The path is empty when the file as a whole is at fault.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentLimits,
    ::testing::Values(
        LimitCase{"SceneNumberTooLarge", {{"scenes/s.json", R"({"objects": [{"name": "A", "position": [1e309, 0]}]})"}},
                  "scenes/s.json", "/objects/0/position/0", kDouble + "1e309"},
        LimitCase{"SceneFieldNumberTooSmall",
                  {{"scenes/s.json", R"({"objects": [{"components": [{"type": "LimitProbe", "speed": -1e309}]}]})"}},
                  "scenes/s.json", "/objects/0/components/0/speed", kDouble + "-1e309"},
        LimitCase{"PrefabNumberTooLarge", {{"prefabs/p.json", R"({"prefabs": {"Wall": {"rotation": 1e309}}})"}},
                  "prefabs/p.json", "/prefabs/Wall/rotation", kDouble + "1e309"},
        LimitCase{"LevelNumberTooLarge",
                  {{"levels/l.json", R"({"map": ["#"], "legend": {"#": "Wall"}, "numbers": {"time": -1e309}})"}},
                  "levels/l.json", "/numbers/time", kDouble + "-1e309"},
        LimitCase{"AnimationNumberTooLarge",
                  {{"animations/a.json", R"({"controllers": [{"name": "B", "states": [{"name": "B", "length": 1e309}]}]})"}},
                  "animations/a.json", "/controllers/0/states/0/length", kDouble + "1e309"},
        LimitCase{"SoundNumberTooLarge", {{"sounds.json", R"({"sounds": {"coin": {"tones": [{"volume": 1e309}]}}})"}},
                  "sounds.json", "/sounds/coin/tones/0/volume", kDouble + "1e309"},
        LimitCase{"WholeNumberBeyondAnInt",
                  {{"scenes/s.json", R"({"objects": [{"components": [{"type": "LimitProbe", "count": 1e10}]}]})"}},
                  "scenes/s.json", "/objects/0/components/0/count", "a whole number from -2147483648 to 2147483647"},
        LimitCase{"NumberBeyondAFloat",
                  {{"scenes/s.json", R"({"objects": [{"components": [{"type": "LimitProbe", "speed": 1e39}]}]})"}},
                  "scenes/s.json", "/objects/0/components/0/speed", "a number from -3.4e38 to 3.4e38"},
        LimitCase{"PositionFarOut", {{"scenes/s.json", R"({"objects": [{"position": [0, 2e6]}]})"}}, "scenes/s.json",
                  "/objects/0/position/1", "a number from -1000000 to 1000000"},
        LimitCase{"LayerBeyondAnInt", {{"scenes/s.json", R"({"objects": [{"layer": 4294967296}]})"}}, "scenes/s.json",
                  "/objects/0/layer", "a whole number from 0 to 31"},
        LimitCase{"NestingBombInAPrefab",
                  {{"prefabs/p.json", R"({"prefabs": {"Wall": {}, "Deep": )" + nestedChildren(6000) + "}}"}},
                  "prefabs/p.json", "/prefabs/Deep" + repeat("/children/0", 31), "nested at most 64 deep"},
        LimitCase{"NestingBombInAField",
                  {{"scenes/s.json", R"({"objects": [{"components": [{"type": "LimitProbe", "count": )" +
                                         repeat("[", 100000) + repeat("]", 100000) + "}]}]}"}},
                  "scenes/s.json", "/objects/0/components/0/count" + repeat("/0", 59), "nested at most 64 deep"},
        LimitCase{"ObjectsNestedThroughPrefabs", {{"prefabs/p.json", prefabChain(80, 1)},
                                                  {"scenes/s.json", R"({"objects": [{"prefab": "P0"}]})"}},
                  "prefabs/p.json", "/prefabs/P63/children/0", "objects nested at most 64 deep"},
        LimitCase{"PrefabsThatMultiply", {{"prefabs/p.json", prefabChain(6, 10)},
                                          {"scenes/s.json", R"({"objects": [{"prefab": "P0"}]})"}},
                  "prefabs/p.json", "/prefabs/P5", "a scene of at most 10000 objects"},
        LimitCase{"MapTooTall", {{"levels/l.json", mapOf(65, 1)}}, "levels/l.json", "/map",
                  "at most 64 rows, found 65"},
        LimitCase{"MapTooWide", {{"levels/l.json", mapOf(2, 2000)}}, "levels/l.json", "/map/0",
                  "a row of at most 64 cells, found 2000"},
        LimitCase{"FullMapOfBigPrefabs",
                  {{"prefabs/p.json", R"({"prefabs": {"Wall": {"children": [{}, {}, {}]}}})"}, {"levels/l.json", mapOf(64, 64)}},
                  "levels/l.json", "/map/39/column 4", "a scene of at most 10000 objects"},
        LimitCase{"FileTooLarge", {{"scenes/s.json", R"({"objects": [])" + std::string(1 << 20, ' ') + "}"}},
                  "scenes/s.json", "", kOneMegabyte},
        LimitCase{"ObjectWithTooManyKeys",
                  {{"scenes/s.json", [] {
                        // objects is the first key and k0 the second, so k999 is number 1001, the
                        // first past the limit; the loop goes on to 1501 keys in all.
                        std::string s = R"({"objects": [], "k0": 0)";
                        for (int i = 1; i < 1500; ++i) s += ", \"k" + std::to_string(i) + "\": 0";
                        return s + "}";
                    }()}},
                  "scenes/s.json", "/k999", "an object of at most 1000 keys"},
        LimitCase{"NoteOfEndlessBeats",
                  {{"sounds.json", R"({"sounds": {"song": {"melody": {"notes": ["C4:1", "D4:1e30"]}}}})"}},
                  "sounds.json", "/sounds/song/melody/notes/1", "beats are a number above 0 and at most 64"},
        LimitCase{"MelodyAtNoTempo", {{"sounds.json", R"({"sounds": {"song": {"melody": {"tempo": 0, "notes": ["C4"]}}}})"}},
                  "sounds.json", "/sounds/song/melody/tempo", "a number from 1 to 1000"},
        LimitCase{"SoundLongerThanAMinute",
                  {{"sounds.json", R"({"sounds": {"song": {"melody": {"tempo": 60, "notes": [)" +
                                       repeat(R"("C4:64", )", 2) + R"("C4:1"]}}}})"}},
                  "sounds.json", "/sounds/song", "a sound of at most 60 seconds, found 129"},
        LimitCase{"FrameOutsideTheContent",
                  {{"levels/l.json", R"({"map": ["#"], "legend": {"#": "Wall"}, "frame": "../../../etc/passwd"})"}},
                  "levels/l.json", "/frame", "expected a file inside the content folder"},
        LimitCase{"SceneFileIsAFolder", {{"scenes/s.json/inside.json", "{}"}}, "scenes/s.json", "",
                  "expected a file, found a folder"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

TEST(ContentLimits, TheBuiltInContentStaysFarBelowEveryLimit) {
    ContentLibrary lib(std::string(ZUBO_SOURCE_DIR) + "/content");
    lib.load();
    size_t most = 0;
    for (size_t i = 0; i < lib.scenes().size(); ++i) {
        size_t n = 0;
        // Counts whole trees, children included, as the limit is on the objects of a scene and not
        // on its top level.
        for (auto& o : lib.readScene(int(i)).objects) n += treeSize(o);
        most = std::max(most, n);
    }
    RecordProperty("largestScene", int(most));
    // A quarter of the scene limit of 10000, so 2499 objects pass and 2500 fail.
    EXPECT_LT(most, 10000u / 4);
}

TEST(ContentLimits, AnUnreadableContentFolderIsAContentFault) {
    // A link to itself cannot be read by anyone, root included.
    zubo::testing::ContentDir dir;
    const std::string loop = dir.root() + "/loop";
    // The target need not exist yet, so a link can name itself; following it never arrives at a
    // folder.
    std::filesystem::create_symlink(loop, loop);
    ContentLibrary lib(loop);
    try {
        lib.load();
        // Reached only if load returns, which would otherwise let the test pass.
        FAIL() << "loaded a folder that cannot be read";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("the content folder cannot be read"));
    }
}

}  // namespace
