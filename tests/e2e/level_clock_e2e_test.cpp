// The stars of the real content as a player earns them: the par line of every
// regular level, played after reading its note for longer than the three
// stars allow, keeps three stars at 10 seconds a swipe and two at 20; the
// clock starts at the first swipe.
#include <gtest/gtest.h>

#include <string>

#include "content/content_library.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/scripted_swipe.h"
#include "platform/engine.h"
#include "real_content.h"
#include "under_sanitizer.h"

using namespace zubo;

namespace {

using e2e::library;

// Idle seconds in quarter-second frames: nothing the player moved is moving.
void idle(HeadlessHost& host, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) host.frame(0.25);
}

// The stars the level's par line earns with `pace` seconds from one swipe to
// the next, after `reading` seconds before the first.
int starsAtPace(int index, const content::LevelDoc& level, double reading, double pace) {
    HeadlessHost host;
    host.engine().setSceneList(library().sceneEntries());
    EXPECT_TRUE(host.engine().loadSceneNow(index));
    host.frames(5);
    idle(host, reading);
    PointerButtons pointer;
    for (const std::string& swipe : level.solution) {
        swipeFromCentre(host, pointer, swipe);
        // Glides, escalators and the goals' check at a player's frame rate.
        host.run(2);
        idle(host, pace - 2);
    }
    host.run(2);
    EXPECT_EQ(host.store().getInt(keys::levelOpen(index + 1)), 1) << level.file << " was not won";
    return host.store().getInt(keys::levelStars(index), -1);
}

void parLinesOfChapter(int first, int last) {
    for (int index = first; index <= last; ++index) {
        // Under the sanitizers a frame costs some twenty times more: a share of the levels.
        if (e2e::kUnderAddressSanitizer && index % 5 != 0) continue;
        content::LevelDoc level = library().readLevelAt(index);
        SCOPED_TRACE(level.file);
        ASSERT_GE(level.par, 2) << "one swipe has no time between swipes to count";
        const int time = level.numbers.value("time", 0), three = level.numbers.value("threeStars", 0);
        const double reading = time - three + 5;  // longer than the whole three-star allowance
        EXPECT_EQ(starsAtPace(index, level, reading, 10), 3);
        EXPECT_EQ(starsAtPace(index, level, reading, 20), 2);
    }
}

}  // namespace

TEST(LevelClock, Chapter1ParLinesEarnThreeStarsAtTenSecondsASwipeAndTwoAtTwenty) { parLinesOfChapter(1, 20); }
TEST(LevelClock, Chapter2ParLinesEarnThreeStarsAtTenSecondsASwipeAndTwoAtTwenty) { parLinesOfChapter(22, 41); }
TEST(LevelClock, Chapter3ParLinesEarnThreeStarsAtTenSecondsASwipeAndTwoAtTwenty) { parLinesOfChapter(43, 62); }
