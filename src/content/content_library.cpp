/*
 * Loads the shared parts of a content folder once and builds scenes from it on demand. load()
 * takes in prefabs, animation controllers, sounds and the scene list, and has to come before the
 * other calls, which work on that list. A plain scene goes through sceneFrom; a level is read,
 * joined with its frame by levelScene and expanded into the same kind of SceneDef. Scene and level
 * files are read afresh each time, while composed frames stay in frames_ for the library's life.
 */
#include "content/content_library.h"

#include <algorithm>
#include <filesystem>

#include "content/name_check.h"
#include "content/scene_builder.h"

#include "platform/animation.h"

namespace zubo::content {

namespace fs = std::filesystem;

ContentLibrary::ContentLibrary(std::string root) : root_(std::move(root)) {}

namespace {

// The .json files of a content folder, sorted; a folder that is not there
// holds none, one that cannot be read is a fault.
std::vector<std::string> jsonFilesIn(const std::string& root, const std::string& folder) {
    // Looks at the folder itself, not at folders inside it. The names are sorted because a
    // directory listing has no set order, and load order and the first fault reported should not
    // depend on the disk.
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path dir = fs::path(root) / folder;
    if (fs::status(dir, ec).type() == fs::file_type::not_found) return out;
    auto unreadable = [&] { fail({folder, ""}, "the folder cannot be read: " + ec.message()); };
    fs::directory_iterator it(dir, ec), end;
    if (ec) unreadable();
    for (; it != end; it.increment(ec)) {
        if (ec) unreadable();
        if (it->path().extension() == ".json" && it->is_regular_file(ec))
            out.push_back(folder + "/" + it->path().filename().string());
    }
    // An increment that fails turns `it` into the end iterator, so the loop stops and the fault is
    // seen only here.
    if (ec) unreadable();
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

void ContentLibrary::load() {
    std::error_code ec;
    // The listing is opened only as a test: jsonFilesIn takes a missing folder for an empty one,
    // so a wrong root would otherwise show up later as a missing scenes.json.
    fs::directory_iterator listing(root_, ec);
    if (ec) fail({}, "the content folder cannot be read: " + ec.message());
    for (auto& f : jsonFilesIn(root_, "prefabs")) prefabs_.addFile(readJsonFile(root_, f), f);
    for (auto& f : jsonFilesIn(root_, "animations"))
        for (auto& c : readControllers(readJsonFile(root_, f), f)) AnimationController::define(c);
    if (fs::status(fs::path(root_) / "sounds.json", ec).type() != fs::file_type::not_found) sounds_ = readSounds(readJsonFile(root_, "sounds.json"), "sounds.json");

    const std::string file = "scenes.json";
    Json doc = readJsonFile(root_, file);
    Origin at{file, ""};
    expectKeys(doc, at, {"scenes", "about"}, "a scene list {\"scenes\": [...]}");
    auto s = doc.find("scenes");
    if (s == doc.end() || !s->is_array()) fail(at.at("scenes"), "expected a list of scenes");
    for (size_t i = 0; i < s->size(); ++i) {
        const Json& e = (*s)[i];
        Origin ea = at.at("scenes").at(i);
        expectKeys(e, ea, {"name", "scene", "level", "index"}, "a scene entry {name, scene | level}");
        SceneListEntry entry;
        auto n = e.find("name");
        if (n == e.end() || !n->is_string()) fail(ea, "expected an entry with \"name\" (a text)");
        entry.name = n->get<std::string>();
        // "index" may be left out and is not stored; it only has to agree with the entry's place,
        // so the third entry may say 2 and nothing else.
        int given = -1;
        if (auto ix = e.find("index"); ix != e.end() && (!wholeNumber(*ix, 0, 1 << 30, given) || size_t(given) != i))
            fail(ea.at("index"), "expected " + std::to_string(i) + ", this entry's place in the list");
        auto sc = e.find("scene"), lv = e.find("level");
        if ((sc == e.end()) == (lv == e.end())) fail(ea, "expected either \"scene\" or \"level\" (a file)");
        const Json& f = sc != e.end() ? *sc : *lv;
        entry.where = ea.at(sc != e.end() ? "scene" : "level");
        if (!f.is_string()) fail(entry.where, "expected a file name");
        entry.file = f.get<std::string>();
        // Called for its check alone, so a name leading outside the folder is found at load.
        // Whether the file exists shows only when the scene is read.
        contentFile(root_, entry.file, entry.where);
        entry.isLevel = lv != e.end();
        // Names must be unique, as indexOf returns the first match. list_ is never cleared, so
        // load() is meant to run once per library.
        for (auto& other : list_)
            if (other.name == entry.name) fail(ea.at("name"), "scene \"" + entry.name + "\" is listed twice");
        list_.push_back(std::move(entry));
    }
}

int ContentLibrary::indexOf(const std::string& s) const {
    // A text of digits is always a place, never a name: in a list of 12 scenes "3" gives 3 and
    // "12" gives -1, even if a scene is called "12".
    if (!s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (s.size() > 9) return -1;  // more scenes than any list holds, and past what atoi reads
        int i = std::atoi(s.c_str());
        return i < int(list_.size()) ? i : -1;
    }
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i].name == s) return int(i);
    return -1;
}

const Json& ContentLibrary::frameFor(const LevelDoc& level, std::string& file) const {
    // A level without a frame of its own gets its model's: model "tall" leads to
    // "levels/frame_tall.json". `file` is handed back for the caller's messages.
    file = level.frame.empty() ? "levels/frame_" + level.model + ".json" : level.frame;
    const Origin namedAt{level.file, level.frame.empty() ? "/model" : "/frame"};
    // Checked for every level, cached or not: each names the frame itself.
    contentFile(root_, file, namedAt);
    auto it = frames_.find(file);
    // composeFrame runs before anything is stored, so a frame with a fault is not cached and each
    // level that uses it reports the fault again.
    if (it == frames_.end()) it = frames_.emplace(file, composeFrame(file, 0, &namedAt)).first;
    return it->second;
}

// A frame may take another as its base, leave out some of the base's objects
// by name and add its own; so a model's frame keeps up with the common one.
Json ContentLibrary::composeFrame(const std::string& file, int depth, const Origin* namedAt) const {
    Json doc = readJsonFile(root_, file, namedAt);
    Origin at{file, ""};
    auto base = doc.find("base");
    if (base == doc.end()) return doc;
    expectKeys(doc, at, {"base", "without", "objects", "about"}, "a level frame {\"base\", \"without\", \"objects\"}");
    if (!base->is_string()) fail(at.at("base"), "expected the file of the frame this one builds on");
    // The first frame has depth 0, and a file at depth 5 may no longer name a base. So a chain
    // holds at most six files, and a loop ends here instead of recursing on.
    if (depth > 4) fail(at.at("base"), "frames build on one another too deeply (a loop?)");
    const Origin baseAt = at.at("base");
    Json composed = composeFrame(base->get<std::string>(), depth + 1, &baseAt);
    std::vector<std::string> without;
    if (auto w = doc.find("without"); w != doc.end()) {
        if (!w->is_array()) fail(at.at("without"), "expected a list of object names");
        for (size_t i = 0; i < w->size(); ++i) {
            if (!(*w)[i].is_string()) fail(at.at("without").at(i), "expected an object name");
            without.push_back((*w)[i].get<std::string>());
        }
    }
    // The base's objects come first, then this frame's own. "without" touches only the base's:
    // from sky, board and pause, leaving out pause and adding a new pause gives sky, board and the
    // new pause. Objects without a name are kept.
    Json objects = Json::array();
    if (auto o = composed.find("objects"); o != composed.end() && o->is_array())
        for (auto& obj : *o) {
            auto n = obj.find("name");
            bool drop = n != obj.end() && n->is_string() &&
                        std::find(without.begin(), without.end(), n->get<std::string>()) != without.end();
            if (!drop) objects.push_back(obj);
        }
    if (auto o = doc.find("objects"); o != doc.end()) {
        if (!o->is_array()) fail(at.at("objects"), "expected a list of objects");
        for (auto& obj : *o) objects.push_back(obj);
    }
    return Json{{"objects", objects}};
}

LevelDoc ContentLibrary::readLevelAt(int index) const {
    // An index outside the list, negative ones included, throws std::out_of_range, which is no
    // ContentError. Callers check the index, and isLevel too, beforehand.
    const auto& e = list_.at(size_t(index));
    return readLevel(readJsonFile(root_, e.file, &e.where), e.file, prefabs_);
}

SceneDef ContentLibrary::readLevelText(const std::string& text, const std::string& file, int index) const {
    return levelScene(readLevel(parseJson(text, file), file, prefabs_), index);
}

SceneDef ContentLibrary::readScene(int index) const {
    const auto& e = list_.at(size_t(index));
    if (e.isLevel) return levelScene(readLevelAt(index), index);
    return sceneFrom(readJsonFile(root_, e.file, &e.where), e.file);
}

SceneDef ContentLibrary::levelScene(const LevelDoc& level, int index) const {
    std::string frameFile;
    const Json& frame = frameFor(level, frameFile);
    // A level text may be tried out without a place in the list; its name is then empty.
    const std::string name = index >= 0 && size_t(index) < list_.size() ? list_[size_t(index)].name : "";
    return expandLevel(level, frame, frameFile, prefabs_, LevelPlace{index, name});
}

SceneDef ContentLibrary::sceneFrom(const Json& doc, const std::string& file) const {
    Origin at{file, ""};
    expectKeys(doc, at, {"objects", "about"}, "a scene {\"objects\": [...]}");
    SceneDef scene;
    scene.file = file;
    auto o = doc.find("objects");
    if (o == doc.end()) fail(at, "expected a scene with \"objects\"");
    scene.objects = prefabs_.readObjects(*o, at.at("objects"));
    return scene;
}

std::vector<std::shared_ptr<AnimationController>> readControllers(const Json& doc, const std::string& file) {
    Origin at{file, ""};
    expectKeys(doc, at, {"controllers"}, "an animation file {\"controllers\": [...]}");
    auto list = doc.find("controllers");
    if (list == doc.end() || !list->is_array()) fail(at.at("controllers"), "expected a list of controllers");
    std::vector<std::shared_ptr<AnimationController>> out;
    for (size_t i = 0; i < list->size(); ++i) {
        auto c = std::make_shared<AnimationController>();
        // read returns what it expected as a text, and an empty text means success.
        std::string err = FieldCodec<AnimationController>::read(toValue((*list)[i]), *c);
        if (!err.empty()) fail(at.at("controllers").at(i), "expected " + err);
        if (c->name.empty()) fail(at.at("controllers").at(i), "expected a controller with a \"name\"");
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<SceneEntry> ContentLibrary::sceneEntries() const {
    std::vector<SceneEntry> out;
    // The entries keep `this`, so the library must stay in place as long as they are used. A
    // scene's file is read only when its entry runs, and its ContentError comes out there.
    for (size_t i = 0; i < list_.size(); ++i)
        out.push_back({list_[i].name, [this, i](Engine& engine) {
                           SceneDef scene = readScene(int(i));
                           loadScene(scene, engine);
                       }});
    return out;
}

std::vector<Problem> ContentLibrary::check() const {
    std::vector<Problem> out;
    NameCheck names(root_, sounds_);
    for (size_t i = 0; i < list_.size(); ++i) {
        // The try stands inside the loop, so a scene that cannot be read adds its problems and the
        // next is still checked. Validation and the name check need a scene that was read whole.
        try {
            SceneDef scene = readScene(int(i));
            auto ps = validateScene(scene);
            out.insert(out.end(), ps.begin(), ps.end());
            names.check(scene, out);
        } catch (const ContentError& e) {
            out.insert(out.end(), e.problems().begin(), e.problems().end());
        }
    }
    return out;
}

std::string defaultContentRoot(const std::string& executablePath) {
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
    // Climbs from the program's folder: for /opt/zubo/build/bin/zubo it tries content/scenes.json
    // in bin, build, zubo and so on up. The root is its own parent, so the loop needs the break
    // below.
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "content" / "scenes.json", ec)) return (dir / "content").string();
        if (dir == dir.parent_path()) break;
    }
#ifdef ZUBO_SOURCE_CONTENT
    return ZUBO_SOURCE_CONTENT;
#else
    return "content";
#endif
}

}  // namespace zubo::content
