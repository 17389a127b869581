/*
 * Exercises the saved-data store against real files, child processes and separate SQLite
 * connections, so that saving is judged from outside as well as through the getters. Tests on the
 * fixture open a store in a temporary folder, write, then close it or kill its process, and look
 * again through a reopened store, a plain connection or the raw bytes. Troubles are provoked by
 * locks, altered tables, links, permissions and small mounted disks, then compared with the
 * store's state and its log. The inner block scopes matter: a store has to be gone before another
 * on the same path can write.
 */
#include "platform/saved_data.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace zubo {
namespace {

// Returns the whole file as raw bytes, so that two readings can be compared exactly. A file that
// can't be opened yields an empty string, not an error.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream replaces any old content and is closed at the end of the statement, so the
// bytes are in place on return. The parent folder has to exist, because the stream does not create
// it.
void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A fresh folder per test; the store sits one folder down so that opening
// has to create it.
class SavedDataFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zubo-store-XXXXXX").string();
        // mkdtemp overwrites the six X characters in the string's own buffer and creates the
        // folder, so pattern names the real folder only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "data" / "saved.db").string();
    }
    // Runs after the test body has returned, when the stores declared there are already closed.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    // Where the test's store lives. The derived fixture points it at its own mount instead.
    std::string path_;
    // Lines add up over every store a test hands this to, so an empty log at the end also clears
    // the earlier stores. Tests that expect a line first call clear() before checking a later
    // store.
    Log log_;
};

// The child is killed with its store still open, so what the parent reads can only have reached
// the disk through endFrame. The pipe fixes the order: the byte is sent after endFrame, and the
// parent kills only after receiving it.
TEST_F(SavedDataFile, ValuesSurviveAKillAfterTheirFrame) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return from this branch, or it would run the rest of the tests as a
    // second gtest process. It therefore ends in _exit or waits for the signal.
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
    // With the parent's copy of the write end closed, a child that dies early makes read return 0
    // instead of blocking forever.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone also means its file locks are released before the store is
    // opened again.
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
        // SQLite turns a NaN bound as a double into NULL, so a NaN comes back only if the store
        // treats it specially.
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // The length 8 counts three letters, the zero byte and four more letters. Without it the
        // string would end at "per".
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
    // No conversion between kinds: max holds 2147483647, yet reading it as a float gives the
    // fallback 1.5.
    EXPECT_EQ(store.getFloat("max", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("timer", "none"), "none");
    EXPECT_EQ(store.getInt("absent", 1), 1);
    EXPECT_TRUE(log_.lines().empty());
}

// The reset falls in the middle of a frame. totalCoins and 7star are already on disk, timer is
// only pending, and all three must go, while life is set afterwards and must stay. The order of
// calls inside one frame therefore has to be kept when it is saved.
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
        // Comparing the whole dump, not single keys, also catches a key that should have gone.
        EXPECT_EQ(store.dumpJson(), "{\n  \"life\": 4\n}");
    }
    SavedData store(path_, log_);
    EXPECT_EQ(store.dumpJson(), "{\n  \"life\": 4\n}");
}

