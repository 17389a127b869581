#include "platform/saved_data.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace zubo {
namespace {

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A fresh folder per test; the store sits one folder down so that opening
// has to create it.
class SavedDataFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zubo-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "data" / "saved.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string path_;
    Log log_;
};

TEST_F(SavedDataFile, ValuesSurviveAKillAfterTheirFrame) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log log;
        SavedData store(path_, log);
        store.setInt("totalCoins", 120);
        store.setString("dateQuit", "12/23/2026 04:16:02");
        store.endFrame();
        const char done = 1;
        if (write(ready[1], &done, 1) != 1) _exit(1);
        for (;;) pause();  // killed here, before any destructor runs
    }
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    SavedData store(path_, log_);
    EXPECT_EQ(store.getInt("totalCoins"), 120);
    EXPECT_EQ(store.getString("dateQuit"), "12/23/2026 04:16:02");
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SavedDataFile, ValuesKeepTheirKindAcrossReopen) {
    {
        SavedData store(path_, log_);
        store.setInt("min", std::numeric_limits<int32_t>::min());
        store.setInt("max", std::numeric_limits<int32_t>::max());
        store.setFloat("timer", 0.1f);
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.setString("language", std::string("per\0sian", 8));
        store.setInt("life", 3);
        store.setString("life", "three");  // a later write of another kind replaces the value
        store.commit();
    }
    SavedData store(path_, log_);
    EXPECT_EQ(store.getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.getFloat("timer"), 0.1f);
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    EXPECT_EQ(store.getString("language"), std::string("per\0sian", 8));
    EXPECT_EQ(store.getString("life"), "three");
    // Read with another kind than stored: the fallback.
    EXPECT_EQ(store.getInt("life", 5), 5);
    EXPECT_EQ(store.getFloat("max", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("timer", "none"), "none");
    EXPECT_EQ(store.getInt("absent", 1), 1);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SavedDataFile, DeleteAllRemovesEveryKeyAlsoAfterReopen) {
    {
        SavedData store(path_, log_);
        store.setInt("totalCoins", 50);
        store.setInt("7star", 3);
        store.endFrame();
        store.setFloat("timer", 3.0f);
        store.deleteAll();
        store.setInt("life", 4);  // written after the reset in the same frame: kept
        EXPECT_EQ(store.getInt("totalCoins"), 0);
        store.endFrame();
        EXPECT_EQ(store.dumpJson(), "{\n  \"life\": 4\n}");
    }
    SavedData store(path_, log_);
    EXPECT_EQ(store.dumpJson(), "{\n  \"life\": 4\n}");
}

TEST_F(SavedDataFile, FailedCommitIsReportedAndRetried) {
    SavedData store(path_, log_);
    int commits = 0;
    store.setCommitListener([&] { ++commits; });
    store.setInt("chancesFW", 2);
    store.endFrame();
    EXPECT_EQ(commits, 1);
    store.endFrame();  // nothing written: no commit
    EXPECT_EQ(commits, 1);

    // Another connection holding the write lock makes our commit fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)),
                 "wal");  // a kill cannot tear it
    sqlite3_finalize(mode);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("chancesFW", 0);
    store.endFrame();
    store.endFrame();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(store.getInt("chancesFW"), 0);
    ASSERT_EQ(log_.lines().size(), 1u);  // reported once, not every frame
    EXPECT_EQ(log_.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log_.lines()[0].text.find(path_), std::string::npos);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.endFrame();
    EXPECT_EQ(commits, 2);

    SavedData reopened(path_, log_);
    EXPECT_EQ(reopened.getInt("chancesFW", 1), 0);
}

std::string garbage() { return "this is no database, just bytes \x01\x02\xff"; }

std::string foreignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE data(x); INSERT INTO data VALUES(1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return readBytes(path);
}

TEST_F(SavedDataFile, DamagedStoreIsMovedAsideAndPlayStartsEmpty) {
    struct Case {
        const char* name;
        bool garbage;
    };
    for (const Case& c : {Case{"garbage bytes", true}, Case{"wrong tables", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        log_.clear();
        std::string original;
        if (c.garbage) {
            original = garbage();
            writeBytes(path_, original);
        } else {
            original = foreignDatabase(path_);
        }
        writeBytes(path_ + ".damaged-1", "an earlier one");  // never overwritten
        const std::string aside = path_ + ".damaged-2";
        {
            SavedData store(path_, log_);
            ASSERT_EQ(log_.lines().size(), 1u);
            const LogLine& line = log_.lines()[0];
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_NE(line.text.find(path_ + " "), std::string::npos) << line.text;
            EXPECT_NE(line.text.find(aside), std::string::npos) << line.text;
            EXPECT_EQ(store.getInt("totalCoins", -1), -1);
            store.setInt("totalCoins", 9);
        }
        EXPECT_EQ(readBytes(aside), original);
        EXPECT_EQ(readBytes(path_ + ".damaged-1"), "an earlier one");

        log_.clear();
        SavedData store(path_, log_);
        EXPECT_EQ(store.getInt("totalCoins"), 9);
        EXPECT_TRUE(log_.lines().empty());
    }
}

TEST(SavedDataMemory, DumpJsonEscapesTextsAndSortsKeys) {
    Log log;
    SavedData store("", log);
    store.setString("b", "say \"hi\"\\\n\t\x01 é☃😀");
    store.setString("bad", "\xff\xc3");  // not UTF-8
    store.setInt("2star", -3);
    store.setInt("10star", 2);
    store.setFloat("timer", 86400.0f);
    store.setFloat("t", 0.1f);
    int commits = 0;
    store.setCommitListener([&] { ++commits; });
    store.endFrame();
    store.commit();
    EXPECT_EQ(commits, 0);  // nothing durable happened
    EXPECT_EQ(store.dumpJson(),
              "{\n"
              "  \"10star\": 2,\n"
              "  \"2star\": -3,\n"
              "  \"b\": \"say \\\"hi\\\"\\\\\\n\\t\\u0001 é☃😀\",\n"
              "  \"bad\": \"\\ufffd\\ufffd\",\n"
              "  \"t\": 0.1,\n"
              "  \"timer\": 86400.0\n"
              "}");
    store.deleteAll();
    EXPECT_EQ(store.dumpJson(), "{}");
}

}  // namespace
}  // namespace zubo
