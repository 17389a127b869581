// Input state of one frame, filled by the host before the frame runs.
//
// Pointer positions are screen pixels with y growing upwards. Touch and mouse
// feed the same primary pointer. Besides the per-frame edges, every edge is
// kept for the physics step: a press or release is seen by exactly one
// physics step, the first one after it, even when a frame runs no step.
#pragma once

#include <array>
#include <string>

#include "platform/math.h"

namespace zubo {

// PadX is the gamepad's X button (the pad's A and B feed Enter and Escape).
enum class Key { Right, Left, Up, Down, W, A, S, D, Escape, Space, Enter, Z, Backspace, PadX, Count };

// "right", "left", "up", "down", "w", "a", "s", "d", "escape", "space", "return", "z",
// "backspace", "pad x".
bool keyFromName(const std::string& name, Key& key);

struct Gyroscope {
    bool enabled = false;
    Vec3 rotationRate;  // radians per second about x, y, z
};

class Input {
public:
    // Per frame.
    bool pointerDown() const { return pointer_.down; }
    bool pointerHeld() const { return pointer_.held; }
    bool pointerUp() const { return pointer_.up; }
    Vec2 pointerPosition() const { return pointerPos_; }
    bool keyDown(Key k) const { return keys_[idx(k)].down; }
    bool keyHeld(Key k) const { return keys_[idx(k)].held; }
    bool keyUp(Key k) const { return keys_[idx(k)].up; }
    bool keyDown(const std::string& name) const;
    bool keyHeld(const std::string& name) const;
    // The back key of the device: Escape on the desktop. Once a button took
    // it (takeBack), it reads as not held until it is released.
    bool backHeld() const { return keyHeld(Key::Escape) && !backTaken_; }
    void takeBack() { backTaken_ = true; }

    // Edges as the current physics step sees them.
    bool fixedPointerDown() const { return fixedPointer_.down; }
    bool fixedPointerUp() const { return fixedPointer_.up; }
    bool fixedKeyDown(Key k) const { return fixedKeys_[idx(k)].down; }
    bool fixedKeyUp(Key k) const { return fixedKeys_[idx(k)].up; }

    Gyroscope gyro;

    // Host side: feed raw events between frames.
    void pressPointer(Vec2 pos);
    void movePointer(Vec2 pos);
    void releasePointer(Vec2 pos);
    void pressKey(Key k);
    void releaseKey(Key k);

    // Engine side.
    void beginFrame();      // turns the events since the last frame into this frame's edges
    void beginFixedStep();  // hands the edges not yet seen by a step to this step
    void endFixedStep();    // marks them seen

private:
    struct Button {
        bool down = false, held = false, up = false;
    };
    struct Pending {
        bool down = false, up = false;
    };
    static constexpr size_t idx(Key k) { return size_t(k); }
    static constexpr size_t kKeys = size_t(Key::Count);

    Button pointer_;
    Vec2 pointerPos_;
    bool backTaken_ = false;
    std::array<Button, kKeys> keys_{};

    bool rawPointerHeld_ = false;
    Pending rawPointer_;  // since last frame
    std::array<bool, kKeys> rawKeyHeld_{};
    std::array<Pending, kKeys> rawKeys_{};

    Pending unseenPointer_;  // not yet seen by a physics step
    std::array<Pending, kKeys> unseenKeys_{};
    Pending fixedPointer_;
    std::array<Pending, kKeys> fixedKeys_{};
};

}  // namespace zubo
