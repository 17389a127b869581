// Frame time as the game sees it. Game (scaled) time stands still at time
// scale 0; real time never does.
#pragma once

#include <cstdint>

namespace zubo {

struct Time {
    float timeScale = 1;             // 0 freezes game time, physics and game-time waits
    float deltaTime = 0;             // seconds of game time this frame (the fixed step inside physics steps)
    float unscaledDeltaTime = 0;     // seconds of real time this frame, never capped
    float smoothDeltaTime = 0;       // deltaTime smoothed over recent frames
    float fixedDeltaTime = 0.02f;    // seconds of game time per physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's game time, so a stall does not teleport objects
    double time = 0;                 // game seconds since start
    double fixedTime = 0;            // game seconds of the physics steps run so far (steps x fixedDeltaTime)
    int64_t fixedStepCount = 0;      // physics steps run so far
    double unscaledTime = 0;         // real seconds since start, as of this frame
    double realtimeSinceStartup = 0; // real seconds since start
    int64_t frameCount = 0;
    int targetFrameRate = -1;        // the host's frame pacing; -1 is the platform default
    bool inFixedStep = false;
};

}  // namespace zubo
