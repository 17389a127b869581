/*
 * Checks the level countdown and what hangs on it: stars lost, display, end sounds and confetti,
 * and the result a win saves. Tests load a level through the rig, step time by hand in frames of
 * 0.01 s, then read the timer, labels and animation history. Game time and real time are told
 * apart by pausing or by a time scale of 0. Loading already runs one frame, and unless the rig is
 * told to wait, an arrow key in that frame starts the clock.
 */
#include <gtest/gtest.h>

#include <functional>

#include "level/confetti_script.h"
#include "level/pop_up_star_sounds.h"
#include "level_fixture.h"
#include "platform/numerals.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

using LevelTimer = LevelTest;

AnimationPlayer& starDisplay(Harness& h) { return *h.object("StarDisplay").get<AnimationPlayer>(); }

// A star goes when the seconds left drop below its threshold, not on reaching it: 40 left still
// shows three stars, 39 shows two. The played list is cumulative, so a loss played twice would
// show up as an extra entry.
TEST_F(LevelTimer, StarsFallAtTheThresholdsWithEachLossShownOnce) {
    play(5);
    struct Step {
        double at;  // game seconds since the level started
        int left, stars;
        std::vector<std::string> played;
    };
    // The times sit half a second away from a tick while the clock runs, so rounding in the summed
    // frames can't move a step across one.
    const Step steps[] = {
        {0.5, 60, 3, {}},
        {20.5, 40, 3, {}},
        {21.5, 39, 2, {"Third Star Lose"}},
        {35.5, 25, 2, {"Third Star Lose"}},
        {36.5, 24, 1, {"Third Star Lose", "Secend Star Lose"}},
        {51.5, 9, 0, {"Third Star Lose", "Secend Star Lose", "First Star Lose"}},
        {60.5, 0, 0, {"Third Star Lose", "Secend Star Lose", "First Star Lose"}},
        {90, 0, 0, {"Third Star Lose", "Secend Star Lose", "First Star Lose"}},
    };
    // Loading the level has already used one frame of the clock.
    double now = h.frameSeconds();
    for (const auto& s : steps) {
        h.seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(timer().LevelTime, s.left) << "at " << s.at;
        EXPECT_EQ(timer().Stars, s.stars) << "at " << s.at;
        EXPECT_EQ(starDisplay(h).played(), s.played) << "at " << s.at;
        EXPECT_EQ(h.object("timeEnglish").get<TextLabel>()->text, std::to_string(s.left));
        EXPECT_EQ(h.object("timeFarsi").get<TextLabel>()->text, numberText(s.left, Language::Persian));
    }
    EXPECT_EQ(timer().fullTime, 60);
}

TEST_F(LevelTimer, APauseOfThirtySecondsTakesNothingOffWhileTheDisplayStillAnimates) {
    play(5);
    // With the loading frame this is 21.04 s, just past the tick from 40 to 39, so the half-second
    // loss animation has barely begun when the pause comes.
    h.seconds(21.03);
    ASSERT_EQ(timer().LevelTime, 39);
    ASSERT_LT(starDisplay(h).normalizedTime(), 0.5);
    menu().PauseButton();
    h.seconds(30);
    EXPECT_EQ(timer().LevelTime, 39);
    // The loss animation ran on in real time under the pause.
    EXPECT_GT(starDisplay(h).normalizedTime(), 1);
    menu().ResumeButton();
    // The part of a second run before the pause still counts: 21.04 + 1.0 s passes the 22nd tick,
    // leaving 38.
    h.seconds(1.0);
    EXPECT_EQ(timer().LevelTime, 38);
}

TEST_F(LevelTimer, SixtySecondsOfPlayTakeSixtySeconds) {
    play(5);
    h.seconds(59.9);
    EXPECT_EQ(timer().LevelTime, 1);
    h.seconds(0.2);
    EXPECT_EQ(timer().LevelTime, 0);
}

// Raising the last threshold to 5 makes the count cross it on the way to 0; no fourth animation
// may follow and the stars stay at 0.
TEST_F(LevelTimer, BelowTheLastThresholdNothingMoreHappens) {
    play(5);
    timer().NoStar = 5;
    h.seconds(60.5);
    EXPECT_EQ(timer().LevelTime, 0);
    EXPECT_EQ(timer().Stars, 0);
    EXPECT_EQ(starDisplay(h).played(), (std::vector<std::string>{"Third Star Lose", "Secend Star Lose", "First Star Lose"}));
}

TEST_F(LevelTimer, StarsTurnedOffTwoGameSecondsLater) {
    play(5, [](Engine& e) { e.create("Star1"); });
    ASSERT_EQ(h.engine().call(timer(), "TurnStarsOff", {Value(&h.object("Star1"))}), "");
    h.seconds(1.9);
    EXPECT_NE(h.engine().find("Star1"), nullptr);
    // The remaining 0.1 s must not run out while game time is frozen, however much real time
    // passes.
    h.engine().setTimeScale(0);
    h.seconds(5);
    EXPECT_NE(h.engine().find("Star1"), nullptr);
    h.engine().setTimeScale(1);
    h.seconds(0.2);
    EXPECT_EQ(h.engine().find("Star1"), nullptr);
}