TEST_F(SavedDataFile, TheLogStaysSmallOverALongSessionAndAPauseEmptiesIt) {
    // SQLite keeps its write-ahead log beside the database, under the same name with -wal added.
    const std::string log = path_ + "-wal";
    {
        SavedData store(path_, log_);
        uintmax_t largest = 0;
        for (int frame = 1; frame <= 500; ++frame) {
            store.setInt("totalCoins", frame);
            store.setString("dateQuit", "frame " + std::to_string(frame));
            store.endFrame();
            // Taken after each frame because the log can shrink again; the limit is on its peak.
            largest = std::max(largest, fs::file_size(log));
        }
        // By default SQLite checkpoints after 1000 pages, about 4 MB at 4096 bytes each. Staying
        // under 262144 bytes takes much earlier checkpoints.
        EXPECT_LT(largest, 256u * 1024);  // left to itself, SQLite keeps 4 MB
        store.setInt("totalCoins", 501);
        store.commit();
        // commit goes further than endFrame: it leaves the log at zero bytes, with the progress in
        // the main file.
        EXPECT_EQ(fs::file_size(log), 0u);
        store.commit();  // nothing new: nothing to do
        EXPECT_EQ(fs::file_size(log), 0u);
    }
    SavedData store(path_, log_);
    // totalCoins was set once more after the loop and dateQuit was not, hence 501 beside frame
    // 500.
    EXPECT_EQ(store.getInt("totalCoins"), 501);
    EXPECT_EQ(store.getString("dateQuit"), "frame 500");
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SavedDataFile, FailedCommitIsReportedWithItsReasonAndRetried) {
    {
        SavedData store(path_, log_);
        int commits = 0;
        // Collects changes of trouble, not failures: the three failed saves below add a single
        // Busy, and the recovery adds None.
        std::vector<SaveTrouble> told;
        store.setCommitListener([&] { ++commits; });
        store.setTroubleListener([&](SaveTrouble t) { told.push_back(t); });
        store.setInt("chancesFW", 2);
        store.endFrame();
        EXPECT_EQ(commits, 1);
        store.endFrame();  // nothing written: no commit
        EXPECT_EQ(commits, 1);

        // Another program holding the write lock makes our commit fail.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
        sqlite3_stmt* mode = nullptr;
        sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &mode, nullptr);
        ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");  // a kill cannot tear it
        sqlite3_finalize(mode);
        // BEGIN IMMEDIATE takes the write lock at once, without writing anything. In WAL mode
        // readers carry on, so only the store's saving is blocked.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        store.setInt("chancesFW", 0);
        store.endFrame();
        store.endFrame();
        store.commit();
        EXPECT_EQ(commits, 1);
        // The unsaved 0 is already what the getters return; it stays pending through the failed
        // tries.
        EXPECT_EQ(store.getInt("chancesFW"), 0);
        EXPECT_EQ(store.trouble(), SaveTrouble::Busy);
        ASSERT_EQ(log_.lines().size(), 1u);  // reported once, not every try
        EXPECT_EQ(log_.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log_.lines()[0].text.find(path_), std::string::npos);
        EXPECT_NE(log_.lines()[0].text.find("database is locked"), std::string::npos) << log_.lines()[0].text;

        // Ending the transaction frees the lock. The next commit saves the pending 0 without its
        // being set again, which takes the count from 1 to 2.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        store.commit();
        EXPECT_EQ(commits, 2);
        EXPECT_EQ(store.trouble(), SaveTrouble::None);
        EXPECT_EQ(told, (std::vector<SaveTrouble>{SaveTrouble::Busy, SaveTrouble::None}));
    }
    SavedData reopened(path_, log_);
    // The fallback 1 tells a stored 0 from a missing key.
    EXPECT_EQ(reopened.getInt("chancesFW", 1), 0);
}

// Lacks the header every SQLite file starts with, so it can't pass for a database. It holds no
// zero byte, so the conversion from a C string keeps all of it.
std::string garbage() { return "this is no database, just bytes \x01\x02\xff"; }

TEST_F(SavedDataFile, UnreadableStoreIsMovedAsideAndPlayStartsEmpty) {
    fs::create_directories(dir_ / "data");
    writeBytes(path_, garbage());
    writeBytes(path_ + ".damaged-1", "an earlier one");  // never overwritten
    // The suffix is the first free number: 1 is taken by the earlier file, so this one goes to 2.
    const std::string aside = path_ + ".damaged-2";
    {
        SavedData store(path_, log_);
        ASSERT_EQ(log_.lines().size(), 1u);
        const LogLine& line = log_.lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        // The space after the path keeps this from matching the new name, which begins with the
        // same path.
        EXPECT_NE(line.text.find(path_ + " "), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(aside), std::string::npos) << line.text;
        EXPECT_EQ(store.getInt("totalCoins", -1), -1);
        EXPECT_EQ(store.trouble(), SaveTrouble::None);
        // Set but never committed by hand; closing the store has to save it into a new file at the
        // old path.
        store.setInt("totalCoins", 9);
    }
    EXPECT_EQ(readBytes(aside), garbage());
    EXPECT_EQ(readBytes(path_ + ".damaged-1"), "an earlier one");

    // Drops the line about the moved file, so the check below sees only the second opening.
    log_.clear();
    SavedData store(path_, log_);
    EXPECT_EQ(store.getInt("totalCoins"), 9);
    EXPECT_TRUE(log_.lines().empty());
}

