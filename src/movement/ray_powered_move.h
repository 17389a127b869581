// A character of a ray level ("Player" or "guys"): looks along its four axes
// with ray casts, turns what a ray sees into a destination tile and glides
// there, then snaps onto whole coordinates. It never decides when to move:
// the swipe director and the escalators call it.
#pragma once

#include <cstdint>
#include <vector>

#include "movement/notice.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class RayPoweredMove : public Component {
public:
    // Content.
    uint32_t lm = 0;           // the layers the four rays see
    int32_t RayLenght = 0;     // world units
    float speed = 35;          // progress per second, world units; 0 freezes the glide
    Ref<SceneObject> right;    // ray origins; only their x and y count
    Ref<SceneObject> left;
    Ref<SceneObject> up;
    Ref<SceneObject> down;

    // Raised when a move has ended and the position has been snapped, and when
    // one begins. No game code subscribes.
    Notice OnReachedDestination;
    Notice OnStartedMoving;

    bool isMoving = false;
    // Room in the swiped direction; other movers read it to know whether this
    // one will make way.
    bool movePermit = false;

    // The latest cast of each ray, nearest hit first.
    std::vector<RayHit> Right;
    std::vector<RayHit> Left;
    std::vector<RayHit> Up;
    std::vector<RayHit> Down;

    void RightRay();
    void LeftRay();
    void UpRay();
    void DownRay();

    // `dir` must be one of this mover's own four arrays; it tells the
    // direction. Chooses the destination and starts the move, or does nothing.
    void Caster(const std::vector<RayHit>& dir);

    // The glide to `des`; Caster starts it.
    Routine MoveCoroutine(Vec2 des);
    // Where the glide under way ends; meaningful while `isMoving`.
    Vec2 destination() const { return des_; }

    void start() override;
    void onDisable() override;

private:
    void PositionSolver();
    float GetMoveTime(Vec2 des) const;
    void cast(const Ref<SceneObject>& marker, Vec2 direction, std::vector<RayHit>& into);

    const Vec2 h{0.5f, 0};
    const Vec2 v{0, 0.5f};
    const Vec2 hTile{1, 0};
    const Vec2 vTile{0, 1};

    RoutineId moveRoutine_ = 0;
    Vec2 des_;
};

}  // namespace zubo
