// Physics over Box2D, with our own rules for triggers and moved objects.
//
// - A collider uses its object's layer. A collider on an object with a Body is
//   part of that body; one without is static and follows its transform: a
//   static collider whose object is moved by code gets a kinematic body of its
//   own from then on.
// - Transforms set by code reach Box2D before each physics step and before
//   each query, so a ray always sees where objects are now.
// - Trigger events are computed by the engine after each step (not taken from
//   Box2D's contacts): every trigger collider's overlaps are diffed against the
//   previous step and reported as enter, stay (every step) and exit, to the
//   components of both objects. Disabling or destroying a collider, or
//   deactivating its object, reports exit. Shapes that only touch do not
//   overlap.
// - A collider that moved since the last step is tested along its straight
//   path from there, whatever its speed: a trigger it passed through within
//   the step is entered and left in that step (no stay), so nothing fast
//   jumps over a tile. Within a step the enters and exits come in the order
//   the paths meet them (where no path tells, as for a collider switched on,
//   exits come first), then a stay for each pair overlapping now (the step of
//   an enter has its stay too). Paths are tested for circles and for boxes
//   along the world axes; a collider that turned during the step, or was
//   teleported, is tested where it ends.
// - An object whose destroy was asked is gone for triggers and queries at once,
//   though its colliders are removed at the end of the frame.
// Distances are world units (one tile is one unit); velocities units per second.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object.h"

namespace zubo {

class Body;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;  // centre, in the object's local space

    Body* attachedBody() const;  // the Body on this object or an ancestor; null: static
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Engine bookkeeping; game code does not touch it.
    int physicsId = -1;

protected:
    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), offset(o.offset) {}
};

class BoxCollider : public Collider {
public:
    Vec2 size{1, 1};  // world units before the object's scale
};

class CircleCollider : public Collider {
public:
    float radius = 0.5f;
};

enum class BodyType { Dynamic = 0, Kinematic = 1 };
enum class ForceMode { Force = 0, Impulse = 1 };

class Body : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool fixedRotation = false;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    // A force applied through the next physics step (continuous), in world
    // axes or relative to the body's rotation.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // Moves a body to a pose in the next step, as kinematic bodies move.
    void movePosition(Vec2 position);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    int physicsId = -1;
};

struct RayHit {
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    Collider* collider = nullptr;
    SceneObject* object() const { return collider ? &collider->object() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr uint32_t layerBit(int layer) { return 1u << unsigned(layer); }

class Physics {
public:
    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Every collider (triggers included) on the mask's layers that the ray from
    // `origin` along `direction` meets within `length`, nearest first. A ray
    // that starts inside a collider does not report it; a zero-length ray or
    // direction meets nothing. `out` is cleared and reused.
    void rayCastAll(Vec2 origin, Vec2 direction, float length, uint32_t layerMask, std::vector<RayHit>& out);
    std::vector<RayHit> rayCastAll(Vec2 origin, Vec2 direction, float length, uint32_t layerMask = kAllLayers);
    // Colliders overlapping a point or a box (centre, size), on the mask's layers.
    std::vector<Collider*> overlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    std::vector<Collider*> overlapBox(Vec2 centre, Vec2 size, uint32_t layerMask = kAllLayers);
    // Puts an object somewhere without passing through what lies between: its
    // colliders (and its children's) next step are tested where they land only.
    void teleport(SceneObject& object, Vec3 position);
    // Whether two colliders overlap now (tests, trigger checks).
    bool overlapping(Collider& a, Collider& b);

    // Engine side.
    void add(Collider& c);
    void remove(Collider& c);
    void add(Body& b);
    void remove(Body& b);
    void syncTransforms();  // pushes moved transforms to Box2D
    void step(float dt);    // one physics step: Box2D, then triggers
    void dispatchTriggers();

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zubo
