/*
 * Drives the media components through a headless engine: buttons and their event lists, audio,
 * video, particles, cameras and fields set by name. A test builds its scene in a callback, looks
 * the objects up by name, advances time with h.frame and then compares counters or recorded calls.
 * Event lists are filled from Value data through FieldCodec, the way content would fill them, and
 * a click or the end of a video then runs the calls in them. Reading, setting a field and calling
 * an operation all return an error text, and the empty string means success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/log.h"
#include "platform/media.h"

using namespace zubo;
using zubo::testing::Harness;

namespace {

// Counts what reaches it, so a test can tell that a call arrived, how often, and with which
// argument.
class MediaTarget : public Component {
public:
    void Ping() { ++pings; }
    void Add(int n) { added += n; }
    int pings = 0;
    int added = 0;
};

// What the desktop host would be asked to play.
class RecordingSink : public AudioSink {
public:
    // The start position is logged in whole milliseconds, cut off rather than rounded: from = 0.5
    // gives "play theme 500".
    void play(AudioPlayer&, const std::string& clip, float from) override {
        calls.push_back("play " + clip + " " + std::to_string(int(from * 1000)));
    }
    void playOneShot(AudioPlayer&, const std::string& clip) override { calls.push_back("shot " + clip); }
    void pause(AudioPlayer&) override { calls.push_back("pause"); }
    void stop(AudioPlayer&) override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

}  // namespace

// Makes both methods callable by name, which is how event data refers to them. Add takes one int,
// so data that gives it no argument is refused on reading.
ZUBO_COMPONENT(MediaTarget, reg.op("Ping", &MediaTarget::Ping); reg.op("Add", &MediaTarget::Add))

namespace {

class MediaTest : public ::testing::Test {
protected:
    // Counts the log lines at Error level; the comparison adds 1 or 0 per line.
    int errors() {
        int n = 0;
        for (auto& l : h.log().lines()) n += l.level == LogLevel::Error;
        return n;
    }
    Harness h;
};

// Builds the data form of one event call. It names no component, so the reader has to find one on
// the target that offers the operation.
Value call(SceneObject* target, const std::string& op, Value::List args = {}) {
    return Value::Map{{"target", target}, {"op", op}, {"args", std::move(args)}};
}

TEST_F(MediaTest, ButtonClickRespectsInteractableAndActive) {
    h.scene([](Engine& e) {
        auto& o = e.create("Menu");
        o.add<MediaTarget>();
        o.add<Button>();
    });
    SceneObject& menu = h.object("Menu");
    auto& button = *menu.get<Button>();
    auto& target = *menu.get<MediaTarget>();
    // The click gets two receivers, one from data that adds 2 and one from code that counts, so
    // both kinds are checked together.
    ASSERT_EQ(FieldCodec<SceneEvent>::read(Value::List{call(&menu, "Add", {Value(2)})}, button.onClick), "");
    int listened = 0;
    button.onClick.add([&] { ++listened; });

    button.click();
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(target.added, 2);
    EXPECT_EQ(listened, 1);

    // Each refused click has one cause. interactable is set back to true before the object is
    // deactivated, so the second refusal can come only from the inactive object.
    button.interactable = false;
    button.click();
    button.interactable = true;
    menu.setActive(false);
    button.click();
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(target.added, 2);
    EXPECT_EQ(listened, 1);
}

TEST_F(MediaTest, EventCallsFromContentAreCheckedAndFollowCopies) {
    h.scene([](Engine& e) {
        auto& o = e.create("Menu");
        o.add<MediaTarget>();
        o.add<Button>();
        e.create("Bare");
    });
    SceneObject& menu = h.object("Menu");
    SceneObject& bare = h.object("Bare");
    struct Case {
        Value call;
        std::string mentions;
    };
    // Each call is wrong in one way, and the error must name the culprit: an unknown operation, an
    // object without a fitting component, a missing argument, no target, a component the target
    // lacks, and a key that is not known.
    const Case cases[] = {
        {call(&menu, "Nothing"), "\"Nothing\""},
        {call(&bare, "Ping"), "\"Bare\""},
        {call(&menu, "Add"), "1 argument"},
        {call(nullptr, "Ping"), "target"},
        {Value::Map{{"target", &menu}, {"component", "Camera"}, {"op", "Ping"}}, "\"Camera\""},
        {Value::Map{{"target", &menu}, {"operation", "Ping"}}, "\"operation\""},
    };
    for (const Case& c : cases) {
        EventCall out;
        auto err = FieldCodec<EventCall>::read(c.call, out);
        // A call that was wrongly accepted fails here too: its empty error text cannot contain the
        // expected words.
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }

    auto& button = *menu.get<Button>();
    ASSERT_EQ(FieldCodec<SceneEvent>::read(Value::List{call(&menu, "Ping")}, button.onClick), "");
    int listened = 0;
    button.onClick.add([&] { ++listened; });
    // The call in the original targets the original itself. In the copy that reference has to lead
    // to the copy, or the click below would raise the count on menu.
    SceneObject& copy = h.engine().instantiate(menu);
    copy.get<Button>()->click();
    EXPECT_EQ(copy.get<MediaTarget>()->pings, 1);  // the copy calls its own target
    EXPECT_EQ(menu.get<MediaTarget>()->pings, 0);
    EXPECT_EQ(listened, 0);  // code listeners stay with the original

    h.engine().destroy(copy);
    h.frame();
    button.click();  // the original's call is untouched by the copy's end
    EXPECT_EQ(menu.get<MediaTarget>()->pings, 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(MediaTest, DestroyedTargetIsSkipped) {
    h.scene([](Engine& e) {
        e.create("Target").add<MediaTarget>();
        e.create("Menu").add<Button>();
    });
    auto& button = *h.object("Menu").get<Button>();
    ASSERT_EQ(FieldCodec<SceneEvent>::read(Value::List{call(&h.object("Target"), "Ping")}, button.onClick), "");
    // The target sits on another object, so the button outlives it and still holds a call to it.
    // The click must count as usual and log no error.
    h.engine().destroy(h.object("Target"));
    h.frame();
    button.click();
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(MediaTest, AudioPauseKeepsThePositionInRealTime) {
    RecordingSink sink;
    h.engine().services().provide<AudioSink>(sink);
    h.scene([](Engine& e) { e.create("Music").add<AudioPlayer>().clip = "theme"; });
    auto& audio = *h.object("Music").get<AudioPlayer>();

    audio.Play();
    h.engine().setTimeScale(0);  // a frozen game still plays its music
    // Two frames of 0.25 give a position of 0.5 although the time scale is 0. The frame after
    // Pause must add nothing, and the one after UnPause brings it to 0.75.
    h.frame(0.25);
    h.frame(0.25);
    audio.Pause();
    h.frame(0.25);
    EXPECT_FALSE(audio.isPlaying());
    EXPECT_FLOAT_EQ(audio.playbackTime(), 0.5f);
    audio.UnPause();
    h.frame(0.25);
    EXPECT_TRUE(audio.isPlaying());
    EXPECT_FLOAT_EQ(audio.playbackTime(), 0.75f);
    audio.UnPause();  // not paused: nothing
    EXPECT_EQ(audio.started, std::vector<std::string>{"theme"});
    EXPECT_EQ(audio.pauses, 1);
    // Resuming reaches the sink as a play from 500 ms, yet adds nothing to started, which lists
    // only playbacks begun from the top. The second UnPause leaves no trace in either list.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"play theme 0", "pause", "play theme 500"}));
    audio.Pause();
    audio.Play();  // playing again starts from the top
    EXPECT_FLOAT_EQ(audio.playbackTime(), 0);
    EXPECT_EQ(audio.started, (std::vector<std::string>{"theme", "theme"}));

    h.object("Music").setActive(false);
    EXPECT_FALSE(audio.isPlaying());
    EXPECT_EQ(sink.calls.back(), "stop");
}

TEST_F(MediaTest, AudioEndsOrWrapsAtAKnownClipLength) {
    h.scene([](Engine& e) {
        auto& once = e.create("Once").add<AudioPlayer>();
        once.clip = "click";
        once.clipLength = 0.5f;
        once.playOnAwake = true;
        auto& loop = e.create("Loop").add<AudioPlayer>();
        loop.clip = "theme";
        loop.clipLength = 0.5f;
        loop.loop = true;
        loop.playOnAwake = true;
    });
    // Three frames make 0.75 seconds against clips of 0.5. The single clip has ended, while the
    // looping one has wrapped to 0.75 - 0.5 = 0.25 without counting as started again.
    for (int i = 0; i < 3; ++i) h.frame(0.25);
    auto& once = *h.object("Once").get<AudioPlayer>();
    auto& loop = *h.object("Loop").get<AudioPlayer>();
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_FLOAT_EQ(loop.playbackTime(), 0.25f);
    EXPECT_EQ(loop.started, std::vector<std::string>{"theme"});
}

TEST_F(MediaTest, VideoEndFiresOnceAndStopFiresNothing) {
    h.scene([](Engine& e) {
        auto& o = e.create("Intro");
        o.add<MediaTarget>();
        o.add<VideoPlayer>().length = 1;
    });
    SceneObject& intro = h.object("Intro");
    auto& video = *intro.get<VideoPlayer>();
    auto& target = *intro.get<MediaTarget>();
    ASSERT_EQ(FieldCodec<SceneEvent>::read(Value::List{call(&intro, "Ping")}, video.loopPointReached), "");

    video.Play();
    h.engine().setTimeScale(0);
    // Three frames reach 0.75 of a length of 1, so the event must not have fired yet; the fourth
    // frame reaches the end. Time scale 0 shows that video runs on real time too.
    for (int i = 0; i < 3; ++i) h.frame(0.25);
    EXPECT_EQ(target.pings, 0);
    EXPECT_TRUE(video.playing());
    h.frame(0.25);
    EXPECT_EQ(target.pings, 1);
    EXPECT_FALSE(video.playing());
    // Two more seconds, twice the length, would show an event that fires again after the end.
    for (int i = 0; i < 8; ++i) h.frame(0.25);
    EXPECT_EQ(target.pings, 1);

    video.Play();
    h.frame(0.25);
    video.Stop();
    // Stopped at 0.25, then run well past the point where the end would have come: the count stays
    // at 1.
    for (int i = 0; i < 8; ++i) h.frame(0.25);
    EXPECT_EQ(target.pings, 1);
    EXPECT_EQ(video.plays, 2);
}

TEST_F(MediaTest, ComponentsAnswerTheirOperationsByName) {
    h.scene([](Engine& e) {
        auto& o = e.create("Fx");
        o.add<AudioPlayer>().clip = "pop";
        o.add<ParticleEffect>().lifetime = 0.5f;
    });
    SceneObject& fx = h.object("Fx");
    EXPECT_EQ(h.engine().call(*fx.get<AudioPlayer>(), "Play"), "");
    EXPECT_EQ(h.engine().call(*fx.get<AudioPlayer>(), "PlayOneShot", {Value("coin")}), "");
    EXPECT_EQ(h.engine().call(*fx.get<ParticleEffect>(), "Play"), "");
    EXPECT_EQ(fx.get<AudioPlayer>()->started, (std::vector<std::string>{"pop", "coin"}));
    auto& particles = *fx.get<ParticleEffect>();
    EXPECT_TRUE(particles.isPlaying());
    EXPECT_EQ(particles.plays, 1);
    // The lifetime is 0.5, so the effect still plays after one frame of 0.25 and is over after the
    // second.
    h.frame(0.25);
    EXPECT_TRUE(particles.isPlaying());
    h.frame(0.25);
    EXPECT_FALSE(particles.isPlaying());  // the burst is over
}

TEST_F(MediaTest, MainCameraPrefersTheTaggedOne) {
    h.scene([](Engine& e) {
        // The untagged camera is created first, so creation order alone would pick the wrong one.
        // The size of 7 marks the tagged camera.
        e.create("Other").add<Camera>();
        auto& main = e.create("Main");
        main.setTag("MainCamera");
        main.add<Camera>().orthographicSize = 7;
    });
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 7);
    // With the tagged camera inactive, the search falls back to the untagged one instead of
    // returning null.
    h.object("Main").setActive(false);
    EXPECT_EQ(&Camera::main()->object(), &h.object("Other"));
}

TEST_F(MediaTest, ShapesAndAlignmentsReadByName) {
    const TypeInfo* sprite = Registry::instance().find("Sprite");
    ASSERT_NE(sprite, nullptr);
    h.scene([](Engine& e) { e.create("S").add<Sprite>(); });
    auto& s = *h.object("S").get<Sprite>();
    EXPECT_EQ(sprite->field("shape")->set(s, Value("Circle")), "");
    EXPECT_EQ(s.shape, Shape::Circle);
    // An enum field takes a number as well as a name; 3 is Polygon. The unknown name after it must
    // return an error and leave Polygon in place.
    EXPECT_EQ(sprite->field("shape")->set(s, Value(3)), "");
    EXPECT_EQ(s.shape, Shape::Polygon);
    EXPECT_NE(sprite->field("shape")->set(s, Value("Blob")), "");
    EXPECT_EQ(s.shape, Shape::Polygon);
    // Starts at a value other than the expected one, so the check proves that the read wrote to
    // it.
    TextAlign a = TextAlign::Center;
    EXPECT_EQ(FieldCodec<TextAlign>::read(Value("Right"), a), "");
    EXPECT_EQ(a, TextAlign::Right);
}

}  // namespace
