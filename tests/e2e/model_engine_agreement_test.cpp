// The solver's model and the game keep one set of rules: for every regular
// level of the scene list, seeded random lines of up to par + 3 swipes are
// played in both from the start, and after each swipe the characters' cells
// (the lantern's among them, escalator rides included), the doors, the lit
// bombs, the inverter and won or lost must agree. A bug's round and a
// cannon's column kill at every moment in the model and only at the wrong
// one in the game, so a line the model loses there ends uncompared.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "actors/bomb_script.h"
#include "movement/inverse_movement.h"
#include "real_content.h"
#include "tools/level_run.h"
#include "tools/level_solver.h"
#include "under_sanitizer.h"

using namespace zubo;
using namespace zubo::tools;

namespace {

// A fifth of the lines under AddressSanitizer.
constexpr int kLines = e2e::kUnderAddressSanitizer ? 40 : 200;

// The regular levels: a boss fight has no goal for the model to reach.
std::vector<int> levelScenes() {
    std::vector<int> out;
    const auto& lib = e2e::library();
    for (size_t i = 0; i < lib.scenes().size(); ++i)
        if (lib.scenes()[i].isLevel && !modelOf(lib.readLevelAt(int(i))).goals.empty()) out.push_back(int(i));
    return out;
}

std::string describe(const SolverLevel& L, const State& s, bool won, bool lost) {
    std::ostringstream o;
    std::vector<Cell> movers = s.movers;
    std::sort(movers.begin(), movers.end());
    o << "characters";
    for (auto& c : movers) o << " (" << c.x << "," << c.y << ")";
    o << "; doors";
    for (size_t d = 0; d < L.doors.size(); ++d)
        o << " (" << L.doors[d].cell.x << "," << L.doors[d].cell.y << ")" << ((s.doorsOpen >> d & 1) ? "open" : "shut");
    o << "; lit bombs";
    for (size_t b = 0; b < L.bombs.size(); ++b)
        if (s.lit >> b & 1) o << " (" << L.bombs[b].x << "," << L.bombs[b].y << ")";
    o << "; " << (s.inverse ? "inverted" : "not inverted") << (won ? "; won" : "") << (lost ? "; lost" : "");
    return o.str();
}

// What the game shows, in the model's terms: its doors are the model's,
// found by their cells (a door that no button or switch lists is left out:
// the game never makes it block, whatever its tag).
State gameState(LevelRun& run, const SolverLevel& L, const std::vector<char>& listed) {
    State s;
    // In the model's order: its players from the game's players, its "guys"
    // (the lantern) from the game's.
    std::vector<Cell> players, guys;
    for (auto [x, y] : run.characterCells()) players.push_back({x, y});
    for (SceneObject* o : run.host.engine().findAllWithTag("guys"))
        guys.push_back({int(std::lround(o->transform().position().x)), int(std::lround(o->transform().position().y))});
    for (size_t i = 0, p = 0, g = 0; i < L.movers.size(); ++i)
        if (L.guy[i] && g < guys.size()) s.movers.push_back(guys[g++]);
        else if (!L.guy[i] && p < players.size()) s.movers.push_back(players[p++]);
    for (Component* c : run.host.engine().components())
        if (auto* bomb = dynamic_cast<BombScript*>(c); bomb && bomb->hit)
            for (size_t b = 0; b < L.bombs.size(); ++b) {
                Vec3 p = bomb->transform().position();
                if (std::lround(p.x) == L.bombs[b].x && std::lround(p.y) == L.bombs[b].y) s.lit |= uint64_t(1) << b;
            }
    for (size_t d = 0; d < L.doors.size(); ++d) {
        bool open = !listed[d];
        if (listed[d])
            for (const char* tag : {"open", "close"})
                for (SceneObject* o : run.host.engine().findAllWithTag(tag)) {
                    Vec3 p = o->transform().position();
                    if (std::lround(p.x) == L.doors[d].cell.x && std::lround(p.y) == L.doors[d].cell.y)
                        open = std::string(tag) == "open";
                }
        if (open) s.doorsOpen |= uint64_t(1) << d;
    }
    s.inverse = InverseMovement::isInverse;
    return s;
}

class ModelAndGame : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(ModelAndGame, AgreeAfterEverySwipeOfRandomLines) {
    const auto& lib = e2e::library();
    const int index = GetParam();
    const std::string file = lib.scenes()[size_t(index)].file;
    const content::LevelDoc level = lib.readLevelAt(index);
    const SolverLevel L = modelOf(level);
    ASSERT_EQ(L.unsupported, "") << file;
    const SolverLevel safe = withoutHazards(L);
    const int par = int(solve(L).swipes.size());
    ASSERT_GT(par, 0) << file;
    std::vector<char> listed(L.doors.size(), 0);
    for (auto& t : L.triggers)
        for (int d : t.doors) listed[size_t(d)] = 1;

