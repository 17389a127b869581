// The engine: scenes of objects, the frame loop, time, routines and delayed
// calls, physics, input and the device services.
//
// A host drives it one frame per call to frame(); nothing inside loops or
// blocks. Each frame runs, in this order:
//   input edges -> physics steps (each: routines waiting on steps,
//   fixedUpdate, Box2D step, trigger enter/stay/exit) -> update -> routines and delayed calls -> lateUpdate ->
//   onGui -> end of frame (pending destroys, then a pending scene load, then
//   the store's commit).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/time.h"

namespace zubo {

class Physics;
class Gui;
class SavedData;
class LocalClock;
class Random;
class Log;

// Builds the objects of one scene (content loader, tests).
using SceneBuilder = std::function<void(Engine&)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

// Device services by interface type. The core four are always present.
class Services {
public:
    Services(SavedData& store, LocalClock& clock, Random& random, Log& log)
        : store_(&store), clock_(&clock), random_(&random), log_(&log) {}
    SavedData& store() const { return *store_; }
    LocalClock& clock() const { return *clock_; }
    Random& random() const { return *random_; }
    Log& log() const { return *log_; }

    template <class S>
    void provide(S& service) {
        others_[typeid(S)] = &service;
    }
    // Null when the host provides none of that kind.
    template <class S>
    S* get() const {
        auto it = others_.find(typeid(S));
        return it == others_.end() ? nullptr : static_cast<S*>(it->second);
    }

private:
    SavedData* store_;
    LocalClock* clock_;
    Random* random_;
    Log* log_;
    std::unordered_map<std::type_index, void*> others_;
};

// The screen in its own pixels; the safe-area insets keep the interface
// clear of a phone's notch and rounded corners.
struct ScreenSize {
    int width = 1080;
    int height = 1920;
    int safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
    // The player plays by touch (a phone, a tablet): the words name the swipe alone.
    bool touch = false;
};

class Engine {
public:
    explicit Engine(Services& services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine whose frame is running (there is one per process in play).
    static Engine& current();
    static bool hasCurrent();

    // ---- scenes ----
    void setSceneList(std::vector<SceneEntry> scenes);
    const std::vector<SceneEntry>& sceneList() const { return scenes_; }
    int sceneIndexOf(const std::string& name) const;  // -1 when absent
    // Both load at the end of the current frame; the last request wins. A
    // loaded scene starts at time scale 1.
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    // As loadScene, without the fade: the same level a step back (undo).
    void loadSceneWithoutFade(int buildIndex);
    // Loads at once (hosts at start-up, tests). Returns false for an unknown scene.
    bool loadSceneNow(int buildIndex);
    // Loads an unlisted scene at once (tests): build index -1.
    void loadSceneNow(const std::string& name, const SceneBuilder& build);
    int activeSceneIndex() const { return activeIndex_; }
    const std::string& activeSceneName() const { return activeName_; }
    // Called when a scene fails to build (content errors): the scene stays.
    void setSceneLoadFailed(std::function<void(const std::string& scene, const std::string& why)> f) {
        loadFailed_ = std::move(f);
    }
    bool isLoading() const { return loading_; }
    // True while a scene unloads or the game quits.
    bool tearingDown() const { return tearingDown_; }

    // ---- objects ----
    SceneObject& create(const std::string& name, SceneObject* parent = nullptr);
    // Deep copy of a template object and its hierarchy, with references inside
    // the copied hierarchy remapped to the copies.
    SceneObject& instantiate(const SceneObject& original, Vec3 position, float rotation,
                             SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // At the end of the frame; or after `delay` seconds of game time.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component);
    void dontDestroyOnLoad(SceneObject& object);

    // Active objects only, in creation order.
    SceneObject* find(const std::string& name) const;
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (auto* c : live_)
            if (!c->dead_ && c->object().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (auto* c : live_)
            if (!c->dead_ && c->object().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // Every object alive, active or not, in creation order.
    std::vector<SceneObject*> allObjects() const;

    // ---- frame ----
    // Runs one frame that took `realSeconds` of real time.
    void frame(double realSeconds);
    // Asks for one more frame right after this one, inside the same host
    // frame: `gameSeconds` of game time (at most the per-frame cap) and no
    // real time. A replay catching up asks again each frame until it is
    // there; the host draws only the last frame, and the frames run ahead
    // sound no one-shot effects.
    void runAhead(float gameSeconds);
    // True during the frames run ahead.
    bool runningAhead() const { return runningAhead_; }
    // The application goes to the background (true) or comes back (false).
    // Pausing commits the store at once. The real time spent in the background
    // is not handed to the next frame: what counts time away reads the clock.
    void pause(bool paused);
    bool paused() const { return paused_; }
    // Quit callbacks, then everything is destroyed and the store committed.
    void quit();
    bool hasQuit() const { return quit_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    // How far the frame's game time has run past the last physics step, in
    // steps (0 to 1): drawing shows what the steps moved that far from the
    // step before to the last. 1 while frozen, so a frozen game shows where
    // things stand.
    float stepShare() const;
    Input& input() { return input_; }
    Physics& physics() { return *physics_; }
    Services& services() { return services_; }
    ScreenSize screen() const { return screen_; }
    void setScreen(ScreenSize s) { screen_ = s; }

    // A scene change fades out for `seconds` of real time before the load and
    // in for as long after it, with input going to the new scene at once (the
    // window sets it; headless runs load at the end of the frame, as before).
    void setSceneFade(float seconds) { fadeSeconds_ = seconds; }
    // How dark the change is now: 0 clear, 1 black.
    float sceneFade() const;

    // What the back key does when it goes down, before the frame's physics
    // and updates (the hosts press the top-most back button on screen).
    void setBackKey(std::function<void(Engine&)> f) { backKey_ = std::move(f); }

    // Immediate-mode drawing for the frame: the host sets the Gui it draws with.
    void setGui(Gui* gui) { gui_ = gui; }

    // Calls a registered operation on a component now.
    // Returns an empty text, or why it could not.
    std::string call(Component& target, const std::string& op, const std::vector<Value>& args = {});

    // Every live component in creation order (the host's draw pass, dumps).
    const std::vector<Component*>& components() const { return live_; }

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    struct RoutineSlot;
    struct DelayedCall;
    struct DelayedDestroy;

    void attached(Component& c, std::type_index type);
    void activate(SceneObject& o);
    void deactivate(SceneObject& o);
    void awakeObject(SceneObject& o);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void runFrame(double realSeconds, float gameSeconds);
    void runStarts();
    void fixedStep();
    // The frame's pass, or a physics step's (routines waiting on steps).
    void resumeRoutines(bool inStep);
    void sweepRoutines();
    void runDelayedCalls();
    void endOfFrame();
    void destroyNow(SceneObject& o);
    void killComponent(Component& c);
    void stopRoutinesOf(const SceneObject& o, bool withChildren);
    void unloadScene();
    bool buildScene(const std::string& name, int index, const SceneBuilder& build);
    RoutineId addRoutine(Component& owner, Routine routine);
    void copyTree(const SceneObject& from, SceneObject* parent, std::vector<std::pair<const SceneObject*, SceneObject*>>& map,
                  std::vector<SceneObject*>& made);

    Services& services_;
    Time time_;
    Input input_;
    ScreenSize screen_;
    std::unique_ptr<Physics> physics_;
    Gui* gui_ = nullptr;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> live_;
    std::vector<Component*> startQueue_;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    std::vector<DelayedCall> delayed_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<SceneObject*> loadBatch_;

    std::vector<SceneEntry> scenes_;
    int activeIndex_ = -1;
    std::string activeName_;
    int sceneCounter_ = 1;  // handle of the active scene; 0 is the persistent scene
    int pendingLoad_ = -2;  // -2 none
    bool pendingWithoutFade_ = false;
    bool loading_ = false;
    bool tearingDown_ = false;
    bool paused_ = false;
    bool quit_ = false;
    bool inFrame_ = false;
    bool skipNextDelta_ = false;
    bool runningAhead_ = false;
    float aheadSeconds_ = -1;  // below 0: no frame asked for
    double fixedAccumulator_ = 0;
    float smoothAccumulator_ = 0;
    RoutineId nextRoutineId_ = 1;
    std::function<void(const std::string&, const std::string&)> loadFailed_;
    std::function<void(Engine&)> backKey_;
    float fadeSeconds_ = 0;
    double fadeOutSince_ = -1, fadeInSince_ = -1;
};

inline const Time& Component::time() const { return engine_->time(); }
inline Input& Component::input() const { return engine_->input(); }

}  // namespace zubo
