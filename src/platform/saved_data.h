// The saved data store: integers, floats and texts by case-sensitive key.
//
// A write is visible to every later read at once. Writes are batched into one
// SQLite transaction per frame: the engine calls endFrame() after each frame,
// and pause and quit call commit() at once. A killed process loses at most the
// writes of its last frame and never corrupts the store (WAL journal,
// synchronous=FULL). A file SQLite cannot read as a database is moved aside to
// "<path>.damaged-<n>", reported on the log with both paths, and play goes on
// from an empty store.
//
// A store that can be read but not written (a read-only folder, a full disk, a
// lock held by another program, another game on the same folder, a newer
// version's store) keeps what it holds in play, queues every write, reports a
// `SaveTrouble` and tries again later; once it can write, the queued writes go
// to disk. Tables, columns and indexes it does not know are left alone.
//
// A key holds one value of one kind: a write of another kind replaces it, and
// a read with a kind other than the one stored returns the fallback. A value
// another program left as text or bytes is read as its key's kind when it
// reads cleanly as one, and written back in its own type at the next commit;
// a row that cannot be read at all is kept on disk as it is (neither a write
// of its key nor a reset touches it) and the player is told. A file whose
// data table is missing or renamed is only read, never written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zubo {

class Log;

// Why progress is not being saved right now, or, with nothing worse to say,
// that some of it could not be read.
enum class SaveTrouble {
    None,
    DiskFull,
    ReadOnly,       // a read-only folder or mount, or one we may not write
    ReadOnlyFile,   // a store file we may not write, in a folder we may
    Busy,           // another program holds the store's write lock
    ExclusiveLock,  // another program holds the store in exclusive mode: not even reads
    DanglingLink,   // the store is a symbolic link to a file that is not there
    Refused,        // the data table refuses changes (a constraint or trigger): never written again this run
    OtherGame,      // another game plays with the same data folder (in the browser: another tab)
    NewerVersion,   // a store of a newer version: only read, never changed
    DiskError,
    Unreadable,     // some rows, or the data table itself, could not be read; they are kept as they are
};

// The one plain line a player is shown, in English or Persian; empty for None.
std::string saveTroubleText(SaveTrouble trouble, bool persian);

class SavedData {
public:
    // The version this game writes as the store's user_version; a store of a
    // higher one is only read.
    static constexpr int kVersion = 1;

    // Opens (or creates) the store at `path`; an empty path keeps everything in
    // memory only (tests, tools).
    SavedData(const std::string& path, Log& log);
    ~SavedData();
    SavedData(const SavedData&) = delete;
    SavedData& operator=(const SavedData&) = delete;

    // Whether another game holds the store at `path` now (the desktop refuses
    // to start a second window on one data folder).
    static bool inUseByAnotherGame(const std::string& path);

    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;

    void setInt(const std::string& key, int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    void deleteAll();

    // Makes every write so far durable now (or tries to, see trouble()), and
    // folds the write-ahead log into the store file, leaving the folder small.
    void commit();
    // End of a frame: commits if anything was written during it; while the
    // store cannot be written, tries to open it for writing again now and then.
    void endFrame();

    SaveTrouble trouble() const;
    // Called whenever trouble() changes (the hosts tell the player).
    void setTroubleListener(std::function<void(SaveTrouble)> listener);

    // Called after each durable commit and after commit() folds the log (the
    // browser build syncs its file system here); never for a store kept in
    // memory only.
    void setCommitListener(std::function<void()> listener);

    const std::string& path() const;
    // Every key with its value as a JSON object, sorted by key bytes (headless
    // dump, tests): integers as numbers, floats as numbers with a fraction or
    // exponent (null when not finite), texts as strings.
    std::string dumpJson() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zubo