    // The lines as the model plays them, each cut where play ends (a win, a
    // loss, or a swipe the model does not follow); a line that another one
    // starts with is played as part of it.
    std::mt19937 rng{uint32_t(index)};
    std::set<std::vector<Swipe>> lines;
    for (int n = 0; n < kLines; ++n) {
        std::vector<Swipe> line;
        State s = startOf(L);
        for (int k = 0; k < par + 3; ++k) {
            line.push_back(Swipe(rng() % 4));
            Outcome o = applySwipe(L, s, line.back());
            if (o != Outcome::Moved || isWon(L, s)) break;
        }
        lines.insert(line);
    }
    int played = 0;
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        auto later = std::next(it);
        if (later != lines.end() && later->size() > it->size() && std::equal(it->begin(), it->end(), later->begin()))
            continue;
        ++played;
        LevelRun run(lib, index);
        ASSERT_TRUE(run.loaded()) << file;
        State model = startOf(L);
        std::string words;
        for (size_t k = 0; k < it->size(); ++k) {
            const Swipe w = (*it)[k];
            words += std::string(k ? " " : "") + swipeName(w);
            State unharmed = model;
            Outcome o = applySwipe(L, model, w);
            if (o == Outcome::Unsound) break;  // the game plays it, the model does not say how
            if (o == Outcome::Lost && applySwipe(safe, unharmed, w) != Outcome::Lost) break;  // a bug or a bullet
            run.swipe(swipeName(w));
            const bool modelLost = o == Outcome::Lost, modelWon = !modelLost && isWon(L, model);
            // A long grid glide ends late in the second: give what its last
            // cells set off (the goal's check, a spike) time to happen.
            if (modelWon) run.awaitWin();
            if (modelLost && !run.lost()) run.host.run(0.5);
            const bool gameWon = run.won(), gameLost = run.lost();
            State game = gameState(run, L, listed);
            State expected = canonical(L, model), seen = canonical(L, game);
            const bool agree = modelLost ? gameLost && !gameWon
                                         : gameWon == modelWon && !gameLost && expected.movers == seen.movers &&
                                               expected.doorsOpen == seen.doorsOpen && expected.lit == seen.lit &&
                                               expected.inverse == seen.inverse;
            if (!agree) {
                ADD_FAILURE() << file << ": the line \"" << words << "\" differs at swipe " << k + 1 << " ("
                              << swipeName(w) << ")\n  model: "
                              << (modelLost ? "lost" : describe(L, expected, modelWon, false)) << "\n  game:  "
                              << describe(L, seen, gameWon, gameLost);
                break;
            }
            if (modelLost || modelWon) break;
        }
    }
    EXPECT_GT(played, 0);
}

TEST(ModelAndGame, CoverEveryRegularLevel) { EXPECT_EQ(levelScenes().size(), 60u); }

INSTANTIATE_TEST_SUITE_P(EveryLevel, ModelAndGame, ::testing::ValuesIn(levelScenes()),
                         [](const ::testing::TestParamInfo<int>& info) { return "scene" + std::to_string(info.param); });
