/*
 * Drives one level in a headless game and reads the outcome back from the engine and the saved
 * store. The constructor loads the scene, notes what a fresh attempt looks like and lets a few
 * frames pass; after that, swipe feeds input and runs frames until things settle. Time passes only
 * when frames are run, so the pace decides where each input falls. The questions about winning,
 * losing and state run no frames themselves and are meant to be asked between swipes.
 */
#include "tools/level_run.h"

#include "actors/bomb_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "actors/amazon_boss_manager.h"
#include "actors/boss_manager.h"
#include "actors/halloween_boss_manager.h"
#include "core/saved_keys.h"
#include "movement/inverse_movement.h"
#include "movement/moveable_cell.h"
#include "platform/log.h"
#include "platform/media.h"

namespace zubo::tools {

// A jitter seed takes the place of the frame rate in the name, as it does in frame(). At 1/60 s
// with an offset of 0.005 and keys this gives "60 fps +0.0050 s keys".
std::string PlayPace::name() const {
    char buf[96];
    if (jitterSeed)
        std::snprintf(buf, sizeof buf, "jitter %llu +%.4f s%s", static_cast<unsigned long long>(jitterSeed), startOffset,
                      keys ? " keys" : "");
    else
        std::snprintf(buf, sizeof buf, "%.0f fps +%.4f s%s", 1 / frameSeconds, startOffset, keys ? " keys" : "");
    return buf;
}

// device_ is built from host's log, so host has to stay declared before it. If the scene does not
// load, the constructor stops early and loaded() is false.
LevelRun::LevelRun(const content::ContentLibrary& lib, int index, const PlayPace& pace)
    : index_(index), pace_(pace), jitter_(pace.jitterSeed), device_("", host.log()) {
    device_.provide(host.engine().services());
    // The callback holds this object's address, so a LevelRun must not be copied or moved while
    // its host runs frames.
    host.onFrame = [this](double dt) { device_.advance(dt); };
    host.engine().setSceneList(lib.sceneEntries());
    loaded_ = host.engine().loadSceneNow(index);
    if (!loaded_) return;
    for (SceneObject* o : host.engine().allObjects())
        if (o->get<Camera>()) firstScene_ = o;
    // Counted before any frame runs, as the full number that lost() compares with.
    characters_ = characterCells().size();
    for (int i = 0; i < 5; ++i) frame();
    // One frame of its own length, outside the pace, which shifts every later frame against the
    // physics steps.
    if (pace_.startOffset > 0) host.frame(pace_.startOffset);
}

// A win is ruled out first, because a won level may also have been left or have fewer characters.
// Otherwise any one sign is enough: another scene is active, the noted camera is gone, or say one
// of two characters is missing.
bool LevelRun::lost() {
    return loaded_ && !won() && (leftLevel() || !firstScene_ || characterCells().size() < characters_);
}

std::vector<std::pair<int, int>> LevelRun::characterCells() {
    std::vector<std::pair<int, int>> out;
    for (auto* o : host.engine().findAllWithTag("Player")) {
        Vec3 p = o->transform().position();
        out.push_back({int(std::lround(p.x)), int(std::lround(p.y))});
    }
    return out;
}

void LevelRun::frame() {
    if (!pace_.jitterSeed) {
        host.frame(pace_.frameSeconds);
        return;
    }
    // xorshift64: the same frames on every machine and standard library.
    jitter_ ^= jitter_ << 13;
    jitter_ ^= jitter_ >> 7;
    jitter_ ^= jitter_ << 17;
    // The top 53 bits fill a double exactly, so u is at least 0 and below 1. A u of 0.5 gives a
    // frame of 3.5/144 s, about 0.024 s.
    const double u = double(jitter_ >> 11) / double(uint64_t(1) << 53);
    host.frame(1.0 / 144 + (1.0 / 24 - 1.0 / 144) * u);
}

void LevelRun::wait(double realSeconds) {
    const double until = host.engine().time().realtimeSinceStartup + realSeconds;
    // Whole frames: float sums of a frame's time must not add one.
    while (host.engine().time().realtimeSinceStartup + 1e-9 < until) frame();
}

// An unknown direction returns before any input or frame. True means only that the swipe was made,
// not that something moved.
bool LevelRun::swipe(const std::string& direction) {
    Engine& e = host.engine();
    Vec2 d;
    Key key;
    if (direction == "right") d = {300, 0}, key = Key::Right;
    else if (direction == "left") d = {-300, 0}, key = Key::Left;
    else if (direction == "up") d = {0, 300}, key = Key::Up;
    else if (direction == "down") d = {0, -300}, key = Key::Down;
    else return false;
    // A frame follows each press, move and release, so that the game meets them one at a time;
    // without it, a press and its release would fall in the same frame.
    if (pace_.keys) {
        e.input().pressKey(key);
        frame();
        e.input().releaseKey(key);
    } else {
        const Vec2 centre{float(e.screen().width) / 2, float(e.screen().height) / 2};
        pointer_.press(e, centre);
        frame();
        pointer_.move(e, centre + d);
        frame();
        pointer_.release(e, centre + d);
        frame();
    }
    wait(1);
    // Looks only at the "Player" objects that glide on the grid; everything else has just the
    // second above to settle.
    auto gliding = [this] {
        for (auto* o : host.engine().findAllWithTag("Player"))
            if (auto* cell = o->get<Grid::MoveableCell>(); cell && cell->isMoving()) return true;
        return false;
    };
    // The limit keeps an endless glide from hanging the run: at 60 fps it is ten more seconds,
    // after which the swipe returns with the character still moving.
    for (int guard = 0; guard < 600 && gliding(); ++guard) frame();
    return true;
}

// Numbers are in hundredths, so a character at 5, 1 appears as "@500,100". Sorting makes the text
// independent of the order in which the engine lists its objects.
std::string LevelRun::restPlaces() {
    std::vector<std::string> parts;
    for (const char* tag : {"Player", "guys"})
        for (SceneObject* o : host.engine().findAllWithTag(tag)) {
            const Vec3 p = o->transform().position();
            auto r = [](float v) { return std::to_string(std::lround(v * 100)); };
            parts.push_back(o->name() + "@" + r(p.x) + "," + r(p.y));
        }
    std::sort(parts.begin(), parts.end());
    std::string out;
    for (auto& s : parts) out += s + ";";
    return out;
}

// Reads the saved store and not the scene, so a win still shows after the game has moved on.
// Either boss's kill counts, whatever level is being played.
bool LevelRun::won() {
    auto& store = host.store();
    return store.getInt(keys::levelOpen(index_ + 1)) == 1 || store.getInt(keys::levelStars(index_)) >= 1 ||
           store.getInt(keys::kBoss1Killed) == 1 || store.getInt(keys::kBoss2Killed) == 1;
}

bool LevelRun::hasBoss() {
    Engine& e = host.engine();
    return e.findObjectOfType<AmazonBossManager>() || e.findObjectOfType<BossManager>() ||
           e.findObjectOfType<HalloweenBossManager>();
}

// Also stops when the level is left, since waiting longer would not help. It returns nothing, so
// ask won() afterwards.
void LevelRun::awaitWin() {
    const double until = host.engine().time().realtimeSinceStartup + 10;
    while (!won() && !leftLevel() && host.engine().time().realtimeSinceStartup < until) frame();
}

// An object gives its name, place in hundredths, "+" or "-" for on or off, and layer:
// "Box@300,200+0". The parts are sorted so that two runs listing the same objects in another order
// still match.
std::string LevelRun::state() {
    std::vector<std::string> parts;
    for (SceneObject* o : host.engine().allObjects()) {
        if (canvasOf(*o) || o->get<Camera>()) continue;  // screens and the view animate on their own
        Vec3 p = o->transform().position();
        auto r = [](float v) { return std::to_string(std::lround(v * 100)); };
        // A lit bomb looks like a sleeping one but for its picture.
        const BombScript* bomb = o->get<BombScript>();
        parts.push_back(o->name() + "@" + r(p.x) + "," + r(p.y) + (o->activeInHierarchy() ? "+" : "-") +
                        std::to_string(o->layer()) + (bomb && bomb->hit ? "lit" : ""));
    }
    std::sort(parts.begin(), parts.end());
    // The game time is in whole milliseconds, so runs that reach the same places at different
    // times have different states.
    std::string key = std::to_string(std::llround(host.engine().time().time * 1000)) +
                      (InverseMovement::isInverse ? " inverse;" : ";");
    for (auto& s : parts) key += s + ";";
    return key;
}

std::string LevelRun::lastError() {
    std::string last;
    for (auto& line : host.log().lines())
        if (line.level == LogLevel::Error) last = line.text;
    return last;
}

}  // namespace zubo::tools
