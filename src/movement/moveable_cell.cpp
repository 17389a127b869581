/*
 * Carries a grid player from input to a finished glide. Keys, swipes and the gyroscope routine all
 * end in Move, which hands the request to the grid manager; the answer comes back through
 * MoveCallBack, which starts the glide routine. While _isMoving is set, new requests are ignored
 * and the player holds its destination instead of the cell under it. The held cell is filled in
 * start and given back once, by releaseCell. The codecs at the top translate key and direction
 * fields to and from content values.
 */
#include "movement/moveable_cell.h"

#include <cmath>

#include "core/level_attempt.h"
#include "movement/eased_glide.h"
#include "movement/grid_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace zubo {

namespace {
struct KeyName {
    Key key;
    const char* name;
};
// Used for writing only; reading goes through keyFromName. A key without an entry here is written
// as its number.
constexpr KeyName kKeyNames[] = {{Key::Right, "right"}, {Key::Left, "left"}, {Key::Up, "up"},
                                 {Key::Down, "down"},   {Key::W, "w"},       {Key::A, "a"},
                                 {Key::S, "s"},         {Key::D, "d"},       {Key::Escape, "escape"},
                                 {Key::Space, "space"}, {Key::Enter, "return"},
                                 {Key::Z, "z"},         {Key::Backspace, "backspace"}, {Key::PadX, "pad x"}};
}  // namespace

// An empty string means success; otherwise the text describes what was expected.
std::string FieldCodec<Key>::read(const Value& v, Key& out) {
    if (auto* s = v.as<std::string>()) {
        if (keyFromName(*s, out)) return {};
    } else if (auto* d = v.as<double>()) {
        // The range tests come first, so the cast to int only sees values that fit. 3.0 passes,
        // while 3.5 fails because int(3.5) is 3.
        if (*d >= 0 && *d < double(Key::Count) && *d == double(int(*d))) {
            out = Key(int(*d));
            return {};
        }
    }
    return "a key name (\"right\", \"left\", \"up\", \"down\", \"w\", \"a\", \"s\", \"d\", ...)";
}

Value FieldCodec<Key>::write(Key k) {
    for (auto& n : kKeyNames)
        if (n.key == k) return std::string(n.name);
    return int(k);
}

std::string FieldCodec<Grid::PossibleMoveDirections>::read(const Value& v, Grid::PossibleMoveDirections& out) {
    if (!v.as<Value::Map>()) return "{\"Right\", \"Left\", \"Up\", \"Down\"} of true or false";
    // Parsed into a local copy, so one bad member leaves `out` untouched as a whole.
    Grid::PossibleMoveDirections p;
    for (auto [name, member] : {std::pair<const char*, bool*>{"Right", &p.Right}, {"Left", &p.Left},
                                {"Up", &p.Up}, {"Down", &p.Down}}) {
        if (const Value* m = v.member(name)) {
            auto* b = m->as<bool>();
            if (!b) return std::string(name) + ": true or false";
            *member = *b;
        }
    }
    out = p;
    return {};
}

Value FieldCodec<Grid::PossibleMoveDirections>::write(const Grid::PossibleMoveDirections& p) {
    return Value::Map{{"Right", p.Right}, {"Left", p.Left}, {"Up", p.Up}, {"Down", p.Down}};
}

}  // namespace zubo

