// The swipe director of a ray level: turns the pointer and the arrow keys
// into one of four directions and moves the whole group of ray characters
// that way at once, front-most first. Input is refused while any of them
// still moves.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "movement/ray_powered_move.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace zubo {

class RaycastManager : public Component {
public:
    enum class Direction : int32_t { Right = 0, Left = 1, Up = 2, Down = 3 };

    // Content: the level's ray characters. Every sort replaces it with the
    // sorted list. Characters destroyed in play drop out of it.
    std::vector<Ref<RayPoweredMove>> players;
    // Told the swiped way (before any inversion) of every group move, as its arrow key.
    std::function<void(Key)> onSwipe;

    void Sort(Direction direction);
    void StatusRight();
    void StatusLeft();
    void StatusUp();
    void StatusDown();

    void start() override;
    void update() override;

    // True while a group move is under way (input is refused).
    bool moving() const { return move; }

private:
    void Director();
    void Check();
    void dropDestroyed();
    // Pass 1 then pass 2 for one direction.
    void status(std::vector<RayHit> RayPoweredMove::*hits, void (RayPoweredMove::*cast)(), bool depthCounts);

    Vec2 MousePos1;
    Vec2 MousePos2;
    float deltaX = 0;
    float deltaY = 0;
    bool move = false;
};

}  // namespace zubo
