// A level played in a headless game one swipe at a time, as the checker and
// the in-game search play it: each swipe from the centre of the screen (or an
// arrow key), then a second for the glides, pushes and breaking blocks to
// settle (longer while a grid glide goes on). The pace says how the frames
// fall: the frame rate or a seeded jitter, and where the first swipe falls
// between two physics steps.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/content_library.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/view.h"
#include "tools/device_simulators.h"

namespace zubo::tools {

struct PlayPace {
    double frameSeconds = 1.0 / 60;
    uint64_t jitterSeed = 0;  // not 0: every frame lasts 1/144 to 1/24 s, drawn from this seed
    double startOffset = 0;   // real seconds of one extra frame before the first swipe
    bool keys = false;        // arrow keys instead of swipes
    std::string name() const;  // "60 fps +0.005 s", "jitter 3 +0.010 s keys"
};

class LevelRun {
public:
    LevelRun(const content::ContentLibrary& lib, int index, const PlayPace& pace = {});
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
    // Where every character is, sorted: "Blue Ray@5,1;...", to the hundredth of a tile.
    std::string restPlaces();

    HeadlessHost host;

private:
    void frame();
    void wait(double realSeconds);

    int index_;
    PlayPace pace_;
    uint64_t jitter_;
    DeviceSimulators device_;
    PointerButtons pointer_;
    bool loaded_ = false;
    Ref<SceneObject> firstScene_;  // an object of the scene as loaded: gone once it reloads
    size_t characters_ = 0;
};

}  // namespace zubo::tools