// A store of ours with progress in it, then changed by `sql` in another connection.
void writeStore(const std::string& path, const char* sql) {
    {
        // A log of its own keeps this store's lines out of the test's log_. The block ends before
        // the second connection opens, so the values are saved and the store's hold on the file is
        // released.
        Log log;
        SavedData store(path, log);
        store.setInt("totalCoins", 120);
        store.setInt("2isLocked", 1);
    }
    sqlite3* db = nullptr;
    // An ASSERT here ends only this helper; the calling test records the failure but goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // When the last connection closes, SQLite folds the write-ahead log into the main file.
    // Callers can then take the main file's bytes as the full state.
    sqlite3_close(db);
}

// Additions that leave the known columns in place keep the store writable. A higher user_version
// or other columns mean it may only be read, and the file must then stay the same byte for byte.
TEST_F(SavedDataFile, StoresOfOtherVersionsAreReadAndLeftAlone) {
    struct Case {
        const char* name;
        const char* sql;
        // Decides the expected trouble, whether a log line is due, and whether the new value may
        // reach the disk.
        bool writable;
    };
    const Case cases[] = {
        {"an extra table", "CREATE TABLE friends(name TEXT); INSERT INTO friends VALUES('Pink')", true},
        {"an extra column", "ALTER TABLE data ADD COLUMN saved_at TEXT", true},
        {"an index", "CREATE INDEX data_kind ON data(kind)", true},
        {"a newer version", "PRAGMA user_version=7", false},
        {"a table of another layout", "DROP TABLE data; CREATE TABLE data(x); INSERT INTO data VALUES(1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        writeStore(path_, c.sql);
        const std::string before = readBytes(path_);
        log_.clear();
        {
            SavedData store(path_, log_);
            // The newer version still has its usual rows, so its coins are shown. The table of
            // another layout has no key to look up, so no value is expected of it.
            if (c.writable || std::string(c.name) == "a newer version") {
                EXPECT_EQ(store.getInt("totalCoins"), 120);
            }
            EXPECT_EQ(store.trouble(), c.writable ? SaveTrouble::None : SaveTrouble::NewerVersion);
            EXPECT_EQ(log_.lines().empty(), c.writable);
            store.setInt("totalCoins", 130);
            store.commit();
            store.endFrame();
        }
        EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
        if (!c.writable) {
            EXPECT_EQ(readBytes(path_), before);  // never changed, never moved
            continue;
        }
        SavedData reopened(path_, log_);
        EXPECT_EQ(reopened.getInt("totalCoins"), 130);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('friends', 'data_kind')", -1,
                           &stmt, nullptr);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        // Shows that saving kept what was added. The table and the index are schema entries of
        // their own and count 1; an added column only alters the entry of data, so it counts 0.
        EXPECT_EQ(sqlite3_column_int(stmt, 0), std::string(c.name) == "an extra column" ? 0 : 1);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

// Both stores live in one process, and the second must still be turned away. A POSIX record lock
// alone would not do that, since it never conflicts within its own process.
TEST_F(SavedDataFile, ASecondGameOnTheFolderReadsWithoutWriting) {
    SavedData first(path_, log_);
    first.setInt("totalCoins", 6);
    first.commit();
    EXPECT_FALSE(SavedData::inUseByAnotherGame(path_ + "-nothing-here"));
    EXPECT_TRUE(SavedData::inUseByAnotherGame(path_));
    {
        Log log;
        SavedData second(path_, log);
        EXPECT_EQ(second.trouble(), SaveTrouble::OtherGame);
        EXPECT_EQ(second.getInt("totalCoins"), 6);  // the player sees the progress
        second.setInt("totalCoins", 3);
        second.commit();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find("another game"), std::string::npos);
    }
    // 6 + 1 = 7 is worked out from the first store's own memory, which the second store's 3 must
    // not have touched.
    first.setInt("totalCoins", first.getInt("totalCoins") + 1);
    first.commit();
    EXPECT_EQ(first.trouble(), SaveTrouble::None);
    Log log;
    SavedData reader(path_, log);
    EXPECT_EQ(reader.getInt("totalCoins"), 7);  // the second game's 3 never reached the disk
}

TEST_F(SavedDataFile, AStoreLockedByAnotherProgramIsReadAndSavedOnceFree) {
    // The statement changes nothing; the call is there to leave a store with 120 coins.
    writeStore(path_, "SELECT 1");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode the connection shuts out readers as well as writers. The UPDATE
    // sets each value to itself, a real write that leaves the data as it was.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE data SET value = value",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        SavedData store(path_, log_);
        EXPECT_EQ(store.trouble(), SaveTrouble::ExclusiveLock);
        EXPECT_EQ(store.getInt("totalCoins"), 120);
        store.setInt("totalCoins", 121);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        // COMMIT alone is not enough, because in exclusive locking mode the lock is held until the
        // connection closes.
        sqlite3_close(other);
        store.commit();
        EXPECT_EQ(store.trouble(), SaveTrouble::None);
    }
    SavedData reopened(path_, log_);
    EXPECT_EQ(reopened.getInt("totalCoins"), 121);
    // This run never touched the key, so it shows that the late save kept the rows already there.
    EXPECT_EQ(reopened.getInt("2isLocked"), 1);
}

