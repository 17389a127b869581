// The advice on the built-in levels: "no way out" exactly where the level's
// play graph has no win left, and a next swipe that keeps to a shortest line.
#include <gtest/gtest.h>

#include <algorithm>

#include "real_content.h"
#include "under_sanitizer.h"
#include "tools/play_advice.h"
#include "tools/play_graph.h"

using namespace zubo;
using namespace zubo::tools;

namespace {

constexpr size_t kLivePositions = e2e::kUnderAddressSanitizer ? 300 : 2000;
constexpr size_t kDeadPositions = e2e::kUnderAddressSanitizer ? 100 : 500;

std::vector<int> modelledLevels() {
    std::vector<int> out;
    const auto& lib = e2e::library();
    for (size_t i = 0; i < lib.scenes().size(); ++i)
        if (lib.scenes()[i].isLevel && modelOf(lib.readLevelAt(int(i))).unsupported.empty()) out.push_back(int(i));
    return out;
}

}  // namespace

TEST(PlayAdviceOnTheLevels, TakingTheSecondCoinOfLevelFiveLeavesNoWayOut) {
    const SolverLevel L = modelOf(e2e::library().readLevelAt(5));
    EXPECT_TRUE(adviseAfter(L, {}).wayOut);
    Advice a = adviseAfter(L, {Swipe::Left, Swipe::Down, Swipe::Left});
    ASSERT_TRUE(a.known);
    EXPECT_FALSE(a.wayOut);
}

class EveryPosition : public ::testing::TestWithParam<int> {};

// Every position of a graph of up to 2,000 positions with a win left and 500
// without; evenly spread ones of that many in larger graphs, where each
// search from a position is longer.
TEST_P(EveryPosition, NoWayOutExactlyWhereThePlayGraphHasNoWinLeft) {
    const SolverLevel L = modelOf(e2e::library().readLevelAt(GetParam()));
    const PlayGraph g = explore(L);
    ASSERT_TRUE(g.complete);
    const std::vector<int> toWin = g.toWin();
    const size_t dead = size_t(std::count(toWin.begin(), toWin.end(), -1)), live = toWin.size() - dead;
    const size_t liveStride = std::max<size_t>(1, live / kLivePositions);
    const size_t deadStride = std::max<size_t>(1, dead / kDeadPositions);
    for (size_t p = 0, seenLive = 0, seenDead = 0; p < g.states.size(); ++p) {
        if (toWin[p] >= 0 ? seenLive++ % liveStride != 0 : seenDead++ % deadStride != 0) continue;
        const Advice a = adviseAt(L, g.states[p]);
        ASSERT_TRUE(a.known) << "position " << p;
        ASSERT_EQ(a.wayOut, toWin[p] >= 0) << "position " << p;
        if (!a.wayOut || toWin[p] == 0) continue;
        ASSERT_EQ(a.swipesToWin, toWin[p]) << "position " << p;
        const int n = g.next[p][size_t(a.next)];
        ASSERT_GE(n, 0) << "position " << p << ": the hint's swipe is not taken";
        ASSERT_EQ(toWin[size_t(n)], toWin[p] - 1) << "position " << p << ": the hint leaves the shortest line";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, EveryPosition, ::testing::ValuesIn(modelledLevels()),
                         [](const auto& info) { return "scene" + std::to_string(info.param); });
