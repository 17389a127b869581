// The headless run of the executable: a scene, a script of player steps, and
// a JSON dump of what a player or the store would see.
#pragma once

#include <string>
#include <vector>

#include "content/content_library.h"
#include "hosts/headless/headless_host.h"
#include "platform/input.h"

namespace zubo::app {

// The most one step may ask for, so no script line runs for ever.
constexpr int kMostFrames = 100000;                // `frames N`, `--frames N`: about 28 minutes
constexpr double kMostWaitSeconds = 3600;          // `wait S`, `realwait S`: an hour
constexpr double kMostClockSeconds = 315360000;    // `clock +S`: ten years
constexpr double kMostTapPixels = 1e6;             // `tap X Y`

struct ScriptStep {
    enum class Kind { Frames, Wait, RealWait, Swipe, Key, Tap, Press, Clock };
    Kind kind = Kind::Frames;
    int line = 0;          // from 1
    std::string text;      // the line as written, for messages
    double x = 0, y = 0;   // frames, seconds, or the tap's point
    std::string name;      // the swipe's direction or the object pressed
    Key key = Key::Right;
};

// Reads every step of `script` (text, one step per line) before any runs, so
// a fault on any line stops the run before it touches anything. Returns ""
// or what was wrong, naming the line.
std::string parseScript(const std::string& script, const std::string& scriptName, std::vector<ScriptStep>& steps);

// Runs read steps on `host`; returns "" or what was wrong (an object to press
// that is not there), naming the line.
std::string runSteps(HeadlessHost& host, const std::vector<ScriptStep>& steps, const std::string& scriptName);

// Reads, then runs.
std::string runScript(HeadlessHost& host, const std::string& script, const std::string& scriptName);

// The dump: active scene, time scale, saved keys, log lines, and every object
// tagged "Player" or "guys".
std::string dumpJson(HeadlessHost& host);

}  // namespace zubo::app
