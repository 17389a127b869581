/*
 * Keeps the tree of scene transforms and turns state changes on components and objects into engine
 * calls. Poses are stored relative to the parent, and world values are worked out on demand by
 * walking up the parents. Each setter ends in touch(), whose counters physics compares to find
 * what moved. Positions written in a fixed step also keep where the step began, so drawing can
 * blend between steps. Enabling and activating go to the engine only when the object's effective
 * state changes.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace zubo {

// ---- Transform ----

void Transform::touch() {
    // Descendants are bumped too, since their world poses depend on this one.
    ++version_;
    ++changeCount_;
    for (auto* c : children_) c->touch();
}

void Transform::setLocalPosition(Vec3 p) {
    const Time& t = owner_->engine().time();
    if (t.inFixedStep) {
        // Only the first write of a step records the start, so several writes in one step blend as
        // a single motion. If place() ran earlier in this step the numbers already match and
        // placed_ survives.
        if (movedInStep_ != t.fixedStepCount) {
            stepFrom_ = localPosition_;
            movedInStep_ = t.fixedStepCount;
            placed_ = false;
        }
        // A placement drags the start along with it, leaving no distance to blend over.
        if (placed_) stepFrom_ = p;
    } else if (p != localPosition_) {
        // Rewriting the same position outside a step keeps the blend; a real change ends it.
        movedInStep_ = -1;
    }
    localPosition_ = p;
    touch();
}

// Must run before the position is set, as Physics::teleport does.
void Transform::place() {
    const Time& t = owner_->engine().time();
    movedInStep_ = t.inFixedStep ? t.fixedStepCount : -1;
    stepFrom_ = localPosition_;
    placed_ = true;
}

Vec3 Transform::drawnLocalPosition() const {
    const Engine& e = owner_->engine();
    if (movedInStep_ < 0 || movedInStep_ != e.time().fixedStepCount) return localPosition_;
    // From x = 2 to x = 3 with a share of 0.25, x is drawn at 2.25.
    return stepFrom_ + (localPosition_ - stepFrom_) * e.stepShare();
}

Vec2 Transform::drawnTransformPoint(Vec2 local) const {
    Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    // Only positions are blended; rotation and scale are the current ones.
    Vec2 p = zubo::rotate(scaled, localRotation_) + drawnLocalPosition().xy();
    return parent_ ? parent_->drawnTransformPoint(p) : p;
}

Vec3 Transform::drawnPosition() const {
    const Vec3 local = drawnLocalPosition();
    if (!parent_) return local;
    const Vec2 xy = parent_->drawnTransformPoint(local.xy());
    return {xy.x, xy.y, parent_->drawnPosition().z + local.z};
}
void Transform::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    touch();
}
void Transform::setLocalScale(Vec2 s) {
    localScale_ = s;
    touch();
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    Vec2 xy = parent_->transformPoint(localPosition_.xy());
    return {xy.x, xy.y, parent_->position().z + localPosition_.z};
}

void Transform::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    Vec2 xy = parent_->inverseTransformPoint(p.xy());
    setLocalPosition({xy.x, xy.y, p.z - parent_->position().z});
}

float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void Transform::setRotation(float degrees) {
    setLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

// A plain product per axis that ignores rotation, so it is inexact under a rotated parent with
// unequal scales.
Vec2 Transform::lossyScale() const {
    Vec2 s = localScale_;
    for (auto* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y};
    return s;
}

Vec2 Transform::transformPoint(Vec2 local) const {
    Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    Vec2 p = zubo::rotate(scaled, localRotation_) + localPosition_.xy();
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    // Undoes transformPoint() in reverse, outermost parent first. With position 10, scale 2 and no
    // rotation, world x = 14 gives (14 - 10) / 2 = 2.
    Vec2 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec2 r = zubo::rotate(p - localPosition_.xy(), -localRotation_);
    // An axis scaled to zero has no inverse; it yields 0 instead of a division by zero.
    return {localScale_.x != 0 ? r.x / localScale_.x : 0, localScale_.y != 0 ? r.y / localScale_.y : 0};
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    // Refusing itself and its own descendants keeps the tree free of cycles, on which touch() and
    // the parent walks would never end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // The world pose has to be read before the links change.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec2 worldScale = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        // World scale 3 under a parent of scale 2 becomes local 1.5.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0};
        setRotation(worldRot);
        setPosition(worldPos);
    }
    touch();
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Skips children awaiting destruction, so a replacement with the same name is found.
Transform* Transform::findChild(const std::string& name) const {
    for (auto* c : children_)
        if (c->object().name() == name && !c->object().destroyRequested()) return c;
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (auto* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// ---- Component ----

Transform& Component::transform() const { return object_->transform(); }

const std::string& Component::typeName() const {
    static const std::string unnamed = "Component";
    return type_ ? type_->name : unnamed;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Here only the flag changes; the engine is told nothing until the component is awake on an
    // active object.
    if (!object_ || dead_ || !awoken_ || !object_->activeInHierarchy()) return;
    if (enabled)
        engine_->enableComponent(*this);
    else
        engine_->disableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !dead_ && object_->activeInHierarchy(); }

RoutineId Component::startRoutine(Routine routine) {
    if (dead_ || !object_->activeInHierarchy()) return 0;
    return engine_->addRoutine(*this, std::move(routine));
}

// ---- SceneObject ----

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
    transform_.touch();  // physics re-reads the layer of moved colliders
}

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->object().active_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    // Under an inactive ancestor the effective state stays inactive whatever this flag says, so
    // the engine is not called.
    bool parentActive = !transform_.parent() || transform_.parent()->object().activeInHierarchy();
    active_ = active;
    if (!parentActive || awakePending_ || destroyRequested_) return;
    if (active)
        engine_->activate(*this);
    else
        engine_->deactivate(*this);
}

void SceneObject::attach(std::unique_ptr<Component> c, std::type_index type) {
    Component& ref = *c;
    // The links and the list entry come before attached(), because awake() may run at once and use
    // them.
    ref.object_ = this;
    ref.engine_ = engine_;
    components_.push_back(std::move(c));
    engine_->attached(ref, type);
}

Component& SceneObject::addByType(const TypeInfo& type) {
    auto c = type.create();
    Component& ref = *c;
    // The concrete class is known only at run time here, so the registry entry supplies the type.
    attach(std::move(c), type.type);
    return ref;
}

}  // namespace zubo
