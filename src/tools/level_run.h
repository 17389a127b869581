// A level played in a headless game one swipe at a time, as the checker and
// the in-game search play it: each swipe from the centre of the screen, then
// a second for the glides, pushes and breaking blocks to settle (longer while
// a grid glide goes on).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/content_library.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/view.h"
#include "tools/device_simulators.h"

namespace zubo::tools {

class LevelRun {
public:
    LevelRun(const content::ContentLibrary& lib, int index);
    bool loaded() const { return loaded_; }
    // False for a name other than "right", "left", "up" or "down".
    bool swipe(const std::string& direction);
    // The next level opened, the level's stars written or a boss beaten (its
    // kill is saved; its level opens nothing).
    bool won();
    // The game left the level: lost with no heart left, or led on (a chapter's ending).
    bool leftLevel() { return host.engine().activeSceneIndex() != index_; }
    // The attempt was lost: a character died, the level started again (a
    // heart spent) or it was left unwon.
    bool lost();
    // Where the characters ("Player") stand, to the nearest tile.
    std::vector<std::pair<int, int>> characterCells();
    // A boss fights here (its own rules decide the win).
    bool hasBoss();
    // Frames until the win shows, up to ten seconds.
    void awaitWin();
    // The game time, where every world object is and whether it is on, and
    // whether swipes are turned around: two runs with the same state play on alike.
    std::string state();
    // The last error line of the log, "" if none.
    std::string lastError();

    HeadlessHost host;

private:
    int index_;
    DeviceSimulators device_;
    PointerButtons pointer_;
    bool loaded_ = false;
    Ref<SceneObject> firstScene_;  // an object of the scene as loaded: gone once it reloads
    size_t characters_ = 0;
};

}  // namespace zubo::tools
