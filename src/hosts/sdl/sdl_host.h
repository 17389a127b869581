// The desktop host: a resizable window showing the fixed design resolution
// scaled and letterboxed, on the accelerated renderer; touch and mouse as one
// pointer, keys and gamepads, sounds made from recipes through SDL2_mixer,
// vibration through SDL haptics or gamepad rumble, URLs, quitting, and the
// desktop's notifications. It drives the engine one frame per loop turn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace zubo::sdl {

struct SdlOptions {
    std::string dataDir;  // the saved data store and the notification schedule live here
    std::string artFolder;  // the drawings (content/art)
    int windowWidth = 540, windowHeight = 960;
    // A default size larger than the screen (a small laptop, a phone-sized
    // display) shrinks to fit, keeping its shape; a size asked for stays.
    bool shrinkToDisplay = false;
    // Samples (mono, 44100 per second) of a sound recipe; empty: none.
    std::function<std::vector<float>(const std::string& clip)> synthesize;
    std::function<bool(const std::string& clip)> loops;
    // Sets the scene list and loads the first scene. It runs on a second
    // thread while the window opens; what it throws, the window's constructor
    // (and runWindow) throws after closing the window.
    std::function<void(Engine&)> start;
    // Replaces device services before the game starts (the browser's own forms).
    std::function<void(Services&)> provide;
    // Whether the player plays by touch (the browser page asks the browser);
    // by default, whether SDL knows a touch device.
    std::function<bool()> touchScreen;
    int frames = -1;  // stop after this many frames (benchmarks); -1: until quit
};

// Whether a window can be opened here (a display is reachable).
bool displayAvailable(std::string& why);

// The game in its window, one frame per turn(): the desktop loops over it,
// the browser calls it once per animation frame.
class WindowRun {
public:
    explicit WindowRun(const SdlOptions& options);  // opens the window and starts the game
    ~WindowRun();                                   // closes it; the store is committed
    bool ok() const;                                // the window opened
    bool turn();                                    // one frame; false once the game has quit
    Engine& engine();
    SavedData& store();
    bool deviceScreenShowing() const;  // the simulated ad, consent form or rating dialog is up

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Runs the game in a window until it quits; returns the exit status.
int runWindow(const SdlOptions& options);

}  // namespace zubo::sdl
