// The real content, headless: every level of chapter 1 is won from its
// solver's solution in its par, writing the next level's lock and the stars;
// the jungle boss at the end is beaten by its stored swipes and pays once;
// every level of the game has a note of its own and a hint; and the content
// checker passes on it.
#include <gtest/gtest.h>

#include <map>

#include "app/headless_run.h"
#include "content/content_library.h"
#include "real_content.h"
#include "under_sanitizer.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "tools/content_check.h"
#include "tools/level_solver.h"
#include "movement/moveable_cell.h"
#include "platform/media.h"

using namespace zubo;

namespace {

using e2e::library;

}  // namespace

TEST(Content, TheCheckerPassesOnTheBuiltInContent) {
    tools::CheckOptions options;
    options.workers = 2;
    auto problems = tools::checkContent(library(), options);
    for (auto& p : problems) ADD_FAILURE() << p;
}

// The note over the board and the bought hint, as a player reads them.
TEST(Levels, EveryLevelHasANoteOfItsOwnInBothLanguagesAHintAndStarsItsParEarns) {
    auto& lib = library();
    std::map<std::string, std::string> seen;  // text -> the level that uses it
    auto once = [&seen](const std::string& text, const std::string& file) {
        auto [at, fresh] = seen.emplace(text, file);
        EXPECT_TRUE(fresh) << file << " repeats \"" << text << "\" of " << at->second;
    };
    int levels = 0;
    for (size_t i = 0; i < lib.scenes().size(); ++i) {
        if (!lib.scenes()[i].isLevel) continue;
        content::LevelDoc level = lib.readLevelAt(int(i));
        ++levels;
        std::string en, fa;
        for (auto& extra : level.extras)
            if (extra.value("name", "") == "Level Note")
                for (auto& child : extra["children"])
                    for (auto& comp : child["components"])
                        if (comp.value("type", "") == "TextLabel")
                            (child.value("tag", "") == "persian" ? fa : en) = comp.value("text", "");
        EXPECT_FALSE(en.empty()) << level.file << " has no note in English";
        EXPECT_FALSE(fa.empty()) << level.file << " has no note in Persian";
        if (!en.empty()) once(en, level.file);
        if (!fa.empty()) once(fa, level.file);
        ASSERT_FALSE(level.solution.empty()) << level.file << ": a bought hint would show no way";
        EXPECT_EQ(int(level.solution.size()), level.par) << level.file << ": the hint is the fewest-swipe line";
        std::string line;
        for (auto& s : level.solution) line += s + " ";
        once(line, level.file);
        // A slow thinker, half a minute a swipe, still finishes (the stars the
        // par line earns are played in level_clock_e2e_test.cpp).
        const int time = level.numbers.value("time", 0), three = level.numbers.value("threeStars", 0);
        EXPECT_GT(time, 30 * level.par) << level.file;
        EXPECT_GT(time, three) << level.file;
        EXPECT_GT(three, level.numbers.value("twoStars", 0)) << level.file;
        EXPECT_GT(level.numbers.value("twoStars", 0), level.numbers.value("oneStar", 0)) << level.file;
    }
    EXPECT_EQ(levels, 63);
}

TEST(Chapter1, EveryLevelIsWonFromItsSolutionInPar) {
    auto& lib = library();
    int played = 0;
    for (int index = 1; index <= 20; ++index) {
        const auto& entry = lib.scenes()[size_t(index)];
        if (!entry.isLevel || entry.file.find("chapter1/") == std::string::npos) continue;
        content::LevelDoc level = lib.readLevelAt(index);
        tools::SolverLevel model = tools::modelOf(level);
        tools::Solution sol = tools::solve(model);
        ASSERT_TRUE(sol.solved) << entry.file << ": " << sol.why;
        EXPECT_EQ(int(sol.swipes.size()), level.par) << entry.file;

        HeadlessHost host;
        host.engine().setSceneList(lib.sceneEntries());
        ASSERT_TRUE(host.engine().loadSceneNow(index)) << entry.file;
        host.frames(5);
        // At a player's pace, given the time a long grid glide takes.
        const std::string after = model.grid ? "\nrealwait 1.5\n" : "\nrealwait 0.5\n";
        std::string script;
        for (auto s : sol.swipes) script += std::string("swipe ") + tools::swipeName(s) + after;
        ASSERT_EQ(app::runScript(host, script, entry.file), "");
        host.run(2);
        EXPECT_EQ(host.store().getInt(std::to_string(index + 1) + "isLocked"), 1) << entry.file << " was not won";
        EXPECT_GE(host.store().getInt(std::to_string(index) + "star"), 1) << entry.file;
        EXPECT_FLOAT_EQ(host.engine().time().timeScale, 0) << "the result pop-up freezes the game";
        ++played;
    }
    EXPECT_EQ(played, 20) << "every scene of chapter 1 before the boss is a level the solver proves";
}

