// The saved data store: integers, floats and texts by case-sensitive key.
//
// A write is visible to every later read at once. Writes are batched into one
// SQLite transaction per frame: the engine calls endFrame() after each frame,
// and pause and quit call commit() at once. A killed process loses at most the
// writes of its last frame and never corrupts the store (WAL journal,
// synchronous=FULL). A store that cannot be opened or read is moved aside to
// "<path>.damaged-<n>", reported on the log with both paths, and play goes on
// from an empty store. A commit that fails (a full disk) is reported on the log
// and its writes stay queued for the next try.
//
// A key holds one value of one kind: a write of another kind replaces it, and
// a read with a kind other than the one stored returns the fallback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zubo {

class Log;

class SavedData {
public:
    // Opens (or creates) the store at `path`; an empty path keeps everything in
    // memory only (tests, tools).
    SavedData(const std::string& path, Log& log);
    ~SavedData();
    SavedData(const SavedData&) = delete;
    SavedData& operator=(const SavedData&) = delete;

    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;

    void setInt(const std::string& key, int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    void deleteAll();

    // Makes every write so far durable now.
    void commit();
    // End of a frame: commits if anything was written during it.
    void endFrame();

    // Called after each durable commit (the browser build syncs its file system
    // here); never for a store kept in memory only.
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
