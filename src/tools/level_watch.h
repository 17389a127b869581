// A designer's level file, played as it is saved: it takes the place of a
// scene of the list (its own, when it is one of the game's levels, else the
// first level's), and when the file changes on disk it is read and loaded
// again in the same window. A save that does not read keeps the last good
// level and shows what is wrong over it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/content_library.h"
#include "platform/engine.h"

namespace zubo::tools {

class LevelWatch {
public:
    LevelWatch(const content::ContentLibrary& lib, std::string path);

    int index() const { return index_; }
    bool hasLevel() const { return hasGood_; }
    // What was wrong with the last read of the file; "" when it read well.
    const std::string& error() const { return error_; }

    // Reads the file now: true when it holds a good level (it is then the one
    // loaded), false with error() set (the last good one stays, marked).
    bool reread();
    // The game's scene list with this level in its place.
    std::vector<SceneEntry> sceneEntries() const;
    // Looks at the file at most four times a real second; when it changed,
    // rereads it and loads the level again. True when it loaded.
    bool poll(Engine& engine, double realSeconds);

private:
    bool changedOnDisk();
    const content::ContentLibrary& lib_;
    std::string path_;
    int index_ = -1;
    content::SceneDef good_, shown_;
    bool hasGood_ = false;
    std::string error_;
    std::filesystem::file_time_type stamp_{};
    std::uintmax_t size_ = 0;
    double sinceLook_ = 0;
};

}  // namespace zubo::tools
