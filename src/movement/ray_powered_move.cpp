#include "movement/ray_powered_move.h"

#include <cmath>

#include "movement/characters.h"
#include "movement/eased_glide.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace zubo {

namespace {

constexpr int kBlockingLayer = 10;

}  // namespace

void RayPoweredMove::start() { movePermit = false; }

// Switched off mid-glide (its layout swapped away), the glide is gone with it;
// left "moving", it would hold every later swipe of the group back for good.
void RayPoweredMove::onDisable() {
    if (!isMoving) return;
    isMoving = false;
    movePermit = false;
    moveRoutine_ = 0;
    PositionSolver();
}

void RayPoweredMove::cast(const Ref<SceneObject>& marker, Vec2 direction, std::vector<RayHit>& into) {
    if (!marker) {
        into.clear();
        engine().services().log().error("RayPoweredMove on \"" + object().name() + "\": a ray marker is missing");
        return;
    }
    Vec2 origin = marker->transform().position().xy();
    engine().physics().rayCastAll(origin, direction, float(RayLenght), lm, into);
}

void RayPoweredMove::RightRay() { cast(right, {1, 0}, Right); }
void RayPoweredMove::LeftRay() { cast(left, {-1, 0}, Left); }
void RayPoweredMove::UpRay() { cast(up, {0, 1}, Up); }
void RayPoweredMove::DownRay() { cast(down, {0, -1}, Down); }

void RayPoweredMove::Caster(const std::vector<RayHit>& dir) {
    // The array itself says which way: each direction has its own.
    Vec2 d;
    if (&dir == &Right) d = hTile;
    else if (&dir == &Left) d = -hTile;
    else if (&dir == &Up) d = vTile;
    else if (&dir == &Down) d = -vTile;
    else return;
    // h or v, pointing the way of travel.
    const Vec2 half = (&dir == &Right || &dir == &Left) ? h * d.x : v * d.y;
    if (dir.empty()) return;  // the ray met nothing: stay

    enum class Outcome { Open, Wall, Standing, Escalator } outcome = Outcome::Open;
    size_t k = 0;
    int passed = 0;
    for (; k < dir.size(); ++k) {
        SceneObject* o = dir[k].object();
        if (!o) continue;
        if (o->layer() == kBlockingLayer) {
            outcome = Outcome::Wall;
            break;
        }
        if (isCharacter(*o)) {
            auto* other = o->get<RayPoweredMove>();
            if (!other) {
                engine().services().log().error("RayPoweredMove: character \"" + o->name() +
                                                "\" has no RayPoweredMove");
                outcome = Outcome::Standing;  // cannot make room, so treat it as standing
                break;
            }
            if (!other->movePermit) {
                outcome = Outcome::Standing;
                break;
            }
            ++passed;
        }
        if (o->compareTag("escalator")) {
            outcome = Outcome::Escalator;
            break;
        }
    }

    const Vec2 here = transform().position().xy();
    if (distance(dir[0].point, here) <= 1.0f) return;

    Vec2 des;
    switch (outcome) {
        case Outcome::Standing:
            des = dir[k].point - half - d * float(k);
            break;
        case Outcome::Escalator:
            // Onto the escalator's centre; a mover that passed others stops one
            // tile further back for each, so two never rest on one tile.
            des = dir[k].point + half - d * float(passed);
            break;
        case Outcome::Wall:
        case Outcome::Open: {
            size_t n = size_t(passed);
            if (n >= dir.size()) return;  // the face to stop at lies past the hits: stay
            des = dir[n].point - half - d * float(n);
            break;
        }
    }

    // Never two sequences on one mover: a new move replaces a running one.
    if (isMoving && moveRoutine_) stopRoutine(moveRoutine_);
    moveRoutine_ = startRoutine(MoveCoroutine(des));
}

Routine RayPoweredMove::MoveCoroutine(Vec2 des) {
    isMoving = true;
    movePermit = true;
    des_ = des;
    OnStartedMoving.raise();
    const Vec3 startPos = transform().position();
    const Vec3 target(des.x, des.y, 0);
    const float moveTime = GetMoveTime(des);
    if (moveTime > 0) {
        // In physics steps, not frames: where a slide ends, and what it
        // crosses on the way, must not depend on how the frames fall.
        movement::EasedGlide glide{startPos, target, moveTime};
        for (bool arrived = false; !arrived;) {
            co_await nextPhysicsStep();
            arrived = glide.step(transform(), time().fixedDeltaTime * speed);
        }
    } else {
        // Already there: the move ends at once.
        transform().setPosition(target);
    }
    isMoving = false;
    movePermit = false;
    moveRoutine_ = 0;
    PositionSolver();
    OnReachedDestination.raise();
}

void RayPoweredMove::PositionSolver() {
    // Nearest whole number, an exact half to the even neighbour (the default rounding mode).
    Vec3 p = transform().position();
    transform().setPosition({std::nearbyint(p.x), std::nearbyint(p.y), p.z});
}

float RayPoweredMove::GetMoveTime(Vec2 des) const { return distance(transform().position().xy(), des); }

}  // namespace zubo

using zubo::RayPoweredMove;

ZUBO_COMPONENT(RayPoweredMove,
               reg.field("lm", &RayPoweredMove::lm).range(0, 4294967295);
               reg.field("RayLenght", &RayPoweredMove::RayLenght).range(0, 10000);
               reg.field("speed", &RayPoweredMove::speed).range(0, 10000);
               reg.field("right", &RayPoweredMove::right);
               reg.field("left", &RayPoweredMove::left);
               reg.field("up", &RayPoweredMove::up);
               reg.field("down", &RayPoweredMove::down);
               reg.op("RightRay", &RayPoweredMove::RightRay);
               reg.op("LeftRay", &RayPoweredMove::LeftRay);
               reg.op("UpRay", &RayPoweredMove::UpRay);
               reg.op("DownRay", &RayPoweredMove::DownRay))