// What SQLite holds for `key`: "integer 120", "text abc", "none".
std::string rowOf(const std::string& path, const std::string& key, const char* table = "data") {
    sqlite3* db = nullptr;
    // Read-only, so that looking at a row can't create a missing file or alter the stored value.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // typeof shows the stored type, which the cast to text would hide. A table name can't be bound
    // as a parameter, so it is joined into the text, while the key is bound.
    const std::string sql = std::string("SELECT typeof(value) || ' ' || CAST(value AS TEXT) FROM ") + table +
                            " WHERE key = ?1";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string out = "none";
    // If the statement can't be prepared, as when the table is missing, stmt is null and the
    // answer stays "none", the same as for a missing key. The text belongs to the statement, so it
    // is copied before finalize.
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

TEST_F(SavedDataFile, ValuesHeldAsTextOrBytesAreReadAsTheirKindAndWrittenBackInIt) {
    for (const char* cast : {"TEXT", "BLOB"}) {
        SCOPED_TRACE(cast);
        fs::remove_all(dir_ / "data");
        {
            SavedData store(path_, log_);
            store.setInt("totalCoins", 120);
            store.setInt("5star", -3);
            // 86400.5 has an exact float value, so both the comparison and the text "real 86400.5"
            // further down are exact.
            store.setFloat("timer", 86400.5f);
            store.setString("language", "persian");
        }
        // writeStore opens the same store again, sets totalCoins and adds 2isLocked, then casts
        // every row. The other three keys keep the values from the block above.
        writeStore(path_, (std::string("UPDATE data SET value = CAST(value AS ") + cast + ")").c_str());
        log_.clear();
        {
            SavedData store(path_, log_);
            EXPECT_EQ(store.trouble(), SaveTrouble::None);
            EXPECT_EQ(store.getInt("totalCoins"), 120);
            EXPECT_EQ(store.getInt("2isLocked"), 1);
            EXPECT_EQ(store.getInt("5star"), -3);
            EXPECT_EQ(store.getFloat("timer"), 86400.5f);
            EXPECT_EQ(store.getString("language"), "persian");
            EXPECT_TRUE(log_.lines().empty());
            store.endFrame();
        }
        // No setter ran on the reopened store, so these types come from the store putting the
        // values back itself: the text or bytes 120 are an integer again.
        EXPECT_EQ(rowOf(path_, "totalCoins"), "integer 120");
        EXPECT_EQ(rowOf(path_, "timer"), "real 86400.5");
        EXPECT_EQ(rowOf(path_, "language"), "text persian");
    }
}

TEST_F(SavedDataFile, RowsThatCannotBeReadAreKeptAndThePlayerIsTold) {
    // Makes the four entries the log line counts: a word where a number belongs, a row of kind 9,
    // the number 4294967296, which is 2^32 and too big for an int32_t, and the text a3, which is
    // no number.
    writeStore(path_,
               "UPDATE data SET value = 'lots' WHERE key = 'totalCoins';"
               "INSERT INTO data VALUES('3isLocked', 9, 1), ('4isLocked', 0, 4294967296), ('5star', 0, 'a3')");
    {
        SavedData store(path_, log_);
        std::vector<SaveTrouble> told;
        store.setTroubleListener([&](SaveTrouble t) { told.push_back(t); });
        // The trouble was found while opening, before a listener could be set, so it is asked for
        // here and told stays empty.
        EXPECT_EQ(store.trouble(), SaveTrouble::Unreadable);
        EXPECT_EQ(saveTroubleText(store.trouble(), false), "Some saved progress could not be read");
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_NE(log_.lines()[0].text.find(": 4 entries could not be read"), std::string::npos) << log_.lines()[0].text;
        EXPECT_EQ(store.getInt("2isLocked"), 1);  // the rest plays on
        EXPECT_EQ(store.getInt("totalCoins", -1), -1);

        store.setInt("totalCoins", 20);  // this run sees it; the row on disk stays
        store.setInt("2star", 3);
        store.commit();
        EXPECT_EQ(store.getInt("totalCoins"), 20);
        EXPECT_EQ(rowOf(path_, "totalCoins"), "text lots");
        EXPECT_EQ(rowOf(path_, "2star"), "integer 3");

        store.deleteAll();  // a reset clears what was read, not what could not be
        store.commit();
        EXPECT_EQ(rowOf(path_, "2isLocked"), "none");
        EXPECT_EQ(rowOf(path_, "totalCoins"), "text lots");
        EXPECT_EQ(rowOf(path_, "3isLocked"), "integer 1");
        EXPECT_EQ(rowOf(path_, "4isLocked"), "integer 4294967296");
        EXPECT_TRUE(told.empty());  // still the same notice: saving works
    }
    Log log;
    SavedData reopened(path_, log);
    // The rows were kept, so the notice comes back at the next opening.
    EXPECT_EQ(reopened.trouble(), SaveTrouble::Unreadable);
}

TEST_F(SavedDataFile, AStoreWithoutItsDataTableIsReadAndNeverWritten) {
    struct Case {
        const char* name;
        const char* sql;
        int coins;  // what the player sees
    };
    const Case cases[] = {
        {"dropped", "DROP TABLE data", 0},
        {"renamed", "ALTER TABLE data RENAME TO data_old", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "data");
        writeStore(path_, c.sql);
        const std::string before = readBytes(path_);
        log_.clear();
        {
            SavedData store(path_, log_);
            EXPECT_EQ(store.trouble(), SaveTrouble::Unreadable);
            // After the rename the rows are still found under the other table name, so 120 is
            // shown. After the drop nothing is left and the default 0 comes back.
            EXPECT_EQ(store.getInt("totalCoins"), c.coins);
            ASSERT_EQ(log_.lines().size(), 1u);
            EXPECT_NE(log_.lines()[0].text.find("has no data table"), std::string::npos) << log_.lines()[0].text;
            store.setInt("totalCoins", 130);
            store.deleteAll();
            store.setInt("2isLocked", 1);
            store.commit();
            store.endFrame();
            EXPECT_EQ(store.getInt("2isLocked"), 1);
        }
        // Not even an empty data table may be added, since that alone would change the bytes.
        EXPECT_EQ(readBytes(path_), before);
    }
}

TEST_F(SavedDataFile, ATableThatRefusesWritesIsLeftAsItWasAndSaysSo) {
    // The trigger leaves reading alone and stops each INSERT with a constraint error carrying the
    // text "no changes", which the log line has to pass on.
    writeStore(path_, "CREATE TRIGGER frozen BEFORE INSERT ON data BEGIN SELECT RAISE(ABORT, 'no changes'); END");
    {
        SavedData store(path_, log_);
        EXPECT_EQ(store.trouble(), SaveTrouble::None);
        EXPECT_EQ(store.getInt("totalCoins"), 120);
        store.setInt("totalCoins", 130);
        store.endFrame();
        // Shows only now: opening and reading never fire the trigger.
        EXPECT_EQ(store.trouble(), SaveTrouble::Refused);
        EXPECT_NE(saveTroubleText(store.trouble(), false).find("constraint"), std::string::npos);
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_NE(log_.lines()[0].text.find("no changes"), std::string::npos) << log_.lines()[0].text;
        store.setInt("totalCoins", 140);
        store.commit();
        // Unlike a busy store, a refused one is not tried again. The new value lives in memory for
        // this run while the row on disk stays at 120.
        EXPECT_EQ(store.getInt("totalCoins"), 140);
        EXPECT_EQ(log_.lines().size(), 1u);  // no more tries
    }
    EXPECT_EQ(rowOf(path_, "totalCoins"), "integer 120");
}

TEST_F(SavedDataFile, ADanglingLinkIsToldAsOneAndNothingIsMadeWhereItPoints) {
    fs::create_directories(dir_ / "data");
    // The folder is missing as well as the file, so creating the store through the link would
    // first have to make a folder.
    const fs::path target = dir_ / "elsewhere" / "zubo.db";
    fs::create_symlink(target, path_);
    SavedData store(path_, log_);
    EXPECT_EQ(store.trouble(), SaveTrouble::DanglingLink);
    EXPECT_EQ(saveTroubleText(store.trouble(), false),
              "Progress can't be saved: the saved data is a link to a file that is not there");
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].text.find(target.string() + ", which is not there"), std::string::npos)
        << log_.lines()[0].text;
    store.setInt("totalCoins", 5);
    store.commit();
    // Checks the folder, not just the file in it, so that a folder made in passing is caught too.
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