namespace zubo::Grid {

namespace {
constexpr float kSwipeThreshold = 80;  // screen pixels, strictly more
}  // namespace

void MoveableCell::start() {
    // Tells releaseCell that this player has claimed a cell.
    started_ = true;
    input().gyro.enabled = true;
    GridManager::Fill(GetPosition());
    if (gyroIsActive) startRoutine(Gyro());
}

void MoveableCell::onDestroy() { releaseCell(); }

// Switched off mid-glide, the glide is gone with it. The grid already holds
// the player on its destination, so it is put there; left gliding, it could
// never ask again and the whole group would wait for it for good.
void MoveableCell::onDisable() {
    if (!_isMoving) return;
    // Position before flag: once _isMoving is false, occupiedCell() reads the transform, which
    // must already be on the destination.
    transform().setPosition({float(destination_.x), float(destination_.y), 0});
    _isMoving = false;
}

// A player that dies frees the cell it held, so the others can pass; once,
// so a cell another player has since moved into is never freed under it.
void MoveableCell::releaseCell() {
    // A player destroyed before start() never filled a cell, so it must not free one.
    if (!started_ || released_) return;
    released_ = true;
    GridManager::Unfill(occupiedCell());
}

void MoveableCell::update() {
    Input& in = input();
    // Independent tests: several keys may ask in one frame.
    if (in.keyDown(right) && possibleMoveDirections.Right) Move(MoveDirection::Right);
    if (in.keyDown(left) && possibleMoveDirections.Left) Move(MoveDirection::Left);
    if (in.keyDown(up) && possibleMoveDirections.Up) Move(MoveDirection::Up);
    if (in.keyDown(down) && possibleMoveDirections.Down) Move(MoveDirection::Down);
    MoveDirection swiped = GetDirection();
    if (swiped != MoveDirection::None) Move(swiped);
}

MoveDirection MoveableCell::GetDirection() {
    Input& in = input();
    // The press point is kept across frames until the release comes.
    if (in.pointerDown()) MousePos1 = Vec3(in.pointerPosition());
    if (!in.pointerUp()) return MoveDirection::None;
    // The release point itself counts, not the last held one.
    MousePos2 = Vec3(in.pointerPosition());
    const float dx = MousePos2.x - MousePos1.x, dy = MousePos2.y - MousePos1.y;
    const float ax = std::abs(dx), ay = std::abs(dy);
    // The longer axis decides, then its length must pass the threshold: (100, -60) is Right, (60,
    // -90) is Down, (70, 20) is nothing. Equal lengths give no direction.
    if (ax > ay) {
        if (dx > 0 && ax > kSwipeThreshold) return MoveDirection::Right;
        if (dx < 0 && ax > kSwipeThreshold) return MoveDirection::Left;
    } else if (ay > ax) {
        if (dy > 0 && ay > kSwipeThreshold) return MoveDirection::Up;
        if (dy < 0 && ay > kSwipeThreshold) return MoveDirection::Down;
    }
    return MoveDirection::None;
}

Routine MoveableCell::Gyro() {
    for (;;) {
        const Vec3 rate = input().gyro.rotationRate;
        const float s = gyroSensivity;
        MoveDirection d = MoveDirection::None;
        // x is tested before y, so when both rates pass the limit the vertical move wins. A rate
        // exactly at the limit asks for nothing.
        if (rate.x > s) d = MoveDirection::Down;
        else if (rate.x < -s) d = MoveDirection::Up;
        else if (rate.y > s) d = MoveDirection::Right;
        else if (rate.y < -s) d = MoveDirection::Left;
        if (d != MoveDirection::None) {
            Move(d);
            // With the wait below this makes two frames between requests, so a turn that lasts
            // asks at most every second frame.
            co_await nextFrame();
        }
        co_await nextFrame();
    }
}

void MoveableCell::Move(MoveDirection direction) {
    // Requests made during a glide are dropped, not queued.
    if (_isMoving) return;
    if (!grid) {
        // Every later request would fail the same way, so the error is logged once for each
        // player.
        if (!reportedNoGrid_)
            engine().services().log().error("MoveableCell on \"" + object().name() + "\": no grid");
        reportedNoGrid_ = true;
        return;
    }
    // Called before the manager answers, so it also happens for a request that leads to no glide.
    attempt::notePlayed(*this);
    grid->TryGetDestination(this, direction);
}

Vec2i MoveableCell::GetPosition() const {
    const Vec3 p = transform().position();
    // Truncation, not rounding: (2.9, -0.5) gives cell (2, 0), where a floor would give (2, -1).
    return {int32_t(std::trunc(p.x)), int32_t(std::trunc(p.y))};
}

void MoveableCell::MoveCallBack(Vec2i des) {
    // Told to stay, the player starts no routine and raises neither notice.
    if (des == GetPosition()) return;
    // Set before the routine raises _isMoving, because from then on occupiedCell() returns it.
    destination_ = des;
    startRoutine(MoveCoroutine(des));
}

Routine MoveableCell::MoveCoroutine(Vec2i des) {
    _isMoving = true;
    OnStartedMoving.raise();
    const Vec3 startPos = transform().position();
    const Vec3 target(float(des.x), float(des.y), 0);
    // Taken before the first step, since it measures from the current position.
    const float moveTime = GetMoveTime(des);
    if (moveTime > 0) {
        // In physics steps, as the ray characters glide: the frame rate must
        // not change what the glide crosses.
        movement::EasedGlide glide{startPos, target, moveTime};
        for (bool arrived = false; !arrived;) {
            co_await nextPhysicsStep();
            // moveSpeed scales the progress of each step, so at 0 the glide makes none and
            // _isMoving stays set.
            arrived = glide.step(transform(), time().fixedDeltaTime * moveSpeed);
        }
    } else {
        transform().setPosition(target);
    }
    // Raised while _isMoving is still set: a listener that calls Move here is ignored, and
    // occupiedCell() still names the destination.
    OnReachedDestination.raise();
    _isMoving = false;
}

float MoveableCell::GetMoveTime(Vec2i des) const {
    // Every glide gets the same amount of progress here, so a longer one covers more ground in
    // each step.
    if (!constantSpeed) return 1.0f;
    const Vec2i d = des - GetPosition();
    // Straight-line distance between cells: from (1, 1) to (4, 5) it is 5. This is progress to
    // cover, not seconds.
    return std::sqrt(float(d.x) * float(d.x) + float(d.y) * float(d.y));
}

}  // namespace zubo::Grid

using zubo::Grid::MoveableCell;

// The key ranges end at Count - 1, matching the limit FieldCodec<Key>::read sets for numbers.
ZUBO_COMPONENT_AS(MoveableCell, MoveableCell, "MoveableCell",
                  reg.field("grid", &MoveableCell::grid);
                  reg.field("right", &MoveableCell::right).range(0, double(int(zubo::Key::Count) - 1));
                  reg.field("left", &MoveableCell::left).range(0, double(int(zubo::Key::Count) - 1));
                  reg.field("up", &MoveableCell::up).range(0, double(int(zubo::Key::Count) - 1));
                  reg.field("down", &MoveableCell::down).range(0, double(int(zubo::Key::Count) - 1));
                  reg.field("possibleMoveDirections", &MoveableCell::possibleMoveDirections);
                  reg.field("moveSpeed", &MoveableCell::moveSpeed).range(0, 10000);
                  reg.field("constantSpeed", &MoveableCell::constantSpeed);
                  reg.field("gyroSensivity", &MoveableCell::gyroSensivity).range(0, 1000000);
                  reg.field("gyroIsActive", &MoveableCell::gyroIsActive);
                  reg.op("Move", &MoveableCell::Move))
