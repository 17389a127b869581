// The in-level menu of the real level frame, headless: a pause freezes the
// level and a resume lets it go on; a retry spends a heart and starts the
// level again, and with no heart left it only says so.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "content/content_library.h"
#include "real_content.h"
#include "core/global_control.h"
#include "core/level_attempt.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "level/in_level_ui.h"
#include "level/level_time_script.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/media.h"

using namespace zubo;

namespace {

using e2e::library;

// Opens a level by the player's route and gives short handles on what the tests compare. The host
// is a member, so its store and engine last across scene loads for as long as the Level does.
struct Level {
    HeadlessHost host;
    // The checks in here are EXPECT because gtest's ASSERT returns from its function and does not
    // compile in a constructor. A failed load is reported and the test goes on.
    explicit Level(int index) {
        host.engine().setSceneList(library().sceneEntries());
        // Through the main menu, so the hearts live as they do in play.
        EXPECT_TRUE(host.engine().loadSceneNow(0));
        host.frames(3);
        EXPECT_TRUE(host.engine().loadSceneNow(index));
        host.frames(5);
    }
    // An empty string from runScript means the script went through; other text appears in the
    // failure. ASSERT leaves this method alone, so the calling test still runs its next lines.
    void play(const std::string& script) { ASSERT_EQ(app::runScript(host, script, "script"), ""); }
    float timeScale() { return host.engine().time().timeScale; }
    // The scene must hold this object, as the result of find is used unchecked. The position comes
    // back as a copy, so one taken before a swipe can be compared afterwards.
    Vec3 blue() { return host.engine().find("Blue Ray")->transform().position(); }
    int secondsLeft() { return host.engine().findObjectOfType<LevelTimeScript>()->LevelTime; }
};

// Tells words from bare figures and signs, which belong to no language: "12:30" gives false,
// "Level 3" gives true. In UTF-8, Persian letters consist of bytes from 0x80 up. They are read as
// unsigned char, since a signed one would be negative there and never reach 0x80.
bool hasLetters(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// Visible texts with words that are not in `wanted` (by the tag of the text
// or of an object above it).
std::vector<std::string> foreignTexts(Engine& e, const std::string& wanted) {
    std::vector<std::string> out;
    for (Component* c : e.components()) {
        auto* t = dynamic_cast<TextLabel*>(c);
        if (!t || !t->isActiveAndEnabled() || !hasLetters(t->text)) continue;
        std::string lang;
        // The nearest tag decides, beginning with the text's own object, because the loop stops
        // once lang is set. A text with neither tag above it keeps lang empty, which differs from
        // both languages, so it is reported too.
        for (const Transform* p = &t->transform(); p && lang.empty(); p = p->parent())
            if (p->object().tag() == "english" || p->object().tag() == "persian") lang = p->object().tag();
        if (lang != wanted) out.push_back(t->object().name() + ": " + t->text);
    }
    return out;
}

}  // namespace

// Builds its own host because Level loads its scenes in the constructor, leaving no moment to
// store a language first. The steps run in one level without a reload by the test, so each starts
// from the panels the last one left and their order matters.
TEST(InLevelMenu, EveryPanelSpeaksOnlyTheChosenLanguage) {
    const char* steps[] = {"press Pause\nrealwait 0.5", "press Retry\nrealwait 0.5", "press Retry No\nrealwait 0.5",
                           "press Hint\nframes 2", "press Hint Buy\nrealwait 0.3", "press Hint No\nframes 2",
                           "press Quit\nframes 2", "press Quit No\nframes 2"};
    for (const char* language : {"english", "persian"}) {
        SCOPED_TRACE(language);
        HeadlessHost host;
        host.store().setString(keys::kLanguage, language);
        host.engine().setSceneList(library().sceneEntries());
        ASSERT_TRUE(host.engine().loadSceneNow(57));
        host.frames(5);
        for (auto& t : foreignTexts(host.engine(), language)) ADD_FAILURE() << "at start: " << t;
        for (const char* step : steps) {
            ASSERT_EQ(app::runScript(host, step, "script"), "");
            for (auto& t : foreignTexts(host.engine(), language)) ADD_FAILURE() << "after " << step << ": " << t;
        }
    }
}

TEST(InLevelMenu, AHintForTwentyCoinsRestartsForNoHeartAndThenOpensTheWayThrough) {
    Level L(57);
    ASSERT_TRUE(GlobalControl::Instance);
    const int hearts = GlobalControl::Instance->life;
    // Exactly the price, so the balance must come down to 0.
    L.host.store().setInt(keys::kTotalCoins, 20);
    // The swipe comes first so that the purchase restarts a level already under way.
    L.play("swipe " + e2e::library().readLevelAt(57).solution.at(0) + "\nrealwait 0.5\npress Pause\nrealwait 0.5\npress Hint\nframes 2\npress Hint Buy\nframes 3");
    EXPECT_EQ(L.host.store().getInt(keys::kTotalCoins), 0);
    EXPECT_EQ(L.host.store().getInt(keys::levelHint(57)), 1);
    EXPECT_EQ(GlobalControl::Instance->life, hearts) << "the restart comes with the hint";
    EXPECT_EQ(L.host.engine().activeSceneIndex(), 57);
    EXPECT_FALSE(L.host.engine().find("Help Panel"));
    // The presses that led to the offer before the purchase must now lead to the Help Panel, with
    // no Hint Panel beside it.
    L.play("press Pause\nrealwait 0.5\npress Hint\nframes 2");
    SceneObject* help = L.host.engine().find("Help Panel");
    ASSERT_TRUE(help) << "once bought, the hint opens the level's way through";
    SceneObject* swipes = L.host.engine().find("Help Swipes En");
    ASSERT_TRUE(swipes);
    std::string line;
    // Joins the stored swipes as the panel writes them: "left" and "up" become "left, up", with no
    // comma in front of the first.
    for (auto& w : e2e::library().readLevelAt(57).solution) line += (line.empty() ? "" : ", ") + w;
    EXPECT_EQ(swipes->get<TextLabel>()->text, line);
    EXPECT_FALSE(L.host.engine().find("Hint Panel"));
}

TEST(InLevelMenu, PauseFreezesTheLevelAndResumeLetsItGoOn) {
    Level L(3);
    const Vec3 start = L.blue();
    L.play("press Pause\nrealwait 0.5");
    EXPECT_FLOAT_EQ(L.timeScale(), 0);
    // Read once the pause holds, so seconds that passed while the panel opened do not count
    // against the freeze.
    const int left = L.secondsLeft();
    // The swipe is sent under the panel on purpose. It points right, so a move that slipped
    // through would show in x, the coordinate compared below.
    L.play("realwait 3\nswipe right\nrealwait 1");
    EXPECT_EQ(L.secondsLeft(), left) << "the timer stands still under the pause panel";
    EXPECT_FLOAT_EQ(L.blue().x, start.x) << "nothing moves while paused";
    L.play("press Resume\nrealwait 0.5");
    EXPECT_FLOAT_EQ(L.timeScale(), 1);
    // The timer is read as a whole number, so the wait has to be longer than one second for a drop
    // to show.
    L.play("realwait 2.2");
    EXPECT_LT(L.secondsLeft(), left) << "the timer runs again";
}

TEST(InLevelMenu, RetryWithOneHeartRestartsWithNoneAndThenOnlySaysSo) {
    Level L(2);
    ASSERT_TRUE(GlobalControl::Instance);
    // Set by hand after loading, so the first retry takes the last heart and the second finds
    // none.
    GlobalControl::Instance->life = 1;
    const Vec3 start = L.blue();
    L.play("swipe " + e2e::library().readLevelAt(2).solution.at(0) + "\nrealwait 0.5");
    // Without this check, a swipe that moved nothing would let the later comparison with the start
    // pass even if no restart had happened.
    ASSERT_NE(L.blue().y, start.y) << "the level is under way before the retry";
    L.play("press Pause\nrealwait 0.5\npress Retry\nrealwait 0.5\npress Retry Yes\nframes 3");
    EXPECT_EQ(L.host.engine().activeSceneIndex(), 2);
    EXPECT_EQ(GlobalControl::Instance->life, 0);
    EXPECT_FLOAT_EQ(L.blue().y, start.y) << "the level started again";
    EXPECT_FLOAT_EQ(L.timeScale(), 1);

    // The same presses with no heart left: life must stay at 0 instead of falling to -1, and the
    // level must not restart.
    L.play("press Pause\nrealwait 0.5\npress Retry\nrealwait 0.5\npress Retry Yes\nrealwait 0.5");
    EXPECT_EQ(GlobalControl::Instance->life, 0);
    EXPECT_FLOAT_EQ(L.timeScale(), 0) << "the level waits under the retry question";
    SceneObject* note = L.host.engine().find("Panel Not Enough (Heart)");
    ASSERT_TRUE(note);
    // Finding the note is not taken as proof that it shows; its scale is, with anything above half
    // size counted as open.
    EXPECT_GT(note->transform().localScale().x, 0.5f) << "the no-hearts note shows";
    // Two panels are open by now, so the retry question is answered before Resume sets time going
    // again.
    L.play("press Retry No\nrealwait 0.5\npress Resume\nrealwait 0.5");
    EXPECT_FLOAT_EQ(L.timeScale(), 1);
    EXPECT_EQ(L.host.engine().activeSceneIndex(), 2);
}

TEST(InLevelMenu, ALevelsNoteShowsOnlyTheFirstTimeItOpensAndTheHintStaysAtHand) {
    Level L(3);
    EXPECT_TRUE(L.host.engine().find("Level Note")) << "the first opening shows the note";
    L.play("press Pause\nrealwait 0.5\npress Retry\nrealwait 0.5\npress Retry Yes\nframes 3");
    EXPECT_EQ(L.host.engine().activeSceneIndex(), 3);
    EXPECT_FALSE(L.host.engine().find("Level Note")) << "a retry leaves it out";
    // Loaded in the same host, so what the store remembers about level 3 is still there when level
    // 4 opens and when level 3 comes back.
    ASSERT_TRUE(L.host.engine().loadSceneNow(4));
    L.host.frames(3);
    EXPECT_TRUE(L.host.engine().find("Level Note")) << "another level has its own first time";
    ASSERT_TRUE(L.host.engine().loadSceneNow(3));
    L.host.frames(3);
    EXPECT_FALSE(L.host.engine().find("Level Note"));
    L.play("press Pause\nrealwait 0.5\npress Hint\nframes 2");
    EXPECT_TRUE(L.host.engine().find("Hint Panel")) << "the hint is offered after the note is gone";

    // A store written before notes were remembered holds no such key: the
    // note shows once, and what the store held stays.
    HeadlessHost older;
    older.store().setInt(keys::levelStars(3), 2);
    older.store().setInt(keys::levelOpen(4), 1);
    older.engine().setSceneList(library().sceneEntries());
    ASSERT_TRUE(older.engine().loadSceneNow(3));
    older.frames(3);
    EXPECT_TRUE(older.engine().find("Level Note"));
    EXPECT_EQ(older.store().getInt(keys::levelStars(3)), 2);
    EXPECT_EQ(older.store().getInt(keys::levelOpen(4)), 1);
    // Showing the note also marks it as seen, under a key of this level's own.
    EXPECT_EQ(older.store().getInt(keys::levelNoteSeen(3)), 1);
}

// The Levels button leaves at once while nothing is at stake; once a swipe was
// taken it asks with the pause card's quit question, whose "Stay" goes back to
// the level (not to a pause card that was never opened) and whose "Leave" opens
// the chapter's level menu for no heart.
TEST(InLevelMenu, TheLevelsButtonAsksOnceTheLevelHasBeenPlayed) {
    struct Case {
        int level;
        bool swiped;
        const char* menu;
    };
    // Level 3 runs untouched and swiped, so only the swipe differs between the two; level 23 shows
    // that the menu follows the chapter.
    for (const Case& c : {Case{3, false, "Chapter1LevelsMenu"}, Case{3, true, "Chapter1LevelsMenu"},
                          Case{23, true, "Chapter2LevelsMenu"}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.swiped ? " swiped" : " untouched"));
        Level L(c.level);
        ASSERT_TRUE(GlobalControl::Instance);
        const int hearts = GlobalControl::Instance->life;
        if (c.swiped) L.play("swipe " + library().readLevelAt(c.level).solution.at(0) + "\nrealwait 1");
        L.play("press Menu Button\nframes 3");
        if (c.swiped) {
            EXPECT_EQ(L.host.engine().activeSceneIndex(), c.level);
            ASSERT_TRUE(L.host.engine().find("Quit Panel")) << "the quit question asks";
            EXPECT_FLOAT_EQ(L.timeScale(), 0) << "the level waits for the answer";
            L.play("press Quit No\nrealwait 0.5");
            EXPECT_FALSE(L.host.engine().find("Quit Panel"));
            // Tells this way back from the one through the pause card, where the same answer must
            // end in this very state.
            EXPECT_NE(L.host.engine().find("Pause Panel")->get<AnimationPlayer>()->currentState(), "Puse Open Animation");
            EXPECT_FLOAT_EQ(L.timeScale(), 1) << "staying goes on with the level";
            // No new swipe is made: after staying, the level still counts as played and the button
            // asks again.
            L.play("press Menu Button\nframes 2\npress Quit Yes\nframes 3");
        }
        // Both paths meet here, the untouched level straight from the button and the swiped one
        // after "Quit Yes".
        EXPECT_EQ(L.host.engine().activeSceneName(), c.menu);
        EXPECT_FLOAT_EQ(L.timeScale(), 1);
        EXPECT_EQ(GlobalControl::Instance->life, hearts);
    }
}