// A store file that may not be written, in a folder that may: chmod, or, for
// root (whom no mode stops), the file mounted read-only over itself.
TEST_F(SavedDataFile, AReadOnlyStoreFileShowsItsProgressAndLeavesNoFilesBehind) {
    writeStore(path_, "SELECT 1");
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    bool mounted = false;
    if (geteuid() == 0) {
        mounted = std::system(("mount --bind " + path_ + " " + path_ + " 2>/dev/null && mount -o remount,bind,ro " +
                               path_ + " " + path_ + " 2>/dev/null")
                                  .c_str()) == 0;
        if (!mounted) {
            // The first mount may have worked and only the remount failed. It has to be undone, or
            // the folder could not be removed afterwards.
            std::system(("umount " + path_ + " 2>/dev/null").c_str());
            GTEST_SKIP() << "cannot make a file read-only for root here";
        }
    }
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / "data")) names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before two listings are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken after writeStore has closed everything, so a log, shared-memory or lock file left by
    // the read-only opening shows up as a difference.
    const auto before = listing();
    {
        SavedData store(path_, log_);
        EXPECT_EQ(store.trouble(), SaveTrouble::ReadOnlyFile);
        EXPECT_EQ(saveTroubleText(store.trouble(), false),
                  "Progress can't be saved right now: the saved data file is read-only");
        EXPECT_EQ(store.getInt("totalCoins"), 120);
        store.setInt("totalCoins", 121);
        store.commit();
    }
    EXPECT_EQ(listing(), before);
    // A mount point can't be deleted, so this has to come before TearDown removes the folder.
    if (mounted) std::system(("umount " + path_).c_str());
}