TEST_F(LevelTimer, StarSoundsLoadTheirClipAndPlayOnlyWithSoundOn) {
    play(5, [](Engine& e) {
        auto& o = e.create("PopUpSounds");
        o.add<AudioPlayer>();
        o.add<PopUpStarSounds>().stars = {"star1", "star2", "star3", "nostar"};
        auto& c = o.add<ConfettiScript>();
        for (const char* name : {"C0", "C1", "C2"}) c.confetti.push_back(&e.create(name).add<ParticleEffect>());
    });
    SceneObject& o = h.object("PopUpSounds");
    auto& audio = *o.get<AudioPlayer>();
    auto& sounds = *o.get<PopUpStarSounds>();
    sounds.FirstStar();
    sounds.ThirdStar();
    EXPECT_EQ(audio.started, (std::vector<std::string>{"star1", "star3"}));
    // The flag is inverted: 1 means sound off. The clip is still set below, but nothing new is
    // started.
    global().sound = 1;
    sounds.NoStar();
    EXPECT_EQ(audio.clip, "nostar");
    EXPECT_EQ(audio.started.size(), 2u);

    auto& confetti = *o.get<ConfettiScript>();
    confetti.PlaySecondParticleConfetti();
    confetti.PlayThirdParticleConfetti();
    EXPECT_EQ(h.object("C0").get<ParticleEffect>()->plays, 0);
    EXPECT_EQ(h.object("C1").get<ParticleEffect>()->plays, 1);
    EXPECT_EQ(h.object("C2").get<ParticleEffect>()->plays, 1);
    EXPECT_EQ(errors(h.log()), 0);
}

// Stars is 0 in the built scene, so the three saved stars must come from the time left, 60 of 60.
// The time label shows the seconds used, hence 0.
TEST_F(LevelTimer, WinBeforeTheFirstTickIsWorthTheWholeBudget) {
    oneCharacterLevel(5);  // the scene leaves Stars at 0
    arrive("Blue", {2, 0});
    h.seconds(0.25);
    ASSERT_TRUE(won());
    EXPECT_EQ(stored(keys::levelStars(5)), 3);
    EXPECT_EQ(panelAnim().GetInteger("star"), 3);
    EXPECT_EQ(h.object("TimeText").get<TextLabel>()->text, "0");
}

// Reading the note and looking at the board are free: the clock starts at
// the first swipe or arrow key, and a tap is no move.
TEST(LevelClock, WaitsForTheFirstMoveAndATapIsNone) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> input;
        bool starts;
    };
    const Vec2 at{200, 400};
    // The tap moves only 30 and 20 pixels; the equal drag is long enough but has no dominant axis.
    // The swipe counts because 120 down one axis clearly outweighs 20 on the other.
    const Case cases[] = {
        {"nothing", [](Harness&) {}, false},
        {"a tap", [at](Harness& h) { h.swipe(at, at + Vec2{30, 20}); }, false},
        {"a drag as long on both axes", [at](Harness& h) { h.swipe(at, at + Vec2{100, 100}); }, false},
        {"a swipe", [at](Harness& h) { h.swipe(at, at + Vec2{-20, 120}); }, true},
        {"an arrow key", [](Harness& h) { h.tapKey(Key::Left); }, true},
    };
    // Each case needs an untouched clock, so it gets its own rig; a plain TEST keeps a fixture's
    // rig out of the way.
    for (const auto& c : cases) {
        LevelRig t;
        t.clockWaits = true;
        t.play(5);
        t.h.seconds(30);
        EXPECT_EQ(t.timer().LevelTime, 60) << c.name;
        EXPECT_EQ(t.h.object("timeEnglish").get<TextLabel>()->text, "60") << c.name;
        c.input(t.h);
        t.h.seconds(1.5);
        EXPECT_EQ(t.timer().LevelTime, c.starts ? 59 : 60) << c.name;
        EXPECT_EQ(t.timer().Stars, 3) << c.name;
    }
}

TEST_F(LevelTimer, TimeRunningOutSaysSoInThePlayersLanguageAndTheLevelCanStillBeWon) {
    h.store().setString(keys::kLanguage, "persian");
    // Must be set before the level loads, since the timer takes its budget while the scene is
    // built.
    budget = 2;
    oneCharacterLevel(5);
    // The line that takes the seconds' place, and the seconds with their caption.
    auto& timerOf = timer();
    Engine& e = h.engine();
    SceneObject& up = e.create("Time Up");
    e.create("Up En", &up).setTag("english");
    e.create("Up Fa", &up).setTag("persian");
    up.setActive(false);
    timerOf.timeUpLine = &up;
    timerOf.timeLeftLine = {&h.object("timeEnglish"), &e.create("Caption")};
    h.seconds(1.5);
    EXPECT_FALSE(up.activeSelf()) << "a second is still left";
    h.seconds(1);
    EXPECT_EQ(timerOf.LevelTime, 0);
    EXPECT_TRUE(up.activeSelf());
    // Looked up through the parent because a search by name finds active objects only.
    EXPECT_FALSE(h.object("Time Up").transform().findChild("Up En")->object().activeSelf());
    EXPECT_NE(e.find("Up Fa"), nullptr);
    EXPECT_EQ(e.find("timeEnglish"), nullptr);
    EXPECT_EQ(e.find("Caption"), nullptr);
    arrive("Blue", {2, 0});
    h.seconds(0.25);
    ASSERT_TRUE(won());
    // A stored 0 differs from the fallback of -99, so this also proves that the starless win was
    // saved.
    EXPECT_EQ(stored(keys::levelStars(5)), 0);
}

}  // namespace
