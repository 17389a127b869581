// The executable on a player's own data folder: a second game on the folder
// (a headless run, a window) and the dates a headless run writes there.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/saved_data.h"

namespace fs = std::filesystem;

namespace zubo {
namespace {

struct GameRun {
    int status = -1;
    std::string errors;
};

// Runs the built game with `args` (after `wrapper`, a command that runs it),
// collecting what it says on standard error.
GameRun runGame(const std::string& args, const std::string& wrapper = "") {
    const std::string command = wrapper + std::string(ZUBO_BINARY_DIR) + "/zubo " + args + " 2>&1 >/dev/null";
    GameRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, out)) run.errors += buffer;
    const int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zubo-folder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string store() const { return (dir_ / "zubo.db").string(); }

    fs::path dir_;
};

TEST_F(DataFolder, AHeadlessRunBesideAGameShowsItsProgressAndWritesNothing) {
    Log log;
    SavedData game(store(), log);
    game.setInt("totalCoins", 40);
    game.setString("dateQuit", "12/01/2026 10:00:00");
    game.commit();

    const GameRun run = runGame("--headless --scene 0 --frames 3 --data-dir " + dir_.string());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("Progress can't be saved: Zubo is already open on this data folder"), std::string::npos)
        << run.errors;
    Log readLog;
    SavedData after(store(), readLog);  // read beside the game that still holds the folder
    EXPECT_EQ(after.getString("dateQuit"), "12/01/2026 10:00:00");
    EXPECT_EQ(after.getInt("totalCoins"), 40);
}

TEST_F(DataFolder, ASecondWindowOnTheFolderSaysSoAndExitsWithStatusOne) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed: no display to open a window on";
    Log log;
    SavedData game(store(), log);
    game.setInt("totalCoins", 40);
    game.commit();

    // A window that did open would play on: the timeout ends it.
    const GameRun run = runGame("--data-dir " + dir_.string(), "timeout 60 xvfb-run -a ");
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("zubo: another Zubo is already open on the data folder " + dir_.string()),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(game.getInt("totalCoins"), 40);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataFolder, AHeadlessRunWritesTodaysDate) {
    const DateTime before = SystemClock().now().plusSeconds(-1);  // the text keeps whole seconds
    const GameRun run = runGame("--headless --scene 0 --frames 3 --data-dir " + dir_.string());
    ASSERT_EQ(run.status, 0) << run.errors;
    // The run's clock moves by its frames' time, which may run a little ahead of the wall clock.
    const DateTime after = SystemClock().now().plusSeconds(1);
    Log log;
    SavedData saved(store(), log);
    const std::string text = saved.getString("dateQuit");
    const auto quit = parseCultureText(text);
    ASSERT_TRUE(quit.has_value()) << text;
    // The date of the run, never a fixed date of the headless host's own.
    EXPECT_TRUE(*quit >= before && *quit <= after) << text;
}

// A script that moves the clock on a year: the player's folder still gets the
// real end of the run (also for a date saved when the script left a scene),
// unless the run asks for the script's clock.
TEST_F(DataFolder, AHeadlessRunSavesTheRealEndOfTheRunWhateverItsScriptDidWithTheClock) {
    struct Case {
        const char* name;
        const char* script;
        const char* flags;
        double ahead;  // seconds the saved dates lie past the run
    };
    const double year = 31536000;
    const Case cases[] = {
        {"a year on the main menu", "frames 5\nclock +31536000\nwait 2\nframes 5\n", "", 0},
        {"a year, then the level menu",
         "frames 5\nclock +31536000\npress Play\nrealwait 0.5\npress Chapter 1\nframes 5\n", "", 0},
        {"the script's clock asked for", "frames 5\nclock +31536000\nframes 5\n", " --virtual-clock", year},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(store());
        const fs::path script = dir_ / "script.txt";
        {
            std::FILE* f = std::fopen(script.c_str(), "w");
            std::fputs(c.script, f);
            std::fclose(f);
        }
        const DateTime before = SystemClock().now().plusSeconds(c.ahead - 1);
        const GameRun run = runGame("--headless --scene 0 --script " + script.string() + " --data-dir " +
                                    dir_.string() + c.flags);
        ASSERT_EQ(run.status, 0) << run.errors;
        const DateTime after = SystemClock().now().plusSeconds(c.ahead + 10);
        Log log;
        SavedData saved(store(), log);
        for (const char* key : {"dateQuit", "quitTime"}) {
            const std::string text = saved.getString(key);
            const auto date = parseCultureText(text);
            ASSERT_TRUE(date.has_value()) << key << ": " << text;
            EXPECT_TRUE(*date >= before && *date <= after) << key << ": " << text;
        }
    }
}

}  // namespace
}  // namespace zubo
