// Scene objects, their transforms and components.
//
// Component lifecycle, as the engine calls it:
//   awake()      creation: once, when the object is first active. In a scene
//                load, every object of the scene is created before any
//                awake() runs, so references by name resolve here.
//   onEnable()   right after awake(), and each time the component or its
//                object becomes active again.
//   start()      once, before the component's first update() or fixedUpdate(),
//                after every awake() of its scene load.
//   fixedUpdate() each physics step (0.02 s of game time; none at time scale 0),
//                then Box2D steps, then onTriggerEnter/Stay/Exit(other).
//   update()     each frame; then routines resume; then lateUpdate(); then onGui().
//   onPause(p)   the application goes to the background (true) or returns (false).
//   onQuit()     the application quits; every object is destroyed after it.
//   onDisable()  when deactivated or disabled, and before onDestroy().
//   onDestroy()  at the end of the frame in which destroy was asked, or when
//                its scene unloads.
// Inactive objects and disabled components get no callbacks but onDestroy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace zubo {

class Engine;
class SceneObject;
class Component;
class Collider;
class Gui;
struct Time;
class Input;
struct TypeInfo;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }  // degrees
    void setLocalRotation(float degrees);
    Vec2 localScale() const { return localScale_; }
    void setLocalScale(Vec2 s);

    // World space.
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;
    void setRotation(float degrees);
    Vec2 lossyScale() const;
    void translate(Vec3 delta) { setPosition(position() + delta); }
    void rotate(float degrees) { setLocalRotation(localRotation_ + degrees); }

    Vec2 transformPoint(Vec2 local) const;        // local -> world
    Vec2 inverseTransformPoint(Vec2 world) const;  // world -> local

    // World position as drawn: what the physics steps moved is shown between
    // the last two steps by the frame's share of a step (Engine::stepShare),
    // so motion is smooth at any refresh rate. Only drawing reads it; game
    // logic stays on the steps. Positions set outside a step, by a teleport or
    // on an object made in the step are shown where they are.
    Vec3 drawnPosition() const;

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as moving an object in an editor does.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return int(children_.size()); }
    Transform* child(int index) const { return children_[size_t(index)]; }
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    Transform* findChild(const std::string& name) const;  // direct children only
    bool isChildOf(const Transform& ancestor) const;

    SceneObject& object() const { return *owner_; }
    // Changes whenever this transform's world pose may have changed (it or an
    // ancestor was set). Physics compares it to know what moved.
    uint32_t version() const { return version_; }
    // Changes whenever any transform's version changes, so physics can skip
    // its look at every collider when nothing moved since its last push.
    static uint32_t changeCount() { return changeCount_; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Physics;
    void touch();
    // Until the running step ends, positions set are placements, not motion.
    void place();
    Vec3 drawnLocalPosition() const;
    Vec2 drawnTransformPoint(Vec2 local) const;
    SceneObject* owner_;
    Vec3 localPosition_;
    Vec3 stepFrom_;              // local position before the step `movedInStep_` moved it
    int64_t movedInStep_ = -1;   // that step's number; -1: not moved by the last step
    bool placed_ = false;        // set in step `movedInStep_` without motion
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t version_ = 0;
    static inline thread_local uint32_t changeCount_ = 0;
};

class Component {
public:
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const { return *engine_; }
    const Time& time() const;
    Input& input() const;
    const TypeInfo* type() const { return type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines: see routine.h. Starting one on an inactive object does nothing.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls the registered operation `name` after `delay` seconds of game
    // time, and then every `rate` seconds.
    void invoke(const std::string& name, float delay);
    void invokeRepeating(const std::string& name, float delay, float rate);
    void cancelInvoke();                         // all of this component's
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;

    template <class T>
    T* get() const;

    LifeToken lifeToken() const { return life_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onPause(bool) {}
    virtual void onQuit() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onGui(Gui&) {}

protected:
    Component() = default;
    // Copies the fields of a component, never its place in the engine.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    Engine* engine_ = nullptr;
    const TypeInfo* type_ = nullptr;
    LifeToken life_ = std::make_shared<const bool>(true);
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable ran without a matching onDisable
    bool dead_ = false;
};

class SceneObject {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }  // physics layer 0-31
    void setLayer(int layer);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    int sceneHandle() const { return scene_; }
    bool destroyRequested() const { return destroyRequested_; }

    // Adds a component. On a live, active object its awake() and onEnable()
    // run at once; during a scene load they wait for the whole scene.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), typeid(T));
        return ref;
    }
    Component& addByType(const TypeInfo& type);  // through the registry

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (!c->dead_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->dead_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then children depth-first in order.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = get<T>()) return t;
        for (auto* ch : transform_.children())
            if (auto* t = ch->object().getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // Self first, then each ancestor.
    template <class T>
    T* getInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->object().get<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    LifeToken lifeToken() const { return life_; }

private:
    friend class Engine;
    friend class Component;
    void attach(std::unique_ptr<Component> c, std::type_index type);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->dead_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : transform_.children()) ch->object().collectInChildren(out, includeInactive);
    }

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyRequested_ = false;
    bool awakePending_ = false;  // created during a scene load, awake() not yet run
    int scene_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_ = std::make_shared<const bool>(true);
};

template <class T>
T* Component::get() const {
    return object_->get<T>();
}

}  // namespace zubo