// A small file system of its own, so a test can fill it or make it read-only.
class SavedDataOnOwnDisk : public SavedDataFile {
protected:
    void SetUp() override {
        SavedDataFile::SetUp();
        mount_ = dir_ / "disk";
        fs::create_directories(mount_);
        const std::string command = "mount -t tmpfs -o size=512k tmpfs " + mount_.string() + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
        // TearDown also runs after a skip, so this records whether there is anything to unmount.
        mounted_ = true;
        path_ = (mount_ / "saved.db").string();
    }
    void TearDown() override {
        // Goes before the base TearDown, which can't delete a folder with a disk still mounted on
        // it. Stores on the disk have to be closed by then, or the unmount finds it busy.
        if (mounted_) std::system(("umount " + mount_.string()).c_str());
        SavedDataFile::TearDown();
    }
    // Changes the mode in place, so files and open stores stay where they are. Linux refuses to go
    // to "ro" while a file is open for writing, so that switch comes before the store is opened.
    void remount(const char* mode) {
        ASSERT_EQ(std::system(("mount -o remount," + std::string(mode) + " " + mount_.string()).c_str()), 0);
    }

    fs::path mount_;
    bool mounted_ = false;
};

TEST_F(SavedDataOnOwnDisk, AReadOnlyDiskShowsTheProgressAndSavesOnceWritable) {
    writeStore(path_, "SELECT 1");
    remount("ro");
    {
        SavedData store(path_, log_);
        EXPECT_EQ(store.trouble(), SaveTrouble::ReadOnly);
        EXPECT_EQ(store.getInt("totalCoins"), 120);
        EXPECT_EQ(store.getInt("2isLocked"), 1);
        // Held in memory while the disk is read-only; the reopened store at the end has to show it
        // next to the old 120.
        store.setInt("3isLocked", 1);
        store.commit();
        EXPECT_EQ(store.getInt("3isLocked"), 1);
        remount("rw");
        store.commit();  // opened for writing again, this run's writes on top
        EXPECT_EQ(store.trouble(), SaveTrouble::None);
    }
    SavedData reopened(path_, log_);
    EXPECT_EQ(reopened.getInt("totalCoins"), 120);
    EXPECT_EQ(reopened.getInt("3isLocked"), 1);
}

