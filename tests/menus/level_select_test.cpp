/*
 * Checks how stored stars and open flags dress level buttons and chapter panels. levelMenu()
 * builds a row of buttons for LvlLockHandler, chapterPanel() wires ChapterStarScript to labels and
 * shades; both scripts read the store as their scene starts up, so every key is set before the
 * helper is called. Buttons begin with all children shown, so a check can tell a button that was
 * dressed from one that was left alone.
 */
#include "menus/chapter_star_script.h"
#include "menus/lvl_lock_handler.h"

#include "menu_fixture.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

// A button as the level menus place it: every child shown.
SceneObject& levelButton(Engine& e, int i) {
    auto& b = e.create("Level" + std::to_string(i));
    // Creation order fixes the child indexes used by shown() and starsShown(): 0 Open, 1 Stars, 2
    // Lock, 3 Number, 4 Frame.
    e.create("Open", &b);
    auto& stars = e.create("Stars", &b);
    for (int s = 0; s < 3; ++s) e.create("Star" + std::to_string(s), &stars);
    e.create("Lock", &b);
    e.create("Number", &b);
    e.create("Frame", &b);
    return b;
}

bool shown(SceneObject& b, int child) { return b.transform().child(child)->object().activeSelf(); }
// Counts the three stars' own flags; whether the Stars object above them is shown plays no part.
int starsShown(SceneObject& b) {
    const Transform& holder = *b.transform().child(1);
    int n = 0;
    for (int s = 0; s < 3; ++s) n += holder.child(s)->object().activeSelf();
    return n;
}

class LevelSelect : public MenuTest {
protected:
    // Button i stands for level first + i, so with first = 43 button 2 is level 45. Keys use level
    // numbers, checks use button indexes.
    LvlLockHandler& levelMenu(int first, int count = 21) {
        h.scene([first, count](Engine& e) {
            std::vector<Ref<SceneObject>> buttons;
            for (int i = 0; i < count; ++i) buttons.push_back(&levelButton(e, i));
            auto& lock = e.create("Menu").add<LvlLockHandler>();
            lock.currentChapter = first;
            lock.Levels = buttons;
        });
        return *h.object("Menu").get<LvlLockHandler>();
    }
    SceneObject& button(int i) { return h.object("Level" + std::to_string(i)); }

    ChapterStarScript& chapterPanel(int need2, int need3) {
        h.scene([need2, need3](Engine& e) {
            auto& s = e.create("Menu").add<ChapterStarScript>();
            s.chapter2Need = need2;
            s.chapter3Need = need3;
            for (auto [field, name] :
                 {std::pair{&s.chapter1starFa, "c1fa"}, {&s.chapter1starEn, "c1en"}, {&s.chapter2starFa, "c2fa"},
                  {&s.chapter2starEn, "c2en"}, {&s.chapter3starFa, "c3fa"}, {&s.chapter3starEn, "c3en"}})
                *field = &labelOn(e, name);
            s.chapter2Shade = &e.create("Shade2");
            s.chapter3Shade = &e.create("Shade3");
        });
        h.frame();
        return *h.object("Menu").get<ChapterStarScript>();
    }
    // Both ends are included: stars(1, 21, 3) writes 21 keys.
    void stars(int first, int last, int each) {
        for (int n = first; n <= last; ++n) h.store().setInt(keys::levelStars(n), each);
    }
};

TEST_F(LevelSelect, AFreshStoreLocksEveryButtonButTheFirst) {
    h.engine().setTimeScale(0);
    // Level 22 has no open key either, yet as the first button it must not be locked.
    levelMenu(22);
    EXPECT_FLOAT_EQ(h.time().timeScale, 1);
    EXPECT_TRUE(shown(button(0), 0) && shown(button(0), 2)) << "the lock pass leaves the first button as placed";
    EXPECT_EQ(starsShown(button(0)), 0);
    for (int i = 1; i < 21; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(shown(button(i), 0));
        EXPECT_TRUE(shown(button(i), 2));
        EXPECT_FALSE(shown(button(i), 3));
        EXPECT_FALSE(shown(button(i), 4));
        EXPECT_EQ(starsShown(button(i)), 0);
    }
}

TEST_F(LevelSelect, OpenLevelsAndTheirStars) {
    h.store().setInt(keys::levelStars(1), 2);  // the first level done with 2 stars...
    h.store().setInt(keys::levelOpen(2), 1);   // ...opened the second
    // Level 3 has stars but no open key, which keeps the star pass apart from the lock pass.
    h.store().setInt(keys::levelStars(3), 3);
    h.store().setInt(keys::levelStars(4), 1);
    levelMenu(1);
    EXPECT_EQ(starsShown(button(0)), 2);
    EXPECT_TRUE(shown(button(1), 0));
    EXPECT_FALSE(shown(button(1), 2));
    EXPECT_TRUE(shown(button(1), 3) && shown(button(1), 4));
    EXPECT_EQ(starsShown(button(2)), 3);
    EXPECT_EQ(starsShown(button(3)), 1);
    EXPECT_TRUE(shown(button(2), 2)) << "stars alone open nothing";
}

