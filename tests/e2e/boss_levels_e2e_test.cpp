// The bosses as levels of their own, on the real content: each is titled by
// its name in both languages, where the other levels read "Level N"; and in
// its chapter's level grid, on a prepared store, the boss's tile is locked
// until its level is reached, opens the fight for a heart once reached, still
// does once the boss is beaten (a beaten boss can be fought again), and shows
// that it was beaten.
#include <gtest/gtest.h>

#include <string>

#include "core/global_control.h"
#include "platform/media.h"
#include "core/saved_keys.h"
#include "real_game.h"

using namespace zubo;

namespace {

struct Boss {
    const char* menu;
    int scene;
    const char* killed;
};
const Boss kBosses[] = {{"Chapter1LevelsMenu", 21, keys::kBoss1Killed},
                        {"Chapter2LevelsMenu", 42, keys::kBoss2Killed},
                        {"Chapter3LevelsMenu", 63, keys::kBoss3Killed}};

struct Saved {
    const char* what;
    bool reached, beaten;
    int stars;
};
const Saved kSaves[] = {{"not reached", false, false, 0},
                        {"reached", true, false, 0},
                        {"beaten", true, true, 0},
                        {"beaten, and a star record", true, true, 2}};

// The object at `path` ("Boss Tile/Stars/Star 1") below the boss's tile.
SceneObject* below(SceneObject& tile, const std::string& path) {
    SceneObject* o = &tile;
    size_t from = 0;
    while (o && from < path.size()) {
        size_t to = path.find('/', from);
        const std::string name = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
        SceneObject* next = nullptr;
        for (int i = 0; i < o->transform().childCount(); ++i)
            if (o->transform().child(i)->object().name() == name) next = &o->transform().child(i)->object();
        o = next;
        from = to == std::string::npos ? path.size() : to + 1;
    }
    return o;
}

bool shown(SceneObject& tile, const std::string& path) {
    SceneObject* o = below(tile, path);
    return o && o->activeInHierarchy();
}

int starsShown(SceneObject& tile) {
    int n = 0;
    for (const char* s : {"Stars/Star 1", "Stars/Star 2", "Stars/Star 3"}) n += shown(tile, s);
    return n;
}

}  // namespace

TEST(BossTile, LockedUntilReachedThenFoughtAgainAndAgainWithItsMark) {
    for (const Boss& boss : kBosses)
        for (const Saved& save : kSaves) {
            SCOPED_TRACE(std::string(boss.menu) + ", " + save.what);
            e2e::RealGame g;
            SavedData& store = g.host.store();
            if (save.reached) store.setInt(keys::levelOpen(boss.scene), 1);
            if (save.beaten) store.setInt(boss.killed, 1);
            if (save.stars) store.setInt(keys::levelStars(boss.scene), save.stars);
            Engine& e = g.host.engine();
            g.open(e.sceneIndexOf(boss.menu));
            ASSERT_EQ(e.activeSceneName(), boss.menu);

            SceneObject* tile = e.find("Boss Tile");
            ASSERT_TRUE(tile);
            EXPECT_EQ(shown(*tile, "Lock"), !save.reached);
            EXPECT_EQ(shown(*tile, "Face"), save.reached);
            EXPECT_EQ(shown(*tile, "Name"), save.reached);
            EXPECT_EQ(shown(*tile, "Boss Beaten"), save.beaten);
            EXPECT_EQ(starsShown(*tile), save.stars);

            const int hearts = GlobalControl::Instance->life;
            g.play("press Boss Tile\nframes 5");
            if (save.reached) {
                EXPECT_EQ(e.activeSceneIndex(), boss.scene);
                EXPECT_EQ(GlobalControl::Instance->life, hearts - 1);
            } else {
                EXPECT_EQ(e.activeSceneName(), boss.menu) << "a boss not reached stays locked";
                EXPECT_EQ(GlobalControl::Instance->life, hearts);
            }
        }
}

TEST(BossLevel, TitledByItsBossWhereTheOtherLevelsReadTheirNumber) {
    struct Title {
        int scene;
        const char *en, *fa;
    };
    const Title titles[] = {{5, "Level 5", "مرحله ۵"},
                            {25, "Level 4", "مرحله ۴"},
                            {21, "The jungle boss", "غول جنگل"},
                            {42, "The frost monster", "هیولای یخی"},
                            {63, "The pumpkin king", "پادشاه کدو"}};
    e2e::RealGame g;
    for (const Title& t : titles) {
        SCOPED_TRACE(t.scene);
        g.open(t.scene);
        std::string en, fa;
        for (SceneObject* o : g.host.engine().allObjects()) {
            if (o->name() == "Level Title") en = o->get<TextLabel>()->text;
            if (o->name() == "Level Title Fa") fa = o->get<TextLabel>()->text;
        }
        EXPECT_EQ(en, t.en);
        EXPECT_EQ(fa, t.fa);
    }
}
