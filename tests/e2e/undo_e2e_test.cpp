// Undo on the built-in content, headless: every regular level's stored line
// played, undone swipe by swipe back to the start (each restored state is the
// one recorded before that swipe), then played again to the win; the keys and
// the button; a coin taken and undone is paid once; bosses have no undo.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "actors/bomb_script.h"
#include "content/content_library.h"
#include "core/coins.h"
#include "hosts/headless/headless_host.h"
#include "level/coin_script.h"
#include "level/level_time_script.h"
#include "level/level_undo.h"
#include "movement/inverse_movement.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/saved_data.h"
#include "real_content.h"

using namespace zubo;

namespace {

using e2e::library;

struct Level {
    HeadlessHost host;
    explicit Level(int index) {
        host.engine().setSceneList(library().sceneEntries());
        EXPECT_TRUE(host.engine().loadSceneNow(index));
        host.frames(5);
    }
    Engine& engine() { return host.engine(); }
    LevelUndo* undo() { return engine().findObjectOfType<LevelUndo>(); }
    // The key is down for one frame, then time runs on. The default of two seconds lets a swipe's
    // glide come to rest; undo presses pass 0.1.
    void press(Key k, double seconds = 2.0) {
        engine().input().pressKey(k);
        host.frames(1);
        engine().input().releaseKey(k);
        host.run(seconds);
    }
    // A level without a timer gives -1 every time, which still satisfies the check that the clock
    // never goes back up.
    int timeLeft() {
        auto* t = engine().findObjectOfType<LevelTimeScript>();
        return t ? t->LevelTime : -1;
    }
    // What undo must give back: the store, the characters' cells and facing,
    // doors and gates, coins on the board, lit bombs and the inverter.
    std::string state() {
        std::ostringstream out;
        // A key written back to 0 reads as one never written (the store deletes no single key).
        std::istringstream dump(engine().services().store().dumpJson());
        // The trailing comma goes first, since a line has one or not depending on whether another
        // key follows it. Then "x": 0 is dropped, while "x": 10 stays because its last three
        // characters are not ": 0". The length check keeps size() - 3 from wrapping round on short
        // lines.
        for (std::string line; std::getline(dump, line);) {
            if (!line.empty() && line.back() == ',') line.pop_back();
            if (line.size() < 3 || line.compare(line.size() - 3, 3, ": 0") != 0) out << line << "\n";
        }
        // A static flag that belongs to no object, so the loop below would miss it.
        out << "inverse " << InverseMovement::isInverse << "\n";
        for (SceneObject* o : engine().allObjects()) {
            // An object switched off leaves no line at all, so an undo that fails to switch it on
            // again shows as a difference.
            if (!o->activeInHierarchy()) continue;
            const std::string& tag = o->tag();
            if (tag == "Player" || tag == "guys") {
                Vec3 p = o->transform().position();
                // Rounded to whole cells: 2.9996 and 3 both read as 3, so small float differences
                // after a glide do not count.
                out << o->name() << " at " << std::lround(p.x) << "," << std::lround(p.y);
                if (auto* a = o->getInChildren<AnimationPlayer>())
                    for (const char* f : {"right", "left", "up", "down"})
                        if (a->GetBool(f)) out << " facing " << f;
                out << "\n";
            }
            if (tag == "open" || tag == "close") out << o->name() << " " << tag << "\n";
            // Coins still on the board are listed; a taken one is seen by its missing line.
            if (auto* c = o->get<coinScript>(); c && c->isActive) out << "coin " << o->name() << "\n";
            if (auto* b = o->get<BombScript>(); b && b->hit) out << "lit " << o->name() << "\n";
        }
        // The lines follow the order of allObjects(), so two states are equal only if that order
        // is the same too. The level's clock is left out on purpose, since undo does not give time
        // back.
        return out.str();
    }
};

Key keyOf(const std::string& swipe) {
    Key k = Key::Right;
    EXPECT_TRUE(keyFromName(swipe, k)) << swipe;
    return k;
}

// Either sign in the store is enough. For scene 5 that is "6isLocked" at 1, or "5star" at 0 or
// more; the default of -1 tells a win with no stars from no win.
bool won(Level& level, int index) {
    return level.engine().services().store().getInt(std::to_string(index + 1) + "isLocked", 0) == 1 ||
           level.engine().services().store().getInt(std::to_string(index) + "star", -1) >= 0;
}

}  // namespace

