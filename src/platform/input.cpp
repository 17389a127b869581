/*
 * Collects raw pointer and key events and turns them into edges for frames and, separately, for
 * physics steps. Press and release calls set pending flags; beginFrame moves these into the
 * frame's state and merges them into the unseen sets. beginFixedStep copies the unseen sets for
 * the fixed queries, and endFixedStep clears them. A step run without endFixedStep would leave its
 * edges to be seen again by the next one.
 */
#include "platform/input.h"

namespace zubo {

namespace {
struct KeyName {
    const char* name;
    Key key;
};
constexpr KeyName kKeyNames[] = {
    {"right", Key::Right}, {"left", Key::Left}, {"up", Key::Up},         {"down", Key::Down},
    {"w", Key::W},         {"a", Key::A},       {"s", Key::S},           {"d", Key::D},
    {"escape", Key::Escape}, {"space", Key::Space}, {"return", Key::Enter},
    {"z", Key::Z},         {"backspace", Key::Backspace}, {"pad x", Key::PadX},
};
}  // namespace

bool keyFromName(const std::string& name, Key& key) {
    for (auto& k : kKeyNames)
        if (name == k.name) {
            key = k.key;
            return true;
        }
    return false;
}

bool Input::keyDown(const std::string& name) const {
    Key k;
    // The lookup must come first: k stays uninitialised for an unknown name, which therefore reads
    // as not pressed.
    return keyFromName(name, k) && keyDown(k);
}

bool Input::keyHeld(const std::string& name) const {
    Key k;
    return keyFromName(name, k) && keyHeld(k);
}

void Input::pressPointer(Vec2 pos) {
    pointerPos_ = pos;
    rawPointer_.down = true;
    rawPointerHeld_ = true;
}

void Input::movePointer(Vec2 pos) { pointerPos_ = pos; }

void Input::releasePointer(Vec2 pos) {
    pointerPos_ = pos;
    rawPointer_.up = true;
    rawPointerHeld_ = false;
}

void Input::pressKey(Key k) {
    rawKeys_[idx(k)].down = true;
    rawKeyHeld_[idx(k)] = true;
}

void Input::releaseKey(Key k) {
    rawKeys_[idx(k)].up = true;
    rawKeyHeld_[idx(k)] = false;
}

void Input::beginFrame() {
    // A press and release between two frames still shows the press this frame
    // and the release the next, so no tap is lost.
    pointer_.down = rawPointer_.down;
    pointer_.up = rawPointer_.up && !rawPointer_.down;
    pointer_.held = rawPointerHeld_ || rawPointer_.down;
    // Merged with OR because several frames may pass before a step runs; plain assignment would
    // drop the earlier edges.
    unseenPointer_.down |= rawPointer_.down;
    unseenPointer_.up |= pointer_.up;
    // Carries over just a release held back by a press; clearing the rest keeps an edge from
    // repeating next frame.
    rawPointer_ = {false, rawPointer_.up && rawPointer_.down};
    for (size_t i = 0; i < kKeys; ++i) {
        Pending& raw = rawKeys_[i];
        keys_[i].down = raw.down;
        keys_[i].up = raw.up && !raw.down;
        keys_[i].held = rawKeyHeld_[i] || raw.down;
        unseenKeys_[i].down |= raw.down;
        unseenKeys_[i].up |= keys_[i].up;
        raw = {false, raw.up && raw.down};
    }
    // Needs this frame's held state, so it follows the key loop.
    if (!keys_[idx(Key::Escape)].held) backTaken_ = false;
}

void Input::beginFixedStep() {
    fixedPointer_ = unseenPointer_;
    fixedKeys_ = unseenKeys_;
}

void Input::endFixedStep() {
    unseenPointer_ = {};
    unseenKeys_ = {};
    fixedPointer_ = {};
    fixedKeys_ = {};
}

}  // namespace zubo