TEST_F(LevelSelect, ValuesOutsideTheirRangeLeaveTheButtonAsPlaced) {
    h.store().setInt(keys::levelStars(45), 5);
    h.store().setInt(keys::levelOpen(46), 7);
    // Button 2 is level 45 with 5 stars, button 3 is level 46 with open value 7. Stars fit 0 to 3
    // and the flag 0 or 1, so neither value may change its button.
    levelMenu(43);
    EXPECT_EQ(starsShown(button(2)), 3) << "placed with every star shown";
    EXPECT_TRUE(shown(button(3), 0) && shown(button(3), 2)) << "placed with both looks";
    EXPECT_FALSE(shown(button(4), 0)) << "the neighbours are dressed";
}

TEST_F(LevelSelect, ASingleButtonGetsOnlyItsStars) {
    h.store().setInt(keys::levelStars(1), 1);
    levelMenu(1, 1);
    EXPECT_EQ(starsShown(button(0)), 1);
    EXPECT_TRUE(shown(button(0), 2)) << "the lock pass never touches the first button";
}

TEST_F(LevelSelect, MissingButtonsAreReportedAndSkipped) {
    h.scene([](Engine& e) {
        auto& lock = e.create("Menu").add<LvlLockHandler>();
        lock.currentChapter = 1;
        // Entry 1 is null and entry 2 has none of the children the passes reach by index.
        lock.Levels = {&levelButton(e, 0), nullptr, &e.create("Bare")};
    });
    EXPECT_EQ(errorLines(h.log()), 4) << "one line per skipped step: lock and stars of [1] and of the bare button";
}

TEST_F(LevelSelect, FreshStoreShowsZeroOfSixtyAndClosedChapters) {
    // A need of 1 is the lowest that a total of 0 fails to meet.
    auto& s = chapterPanel(1, 1);
    for (const char* label : {"c1en", "c2en", "c3en"}) EXPECT_EQ(h.object(label).get<TextLabel>()->text, "0/60") << label;
    for (const char* label : {"c1fa", "c2fa", "c3fa"}) EXPECT_EQ(h.object(label).get<TextLabel>()->text, "۰/۶۰") << label;
    EXPECT_FALSE(s.is2Open);
    EXPECT_FALSE(s.is3Open);
    EXPECT_TRUE(s.chapter2Shade->activeSelf());
}

TEST_F(LevelSelect, ATotalEqualToTheNeedOpensTheChapter) {
    for (int total : {29, 30}) {
        // Each total gets a harness of its own, so the stars of one run are not in the store of
        // the next.
        Harness fresh;
        // Ten levels of chapter 1 with 3 stars, less one star for 29.
        for (int n = 1; n <= 10; ++n) fresh.store().setInt(keys::levelStars(n), 3);
        if (total == 29) fresh.store().setInt(keys::levelStars(10), 2);
        fresh.scene([](Engine& e) {
            auto& s = e.create("Menu").add<ChapterStarScript>();
            s.chapter2Need = 30;
            s.chapter3Need = 30;
            s.chapter2Shade = &e.create("Shade2");
        });
        fresh.frame();
        auto& s = *fresh.object("Menu").get<ChapterStarScript>();
        EXPECT_EQ(s.is2Open, total == 30) << total;
        EXPECT_EQ(s.chapter2Shade->activeSelf(), total != 30) << total;
        // Chapter 3 has the same need of 30 and stays closed: chapter 1's stars do not count
        // towards it.
        EXPECT_FALSE(s.is3Open);
    }
}

TEST_F(LevelSelect, ABoughtChapterOpensWithAnyTotal) {
    h.store().setInt(keys::kChapter3Bought, 1);
    stars(43, 62, 3);  // chapter 3's own stars open nothing
    auto& s = chapterPanel(60, 60);
    EXPECT_TRUE(s.is3Open);
    EXPECT_FALSE(s.chapter3Shade->activeSelf());
    // The bought flag covers chapter 3 alone; chapter 2 still lacks its 60 stars.
    EXPECT_FALSE(s.is2Open);
}

TEST_F(LevelSelect, EachChapterCountsTheTwentyLevelsBeforeItsLastScene) {
    stars(1, 21, 3);   // 21, the boss scene, counts nowhere
    stars(22, 42, 2);  // so does 42
    stars(43, 63, 1);  // 62 counts, 63 does not
    chapterPanel(100, 100);
    // 20 levels with 3, 2 and 1 stars give 60, 40 and 20; counting the last scenes too would give
    // 63, 42 and 21.
    EXPECT_EQ(h.object("c1en").get<TextLabel>()->text, "60/60");
    EXPECT_EQ(h.object("c2fa").get<TextLabel>()->text, "۴۰/۶۰");
    EXPECT_EQ(h.object("c3en").get<TextLabel>()->text, "20/60");
}

}  // namespace
