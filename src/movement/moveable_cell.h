// A grid player. It reads the keys, a swipe and optionally the gyroscope
// itself, asks the grid manager for a move, and glides to the cell it is given.
#pragma once

#include <cstdint>
#include <string>

#include "movement/grid_map.h"
#include "movement/notice.h"
#include "movement/vec2i.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace zubo {

// Key fields are written in content by name ("right", "w", ...) or by number.
template <>
struct FieldCodec<Key> {
    static std::string read(const Value& v, Key& out);
    static Value write(Key k);
};

}  // namespace zubo

namespace zubo::Grid {

class GridManager;

// Which keys are honoured; swipes and the gyroscope ignore it.
struct PossibleMoveDirections {
    bool Right = true;
    bool Left = true;
    bool Up = true;
    bool Down = true;
};

class MoveableCell : public Component {
public:
    // Content.
    Ref<GridManager> grid;
    Key right = Key::Right;
    Key left = Key::Left;
    Key up = Key::Up;
    Key down = Key::Down;
    PossibleMoveDirections possibleMoveDirections;
    float moveSpeed = 35;        // progress per second; 0 freezes the glide
    bool constantSpeed = false;  // true: a glide lasts in proportion to its length
    float gyroSensivity = 1;     // radians per second
    bool gyroIsActive = false;

    Notice OnReachedDestination;
    Notice OnStartedMoving;

    void Move(MoveDirection direction);
    // The cell under the player: x and y cut towards zero.
    Vec2i GetPosition() const;
    // From the manager: glide to `des` unless already there.
    void MoveCallBack(Vec2i des);

    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    bool isMoving() const { return _isMoving; }
    // Frees the cell this player holds, once (it died).
    void releaseCell();
    // The cell this player holds in the grid: where it stands, or where it glides to.
    Vec2i occupiedCell() const { return _isMoving ? destination_ : GetPosition(); }

private:
    MoveDirection GetDirection();
    Routine Gyro();
    Routine MoveCoroutine(Vec2i des);
    float GetMoveTime(Vec2i des) const;

    bool _isMoving = false;
    Vec3 MousePos1;
    Vec3 MousePos2;
    Vec2i destination_;
    bool started_ = false;
    bool released_ = false;
    bool reportedNoGrid_ = false;
};

}  // namespace zubo::Grid

namespace zubo {
template <>
struct FieldCodec<Grid::PossibleMoveDirections> {
    // {"Right": bool, "Left": bool, "Up": bool, "Down": bool}; missing members stay true.
    static std::string read(const Value& v, Grid::PossibleMoveDirections& out);
    static Value write(const Grid::PossibleMoveDirections& p);
};
}  // namespace zubo
