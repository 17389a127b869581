// The designer's loop on a small level file: it plays in the place of the
// first level, is loaded again when saved, and a broken save keeps the last
// good level with what is wrong shown over it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "hosts/headless/headless_host.h"
#include "platform/media.h"
#include "real_content.h"
#include "tools/level_watch.h"

using namespace zubo;
namespace fs = std::filesystem;

namespace {

// The smallest level the tests need: one swipe to the right wins it. Blue stands in column 1 of
// the middle row, which is the x of 1 that the tests expect from this text.
const char* kLevel = R"({"model": "ray", "par": 1, "solution": ["right"],
  "numbers": {"time": 60, "threeStars": 40, "twoStars": 20, "oneStar": 1},
  "map": ["#######", "#B...G#", "#######"],
  "legend": {"#": "Wall", "B": ["Blue", "Floor"], "G": ["Goal", "Floor"], ".": "Floor"}})";

// Owns the draft file on disk. The destructor removes it even when an ASSERT ends the test early,
// since that is an ordinary return.
struct Draft {
    fs::path path = fs::temp_directory_path() / ("zubo_draft_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
    int saves = 0;
    ~Draft() { fs::remove(path); }
    // Every save is a second later on disk, as an editor's would be.
    void save(const std::string& text) {
        // The stream is a temporary, closed at the end of this statement. The text is therefore on
        // disk before the next line sets the time, and no later write can change that time again.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        // The counter keeps the times apart: the first save is dated one second ahead, the second
        // two. Without it, two saves within one tick of the file clock could look like the same
        // one.
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(++saves));
    }
};

// Gives -1, a column no character stands in, unless there is exactly one player. A reload that
// lost the character, or left the old one beside the new, thus fails the comparison.
float blueX(HeadlessHost& host) {
    auto players = host.engine().findAllWithTag("Player");
    return players.size() == 1 ? players[0]->transform().position().x : -1;
}

}  // namespace

TEST(LevelWatch, ReloadsTheLevelAtEverySaveAndKeepsTheLastGoodOne) {
    Draft draft;
    draft.save(kLevel);
    auto& lib = e2e::library();
    tools::LevelWatch watch(lib, draft.path.string());
    ASSERT_TRUE(watch.reread()) << watch.error();
    EXPECT_EQ(watch.index(), lib.indexOf("1")) << "a file outside the list plays as the first level";

    HeadlessHost host;
    // The scene list comes from the watch and not from the library, so that the index opens the
    // draft.
    host.engine().setSceneList(watch.sceneEntries());
    ASSERT_TRUE(host.engine().loadSceneNow(watch.index()));
    host.frames(2);
    EXPECT_EQ(blueX(host), 1);
    EXPECT_FALSE(watch.poll(host.engine(), 1)) << "nothing changed on disk";

    std::string moved = kLevel;
    // The new row is also seven characters long, so the map keeps its shape. Blue moves from
    // column 1 to column 3, and x must follow.
    moved.replace(moved.find("#B...G#"), 7, "#..B.G#");
    draft.save(moved);
    EXPECT_TRUE(watch.poll(host.engine(), 1));
    host.frames(2);
    EXPECT_EQ(blueX(host), 3) << "the saved map is the one played";
    EXPECT_EQ(host.engine().find("Level File Error"), nullptr);

    // The text stays valid JSON and only a name in the legend is unknown, so this error comes from
    // reading the level and not from parsing the file.
    draft.save(std::string(kLevel).replace(std::string(kLevel).find("\"Blue\""), 6, "\"Bleu\""));
    // A true result means that a new save was taken up, not that it was good: the broken saves
    // here give true as well.
    EXPECT_TRUE(watch.poll(host.engine(), 1));
    host.frames(2);
    EXPECT_NE(watch.error().find(draft.path.string()), std::string::npos) << watch.error();
    EXPECT_NE(watch.error().find("Bleu"), std::string::npos) << watch.error();
    SceneObject* panel = host.engine().find("Level File Error");
    ASSERT_NE(panel, nullptr) << "the error is shown in the game";
    SceneObject* text = host.engine().find("Error Text");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->get<TextLabel>()->text.find("Bleu"), std::string::npos);
    EXPECT_EQ(blueX(host), 3) << "the last good level stays";

    // This one is cut off in the middle and does not even parse. It is the second bad save in a
    // row, and the level kept is still the one with Blue in column 3.
    draft.save("{\"model\": ");
    EXPECT_TRUE(watch.poll(host.engine(), 1));
    host.frames(2);
    EXPECT_FALSE(watch.error().empty());
    EXPECT_EQ(blueX(host), 3);

    draft.save(kLevel);
    EXPECT_TRUE(watch.poll(host.engine(), 0.3));
    host.frames(2);
    EXPECT_TRUE(watch.error().empty());
    EXPECT_EQ(host.engine().find("Level File Error"), nullptr) << "a good save clears the error";
    // Blue is back in column 1, so the good save was really loaded and did more than take the
    // error away.
    EXPECT_EQ(blueX(host), 1);
}

TEST(LevelWatch, AGameLevelPlaysInItsOwnPlace) {
    auto& lib = e2e::library();
    int index = lib.indexOf("5");
    // The path is put together from the library's root and the scene's own file name, so the watch
    // can recognise it as a listed level. The draft above, which is not listed, took the first
    // level's place.
    tools::LevelWatch watch(lib, lib.root() + "/" + lib.scenes()[size_t(index)].file);
    ASSERT_TRUE(watch.reread()) << watch.error();
    EXPECT_EQ(watch.index(), index);
}

TEST(LevelWatch, AFileThatCannotBeReadIsNamed) {
    tools::LevelWatch watch(e2e::library(), "/nonexistent/draft.json");
    EXPECT_FALSE(watch.reread());
    EXPECT_NE(watch.error().find("/nonexistent/draft.json"), std::string::npos) << watch.error();
    // No good level was ever read here, so there is none to fall back on, unlike after a broken
    // save.
    EXPECT_FALSE(watch.hasLevel());
}