TEST_F(SavedDataOnOwnDisk, AFullDiskIsReportedAndTheWritesWaitForSpace) {
    {
        SavedData store(path_, log_);
        store.setInt("totalCoins", 5);
        store.commit();
        const fs::path filler = mount_ / "filler";
        // No count is given, so dd runs until no space is left and then ends with an error, which
        // is the expected outcome here.
        std::system(("dd if=/dev/zero of=" + filler.string() + " bs=4k 2>/dev/null").c_str());  // fills the disk
        // 64 KiB is sixteen 4096-byte blocks, so saving it needs new space on the disk.
        store.setString("dateQuit", std::string(64 * 1024, 'x'));
        store.commit();
        EXPECT_EQ(store.trouble(), SaveTrouble::DiskFull);
        ASSERT_FALSE(log_.lines().empty());
        EXPECT_NE(log_.lines()[0].text.find("full"), std::string::npos) << log_.lines()[0].text;
        EXPECT_EQ(saveTroubleText(store.trouble(), false), "Progress can't be saved right now: the disk is full");

        fs::remove(filler);
        // Removing the filler gives the space back, and the pending text is saved without being
        // set again.
        store.commit();
        EXPECT_EQ(store.trouble(), SaveTrouble::None);
    }
    SavedData reopened(path_, log_);
    EXPECT_EQ(reopened.getInt("totalCoins"), 5);
    EXPECT_EQ(reopened.getString("dateQuit").size(), 64u * 1024);
}