TEST(Chapter1, OneSwipeShortOfTheSolutionDoesNotWin) {
    auto& lib = library();
    content::LevelDoc level = lib.readLevelAt(3);
    tools::Solution sol = tools::solve(tools::modelOf(level));
    ASSERT_TRUE(sol.solved);
    HeadlessHost host;
    host.engine().setSceneList(lib.sceneEntries());
    ASSERT_TRUE(host.engine().loadSceneNow(3));
    host.frames(5);
    std::string script;
    for (size_t i = 0; i + 1 < sol.swipes.size(); ++i)
        script += std::string("swipe ") + tools::swipeName(sol.swipes[i]) + "\nrealwait 0.5\n";
    ASSERT_EQ(app::runScript(host, script, "short"), "");
    host.run(2);
    EXPECT_EQ(host.store().getInt("4isLocked"), 0);
}

namespace {

// A long glide across the arena takes a second and a half.
std::string bossScript(const std::vector<std::string>& swipes, size_t count) {
    std::string script;
    for (size_t i = 0; i < count && i < swipes.size(); ++i) script += "swipe " + swipes[i] + "\nrealwait 1.5\n";
    return script;
}

// The Persian copy is hidden while the game speaks English, so look among all children.
std::string rewardText(SceneObject& panel, const std::string& name) {
    Transform& t = panel.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.child(i)->object().name() == name)
            if (auto* label = t.child(i)->object().get<TextLabel>()) return label->text;
    return "<no " + name + ">";
}

}  // namespace

TEST(Chapter1, TheJungleBossIsBeatenByItsTwoSwitchesAndPaysOnce) {
    auto& lib = library();
    const int index = 21;
    content::LevelDoc level = lib.readLevelAt(index);
    EXPECT_EQ(level.model, "grid");
    ASSERT_FALSE(level.solution.empty());
    HeadlessHost host;
    host.engine().setSceneList(lib.sceneEntries());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first defeat" : "second defeat");
        ASSERT_TRUE(host.engine().loadSceneNow(index));
        host.frames(5);
        ASSERT_EQ(app::runScript(host, bossScript(level.solution, level.solution.size() - 1), "short"), "");
        host.run(2);
        EXPECT_EQ(host.store().getInt(keys::kBoss1Killed), round) << "one swipe short does not beat it";
        ASSERT_EQ(app::runScript(host, bossScript({level.solution.back()}, 1), level.file), "");
        host.run(2);
        EXPECT_EQ(host.store().getInt(keys::kBoss1Killed), 1);
        EXPECT_EQ(host.store().getInt(keys::kTotalCoins), 50) << "the reward is paid at the first defeat only";
        SceneObject* won = host.engine().find("Boss Won");
        ASSERT_TRUE(won);
        EXPECT_GT(won->transform().localScale().x, 0.9f) << "the victory pop-up shows";
        EXPECT_EQ(rewardText(*won, "Reward"), round == 0 ? "+ 50" : "+ 0");
        EXPECT_EQ(rewardText(*won, "Reward Fa"), round == 0 ? "+ ۵۰" : "+ ۰");
        for (SceneObject* p : host.engine().findAllWithTag("Player")) {
            auto* cell = p->get<Grid::MoveableCell>();
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->moveSpeed, 0) << "the beaten boss freezes the players";
        }
        EXPECT_EQ(host.engine().activeSceneIndex(), index);
        for (auto& line : host.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST(Chapter1, StoppingInTheJungleBossGunsRowCostsTheAttempt) {
    auto& lib = library();
    HeadlessHost host;
    host.engine().setSceneList(lib.sceneEntries());
    ASSERT_TRUE(host.engine().loadSceneNow(21));
    host.frames(5);
    // Up under the boss, right over the first switch, then up into the row its
    // right gun sweeps.
    ASSERT_EQ(app::runScript(host, bossScript({"up", "right"}, 2) + "swipe up\nrealwait 1\n", "into the guns"), "");
    EXPECT_TRUE(host.engine().findAllWithTag("Player").empty()) << "a bullet hit the character";
    host.run(2);
    ASSERT_EQ(host.engine().findAllWithTag("Player").size(), 1u) << "the attempt starts again";
    EXPECT_EQ(host.engine().findAllWithTag("Player")[0]->transform().position().x, 5) << "back at the start";
    EXPECT_EQ(host.store().getInt(keys::kBoss1Killed), 0);
}
