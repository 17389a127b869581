/*
 * Runs the game's object world: it builds and swaps scenes, wakes and starts components, advances
 * time and calls component callbacks, routines and delayed calls frame by frame. Objects own their
 * components, while live_, startQueue_ and the routine slots hold plain pointers or Refs to them,
 * so destruction happens in two stages. Callbacks only mark or queue what must go, and
 * endOfFrame() later runs the destroy callbacks, purges the lists and frees the memory. A
 * requested scene load also waits for endOfFrame(), which hands it to buildScene(). That in turn
 * calls endOfFrame() to sweep the old scene before the new objects wake.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>

#include "platform/gui.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/saved_data.h"

namespace zubo {

namespace {
// Set by the constructor and again on entry to frame(), loadSceneNow(), pause() and quit(), so
// with several engines on a thread the one last entered is current.
thread_local Engine* g_current = nullptr;
}

// One running coroutine. The slot owns the coroutine frame, which sweepRoutines() or the engine's
// destructor destroys. Slots are held by unique_ptr, so a reference to one stays valid when a
// resumed routine starts others and routines_ grows.
struct Engine::RoutineSlot {
    RoutineId id = 0;
    Ref<Component> owner;
    // A plain pointer, so stopRoutinesOf() can match by object; the slot has to be swept before
    // that object is freed.
    const SceneObject* object = nullptr;
    Routine::Handle handle;
    // Set instead of erasing, because a routine may stop itself while its own frame is executing.
    bool dead = false;
};

// A call by operation name, looked up only when it comes due, so a wrong name shows up as a logged
// error at that moment and not when it is scheduled.
struct Engine::DelayedCall {
    Ref<Component> owner;
    std::string name;
    // In game time, so the wait stretches or stops with the time scale.
    double at = 0;
    float rate = 0;
    bool repeating = false;
    bool dead = false;
};

struct Engine::DelayedDestroy {
    Ref<SceneObject> object;
    double at = 0;
};

namespace detail {
// These three serve code that has no engine at hand; without a current engine they give 0.
double gameTimeNow() { return g_current ? g_current->time().time : 0; }
double realTimeNow() { return g_current ? g_current->time().realtimeSinceStartup : 0; }
double stepTimeNow() { return g_current ? g_current->time().fixedTime : 0; }
}  // namespace detail

Engine::Engine(Services& services) : services_(services), physics_(std::make_unique<Physics>(*this)) {
    g_current = this;
    routines_.reserve(64);
    delayed_.reserve(32);
}

Engine::~Engine() {
    // Marked up front, so a destroy() call on one of these objects during the teardown returns at
    // once and queues nothing.
    for (auto& o : objects_) o->destroyRequested_ = true;
    // Coroutine frames go while the components still exist, since destroying a frame runs the
    // destructors of its locals, and those may refer to a component.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    // Components may reach the physics world while they go.
    for (auto& o : objects_)
        for (auto& c : o->components_) c->dead_ = true;
    // Freed without onDisable() or onDestroy(): those callbacks belong to quit(), which a host
    // calls first if it wants them.
    objects_.clear();
    physics_.reset();
    // Another engine may have become current since; its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current);
    return *g_current;
}
bool Engine::hasCurrent() { return g_current != nullptr; }

// ---- scenes ----

void Engine::setSceneList(std::vector<SceneEntry> scenes) { scenes_ = std::move(scenes); }

// With duplicate names the first entry wins.
int Engine::sceneIndexOf(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return int(i);
    return -1;
}

void Engine::loadScene(int buildIndex) {
    // A bad index is only logged, and a request made earlier stays pending.
    if (buildIndex < 0 || buildIndex >= int(scenes_.size())) {
        services_.log().error("Scene with build index " + std::to_string(buildIndex) +
                              " is not in the scene list");
        return;
    }
    pendingLoad_ = buildIndex;
    // Clears the mark a previous loadSceneWithoutFade() may have left, so the last request also
    // decides about the fade.
    pendingWithoutFade_ = false;
}

void Engine::loadSceneWithoutFade(int buildIndex) {
    // Has to come before the flag is set, because loadScene() clears it.
    loadScene(buildIndex);
    if (pendingLoad_ == buildIndex) pendingWithoutFade_ = true;
}

void Engine::loadScene(const std::string& name) {
    int i = sceneIndexOf(name);
    if (i < 0) {
        services_.log().error("Scene \"" + name + "\" is not in the scene list");
        return;
    }
    pendingLoad_ = i;
    pendingWithoutFade_ = false;
}

bool Engine::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(scenes_.size())) return false;
    g_current = this;
    return buildScene(scenes_[size_t(buildIndex)].name, buildIndex, scenes_[size_t(buildIndex)].build);
}

void Engine::loadSceneNow(const std::string& name, const SceneBuilder& build) {
    g_current = this;
    buildScene(name, sceneIndexOf(name), build);
}

bool Engine::buildScene(const std::string& name, int index, const SceneBuilder& build) {
    // A load the scene being replaced asked for goes with it; left pending,
    // this load's own sweep would run it and free the new scene's objects.
    const int askedBefore = std::exchange(pendingLoad_, -2);
    // Each build gets a fresh handle, which create() stamps on its objects. With the old scene at
    // 4 the new one becomes 5, and the two sets can be told apart while both exist. A failed build
    // puts the counter back to 4.
    int previousHandle = sceneCounter_;
    sceneCounter_ = previousHandle + 1;
    // While this is set, create() and instantiate() collect objects in loadBatch_ and leave them
    // asleep, so no awake() runs against a half-built scene.
    loading_ = true;
    loadBatch_.clear();
    std::string failure;
    try {
        if (build) build(*this);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    loading_ = false;
    std::vector<SceneObject*> batch;
    batch.swap(loadBatch_);
    if (!failure.empty()) {
        // The new objects never woke: drop them without callbacks and stay.
        for (auto* o : batch) o->destroyRequested_ = true;
        // The handle check limits this to the failed build; objects of the scene that stays may
        // also be marked for destruction, but they still have their callbacks to come.
        for (auto& o : objects_)
            if (o->destroyRequested_ && o->scene_ == sceneCounter_)
                for (auto& c : o->components_) c->dead_ = true;
        // live_ holds plain pointers into the components, so it is purged before the objects that
        // own them are erased.
        live_.erase(std::remove_if(live_.begin(), live_.end(), [](Component* c) { return c->dead_; }),
                    live_.end());
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [&](const std::unique_ptr<SceneObject>& o) {
                                          return o->destroyRequested_ && o->scene_ == sceneCounter_;
                                      }),
                       objects_.end());
        sceneCounter_ = previousHandle;
        if (pendingLoad_ == -2) pendingLoad_ = askedBefore;  // the scene stays, and so does its request
        services_.log().error("Scene \"" + name + "\" failed to load: " + failure);
        if (loadFailed_) loadFailed_(name, failure);
        return false;
    }
    // Unload the previous scene's objects (not the persistent ones).
    tearingDown_ = true;
    // Only roots are picked, as destroyNow() takes the whole hierarchy below each. Persistent
    // objects carry handle 0 and are passed over.
    for (auto& o : objects_)
        if (o->scene_ != 0 && o->scene_ != sceneCounter_ && !o->transform_.parent()) destroyNow(*o);
    // Sweeps what was just destroyed; a load the new scene asked for while it
    // was built waits for the end of the frame.
    const int askedByNewScene = std::exchange(pendingLoad_, -2);
    // A fade-out already under way belonged to the dropped request; left running, it would keep
    // the new scene dark.
    if (askedBefore != -2) fadeOutSince_ = -1;
    endOfFrame();
    pendingLoad_ = askedByNewScene;
    tearingDown_ = false;
    // Name and index change before the wake-up pass, so an awake() that asks for the active scene
    // gets the new one.
    activeIndex_ = index;
    activeName_ = name;
    // A new scene starts unfrozen: whatever froze the game (a pause, the
    // result pop-up) belonged to the scene it left.
    time_.timeScale = 1;
    // Cleared for the whole batch before the first awake(), so that find() can return objects
    // whose turn has not come yet, and components added to them wake at once.
    for (auto* o : batch) o->awakePending_ = false;
    // Checked at each object's turn, since an earlier awake() may have destroyed or deactivated
    // it. Inactive objects stay asleep until activate().
    for (auto* o : batch)
        if (!o->destroyRequested_ && o->activeInHierarchy()) awakeObject(*o);
    return true;
}

// ---- objects ----

SceneObject& Engine::create(const std::string& name, SceneObject* parent) {
    // The vector holds unique_ptrs, so the returned reference stays good when later calls make it
    // grow.
    objects_.push_back(std::make_unique<SceneObject>(*this, name));
    SceneObject& o = *objects_.back();
    // A child takes its parent's scene, so an object created under a persistent one (scene 0)
    // survives scene changes too.
    o.scene_ = parent ? parent->scene_ : sceneCounter_;
    if (parent) o.transform_.setParent(&parent->transform_, false);
    o.transform_.place();
    if (loading_) {
        o.awakePending_ = true;
        loadBatch_.push_back(&o);
    }
    return o;
}

// Entry point for a newly added component: it is listed as live, then woken and enabled at once.
// If its object is still being loaded, is doomed or is inactive, waking is left to awakeObject()
// or activate().
void Engine::attached(Component& c, std::type_index type) {
    c.type_ = Registry::instance().find(type);
    live_.push_back(&c);
    SceneObject& o = c.object();
    if (o.awakePending_ || o.destroyRequested_ || !o.activeInHierarchy()) return;
    c.awoken_ = true;
    c.awake();
    // Tested after awake(), which may have disabled the component or deactivated its object.
    if (c.enabled_ && !c.dead_ && o.activeInHierarchy()) enableComponent(c);
}

void Engine::awakeObject(SceneObject& o) {
    // Components added by an awake() wake at once through attached().
    size_t n = o.components_.size();
    for (size_t i = 0; i < n && i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.dead_ || c.awoken_) continue;
        // Set before the call, so if awake() leads back here for the same object, the component is
        // not woken twice.
        c.awoken_ = true;
        c.awake();
        if (c.enabled_ && !c.dead_ && o.activeInHierarchy() && !o.destroyRequested_) enableComponent(c);
        // An awake() that deactivates its own object ends the pass; the components left over are
        // woken by activate() when the object is shown.
        if (!o.activeInHierarchy()) return;
    }
}

// enableCalled_ pairs the callbacks: onEnable() and onDisable() alternate, however often the state
// is set. A component enabled, disabled and enabled again before its start is queued twice, and
// runStarts() skips the second entry because started_ is set by then.
void Engine::enableComponent(Component& c) {
    if (c.enableCalled_ || c.dead_) return;
    c.enableCalled_ = true;
    c.onEnable();
    if (!c.started_) startQueue_.push_back(&c);
}

void Engine::disableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.onDisable();
}

namespace {
// Lists parents before children. Inactive children are left out with their subtrees, because
// switching an ancestor does not change their effective state. Working from the finished list lets
// callbacks alter the hierarchy during the pass.
void collectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto* ch : o.transform().children())
        if (ch->object().activeSelf()) collectTree(ch->object(), out);
}
}  // namespace

void Engine::activate(SceneObject& root) {
    std::vector<SceneObject*> tree;
    collectTree(root, tree);
    for (auto* o : tree) {
        // An earlier callback in this pass may have destroyed or hidden the object again.
        if (o->destroyRequested_ || !o->activeInHierarchy()) continue;
        size_t n = o->components_.size();
        for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.dead_) continue;
            // Objects loaded or copied while inactive get their first awake() here.
            if (!c.awoken_) {
                c.awoken_ = true;
                c.awake();
            }
            if (c.enabled_ && o->activeInHierarchy()) enableComponent(c);
        }
    }
}

void Engine::deactivate(SceneObject& root) {
    std::vector<SceneObject*> tree;
    collectTree(root, tree);
    for (auto* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) disableComponent(*o->components_[i]);
    // Stopped for good: showing the object again does not bring its routines back. This goes by
    // the hierarchy, so it also covers inactive children that collectTree() left out.
    stopRoutinesOf(root, true);
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent) {
    return instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

// Copies one object and recurses into its children, appending each original and copy pair to map
// and each copy to made, parents first. Nothing wakes here; instantiate() does that once positions
// and references are final.
void Engine::copyTree(const SceneObject& from, SceneObject* parent,
                      std::vector<std::pair<const SceneObject*, SceneObject*>>& map,
                      std::vector<SceneObject*>& made) {
    objects_.push_back(std::make_unique<SceneObject>(*this, from.name_));
    SceneObject& o = *objects_.back();
    o.scene_ = parent ? parent->scene_ : sceneCounter_;
    o.tag_ = from.tag_;
    o.layer_ = from.layer_;
    o.active_ = from.active_;
    // Hides the copy from find() and the tag searches while its references may still point into
    // the original.
    o.awakePending_ = true;
    if (parent) o.transform_.setParent(&parent->transform_, false);
    o.transform_.localPosition_ = from.transform_.localPosition_;
    o.transform_.localRotation_ = from.transform_.localRotation_;
    o.transform_.localScale_ = from.transform_.localScale_;
    o.transform_.place();
    map.emplace_back(&from, &o);
    made.push_back(&o);
    for (auto& c : from.components_) {
        if (c->dead_) continue;
        // The object is still copied, just without this component. What does get copied therefore
        // has a type, and instantiate() relies on that when it reads the fields.
        if (!c->type_ || !c->type_->copy) {
            services_.log().error("Cannot copy component " + c->typeName() + " of \"" + from.name_ + "\"");
            continue;
        }
        auto copy = c->type_->copy(*c);
        Component& ref = *copy;
        // These are filled in by hand because attached() would wake the copy straight away.
        ref.object_ = &o;
        ref.engine_ = this;
        ref.type_ = c->type_;
        o.components_.push_back(std::move(copy));
        live_.push_back(&ref);
    }
    for (auto* ch : from.transform_.children())
        if (!ch->object().destroyRequested_) copyTree(ch->object(), &o, map, made);
}

namespace {
// Rewrites references that point inside the copied hierarchy to the copies.
Value remapValue(const Value& v, const std::vector<std::pair<const SceneObject*, SceneObject*>>& map, bool& changed) {
    // Lists and maps are rebuilt element by element. With a copied to b and x outside the
    // hierarchy, the list a, x becomes b, x and changed is set; a list holding only x leaves
    // changed as it was, and the field is not written.
    if (auto* o = v.as<SceneObject*>()) {
        for (auto& [from, to] : map)
            if (*o == from) {
                changed = true;
                return Value(to);
            }
        return v;
    }
    if (auto* l = v.as<Value::List>()) {
        Value::List out;
        out.reserve(l->size());
        for (auto& x : *l) out.push_back(remapValue(x, map, changed));
        return out;
    }
    if (auto* m = v.as<Value::Map>()) {
        Value::Map out;
        for (auto& [k, x] : *m) out.emplace_back(k, remapValue(x, map, changed));
        return out;
    }
    return v;
}
}  // namespace

SceneObject& Engine::instantiate(const SceneObject& original, Vec3 position, float rotation, SceneObject* parent) {
    std::vector<std::pair<const SceneObject*, SceneObject*>> map;
    std::vector<SceneObject*> made;
    copyTree(original, parent, map, made);
    SceneObject& root = *made.front();
    // Placed before any awake() runs, so the copies wake at their final position.
    root.transform_.setPosition(position);
    root.transform_.setRotation(rotation);
    for (auto& [from, to] : map)
        for (size_t i = 0; i < to->components_.size(); ++i) {
            Component& c = *to->components_[i];
            for (auto& f : c.type_->fields) {
                if (!f.isReference) continue;
                bool changed = false;
                Value v = remapValue(f.get(c), map, changed);
                if (changed) f.set(c, v);
            }
        }
    // During a scene build the copies join the batch and wake with the rest of the scene.
    if (loading_) {
        for (auto* o : made) loadBatch_.push_back(o);
        return root;
    }
    for (auto* o : made) o->awakePending_ = false;
    for (auto* o : made)
        if (!o->destroyRequested_ && o->activeInHierarchy()) awakeObject(*o);
    return root;
}

void Engine::destroy(SceneObject& object, float delay) {
    if (object.destroyRequested_) return;
    // The object is not marked yet, so it stays findable until its time comes. Asked at game time
    // 10 with a delay of 2, it goes at the end of the first frame whose time reaches 12; a frozen
    // game puts that off.
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<SceneObject>(&object), time_.time + double(delay)});
        return;
    }
    object.destroyRequested_ = true;
    pendingDestroy_.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.dead_) return;
    // The same component may be queued twice; killComponent() returns early on the second.
    pendingComponentDestroy_.push_back(&component);
}

// Applies to the whole hierarchy from the root down. Marking just the given child would not keep
// it, since unloading its root destroys the children as well.
void Engine::dontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->transform_.parent()) root = &root->transform_.parent()->object();
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = 0;
        for (auto* ch : o->transform_.children()) stack.push_back(&ch->object());
    }
}

SceneObject* Engine::find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->destroyRequested_ && !o->awakePending_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* Engine::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->destroyRequested_ && !o->awakePending_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyRequested_ && !o->awakePending_ && o->tag_ == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Engine::allObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyRequested_) out.push_back(o.get());
    return out;
}

// ---- routines and delayed calls ----

RoutineId Engine::addRoutine(Component& owner, Routine routine) {
    // Ids start at 1, so 0 matches no slot and passing it to stopRoutine() does nothing.
    if (routine.done()) return 0;  // finished inside its first step
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = nextRoutineId_++;
    slot->owner = &owner;
    slot->object = &owner.object();
    slot->handle = routine.release();
    RoutineId id = slot->id;
    routines_.push_back(std::move(slot));
    return id;
}

void Component::stopRoutine(RoutineId id) {
    // Only marks the slot. A routine may stop itself, and its frame must not be destroyed until it
    // has suspended and resumeRoutines() reaches the sweep.
    for (auto& r : engine_->routines_)
        if (r->id == id) r->dead = true;
}

void Component::stopAllRoutines() {
    for (auto& r : engine_->routines_)
        if (r->owner.get() == this) r->dead = true;
}

void Engine::stopRoutinesOf(const SceneObject& root, bool withChildren) {
    for (auto& r : routines_) {
        if (r->dead) continue;
        const SceneObject* o = r->object;
        if (o == &root || (withChildren && o->transform().isChildOf(root.transform()))) r->dead = true;
    }
}

void Engine::resumeRoutines(bool inStep) {
    // Routines started during this pass wait for the next one.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& r = *routines_[i];
        if (r.dead) continue;
        Component* owner = r.owner.get();
        // Hiding the object ends the routine, whichever pass notices first. Disabling only the
        // component does not, as its enabled flag is not consulted.
        if (!owner || owner->dead_ || !owner->object().activeInHierarchy()) {
            r.dead = true;
            continue;
        }
        RoutineWait& w = r.handle.promise().wait;
        // Splits the waits between two callers: fixedStep() serves the step kinds and runFrame()
        // the others, so each pass leaves the other's routines alone.
        const bool stepWait = w.kind == WaitKind::NextStep || w.kind == WaitKind::StepSeconds;
        if (stepWait != inStep) continue;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::None:
            case WaitKind::NextFrame:
            case WaitKind::NextStep: ready = true; break;
            case WaitKind::GameSeconds: ready = time_.time >= w.until; break;
            case WaitKind::RealSeconds: ready = time_.realtimeSinceStartup >= w.until; break;
            // Whole steps: float steps of 0.02 must not need one more.
            case WaitKind::StepSeconds: ready = time_.fixedTime + 1e-6 >= w.until; break;
            // An empty condition or operation counts as fulfilled, so the routine does not wait
            // forever.
            case WaitKind::Condition: ready = !w.condition || w.condition(); break;
            case WaitKind::Operation: ready = !w.operation || w.operation->done; break;
        }
        if (!ready) continue;
        // Cleared before resuming, because the routine stores its next wait while it runs;
        // clearing afterwards would wipe that out.
        w = RoutineWait{};
        r.handle.resume();
        if (r.handle.done()) r.dead = true;
    }
    sweepRoutines();
}

// Drops finished and stopped routines, keeping the others in their order.
void Engine::sweepRoutines() {
    // Compacts in place: with A, dead B and C, keep is 1 when C is reached, the swap puts C second
    // and B last, and resize() cuts B off.
    size_t keep = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->dead) {
            routines_[i]->handle.destroy();
            continue;
        }
        if (keep != i) std::swap(routines_[keep], routines_[i]);
        ++keep;
    }
    routines_.resize(keep);
}

void Component::invoke(const std::string& name, float delay) {
    engine_->delayed_.push_back({Ref<Component>(this), name, engine_->time_.time + double(delay), 0, false, false});
}

void Component::invokeRepeating(const std::string& name, float delay, float rate) {
    // The delay sets the first call and the rate the gap between later ones; delay 2 and rate 0.5
    // at time 10 give 12, 12.5, 13.
    engine_->delayed_.push_back(
        {Ref<Component>(this), name, engine_->time_.time + double(delay), rate, true, false});
}

void Component::cancelInvoke() {
    // Marked and not erased, since an operation may cancel calls while runDelayedCalls() is
    // walking the list.
    for (auto& d : engine_->delayed_)
        if (d.owner.get() == this) d.dead = true;
}

void Component::cancelInvoke(const std::string& name) {
    for (auto& d : engine_->delayed_)
        if (d.owner.get() == this && d.name == name) d.dead = true;
}

bool Component::isInvoking(const std::string& name) const {
    for (auto& d : engine_->delayed_)
        if (!d.dead && d.owner.get() == this && d.name == name) return true;
    return false;
}

void Engine::runDelayedCalls() {
    // Calls scheduled by an operation in this pass land beyond n and wait for the next frame, even
    // with a delay of 0.
    size_t n = delayed_.size();
    for (size_t i = 0; i < n; ++i) {
        if (delayed_[i].dead || time_.time < delayed_[i].at) continue;
        Component* owner = delayed_[i].owner.get();
        if (!owner) {
            delayed_[i].dead = true;
            continue;
        }
        // Delayed calls skip inactive objects' components but stay scheduled, as
        // a repeating shot resumes when its gun shows again.
        if (!owner->isActiveAndEnabled() && !delayed_[i].repeating) {
            delayed_[i].dead = true;
            continue;
        }
        // Copied, and the entry is indexed afresh each time, because the operation may schedule
        // calls and make delayed_ reallocate.
        std::string name = delayed_[i].name;
        if (delayed_[i].repeating) {
            // Counts from the due time and not from now, so lateness does not add up: due at 1.0
            // with rate 0.5 and run at 1.02, the next is due at 1.5. An entry runs at most once
            // per frame.
            delayed_[i].at += delayed_[i].rate > 0 ? double(delayed_[i].rate) : double(time_.fixedDeltaTime);
        } else {
            // Retired before the call, so isInvoking() is already false inside the operation,
            // which may schedule itself anew.
            delayed_[i].dead = true;
        }
        if (owner->isActiveAndEnabled()) {
            std::string err = call(*owner, name);
            if (!err.empty()) services_.log().error(err);
        }
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const DelayedCall& d) { return d.dead; }),
                   delayed_.end());
}

std::string Engine::call(Component& target, const std::string& op, const std::vector<Value>& args) {
    const TypeInfo* t = target.type();
    const OperationInfo* info = t ? t->operation(op) : nullptr;
    if (!info)
        return "No operation \"" + op + "\" on " + target.typeName() + " of \"" + target.object().name() + "\"";
    std::string err = info->call(target, args);
    if (!err.empty()) return op + " on \"" + target.object().name() + "\": " + err;
    return {};
}

// ---- frame ----

void Engine::runStarts() {
    // The size is read on each turn because a start() may enable further components; they join the
    // queue and start in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // An entry skipped here is dropped, not kept: enabling the component again queues it
        // again, as started_ is still false.
        if (c->dead_ || c->started_ || !c->isActiveAndEnabled() || c->object().destroyRequested_) continue;
        c->started_ = true;
        c->start();
    }
    startQueue_.clear();
}

void Engine::fixedStep() {
    time_.inFixedStep = true;
    float frameDelta = time_.deltaTime;
    // Swapped for the length of the step, so code that reads deltaTime in fixedUpdate() or a step
    // routine gets the step's length; the frame's value is put back at the end.
    time_.deltaTime = time_.fixedDeltaTime;
    input_.beginFixedStep();
    ++time_.fixedStepCount;
    // Multiplied from the count, so rounding does not build up over many steps: step 150 of 0.02
    // gives 3.
    time_.fixedTime = double(time_.fixedStepCount) * double(time_.fixedDeltaTime);
    // Glides first, so the step's callbacks and triggers see where they moved.
    resumeRoutines(true);
    // Components added during the step are past n and get their first fixedUpdate() in a later
    // one.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c->started_ && c->enableCalled_ && !c->dead_) c->fixedUpdate();
    }
    physics_->step(time_.fixedDeltaTime);
    input_.endFixedStep();
    time_.deltaTime = frameDelta;
    time_.inFixedStep = false;
}

float Engine::stepShare() const {
    if (time_.timeScale <= 0) return 1;
    // With 0.005 s left over and a step of 0.02 the share is 0.25. The clamp matters because the
    // slack in runFrame() can leave the accumulator a hair below 0.
    return std::clamp(float(fixedAccumulator_ / double(time_.fixedDeltaTime)), 0.0f, 1.0f);
}

void Engine::frame(double realSeconds) {
    g_current = this;
    if (quit_) return;
    // Set by pause(false), so the time spent in the background is dropped from both clocks.
    if (skipNextDelta_) {
        realSeconds = 0;
        skipNextDelta_ = false;
    }
    if (realSeconds < 0) realSeconds = 0;
    // Real time goes in whole and only game time is capped: with a cap of 0.1, a 2 second hitch
    // moves the real clock by 2 and the game by 0.1 at most.
    runFrame(realSeconds, std::min(float(realSeconds), time_.maximumDeltaTime));
    // Frames asked for by a replay run now, inside the host's frame; past the
    // limit the rest waits for the next one, so a host frame always ends.
    constexpr int kAheadPerHostFrame = 100000;
    for (int n = 0; aheadSeconds_ >= 0 && n < kAheadPerHostFrame && !quit_; ++n) {
        runningAhead_ = true;
        // The request is reset to -1 before the frame runs, so the loop goes on only if that frame
        // calls runAhead() again.
        runFrame(0, std::exchange(aheadSeconds_, -1.0f));
    }
    runningAhead_ = false;
}

void Engine::runAhead(float gameSeconds) {
    // The lower clamp keeps a request for 0 seconds a request, as only values below 0 mean none.
    aheadSeconds_ = std::clamp(gameSeconds, 0.0f, time_.maximumDeltaTime);
}

void Engine::runFrame(double realSeconds, float capped) {
    inFrame_ = true;
    time_.unscaledDeltaTime = float(realSeconds);
    time_.realtimeSinceStartup += realSeconds;
    time_.unscaledTime = time_.realtimeSinceStartup;
    time_.deltaTime = capped * time_.timeScale;
    time_.time += double(time_.deltaTime);
    // A running average that takes a fifth of each new frame: from 0.020, a frame of 0.030 moves
    // it to 0.022. The first frame sets it outright.
    time_.smoothDeltaTime = time_.frameCount == 0 ? time_.deltaTime
                                                  : time_.smoothDeltaTime * 0.8f + time_.deltaTime * 0.2f;
    ++time_.frameCount;

    input_.beginFrame();
    // Components enabled since the last pass start before the back key handler and the first
    // physics step see them.
    runStarts();
    if (backKey_ && input_.keyDown(Key::Escape)) backKey_(*this);

    if (time_.timeScale > 0) {
        fixedAccumulator_ += double(time_.deltaTime);
        // A step is due once its whole 0.02 s has passed; the small slack keeps
        // float sums of 0.02 from skipping a step.
        const double step = double(time_.fixedDeltaTime);
        // With 0.05 s gathered and a step of 0.02, two steps run and 0.01 carries over to the next
        // frame.
        while (fixedAccumulator_ + 1e-6 >= step) {
            fixedAccumulator_ -= step;
            fixedStep();
            // Whatever a step woke gets its start() before the next step calls fixedUpdate() on
            // it.
            runStarts();
            // Frozen by a step (the win's pop-up): the frame's later steps
            // must not run on, and after the thaw the first step is a whole
            // step of new game time away, wherever the frames fell.
            if (time_.timeScale <= 0) {
                fixedAccumulator_ = 0;
                break;
            }
        }
    }
    runStarts();

    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c->started_ && c->enableCalled_ && !c->dead_) c->update();
    }
    resumeRoutines(false);
    runDelayedCalls();
    n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c->started_ && c->enableCalled_ && !c->dead_) c->lateUpdate();
    }
    if (gui_) {
        gui_->clear();
        n = live_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = live_[i];
            if (c->started_ && c->enableCalled_ && !c->dead_) c->onGui(*gui_);
        }
    }
    endOfFrame();
    inFrame_ = false;
}

void Engine::destroyNow(SceneObject& o) {
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        tree.push_back(x);
        for (auto* ch : x->transform_.children()) stack.push_back(&ch->object());
    }
    // The whole tree is marked before the first callback, so an onDestroy() that looks for or
    // destroys a relative neither finds it nor queues it again.
    for (auto* x : tree) x->destroyRequested_ = true;
    stopRoutinesOf(o, true);
    for (auto* x : tree)
        for (size_t i = 0; i < x->components_.size(); ++i) killComponent(*x->components_[i]);
}

// Takes a component out of play in a fixed order: onDisable() if it was enabled, then onDestroy()
// if it ever woke, then the dead mark. The memory stays until endOfFrame() purges the lists.
void Engine::killComponent(Component& c) {
    if (c.dead_) return;
    disableComponent(c);
    if (c.awoken_) c.onDestroy();
    c.dead_ = true;
    // Runs after the callbacks, so routines they started are stopped too.
    for (auto& r : routines_)
        if (r->owner.get() == &c) r->dead = true;
}

void Engine::endOfFrame() {
    for (auto& d : delayedDestroys_) {
        SceneObject* o = d.object.get();
        // Only queues the object, so no callback runs while this list is being walked; the loop
        // below does the work in the same frame.
        if (o && !o->destroyRequested_ && time_.time >= d.at) destroy(*o);
    }
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [&](const DelayedDestroy& d) {
                                              return !d.object || d.object->destroyRequested_;
                                          }),
                           delayedDestroys_.end());
    // onDestroy callbacks may ask for more destroys: keep going until none are left.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        // Swapped out first, so callbacks append to an empty list and not to the one being
        // iterated.
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (auto* c : comps) killComponent(*c);
        std::vector<SceneObject*> objs;
        objs.swap(pendingDestroy_);
        for (auto* o : objs) destroyNow(*o);
    }
    bool anyDead = false;
    for (auto* c : live_) anyDead |= c->dead_;
    if (anyDead) {
        // Both lists of plain pointers lose the dead components before the loop over objects_
        // frees them.
        live_.erase(std::remove_if(live_.begin(), live_.end(), [](Component* c) { return c->dead_; }), live_.end());
        startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](Component* c) { return c->dead_; }),
                          startQueue_.end());
        for (auto& r : routines_)
            if (r->dead || !r->owner) r->dead = true;
        for (auto& o : objects_) {
            auto& cs = o->components_;
            cs.erase(std::remove_if(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return c->dead_; }),
                     cs.end());
        }
        // Detach destroyed objects, children first, then free them.
        for (auto& o : objects_)
            if (o->destroyRequested_) {
                // Links are cut in both directions, so a surviving parent or child keeps no
                // pointer to a freed transform.
                for (auto* ch : o->transform_.children_) ch->parent_ = nullptr;
                o->transform_.children_.clear();
                if (auto* p = o->transform_.parent_) {
                    auto& sib = p->children_;
                    sib.erase(std::remove(sib.begin(), sib.end(), &o->transform_), sib.end());
                    o->transform_.parent_ = nullptr;
                }
            }
        // Has to precede the erase below, as slots point at their objects.
        sweepRoutines();
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [](const std::unique_ptr<SceneObject>& o) { return o->destroyRequested_; }),
                       objects_.end());
    } else {
        bool anyObjectGone = false;
        // Objects without components leave nothing dead in live_, so they are looked for
        // separately.
        for (auto& o : objects_) anyObjectGone |= o->destroyRequested_;
        if (anyObjectGone)
            objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                          [](const std::unique_ptr<SceneObject>& o) { return o->destroyRequested_; }),
                           objects_.end());
    }
    const double now = time_.realtimeSinceStartup;
    const bool fades = fadeSeconds_ > 0 && !pendingWithoutFade_;
    // Starts the fade-out once; a later request changes the target but does not restart it. With a
    // 0.3 s fade first seen at 10.0, the load happens at the end of the first frame at or after
    // 10.3.
    if (pendingLoad_ != -2 && !loading_ && fades && fadeOutSince_ < 0) fadeOutSince_ = now;
    if (pendingLoad_ != -2 && !loading_ && (!fades || now - fadeOutSince_ >= fadeSeconds_)) {
        int index = pendingLoad_;
        // Both are cleared before the build, because buildScene() calls back into this method and
        // would start the load again. It also lets an awake() in the new scene leave a request of
        // its own for a later frame.
        pendingLoad_ = -2;
        pendingWithoutFade_ = false;
        buildScene(scenes_[size_t(index)].name, index, scenes_[size_t(index)].build);
        // Done whether or not the build succeeded, so after a failure the scene that stayed fades
        // back in.
        fadeOutSince_ = -1;
        fadeInSince_ = fades ? now : -1;
    }
    services_.store().endFrame();
}

float Engine::sceneFade() const {
    if (fadeSeconds_ <= 0) return 0;
    const double now = time_.realtimeSinceStartup;
    // The fade-out takes precedence over a fade-in still running. With 0.5 s, 0.2 s into the
    // fade-out gives 0.4, and 0.1 s into the fade-in gives 0.8. A finished fade-in needs no reset,
    // as the clamp holds it at 0.
    if (fadeOutSince_ >= 0) return float(std::clamp((now - fadeOutSince_) / fadeSeconds_, 0.0, 1.0));
    if (fadeInSince_ >= 0) return float(1 - std::clamp((now - fadeInSince_) / fadeSeconds_, 0.0, 1.0));
    return 0;
}

void Engine::pause(bool paused) {
    // Hosts may report the same state repeatedly; components hear only of changes.
    if (paused == paused_) return;
    paused_ = paused;
    g_current = this;
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (!live_[i]->dead_ && live_[i]->awoken_) live_[i]->onPause(paused);
    services_.store().commit();
    if (!paused) skipNextDelta_ = true;
}

void Engine::quit() {
    if (quit_) return;
    g_current = this;
    // Components hear onQuit() before the first object is destroyed, so they can still reach one
    // another there. Disabled ones that have woken are told as well.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (!live_[i]->dead_ && live_[i]->awoken_) live_[i]->onQuit();
    tearingDown_ = true;
    for (auto& o : objects_)
        if (!o->destroyRequested_ && !o->transform_.parent()) destroyNow(*o);
    endOfFrame();
    tearingDown_ = false;
    // Committed after the teardown, so what onDisable() and onDestroy() wrote to the store is
    // included.
    services_.store().commit();
    // From here on frame() returns at once, and a second quit() does nothing.
    quit_ = true;
}

}  // namespace zubo
