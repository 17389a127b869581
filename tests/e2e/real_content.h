// The built-in content, read once for every end-to-end test of a run, and the
// headless script of a line of swipes.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/content_library.h"

namespace zubo::e2e {

inline content::ContentLibrary& library() {
    static content::ContentLibrary lib = [] {
        content::ContentLibrary l(std::string(ZUBO_SOURCE_DIR) + "/content");
        l.load();
        return l;
    }();
    return lib;
}

// A copy of the built-in content at `root` whose scene list holds only the
// level `levelFile` ("levels/chapter3/level01.json"): a checker run on it
// looks at that level alone. False when the list has no such level.
inline bool copyContentWithOnlyLevel(const std::filesystem::path& root, const std::string& levelFile) {
    namespace fs = std::filesystem;
    fs::remove_all(root);
    fs::copy(std::string(ZUBO_SOURCE_DIR) + "/content", root, fs::copy_options::recursive);
    const fs::path list = root / "scenes.json";
    const nlohmann::json scenes = nlohmann::json::parse(std::ifstream(list));
    nlohmann::json listed = nlohmann::json::array();
    for (const auto& entry : scenes["scenes"])
        if (entry.value("level", "") == levelFile) listed.push_back(entry);
    std::ofstream(list) << nlohmann::json{{"scenes", listed}}.dump(1);
    return listed.size() == 1;
}

// The first `count` swipes, each followed by `secondsAfter` of real time.
inline std::string swipeScript(const std::vector<std::string>& swipes, size_t count, double secondsAfter) {
    std::string script;
    for (size_t i = 0; i < count && i < swipes.size(); ++i)
        script += "swipe " + swipes[i] + "\nrealwait " + std::to_string(secondsAfter) + "\n";
    return script;
}

}  // namespace zubo::e2e
