// Every level the scene list holds, played from its stored line (or, where it
// stores none, the solver's) at 30, 60 and 144 frames a second and with a
// seeded jittery frame time, each from 12 start phases between two physics
// steps, by swipes and by arrow keys: every run wins, and after each swipe
// every character rests where it rests in every other run. A swipe's outcome
// is the level's, never the frame's. Boss fights run in real time: their
// lines keep their cadence and must win at every pace, wherever the
// characters rest on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_content.h"
#include "tools/level_run.h"
#include "tools/level_solver.h"
#include "under_sanitizer.h"

using namespace zubo;

namespace {

std::vector<int> levelIndices() {
    std::vector<int> out;
    const auto& scenes = e2e::library().scenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].isLevel) out.push_back(int(i));
    return out;
}

// Every start phase, or under AddressSanitizer three of the twelve (0, 5 and
// 10: each pace still played by swipes and by keys).
std::vector<tools::PlayPace> paces() {
    std::vector<tools::PlayPace> out;
    const double step = 0.02;
    const int every = e2e::kUnderAddressSanitizer ? 5 : 1;
    for (double fps : {30.0, 60.0, 144.0})
        for (int k = 0; k < 12; k += every) {
            tools::PlayPace p;
            p.frameSeconds = 1 / fps;
            p.startOffset = step * k / 12;
            p.keys = k % 2 == 1;
            out.push_back(p);
        }
    for (int k = 0; k < 12; k += every) {
        tools::PlayPace p;
        p.jitterSeed = uint64_t(k) + 1;
        p.startOffset = step * k / 12;
        p.keys = k % 3 == 2;
        out.push_back(p);
    }
    return out;
}

std::vector<std::string> storedLine(const content::LevelDoc& level) {
    if (!level.solution.empty()) return level.solution;
    std::vector<std::string> line;
    tools::Solution s = tools::solve(tools::modelOf(level));
    for (auto w : s.swipes) line.push_back(tools::swipeName(w));
    return line;
}

class FramePhase : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(FramePhase, EveryPaceWinsAndEverySwipeRestsAlike) {
    auto& lib = e2e::library();
    const int index = GetParam();
    const std::string file = lib.scenes()[size_t(index)].file;
    const content::LevelDoc level = lib.readLevelAt(index);
    const std::vector<std::string> line = storedLine(level);
    ASSERT_FALSE(line.empty()) << file << ": no stored line and none the solver finds";
    const bool boss = tools::LevelRun(lib, index).hasBoss();

    std::vector<std::string> places;  // after each swipe, from the first run
    std::string first;
    for (const tools::PlayPace& pace : paces()) {
        const std::string where = file + " at " + pace.name();
        tools::LevelRun run(lib, index, pace);
        ASSERT_TRUE(run.loaded()) << where;
        bool apart = false;
        for (size_t n = 0; n < line.size() && !apart; ++n) {
            if (run.won()) break;
            ASSERT_TRUE(run.swipe(line[n])) << where;
            const std::string rest = run.restPlaces();
            if (n == places.size()) places.push_back(rest);
            if (!boss && rest != places[n]) {
                ADD_FAILURE() << where << ": after swipe " << n + 1 << " (" << line[n] << ") the characters rest at\n  "
                              << rest << "\nwhere at " << first << " they rest at\n  " << places[n];
                apart = true;
            }
            // A chapter's last scene may lead on to its ending after the last swipe.
            if (run.leftLevel()) {
                EXPECT_TRUE(run.won() || n + 1 == line.size())
                    << where << ": the level ended after swipe " << n + 1 << " of " << line.size() << " without a win";
                break;
            }
        }
        if (first.empty()) first = pace.name();
        if (apart) continue;
        run.awaitWin();
        EXPECT_TRUE(run.won() || run.leftLevel()) << where << ": the line does not win";
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, FramePhase, ::testing::ValuesIn(levelIndices()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = e2e::library().scenes()[size_t(info.param)].file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