TEST(Undo, EveryRegularLevelUndoesItsLineBackToTheStartAndIsThenWon) {
    auto& lib = library();
    int played = 0;
    for (size_t i = 0; i < lib.scenes().size(); ++i) {
        if (!lib.scenes()[i].isLevel || i % 21 == 0) continue;  // each chapter ends with its boss
        content::LevelDoc doc = lib.readLevelAt(int(i));
        Level level{int(i)};
        LevelUndo* undo = level.undo();
        // Skipped without a failure; the minimum count at the end keeps the test from passing on
        // skips alone. A line of one swipe has nothing to undo before its win.
        if (!undo || doc.solution.size() < 2) continue;
        ASSERT_FALSE(undo->canUndo()) << doc.file << ": nothing to undo at the start";
        std::vector<std::string> before;
        // Stops before the last swipe, which would win the level. With four swipes, 0 to 2 are
        // played, and before[s] holds the state just before swipe s.
        for (size_t s = 0; s + 1 < doc.solution.size(); ++s) {
            before.push_back(level.state());
            level.press(keyOf(doc.solution[s]));
        }
        int shown = level.timeLeft();
        // Counts down without an unsigned index passing below zero: with three states, s is 2, 1,
        // 0.
        for (size_t s = before.size(); s-- > 0;) {
            ASSERT_TRUE(level.undo()->canUndo()) << doc.file << " after swipe " << s + 1;
            level.press(Key::Z, 0.1);
            EXPECT_EQ(level.state(), before[s]) << doc.file << ": undoing swipe " << s + 1;
            EXPECT_LE(level.timeLeft(), shown) << doc.file << ": the clock went back";
            shown = level.timeLeft();
        }
        EXPECT_FALSE(level.undo()->canUndo()) << doc.file;
        // The whole line, last swipe included, can be played from here because the undos have
        // brought the board back to its start.
        for (auto& s : doc.solution) level.press(keyOf(s));
        EXPECT_TRUE(won(level, int(i))) << doc.file << " was not won after the undos";
        ++played;
    }
    EXPECT_GE(played, 50);
}

TEST(Undo, ZBackspaceThePadAndTheButtonEachTakeOneStepBack) {
    Level level{3};
    const std::string start = level.state();
    // Two swipes, so each way of undoing has to work twice in a row to get back to the start. Each
    // round of the loop begins where the one before ended.
    auto swipe = [&] {
        level.press(Key::Right);
        level.press(Key::Up);
    };
    for (Key k : {Key::Z, Key::Backspace, Key::PadX}) {
        swipe();
        level.press(k, 0.1);
        level.press(k, 0.1);
        EXPECT_EQ(level.state(), start);
    }
    swipe();
    SceneObject* button = level.engine().find("Undo");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(level.undo()->undoButton.get(), nullptr);
    level.undo()->undoButton->click();
    level.host.run(0.1);
    level.undo()->undoButton->click();
    level.host.run(0.1);
    EXPECT_EQ(level.state(), start);
    EXPECT_FALSE(level.undo()->undoButton->interactable) << "dimmed with nothing to undo";
}

TEST(Undo, NothingToUndoAndAGlideIsNotUndone) {
    Level level{3};
    const std::string start = level.state();
    level.press(Key::Z, 0.1);
    EXPECT_EQ(level.state(), start);
    EXPECT_TRUE(level.undo()->swipes().empty());
    // Mid-glide: the undo is refused, the swipe stands.
    level.engine().input().pressKey(Key::Right);
    level.host.frames(1);
    level.engine().input().releaseKey(Key::Right);
    level.host.frames(1);
    // One frame after the key's release the characters are still gliding, and undo has to be
    // unavailable although a swipe has been made.
    ASSERT_FALSE(level.undo()->canUndo());
    level.engine().input().pressKey(Key::Z);
    level.host.frames(1);
    level.engine().input().releaseKey(Key::Z);
    // Long enough for the glide to end, so an undo that was merely put off until then would also
    // be caught by the checks below.
    level.host.run(2);
    EXPECT_EQ(level.undo()->swipes().size(), 1u);
    EXPECT_NE(level.state(), start);
}

TEST(Undo, ACoinTakenAndUndoneIsPaidOnceAfterTheWin) {
    // Level 5 brings the coins; play its line, undo and replay every swipe.
    auto& lib = library();
    content::LevelDoc doc = lib.readLevelAt(5);
    Level level{5};
    SavedData& store = level.engine().services().store();
    const int balance = coins::balance(store);
    // Each swipe but the winning one is played, undone and played again, so a coin on the way is
    // taken twice but may be paid once.
    for (size_t s = 0; s + 1 < doc.solution.size(); ++s) {
        const int before = coins::balance(store);
        level.press(keyOf(doc.solution[s]));
        level.press(Key::Z, 0.1);
        EXPECT_EQ(coins::balance(store), before) << "undone swipe " << s + 1 << " kept its coins";
        level.press(keyOf(doc.solution[s]));
    }
    // Without a coin on the line the checks above would prove nothing.
    ASSERT_GT(coins::balance(store), balance) << "the line takes a coin";
    level.press(keyOf(doc.solution.back()));
    ASSERT_TRUE(won(level, 5));
    int onBoard = 0, taken = 0;
    for (SceneObject* o : level.engine().allObjects())
        if (auto* c = o->get<coinScript>()) (c->isActive ? onBoard : taken)++;
    // Each coin counts as 1: with two taken the balance has to rise by 2, and paying again on the
    // replay would make it 4.
    EXPECT_EQ(coins::balance(store), balance + taken) << "each coin taken is paid once";
}

TEST(Undo, BossFightsHaveNoUndo) {
    for (int boss : {21, 42, 63}) {
        Level level{boss};
        LevelUndo* undo = level.undo();
        // A boss scene may have no LevelUndo at all, which satisfies the rule; where there is one,
        // it must offer nothing after a swipe and keep its button hidden.
        if (!undo) continue;
        level.press(Key::Right);
        EXPECT_FALSE(undo->canUndo()) << "scene " << boss;
        EXPECT_FALSE(undo->undoButton && undo->undoButton->object().activeInHierarchy()) << "scene " << boss;
    }
}
