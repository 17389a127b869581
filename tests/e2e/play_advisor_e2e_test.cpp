// The advice in the game, headless on the built-in levels: the "no way out"
// line shows within 0.2 s of the rest that leaves no win and goes with the
// undo that brings one back; a bought hint's arrows, followed swipe by swipe
// from a wrong turn, win the level in the fewest swipes from there; and the
// hint no longer restarts the level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/coins.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "level/in_level_ui.h"
#include "level/level_undo.h"
#include "platform/engine.h"
#include "platform/saved_data.h"
#include "real_content.h"
#include "tools/level_rules.h"
#include "tools/play_advice.h"

using namespace zubo;
using namespace zubo::tools;

namespace {

struct Level {
    HeadlessHost host;
    LevelRules rules{e2e::library()};
    int index;
    explicit Level(int i, bool hint = false) : index(i) {
        host.engine().services().provide<LevelRules>(rules);
        if (hint) host.engine().services().store().setInt(keys::levelHint(i), 1);
        host.engine().setSceneList(e2e::library().sceneEntries());
        EXPECT_TRUE(host.engine().loadSceneNow(i));
        host.frames(5);
    }
    Engine& engine() { return host.engine(); }
    // A swipe as its arrow key, then the time for its glides to end and 0.2 s more.
    void swipe(Swipe s) {
        const Key k[] = {Key::Right, Key::Left, Key::Up, Key::Down};
        engine().input().pressKey(k[int(s)]);
        host.frames(1);
        engine().input().releaseKey(k[int(s)]);
        LevelUndo* undo = engine().findObjectOfType<LevelUndo>();
        for (int f = 0; f < 600 && undo && !undo->atRest(); ++f) host.frames(1);
        host.run(0.2);
    }
    bool shown(const std::string& name) {
        SceneObject* o = engine().find(name);
        return o && o->activeInHierarchy();
    }
    // The way the first arrow points, or -1 when none shows.
    int arrowWay() {
        SceneObject* a = engine().find("Hint Arrow 1");
        if (!a || !a->activeInHierarchy()) return -1;
        const int deg = int(std::lround(a->transform().rotation()));
        return deg == 0 ? 0 : deg == 180 || deg == -180 ? 1 : deg == 90 ? 2 : 3;
    }
    bool won() { return engine().services().store().getInt(std::to_string(index + 1) + "isLocked", 0) == 1; }
};

}  // namespace

TEST(PlayAdvisor, NoWayOutShowsAtTheDeadEndAndGoesWithTheUndo) {
    // Level 5's coins lead into a corner: the line shows from the first rest
    // the model finds no win from, and not before.
    Level L(5);
    const SolverLevel* model = L.rules.of(5);
    ASSERT_NE(model, nullptr);
    const std::vector<Swipe> line = {Swipe::Left, Swipe::Down, Swipe::Left};
    std::vector<Swipe> played;
    bool deadSeen = false;
    EXPECT_FALSE(L.shown("No Way Out"));
    for (Swipe s : line) {
        played.push_back(s);
        L.swipe(s);
        const bool dead = !adviseAfter(*model, played).wayOut;
        deadSeen = deadSeen || dead;
        EXPECT_EQ(L.shown("No Way Out"), dead) << played.size() << " swipes";
    }
    ASSERT_TRUE(deadSeen);
    // Back to where a win was still reachable.
    while (!adviseAfter(*model, played).wayOut) {
        played.pop_back();
        L.engine().findObjectOfType<LevelUndo>()->Undo();
        for (int f = 0; f < 30; ++f) L.host.frames(1);
    }
    EXPECT_FALSE(L.shown("No Way Out"));
}

TEST(PlayAdvisor, FollowingTheArrowsFromAWrongTurnWinsInTheFewestSwipesFromThere) {
    // Levels of the ray floor, the grid, escalators and a walker.
    for (int scene : {9, 24, 44, 53}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Level L(scene, true);
        const SolverLevel* model = L.rules.of(scene);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(L.arrowWay(), int(adviseAfter(*model, {}).next)) << "the arrow shows from the start";
        // A first swipe off the shortest line, where one leaves a win.
        std::vector<Swipe> played;
        for (int w = 0; w < 4 && played.empty(); ++w) {
            const Advice a = adviseAfter(*model, {Swipe(w)});
            if (a.known && a.wayOut && a.swipesToWin >= adviseAfter(*model, {}).swipesToWin) played = {Swipe(w)};
        }
        ASSERT_FALSE(played.empty());
        L.swipe(played[0]);
        const int fewest = adviseAfter(*model, played).swipesToWin;
        int swipes = 0;
        for (; swipes < fewest && !L.won(); ++swipes) {
            const int way = L.arrowWay();
            ASSERT_GE(way, 0) << "after " << swipes << " swipes by the arrows";
            L.swipe(Swipe(way));
        }
        L.host.run(2);
        EXPECT_TRUE(L.won());
        EXPECT_EQ(swipes, fewest);
    }
}

TEST(PlayAdvisor, ABoughtHintKeepsTheLevelAsItIs) {
    Level L(5);
    SavedData& store = L.engine().services().store();
    coins::add(store, 50 - coins::balance(store));
    L.swipe(Swipe::Up);
    const int32_t balance = coins::balance(store);
    auto* ui = L.engine().findObjectOfType<InLevelUI>();
    ui->PauseButton();
    ui->HintButton();
    ui->HintButtonAccept();
    L.host.run(0.5);
    EXPECT_EQ(coins::balance(store), balance - 20);
    EXPECT_EQ(L.engine().findObjectOfType<LevelUndo>()->swipes().size(), 1u) << "not restarted";
    EXPECT_GT(L.engine().time().timeScale, 0) << "back in play";
    EXPECT_EQ(L.arrowWay(), int(adviseAfter(*L.rules.of(5), {Swipe::Up}).next));
}
