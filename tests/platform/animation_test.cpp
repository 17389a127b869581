/*
 * Drives the animation player through a stepped engine and reads back its state, its history of
 * played states and its effect on scene objects. Each test builds a controller in code or from
 * content values, puts it on an object called "Anim", then alternates calls on the player with
 * frames. Steps are mostly 0.25 s, which floating point holds exactly, so expected times can be
 * worked out by hand. Problems inside the player surface as error lines in the harness log, which
 * the fixture counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/media.h"

using namespace zubo;
using zubo::testing::Harness;

namespace {

// The operations animation events call.
class AnimTarget : public Component {
public:
    void Ping() { ++pings; }
    void Add(int n) { added += n; }
    int pings = 0;
    int added = 0;
};

}  // namespace

// Events and content name these operations by string, so the strings have to match the ones used
// in the tests below.
ZUBO_COMPONENT(AnimTarget, reg.op("Ping", &AnimTarget::Ping); reg.op("Add", &AnimTarget::Add))

namespace {

// Builds a bare state; tests add tracks, events or a speed to the returned copy.
AnimationState state(std::string name, float length, bool loop = false) {
    AnimationState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    return s;
}

// Wraps the states in a single-layer controller. When `first` is left out, the tests expect the
// player to enter the first state in the list. The result is not const, so a test can still add
// parameters, transitions or another name before a player gets it.
std::shared_ptr<AnimationController> controllerOf(std::vector<AnimationState> states, std::string first = {}) {
    auto c = std::make_shared<AnimationController>();
    c->name = "Test";
    AnimationLayer layer;
    layer.defaultState = std::move(first);
    layer.states = std::move(states);
    c->layers.push_back(std::move(layer));
    return c;
}

class AnimationTest : public ::testing::Test {
protected:
    // One object "Anim" with a player (and an AnimTarget) playing `c`.
    AnimationPlayer& make(std::shared_ptr<const AnimationController> c) {
        // The lambda holds its own share of the controller. A test may call make several times and
        // has to take the new reference each time, as the clock test does for its cases.
        h.scene([c](Engine& e) {
            auto& o = e.create("Anim");
            o.add<AnimTarget>();
            o.add<AnimationPlayer>().controller = c;
        });
        return *h.object("Anim").get<AnimationPlayer>();
    }
    // Counts error lines whatever their source or text, so an expected number also fails on errors
    // the test did not intend.
    int errors() {
        int n = 0;
        for (auto& l : h.log().lines()) n += l.level == LogLevel::Error;
        return n;
    }
    Harness h;
};

TEST_F(AnimationTest, StatesPlayInOrderAndTimeRunsPastTheEnd) {
    auto& p = make(controllerOf({state("Idle", 1), state("Open", 1), state("Close", 0.5f)}));
    EXPECT_EQ(p.currentState(), "Idle");
    EXPECT_TRUE(p.played().empty());  // the default state is entered, not played

    p.Play("Open");
    h.frame(0.25);
    h.frame(0.25);
    EXPECT_FLOAT_EQ(p.normalizedTime(), 0.5f);
    p.Play("Close");
    // Normalized time is in lengths of the state, not seconds: 3 x 0.25 = 0.75 s over a length of
    // 0.5 s gives 1.5.
    for (int i = 0; i < 3; ++i) h.frame(0.25);  // game time per frame is capped at 1/3 s
    EXPECT_EQ(p.currentState(), "Close");
    EXPECT_FLOAT_EQ(p.normalizedTime(), 1.5f);  // not looping, yet it counts on
    p.Play("Close");                             // playing again restarts
    EXPECT_FLOAT_EQ(p.normalizedTime(), 0);
    // A restart is recorded as another play, so "Close" is listed twice.
    EXPECT_EQ(p.played(), (std::vector<std::string>{"Open", "Close", "Close"}));
    EXPECT_TRUE(p.hasPlayed("Open"));
    EXPECT_FALSE(p.hasPlayed("Idle"));
}

TEST_F(AnimationTest, ClockFollowsUpdateModeTimeScaleAndSpeed) {
    struct Case {
        AnimationUpdateMode mode;
        float timeScale, playerSpeed, stateSpeed, expected;
    };
    // Every case plays a 1 s state for 0.5 s of real time. The result is 0.5 x player speed x
    // state speed, and the time scale counts only in game time mode. The last row gives 0.5 x 2 x
    // 0.5 = 0.5, so the two speeds multiply.
    const Case cases[] = {
        {AnimationUpdateMode::GameTime, 1, 1, 1, 0.5f},
        {AnimationUpdateMode::GameTime, 0, 1, 1, 0},     // frozen game
        {AnimationUpdateMode::RealTime, 0, 1, 1, 0.5f},  // real time runs on
        {AnimationUpdateMode::GameTime, 0.5f, 1, 1, 0.25f},
        {AnimationUpdateMode::GameTime, 1, 0, 1, 0},     // speed 0 freezes
        {AnimationUpdateMode::RealTime, 1, 2, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        auto ctl = controllerOf({state("Run", 1)});
        ctl->layers[0].states[0].speed = c.stateSpeed;
        auto& p = make(ctl);
        p.updateMode = c.mode;
        p.speed = c.playerSpeed;
        // Set for every case, because all cases share one engine and the scale of 0 from a frozen
        // case must not carry over into the next.
        h.engine().setTimeScale(c.timeScale);
        p.Play("Run");
        h.frame(0.25);
        h.frame(0.25);
        EXPECT_FLOAT_EQ(p.normalizedTime(), c.expected)
            << "mode " << int(c.mode) << ", scale " << c.timeScale << ", speed " << c.playerSpeed;
    }
}

TEST_F(AnimationTest, EventsCallOperationsOncePerPass) {
    AnimationState loop = state("Loop", 1, true);
    loop.events.push_back({0.5f, "", "Ping", {}});
    // This event names its component and carries an argument, so it also checks that a Value
    // reaches Add as an int.
    loop.events.push_back({0.25f, "AnimTarget", "Add", {Value(3)}});
    AnimationState once = state("Once", 1);
    once.events.push_back({0.5f, "", "Ping", {}});
    auto& p = make(controllerOf({state("Idle", 1), loop, once}));
    auto& target = *h.object("Anim").get<AnimTarget>();

    // After each frame the time is 0.25, 0.5, 0.75, 1.0, 1.25 and 1.5. Add at 0.25 is due on
    // frames 1 and 5, Ping at 0.5 on frames 2 and 6. Landing exactly on an event's time is enough
    // to fire it, and wrapping at 1.0 fires nothing by itself.
    p.Play("Loop");
    h.frame(0.25);
    EXPECT_EQ(target.added, 3);
    EXPECT_EQ(target.pings, 0);
    h.frame(0.25);
    EXPECT_EQ(target.pings, 1);
    h.frame(0.25);
    h.frame(0.25);
    EXPECT_EQ(target.pings, 1);
    h.frame(0.25);
    h.frame(0.25);  // 1.5: the second pass
    EXPECT_EQ(target.pings, 2);
    EXPECT_EQ(target.added, 6);

    target.pings = 0;
    p.Play("Once");
    // 12 x 0.25 = 3 s, three lengths of the state. Its time counts on past the end, but that must
    // not start another pass over the events.
    for (int i = 0; i < 12; ++i) h.frame(0.25);
    EXPECT_EQ(target.pings, 1);  // a state that does not loop fires once
    EXPECT_EQ(errors(), 0);
}

TEST_F(AnimationTest, EventWithoutTargetIsLoggedOnce) {
    AnimationState s = state("Loop", 0.5f, true);
    s.events.push_back({0.1f, "", "Missing", {}});
    auto& p = make(controllerOf({s}));
    p.Play("Loop");
    // Two seconds hold about four passes of the 0.5 s state, each reaching the event, yet the log
    // may gain only one error.
    h.seconds(2);
    EXPECT_EQ(errors(), 1);
}

TEST_F(AnimationTest, UnknownStateChangesNothingAndIsLoggedOncePerName) {
    auto& p = make(controllerOf({state("Idle", 1)}));
    p.Play("Nope");
    p.Play("Nope");
    p.Play("Nope", 0);
    EXPECT_EQ(p.currentState(), "Idle");
    EXPECT_TRUE(p.played().empty());
    // ASSERT, because the next lines index the first log entry and must not run on an empty log.
    // The message has to name both the object and the state asked for.
    ASSERT_EQ(errors(), 2);  // the name alone, and the name on layer 0
    EXPECT_NE(h.log().lines()[0].text.find("\"Anim\""), std::string::npos);
    EXPECT_NE(h.log().lines()[0].text.find("\"Nope\""), std::string::npos);
}

TEST_F(AnimationTest, TracksAnimateChildren) {
    AnimationState show = state("Show", 1);
    // Track paths start at the object that holds the player, and keys are pairs of time and value.
    // Active switches at a key: it stays off at 0.25 and turns on at 0.5. Alpha and position are
    // interpolated, so x at 0.5 is halfway from 2 to 4, which is 3.
    show.tracks.push_back({"Panel/Title", TrackProperty::Active, {{0, 0}, {0.5f, 1}}});
    show.tracks.push_back({"Panel/Title", TrackProperty::Alpha, {{0, 0}, {1, 1}}});
    show.tracks.push_back({"Panel", TrackProperty::PositionX, {{0, 2}, {1, 4}}});
    auto ctl = controllerOf({state("Idle", 1), show});
    h.scene([ctl](Engine& e) {
        auto& o = e.create("Anim");
        o.add<AnimationPlayer>().controller = ctl;
        auto& panel = e.create("Panel", &o);
        auto& title = e.create("Title", &panel);
        title.add<TextLabel>();
        title.setActive(false);
    });
    auto& p = *h.object("Anim").get<AnimationPlayer>();
    SceneObject& panel = *h.engine().find("Panel");
    // The title is inactive and find returns only active objects, so it is reached through its
    // parent.
    SceneObject& label = panel.transform().findChild("Title")->object();

    p.Play("Show");
    // Play applies the pose at time 0 at once: x is already 2 although no frame has run since.
    EXPECT_FALSE(label.activeSelf());
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 2);
    h.frame(0.25);
    EXPECT_FALSE(label.activeSelf());
    // Alpha is animated even while the title is hidden, so it has the right value when it appears.
    EXPECT_FLOAT_EQ(label.get<TextLabel>()->color.a, 0.25f);
    h.frame(0.25);
    EXPECT_TRUE(label.activeSelf());
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 3);
    for (int i = 0; i < 4; ++i) h.frame(0.25);
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 4);  // holds the last key
    EXPECT_FLOAT_EQ(label.get<TextLabel>()->color.a, 1);
}

TEST_F(AnimationTest, TransitionsFollowParameters) {
    auto ctl = controllerOf({state("Idle", 1, true), state("Walk", 1, true), state("Hit", 0.5f)}, "Idle");
    ctl->bools["walk"] = false;
    ctl->ints["hits"] = 0;
    auto& layer = ctl->layers[0];
    // An entry holds source, target, conditions and whether to wait for the end of the source
    // state. "*" stands for any current state and here takes Walk to Hit. Hit to Idle has no
    // condition and depends on the end alone.
    layer.transitions.push_back({"Idle", "Walk", {{"walk", Condition::Op::IsTrue, 0}}, false});
    layer.transitions.push_back({"*", "Hit", {{"hits", Condition::Op::Greater, 0}}, false});
    layer.transitions.push_back({"Walk", "Idle", {{"walk", Condition::Op::IsFalse, 0}}, false});
    layer.transitions.push_back({"Hit", "Idle", {}, true});
    auto& p = make(ctl);

    // Setting a parameter checks the transitions within the call, so the state changes before any
    // frame runs.
    p.SetBool("walk", true);
    EXPECT_EQ(p.currentState(), "Walk");
    h.frame(0.25);
    p.SetBool("walk", true);  // already walking: no restart
    EXPECT_FLOAT_EQ(p.normalizedTime(), 0.25f);

    p.SetInteger("hits", 1);
    EXPECT_EQ(p.currentState(), "Hit");
    // hits is still 1 during this frame, but the "*" transition does not restart Hit: two frames
    // of 0.25 s bring the 0.5 s state to its end.
    h.frame(0.25);
    p.SetInteger("hits", 0);
    EXPECT_EQ(p.currentState(), "Hit");  // waits for its end
    h.frame(0.25);
    EXPECT_EQ(p.currentState(), "Idle");  // at its end; one transition per check
    h.frame(0.25);
    EXPECT_EQ(p.currentState(), "Walk");  // walk still holds
    // States entered by a transition count as played, just like those named in a Play call.
    EXPECT_EQ(p.played(), (std::vector<std::string>{"Walk", "Hit", "Idle", "Walk"}));
    EXPECT_TRUE(p.GetBool("walk"));
    EXPECT_EQ(p.GetInteger("hits"), 0);
}

TEST_F(AnimationTest, ControllerFromContent) {
    // The transition gives no source, and its condition only a parameter: it applies from
    // DoorClose and holds when the parameter is true.
    Value::Map content{
        {"name", "Door"},
        {"bools", Value::Map{{"open", false}}},
        {"states", Value::List{Value::Map{{"name", "DoorClose"}, {"length", 0.5}},
                               Value::Map{{"name", "DoorOpen"},
                                          {"length", 0.5},
                                          {"events", Value::List{Value::Map{{"time", 0.5}, {"op", "Ping"}}}}}}},
        {"transitions", Value::List{Value::Map{{"to", "DoorOpen"},
                                               {"conditions", Value::List{Value::Map{{"parameter", "open"}}}}}}},
    };
    std::shared_ptr<const AnimationController> ctl;
    // read returns an error text, empty on success.
    ASSERT_EQ(FieldCodec<std::shared_ptr<const AnimationController>>::read(content, ctl), "");
    auto& p = make(ctl);
    EXPECT_EQ(p.currentState(), "DoorClose");
    ASSERT_EQ(h.engine().call(p, "SetBool", {Value("open"), Value(true)}), "");
    h.frame(0.25);
    h.frame(0.25);
    EXPECT_EQ(p.played(), std::vector<std::string>{"DoorOpen"});
    EXPECT_EQ(h.object("Anim").get<AnimTarget>()->pings, 1);
    // "open" is still true here, so Play does not check transitions itself; if it did, the state
    // would go straight back to DoorOpen.
    ASSERT_EQ(h.engine().call(p, "Play", {Value("DoorClose")}), "");
    EXPECT_EQ(p.currentState(), "DoorClose");

    struct Case {
        Value::Map broken;
        std::string mentions;
    };
    // Each entry has one fault, and the message must name the culprit. The misspelt "lenght" is
    // the fault in the first: an unknown key is an error, not something to skip.
    const Case cases[] = {
        {{{"states", Value::List{Value::Map{{"name", "A"}, {"lenght", 1}}}}}, "\"lenght\""},
        {{{"states", Value::List{Value::Map{{"name", "A"}}}}, {"transitions", Value::List{Value::Map{{"to", "B"}}}}},
         "\"B\""},
        {{{"states", Value::List{Value::Map{{"name", "A"}}}},
          {"transitions", Value::List{Value::Map{{"to", "A"},
                                                 {"conditions", Value::List{Value::Map{{"parameter", "x"}}}}}}}},
         "\"x\""},
        {{{"states", Value::List{Value::Map{{"name", "A"}, {"length", -1}}}}}, "length"},
        {{{"states", Value::List{Value::Map{{"length", 1}}}}}, "\"name\""},
    };
    for (const Case& c : cases) {
        std::shared_ptr<const AnimationController> out;
        auto err = FieldCodec<std::shared_ptr<const AnimationController>>::read(c.broken, out);
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        // A failed read leaves the output empty rather than handing out a partly read controller.
        EXPECT_FALSE(out);
    }
    std::shared_ptr<const AnimationController> none;
    EXPECT_NE(FieldCodec<std::shared_ptr<const AnimationController>>::read(Value("NoSuchController"), none), "");
}

TEST_F(AnimationTest, ControllersAreSharedByName) {
    auto ctl = controllerOf({state("Pop", 1)});
    // define is static and so not tied to this harness; a distinct name keeps the entry apart from
    // the "Test" controllers.
    ctl->name = "SharedPopUp";
    AnimationController::define(ctl);
    std::shared_ptr<const AnimationController> out;
    ASSERT_EQ(FieldCodec<std::shared_ptr<const AnimationController>>::read(Value("SharedPopUp"), out), "");
    // Compares pointers: reading a name gives the defined object itself, not a copy. Writing gives
    // the name back, so a round trip keeps the sharing.
    EXPECT_EQ(out, ctl);
    auto written = FieldCodec<std::shared_ptr<const AnimationController>>::write(out);
    ASSERT_TRUE(written.as<std::string>());
    EXPECT_EQ(*written.as<std::string>(), "SharedPopUp");
}

}  // namespace
