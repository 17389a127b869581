/*
 * Keeps one level file standing in for a scene of the game's list and reloads it when its time or
 * size on disk changes. poll limits how often the disk is looked at, and reread turns the text
 * into a checked scene, keeping the last good one beside the one shown. The entry from
 * sceneEntries builds from the shown scene when it is called, so a reread must come before
 * engine.loadScene. The library is held by reference and has to outlive the watch.
 */
#include "tools/level_watch.h"

#include <fstream>
#include <sstream>

#include "content/content_error.h"
#include "content/scene_builder.h"

namespace zubo::tools {

namespace fs = std::filesystem;

namespace {

// The first scene of the list that reads this very file, else the first level.
int placeOf(const content::ContentLibrary& lib, const std::string& path) {
    std::error_code ec;
    int firstLevel = -1;
    for (size_t i = 0; i < lib.scenes().size(); ++i) {
        const auto& e = lib.scenes()[i];
        if (!e.isLevel) continue;
        if (firstLevel < 0) firstLevel = int(i);
        // With an error code, a scene file that cannot be compared counts as no match instead of
        // throwing and ending the search.
        if (fs::equivalent(fs::path(lib.root()) / e.file, path, ec)) return int(i);
    }
    return firstLevel;
}

content::Json errorPanel(const std::string& text) {
    using content::Json;
    // The text sorts at 991, one above the box at 990, so the box does not cover it.
    Json label = {{"type", "TextLabel"}, {"text", text}, {"fontSize", 34}, {"color", "#ffffff"},
                  {"size", Json::array({940, 700})}, {"sortingOrder", 991}};
    Json box = {{"type", "Sprite"}, {"shape", "RoundedRectangle"}, {"size", Json::array({1000, 760})},
                {"color", "#9d0208"}, {"cornerRadius", 0.06}, {"sortingOrder", 990}};
    return Json::array({{{"name", "Level File Error"}, {"prefab", "Canvas"}, {"children", Json::array({
        {{"name", "Error Box"}, {"position", Json::array({540, 1000})}, {"components", Json::array({box})},
         {"children", Json::array({{{"name", "Error Text"}, {"prefab", "Label"},
                                    {"components", Json::array({label})}}})}}})}}});
}

}  // namespace

LevelWatch::LevelWatch(const content::ContentLibrary& lib, std::string path)
    : lib_(lib), path_(std::move(path)), index_(placeOf(lib, path_)) {}

bool LevelWatch::changedOnDisk() {
    std::error_code ec;
    auto stamp = fs::last_write_time(path_, ec);
    if (ec) return false;  // mid-save (an editor renames its copy into place): look again soon
    auto size = fs::file_size(path_, ec);
    // Either difference counts, so a save within the same clock tick still shows if the length
    // changed. On an error the old values stay, and the next look can still find the change.
    if (ec || (stamp == stamp_ && size == size_)) return false;
    stamp_ = stamp;
    size_ = size;
    return true;
}

bool LevelWatch::reread() {
    // Called for its side effect: the stamp is noted before the file is read, so poll does not
    // load this save twice, yet a write that comes after the stamp is still noticed.
    changedOnDisk();
    if (index_ < 0) {
        error_ = path_ + ": the game's scene list has no level to put it in";
        return false;
    }
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        if (!in) throw content::ContentError(content::Problem{{path_, ""}, "the file cannot be read"});
        content::SceneDef scene = lib_.readLevelText(text.str(), path_, index_);
        // Validation gets its own copy, so the scene that is kept stays exactly as it was read.
        content::SceneDef checked = scene;
        auto problems = content::validateScene(checked);
        if (!problems.empty()) throw content::ContentError(problems);
        good_ = shown_ = std::move(scene);
        hasGood_ = true;
        error_.clear();
        return true;
    } catch (const content::ContentError& e) {
        error_.clear();
        for (auto& p : e.problems()) error_ += (error_.empty() ? "" : "\n") + p.text();
        if (hasGood_) {
            // Starts again from the good scene, so panels from several bad saves in a row do not
            // pile up.
            shown_ = good_;
            auto panel = lib_.prefabs().readObjects(errorPanel(error_), {path_, ""});
            shown_.objects.insert(shown_.objects.end(), panel.begin(), panel.end());
            shown_.link();
        }
        return false;
    }
}

std::vector<SceneEntry> LevelWatch::sceneEntries() const {
    auto entries = lib_.sceneEntries();
    if (index_ >= 0)
        entries[size_t(index_)].build = [this](Engine& engine) {
            content::SceneDef scene = shown_;
            scene.link();
            content::loadScene(scene, engine);
        };
    return entries;
}

bool LevelWatch::poll(Engine& engine, double realSeconds) {
    sinceLook_ += realSeconds;
    if (sinceLook_ < 0.25) return false;
    sinceLook_ = 0;
    if (!changedOnDisk()) return false;
    reread();
    // A bad save still goes on to load when an earlier one was good, which is how the error panel
    // reaches the screen.
    if (!hasGood_) return false;
    engine.loadScene(index_);
    return true;
}

}  // namespace zubo::tools
