/*
 * Exercises the engine as components see it: callback order, routines and delayed calls, object
 * lifetime and lookup, copying, scene changes, input edges and quitting. Tests build small scenes
 * in lambdas, step frames through the harness, then inspect counters or a shared list of callback
 * records. Requests such as destroy and loadScene take effect at the end of a frame, so many tests
 * check once before that frame and once after it. Tests that depend on frame length create a
 * harness of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"

using namespace zubo;
using zubo::testing::Harness;

namespace {

// One list for all probes and tests. It outlives each fixture, so SetUp clears it; otherwise
// records of an earlier test would show up in the next one's expected lists.
std::vector<std::string> g_events;

// Records its lifecycle callbacks as "<object>.<callback>".
class Probe : public Component {
public:
    void awake() override { g_events.push_back(object().name() + ".awake"); }
    void onEnable() override { g_events.push_back(object().name() + ".enable"); }
    void start() override { g_events.push_back(object().name() + ".start"); }
    void update() override { g_events.push_back(object().name() + ".update"); }
    // Counted instead of recorded: the number of physics steps in a frame depends on its length,
    // and records would make the expected lists depend on it too.
    void fixedUpdate() override { ++fixedSteps; }
    void onDisable() override { g_events.push_back(object().name() + ".disable"); }
    void onDestroy() override { g_events.push_back(object().name() + ".destroy"); }
    void Ping() { ++pings; }
    void Add(int n) { pings += n; }
    int fixedSteps = 0;
    int pings = 0;
    Ref<SceneObject> partner;
};

}  // namespace

// The operation names serve invoke and call. Registering partner as a field exposes the reference
// that the copying test expects to be remapped.
ZUBO_COMPONENT(Probe, reg.op("Ping", &Probe::Ping); reg.op("Add", &Probe::Add); reg.field("partner", &Probe::partner))

namespace {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    Harness h;
};

// Returns, in order, the records that are longer than `suffix` and end with it; ".update" picks
// out "A.update". The size check has to come first, or the start offset would wrap round for a
// record shorter than the suffix.
std::vector<std::string> only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : g_events)
        if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    return out;
}

TEST_F(EngineTest, SceneLoadCreatesEverythingBeforeAnyStart) {
    h.scene([](Engine& e) {
        e.create("A").add<Probe>();
        e.create("B").add<Probe>();
    });
    // awake and enable run object by object while the scene is built. start waits for the first
    // frame, where all starts run before the first update, so an update can count on every object
    // having started.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.awake", "A.enable", "B.awake", "B.enable"}));
    h.frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.awake", "A.enable", "B.awake", "B.enable", "A.start",
                                                  "B.start", "A.update", "B.update"}));
}

TEST_F(EngineTest, InactiveObjectWakesWhenFirstActivated) {
    h.scene([](Engine& e) { e.create("A").add<Probe>(); });
    SceneObject& a = h.object("A");
    // A has already been awakened and enabled by the scene load, so switching it off is recorded
    // even though its start has not run.
    a.setActive(false);
    EXPECT_EQ(only(".disable"), std::vector<std::string>{"A.disable"});
    h.frame();
    EXPECT_TRUE(only(".update").empty());  // inactive before its start: nothing runs
    g_events.clear();

    h.scene([](Engine& e) {
        auto& b = e.create("B");
        b.setActive(false);
        b.add<Probe>();
    });
    EXPECT_TRUE(g_events.empty() || only("B.awake").empty());
    // B is inactive, so find would not return it; as the object created last it is taken from the
    // back of the list.
    h.engine().allObjects().back()->setActive(true);
    EXPECT_EQ(only(".awake"), std::vector<std::string>{"B.awake"});
}

TEST_F(EngineTest, EveryLoadedSceneStartsUnfrozen) {
    h.engine().setSceneList({{"Frozen", [](Engine&) {}}, {"Next", [](Engine&) {}}});
    ASSERT_TRUE(h.engine().loadSceneNow(0));
    h.engine().setTimeScale(0);  // a pop-up or a pause panel
    // The load is requested while game time stands still and must still happen at the end of the
    // next frame. A scale of 0 left in place would freeze the new scene from its first frame.
    h.engine().loadScene(1);
    h.frame();
    EXPECT_EQ(h.engine().activeSceneIndex(), 1);
    EXPECT_FLOAT_EQ(h.engine().time().timeScale, 1);
    const double before = h.engine().time().time;
    h.frame();
    EXPECT_GT(h.engine().time().time, before);
}

TEST_F(EngineTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
    struct Waiter : Component {
        int gameDone = 0, realDone = 0;
        Routine Game() {
            co_await waitSeconds(0.5f);
            ++gameDone;
        }
        Routine Real() {
            co_await waitRealSeconds(0.5f);
            ++realDone;
        }
    };
    Waiter* w = nullptr;
    Probe* p = nullptr;
    h.scene([&](Engine& e) {
        auto& o = e.create("W");
        w = &o.add<Waiter>();
        p = &o.add<Probe>();
    });
    h.frame();
    w->startRoutine(w->Game());
    w->startRoutine(w->Real());
    // Due after 0.3 s of game time, so it has to stand still together with the Game routine.
    p->invoke("Ping", 0.3f);
    h.engine().setTimeScale(0);
    int stepsBefore = p->fixedSteps;
    // Real time moves on by 2 s, enough for the 0.5 s real wait, while game time, the delayed call
    // and the physics steps stay where they were.
    h.seconds(2);
    EXPECT_EQ(w->gameDone, 0);
    EXPECT_EQ(w->realDone, 1);
    EXPECT_EQ(p->pings, 0);
    EXPECT_EQ(p->fixedSteps, stepsBefore);
    h.engine().setTimeScale(1);
    // None of the game-time waits was used up during the freeze, so 0.6 s is needed and enough for
    // both 0.3 s and 0.5 s.
    h.seconds(0.6);
    EXPECT_EQ(w->gameDone, 1);
    EXPECT_EQ(p->pings, 1);
    EXPECT_GT(p->fixedSteps, stepsBefore);
}

TEST_F(EngineTest, GameTimeWaitEndsOnTheFrameThatReachesIt) {
    struct Timer : Component {
        bool done = false;
        Routine Run() {
            co_await waitSeconds(0.2f);
            done = true;
        }
    };
    HeadlessOptions opt;
    opt.frameSeconds = 0.01;
    Harness fine(opt);
    Timer* t = nullptr;
    fine.scene([&](Engine& e) { t = &e.create("T").add<Timer>(); });
    t->startRoutine(t->Run());
    // 19 x 0.01 = 0.19 s falls short of 0.2 s, and two more frames make 0.21 s. Frame 20 is left
    // unchecked, since the rounded sum may land on either side of 0.2.
    fine.frames(19);
    EXPECT_FALSE(t->done);
    fine.frames(2);
    EXPECT_TRUE(t->done);
}

TEST_F(EngineTest, RoutineFirstStepRunsInsideTheStartingCall) {
    struct Stepper : Component {
        std::vector<int> steps;
        Routine Run() {
            steps.push_back(1);
            co_await nextFrame();
            steps.push_back(2);
        }
    };
    Stepper* s = nullptr;
    h.scene([&](Engine& e) { s = &e.create("S").add<Stepper>(); });
    // startRoutine runs the body up to its first co_await before it returns, so step 1 is there
    // without a frame.
    s->startRoutine(s->Run());
    EXPECT_EQ(s->steps, std::vector<int>{1});
    h.frame();
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2}));
}

TEST_F(EngineTest, RoutinesEndWithTheirObject) {
    struct Looper : Component {
        int* count = nullptr;
        Routine Run() {
            for (;;) {
                // Counts through a pointer to a variable of the test, so the total does not depend
                // on the component. The co_await below is what lets startRoutine return from this
                // endless loop.
                ++*count;
                co_await nextFrame();
            }
        }
    };
    int count = 0;
    Looper* l = nullptr;
    h.scene([&](Engine& e) {
        auto& parent = e.create("Parent");
        l = &e.create("Child", &parent).add<Looper>();
        l->count = &count;
    });
    l->startRoutine(l->Run());
    h.frames(2);
    // One count from the starting call and one from each of the two frames.
    EXPECT_EQ(count, 3);
    // Only the parent is switched off, yet the routine on its child has to stop as well.
    h.object("Parent").setActive(false);
    h.frames(3);
    EXPECT_EQ(count, 3);
}

TEST_F(EngineTest, DestroyedObjectIsGoneAfterTheFrame) {
    h.scene([](Engine& e) {
        e.create("Coin").add<Probe>();
        e.create("Other");
    });
    // A Ref turns false once its target is gone, so both handles can be tested after the destroy,
    // when a raw pointer would dangle. The component's handle has to clear along with its
    // object's.
    Ref<SceneObject> coin = &h.object("Coin");
    Ref<Probe> probe = coin->get<Probe>();
    h.engine().destroy(*coin);
    EXPECT_TRUE(coin);  // still there until the frame ends
    h.frame();
    EXPECT_FALSE(coin);
    EXPECT_FALSE(probe);
    EXPECT_EQ(h.engine().find("Coin"), nullptr);
    EXPECT_EQ(only(".destroy"), std::vector<std::string>{"Coin.destroy"});
}

TEST_F(EngineTest, DestroyAfterDelayCountsGameTime) {
    h.scene([](Engine& e) { e.create("Bomb"); });
    h.engine().destroy(h.object("Bomb"), 0.5f);
    h.engine().setTimeScale(0);
    // A full second at scale 0 uses up none of the 0.5 s delay.
    h.seconds(1);
    EXPECT_NE(h.engine().find("Bomb"), nullptr);
    h.engine().setTimeScale(1);
    h.seconds(0.6);
    EXPECT_EQ(h.engine().find("Bomb"), nullptr);
}

TEST_F(EngineTest, FindsActiveObjectsByNameTagAndType) {
    h.scene([](Engine& e) {
        auto& a = e.create("Blue");
        a.setTag("Player");
        a.add<Probe>();
        auto& b = e.create("Red");
        b.setTag("Player");
        auto& hidden = e.create("Hidden");
        hidden.setTag("Player");
        hidden.setActive(false);
        e.create("Child", &a).add<Probe>();
    });
    auto& e = h.engine();
    EXPECT_EQ(e.find("Blue"), &h.object("Blue"));
    EXPECT_EQ(e.find("Hidden"), nullptr);
    // Blue and Red both carry the tag; Blue, created first, is the one returned. Hidden has the
    // tag too but is inactive, hence two results below and not three.
    EXPECT_EQ(e.findWithTag("Player")->name(), "Blue");
    EXPECT_EQ(e.findAllWithTag("Player").size(), 2u);
    EXPECT_EQ(e.findObjectsOfType<Probe>().size(), 2u);
    SceneObject& child = h.object("Child");
    // The search starts at the object itself, so Child gets its own Probe and not the one on Blue.
    // Searching children includes the start as well: Blue's own plus Child's makes 2.
    EXPECT_EQ(child.getInParent<Probe>(), child.get<Probe>());
    EXPECT_EQ(h.object("Blue").getAllInChildren<Probe>().size(), 2u);
}

TEST_F(EngineTest, InstantiateCopiesHierarchyAndRemapsInnerReferences) {
    h.scene([](Engine& e) {
        auto& tmpl = e.create("Gun");
        auto& muzzle = e.create("Muzzle", &tmpl);
        muzzle.transform().setLocalPosition({1, 0});
        auto& outside = e.create("Target");
        // One reference points inside the copied hierarchy and one outside it. The copy must point
        // to its own Muzzle, or it would act on the template's, while the reference to Target has
        // to stay as it is.
        tmpl.add<Probe>().partner = &muzzle;
        muzzle.add<Probe>().partner = &outside;
    });
    SceneObject& copy = h.engine().instantiate(h.object("Gun"), Vec3{5, 5}, 90);
    ASSERT_EQ(copy.transform().childCount(), 1);
    SceneObject& copiedMuzzle = copy.transform().child(0)->object();
    EXPECT_EQ(copy.get<Probe>()->partner.get(), &copiedMuzzle);
    EXPECT_EQ(copiedMuzzle.get<Probe>()->partner.get(), &h.object("Target"));
    // The muzzle's offset (1, 0) turned by 90 degrees becomes (0, 1); added to (5, 5) it gives (5,
    // 6). The tolerance covers rounding in the rotation.
    Vec3 p = copiedMuzzle.transform().position();
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 6, 1e-5);
}

TEST_F(EngineTest, SceneLoadHappensAtEndOfFrameAndKeepsPersistentObjects) {
    h.engine().setSceneList({{"Menu", [](Engine& e) { e.create("MenuThing").add<Probe>(); }},
                             {"Level", [](Engine& e) { e.create("LevelThing").add<Probe>(); }}});
    ASSERT_TRUE(h.engine().loadSceneNow(0));
    SceneObject& keeper = h.engine().create("Keeper");
    // Keeper has no Probe and leaves no records, so its survival is checked with find.
    h.engine().dontDestroyOnLoad(keeper);
    h.frame();
    h.engine().loadScene("Level");
    // Still the old scene: loadScene only files a request, so code after the call in the same
    // frame keeps its objects.
    EXPECT_EQ(h.engine().activeSceneIndex(), 0);
    h.frame();
    EXPECT_EQ(h.engine().activeSceneIndex(), 1);
    EXPECT_EQ(h.engine().find("MenuThing"), nullptr);
    EXPECT_NE(h.engine().find("LevelThing"), nullptr);
    EXPECT_NE(h.engine().find("Keeper"), nullptr);
    EXPECT_EQ(only(".destroy"), std::vector<std::string>{"MenuThing.destroy"});
}

TEST_F(EngineTest, ASceneChangeFadesOutAndInWithinAThirdOfASecondAndTheNewSceneRunsAsItShows) {
    h.engine().setSceneList({{"Menu", [](Engine& e) { e.create("MenuThing").add<Probe>(); }},
                             {"Level", [](Engine& e) { e.create("LevelThing").add<Probe>(); }}});
    ASSERT_TRUE(h.engine().loadSceneNow(0));
    h.engine().setSceneFade(0.1f);
    h.frame();
    EXPECT_EQ(h.engine().sceneFade(), 0);
    h.engine().loadScene("Level");
    const double asked = h.time().realtimeSinceStartup;
    float darkest = 0;
    // The guard ends the loop after 100 frames, so a load that never comes fails the check below
    // instead of hanging the test. The fade value runs from 0, clear, to 1, black.
    for (int guard = 0; h.engine().activeSceneIndex() == 0 && guard < 100; ++guard) {
        h.frame();
        darkest = std::max(darkest, h.engine().sceneFade());
    }
    const double loaded = h.time().realtimeSinceStartup;
    ASSERT_EQ(h.engine().activeSceneIndex(), 1);
    EXPECT_FLOAT_EQ(darkest, 1) << "black when the scenes change";
    // The bound is the 0.1 s fade plus two frames of slack, because the fade and the load can only
    // move on frame by frame.
    EXPECT_LE(loaded - asked, 0.1 + 2 * h.frameSeconds() + 1e-6);
    // The new scene's first frame runs under the veil: nothing waits for it to lift.
    g_events.clear();
    h.frame();
    EXPECT_EQ(only(".update"), std::vector<std::string>{"LevelThing.update"});
    EXPECT_GT(h.engine().sceneFade(), 0);
    double cleared = h.time().realtimeSinceStartup;
    // Gives up one second after the request, so a veil that never lifts fails the test as well.
    while (h.engine().sceneFade() > 0 && cleared - asked < 1) {
        h.frame();
        cleared = h.time().realtimeSinceStartup;
    }
    // 0.1 s out and 0.1 s in make 0.2 s; the rest allows for whole frames.
    EXPECT_LE(cleared - asked, 0.3) << "out and in together";
}

TEST_F(EngineTest, ASceneLoadedAtOnceReplacesTheLoadTheOldSceneAskedFor) {
    h.engine().setSceneList({{"Menu", [](Engine& e) { e.create("MenuThing").add<Probe>(); }},
                             {"Level", [](Engine& e) { e.create("LevelThing").add<Probe>(); }}});
    ASSERT_TRUE(h.engine().loadSceneNow(1));
    h.engine().setSceneFade(0.1f);
    h.engine().loadScene("Level");  // waits for the fade
    h.frame();
    // Arrives while the fade for Level is still under way. The pending request is for index 1 and
    // this one for index 0, so the active index alone tells which of them won.
    ASSERT_TRUE(h.engine().loadSceneNow(0));
    EXPECT_EQ(h.engine().activeSceneIndex(), 0);
    ASSERT_NE(h.engine().find("MenuThing"), nullptr);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "MenuThing.awake"), 1);
    // Gives a request that was wrongly kept the time to finish its fade and load; the count of
    // awakes above shows that Menu was built just once.
    for (int n = 0; n < 30; ++n) h.frame();
    EXPECT_EQ(h.engine().activeSceneIndex(), 0) << "the old scene's load went with it";
    EXPECT_NE(h.engine().find("MenuThing"), nullptr);
    EXPECT_EQ(h.engine().sceneFade(), 0);
}

TEST_F(EngineTest, FailedSceneBuildKeepsTheCurrentScene) {
    h.scene([](Engine& e) { e.create("Here").add<Probe>(); });
    // Throws after one object has been created, so the partial scene has to be discarded. Nothing
    // here catches the exception: the engine must do so and log it as an error.
    h.engine().loadSceneNow("Broken", [](Engine& e) {
        e.create("Half").add<Probe>();
        throw std::runtime_error("level.json: /objects/0: unknown component \"Nope\"");
    });
    EXPECT_NE(h.engine().find("Here"), nullptr);
    EXPECT_EQ(h.engine().find("Half"), nullptr);
    EXPECT_TRUE(only("Half.awake").empty());
    EXPECT_EQ(h.log().lines().back().level, LogLevel::Error);
}

TEST_F(EngineTest, DelayedAndRepeatingCallsByName) {
    Probe* p = nullptr;
    h.scene([&](Engine& e) { p = &e.create("Gun").add<Probe>(); });
    // Calls fall due at 0.5, 1.5 and 2.5 s. The checks come at about 0.45, 0.55 and 2.55 s, each a
    // little away from a due time, so rounding in the frame sum cannot change the count.
    p->invokeRepeating("Ping", 0.5f, 1.0f);
    h.seconds(0.45);
    EXPECT_EQ(p->pings, 0);
    h.seconds(0.1);
    EXPECT_EQ(p->pings, 1);
    h.seconds(2);
    EXPECT_EQ(p->pings, 3);
    p->cancelInvoke("Ping");
    h.seconds(2);
    EXPECT_EQ(p->pings, 3);
    // Direct calls return an error text, empty on success: 3 + 4 = 7 pings here, then an argument
    // of the wrong type and an unknown name, both refused.
    EXPECT_EQ(h.engine().call(*p, "Add", {Value(4)}), "");
    EXPECT_EQ(p->pings, 7);
    EXPECT_NE(h.engine().call(*p, "Add", {Value("x")}), "");
    EXPECT_NE(h.engine().call(*p, "Nope"), "");
}

TEST_F(EngineTest, PressBetweenPhysicsStepsIsSeenByTheNextStepOnce) {
    struct Pusher : Component {
        int pushes = 0;
        void fixedUpdate() override {
            // A press lasts one frame as an edge, but a frame may run no step or several. The
            // fixed variant has to keep the press until a step has seen it and then drop it.
            if (input().fixedPointerDown()) ++pushes;
        }
    };
    HeadlessOptions opt;
    opt.frameSeconds = 0.008;  // most frames run no physics step
    Harness fast(opt);
    Pusher* p = nullptr;
    fast.scene([&](Engine& e) { p = &e.create("Cube").add<Pusher>(); });
    fast.frame();
    fast.input().pressPointer({10, 10});
    fast.frame();  // 0.016 s: no step yet
    // The press came in a frame without a step, so an edge that ended with its frame would be lost
    // here and pushes would stay 0.
    fast.frames(5);
    EXPECT_EQ(p->pushes, 1);

    HeadlessOptions slow;
    slow.frameSeconds = 0.05;  // two steps in one frame
    Harness two(slow);
    Pusher* q = nullptr;
    two.scene([&](Engine& e) { q = &e.create("Cube").add<Pusher>(); });
    two.frame();
    // The key press comes along to show that it does not count as a pointer press. Both steps of
    // the frame could see the pointer edge, yet only the first may.
    two.input().pressKey(Key::W);
    two.input().pressPointer({1, 1});
    two.frames(3);
    EXPECT_EQ(q->pushes, 1);
}

TEST_F(EngineTest, PointerEdgesPerFrame) {
    h.scene([](Engine&) {});
    auto& in = h.input();
    in.pressPointer({100, 200});
    // Input given between frames shows up in the next one: down is true for that frame alone, held
    // until the release. The release also moves the pointer, to where it was let go.
    h.frame();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    h.frame();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    in.releasePointer({300, 200});
    h.frame();
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vec2{300, 200}));
}

TEST_F(EngineTest, QuitRunsQuitCallbacksThenDestroysEverything) {
    struct Saver : Component {
        // onQuit must come before any onDestroy, so that a component can still use its object and
        // the scene while it saves.
        void onQuit() override { g_events.push_back("quit"); }
        void onDestroy() override { g_events.push_back("destroy"); }
    };
    h.scene([](Engine& e) { e.create("S").add<Saver>(); });
    h.frame();
    h.quit();
    EXPECT_EQ(g_events, (std::vector<std::string>{"quit", "destroy"}));
}

}  // namespace