TEST(SaveTroubleText, EveryTroubleHasALineInBothLanguages) {
    EXPECT_EQ(saveTroubleText(SaveTrouble::None, false), "");
    for (SaveTrouble t : {SaveTrouble::DiskFull, SaveTrouble::ReadOnly, SaveTrouble::ReadOnlyFile, SaveTrouble::Busy, SaveTrouble::ExclusiveLock,
                          SaveTrouble::DanglingLink, SaveTrouble::Refused, SaveTrouble::OtherGame,
                          SaveTrouble::NewerVersion, SaveTrouble::DiskError, SaveTrouble::Unreadable}) {
        if (t != SaveTrouble::Unreadable) {
            // rfind from position 0 can match only at the very start, so 0 means the text begins
            // with these words. Unreadable is left out because saving still works then.
            EXPECT_EQ(saveTroubleText(t, false).rfind("Progress can't be saved", 0), 0u);
        }
        EXPECT_FALSE(saveTroubleText(t, true).empty());
        // The flag picks the language, so equal texts would mean a line was never translated.
        EXPECT_NE(saveTroubleText(t, true), saveTroubleText(t, false));
    }
}

// A run that writes every frame, killed at random moments: after each kill the
// store is intact and its progress never goes back.
TEST_F(SavedDataFile, ProgressSurvivesKillsAtRandomMoments) {
    // The fixed seed repeats the same delays on every run, though where in the child's work a kill
    // lands still depends on scheduling.
    uint64_t seed = 0x2026;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the top 31 bits, because the low bits of such a generator repeat after short
        // periods.
        return unsigned(seed >> 33);
    };
    int last = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log log;
            SavedData store(path_, log);
            // Has no end condition: only the signal stops it. Starting from the stored progress
            // makes the number climb across rounds, which is what lets the parent compare it with
            // the last one.
            for (int frame = store.getInt("progress");; ++frame) {
                store.setInt("progress", frame + 1);
                store.setInt("totalCoins", 2 * (frame + 1));
                store.setString("dateQuit", "frame " + std::to_string(frame + 1));
                store.endFrame();
            }
        }
        // Waits from 1 ms to just under 21 ms, so kills fall both around opening and in the middle
        // of saving.
        usleep(1000 + next() % 20000);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        // Checked through a plain connection before the store opens, so the store has no chance to
        // repair or move the file first.
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);

        Log log;
        SavedData store(path_, log);
        const int progress = store.getInt("progress");
        EXPECT_GE(progress, last);
        // Frame n writes n, 2n and "frame n" together; for n = 7 that is 7, 14 and "frame 7". A
        // mix would mean half a frame was saved. At 0 no frame has been saved yet, so there is
        // nothing to compare.
        if (progress > 0) {  // the values of one frame always travel together
            EXPECT_EQ(store.getInt("totalCoins"), 2 * progress);
            EXPECT_EQ(store.getString("dateQuit"), "frame " + std::to_string(progress));
        }
        EXPECT_TRUE(log.lines().empty());
        last = progress;
    }
    // Without at least one saved frame, the checks above would have passed on an empty store.
    EXPECT_GT(last, 0);
}

TEST(SavedDataMemory, DumpJsonEscapesTextsAndSortsKeys) {
    Log log;
    SavedData store("", log);
    // A hex escape takes in every hex digit that follows, so the space after \x01 is what ends it.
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
    // Keys sort as text, not as numbers: 10star comes before 2star because 1 sorts before 2.
    // Floats keep a decimal point, so 86400.0 can't be taken for an int, and 0.1f prints as 0.1,
    // not with the digits of its wider double value.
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