// The counterpart of the Levels button: here the question was opened from the pause card, so "Quit
// No" returns to that card and time stays stopped.
TEST(InLevelMenu, StayingAfterQuitFromThePauseCardBringsThePauseCardBack) {
    Level L(3);
    L.play("press Pause\nrealwait 0.5\npress Quit\nrealwait 0.5\npress Quit No\nrealwait 0.5");
    EXPECT_FALSE(L.host.engine().find("Quit Panel"));
    EXPECT_EQ(L.host.engine().find("Pause Panel")->get<AnimationPlayer>()->currentState(), "Puse Open Animation");
    EXPECT_FLOAT_EQ(L.timeScale(), 0);
    // Quit is pressed without a new Pause, which relies on the card being back.
    L.play("press Quit\nrealwait 0.5\npress Quit Yes\nframes 3");
    EXPECT_EQ(L.host.engine().activeSceneIndex(), 0) << "the pause card's quit goes to the main menu";
}

TEST(InLevelMenu, AfterAWinTheLevelsButtonLeavesAtOnce) {
    Level L(1);
    L.play(e2e::swipeScript(library().readLevelAt(1).solution, 99, 1) + "realwait 3");
    InLevelUI* ui = L.host.engine().findObjectOfType<InLevelUI>();
    ASSERT_TRUE(ui);
    // Must hold before the button is tried: swipes were made, so in a level not yet won it would
    // ask instead of leaving.
    ASSERT_EQ(attempt::outcome(*ui), AttemptOutcome::Won);
    // Called directly on the component, not through a scripted press. No answer to a question
    // follows, so reaching the menu shows that none was asked.
    ui->LevelsButton();
    L.host.frames(3);
    EXPECT_EQ(L.host.engine().activeSceneName(), "Chapter1LevelsMenu");
}
