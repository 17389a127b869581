// Design note. Reads must cost nothing during play, and a kill must never
// tear a save. So the whole store lives in a map loaded at open; writes change
// the map at once and are queued, and the queue goes to SQLite as one
// transaction at the end of the frame (WAL journal, synchronous=FULL: the
// commit is on disk when COMMIT returns). A commit that fails keeps its queue
// for the next try. A store that cannot be written is still read (read-only,
// or straight from the file when even that is refused) so that the player
// sees their progress, and it is opened for writing again now and then; the
// queue then goes to disk on top of what the file holds. One game writes a
// folder at a time: a lock file beside the store, held while it is open.
// Only a file SQLite cannot read as a database is renamed aside, untouched.
#include "platform/saved_data.h"

#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
// In the browser every tab of the site shares one folder; the page asks for
// the site's lock before the game starts, and a tab that did not get it only
// reads (hosts/web/web_page.cpp).
// clang-format off
EM_JS(int, zubo_js_other_tab_writes, (), { return Module.zuboOtherTab ? 1 : 0; });
// clang-format on
#endif

namespace fs = std::filesystem;

namespace zubo {

namespace {

// Stored in the kind column; the index of each alternative in Value.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };
using Value = std::variant<int32_t, float, std::string>;

using Values = std::unordered_map<std::string, Value>;

enum class OpenResult { Ok, Damaged, Unavailable, Newer };

// Why a call failed, read at the moment it failed (a later reset or rollback
// would replace SQLite's message with "not an error").
struct Failure {
    int code = SQLITE_OK;
    int systemError = 0;
    std::string reason;
};

Failure failureOf(sqlite3* db) {
    if (!db) return {SQLITE_NOMEM, 0, "out of memory"};
    return {sqlite3_extended_errcode(db), sqlite3_system_errno(db), sqlite3_errmsg(db)};
}

SaveTrouble troubleOf(const Failure& f) {
    switch (f.systemError) {
        case ENOSPC:
            return SaveTrouble::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return SaveTrouble::ReadOnly;
        default:
            break;
    }
    switch (f.code & 0xff) {
        case SQLITE_FULL:
            return SaveTrouble::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return SaveTrouble::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SaveTrouble::Busy;
        default:
            return SaveTrouble::DiskError;
    }
}

// How long SQLite waits for another program's lock: longer at open, where a
// wait costs one start, than at a commit, where it costs a frame.
constexpr int kOpenBusyMs = 1000;
constexpr int kCommitBusyMs = 20;
constexpr int kReadBusyMs = 100;  // after the open has waited already
constexpr auto kRetryEvery = std::chrono::seconds(2);
// SQLite folds its write-ahead log into the store at 1,000 pages but never
// shrinks the file: a 12 KB store would sit beside a 4 MB log for good, and
// the browser copies the whole folder to its storage after every commit. So
// the log is folded in and emptied at a small size, and at every pause.
constexpr int kFoldLogPages = 32;

bool exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Codes that say SQLite cannot read the file as a database, as opposed to a
// busy, full or protected disk, where moving the file aside would help nothing.
// (The layout of our table is checked before anything reads it, so an error
// while reading is the file's own.)
bool isDamageCode(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Steps a statement to its end, collecting text of column 0 of each row.
bool rows(sqlite3* db, const char* sql, std::vector<std::string>& out, Failure& failure) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(stmt);
        if (code == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    if (code != SQLITE_DONE) failure = failureOf(db);
    sqlite3_finalize(stmt);
    return code == SQLITE_DONE;
}

// What a file holds of ours: whether it has our table, whether its columns
// are ones we can read and write, and which version wrote it.
struct Layout {
    bool hasTable = false;
    bool readable = true;
    int version = 0;
};

bool readLayout(sqlite3* db, Layout& layout, Failure& failure) {
    std::vector<std::string> tables, columns, version, integrity;
    if (!rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'data'", tables, failure) ||
        !rows(db, "SELECT name FROM pragma_table_info('data')", columns, failure) ||
        !rows(db, "PRAGMA user_version", version, failure) || !rows(db, "PRAGMA quick_check", integrity, failure)) {
        return false;
    }
    if (integrity != std::vector<std::string>{"ok"}) {
        failure = {SQLITE_CORRUPT, 0,
                   "integrity check failed: " + (integrity.empty() ? std::string("no answer") : integrity[0])};
        return false;
    }
    layout.hasTable = !tables.empty();
    const auto has = [&](const char* name) { return std::find(columns.begin(), columns.end(), name) != columns.end(); };
    // Columns a newer version added are left alone; ours must be there.
    layout.readable = !layout.hasTable || (has("key") && has("kind") && has("value"));
    layout.version = version.empty() ? 0 : std::atoi(version[0].c_str());
    return true;
}

bool loadValues(sqlite3* db, Values& into, int& skipped, Failure& failure) {
    into.clear();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM data", -1, &stmt, nullptr) != SQLITE_OK) {
        failure = failureOf(db);
        return false;
    }
    int code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = sqlite3_column_text(stmt, 0);
        std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "", size_t(sqlite3_column_bytes(stmt, 0)));
        const int kind = sqlite3_column_int(stmt, 1);
        const int type = sqlite3_column_type(stmt, 2);
        if (kind == kInt && type == SQLITE_INTEGER) {
            const int64_t v = sqlite3_column_int64(stmt, 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                into[key] = int32_t(v);
                continue;
            }
        } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            into[key] = float(sqlite3_column_double(stmt, 2));
            continue;
        } else if (kind == kFloat && type == SQLITE_NULL) {
            into[key] = std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
            continue;
        } else if (kind == kText && type == SQLITE_TEXT) {
            const auto* text = sqlite3_column_text(stmt, 2);
            into[key] = std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt, 2)));
            continue;
        }
        ++skipped;
    }
    if (code != SQLITE_DONE) failure = failureOf(db);
    sqlite3_finalize(stmt);
    return code == SQLITE_DONE;
}

// A path as an SQLite URI, for opening with query parameters.
std::string uriOf(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            uri += code;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// The lock that keeps a second game from writing the same folder: an
// advisory lock on "<store>.lock", held while the store is open.
class FolderLock {
public:
    ~FolderLock() { release(); }
    // False only when another game holds it; a lock that cannot be made at
    // all (a read-only folder) protects nothing there is to protect.
    bool take(const std::string& storePath) {
#ifdef __EMSCRIPTEN__
        (void)storePath;
        return !zubo_js_other_tab_writes();
#else
        if (fd_ >= 0) return true;
        const std::string path = storePath + ".lock";
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return true;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return !held;
        }
        fd_ = fd;
        return true;
#endif
    }
    void release() {
#ifndef __EMSCRIPTEN__
        if (fd_ >= 0) ::close(fd_);  // closing drops the lock
#endif
        fd_ = -1;
    }
    static bool heldElsewhere(const std::string& storePath) {
#ifdef __EMSCRIPTEN__
        (void)storePath;
        return zubo_js_other_tab_writes() != 0;
#else
        const int fd = ::open((storePath + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return held;
#endif
    }

private:
    int fd_ = -1;
};

std::string floatText(float f) {
    if (!std::isfinite(f)) return "null";  // JSON has no NaN or infinity
    char text[32];
    // The shortest form that reads back as the same float.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, double(f));
        if (std::strtof(text, nullptr) == f) break;
    }
    std::string s = text;
    std::replace(s.begin(), s.end(), ',', '.');                  // a decimal comma from a foreign C locale
    if (s.find_first_of(".en") == std::string::npos) s += ".0";  // keep floats visibly floats
    return s;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t utf8Length(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = byte(i);
    const auto cont = [&](size_t k) { return (byte(k) & 0xC0u) == 0x80u; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned c1 = byte(i + 1);
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;  // overlong, surrogate
        return cont(i + 1) && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned c1 = byte(i + 1);
        if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;  // overlong, past U+10FFFF
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

void appendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", unsigned(c));
                    out += code;
                } else if (const size_t n = utf8Length(s, i); n > 0) {
                    out.append(s, i, n);
                    i += n;
                    continue;
                } else {
                    out += "\\ufffd";  // a stray byte would make the whole dump invalid JSON
                }
        }
        ++i;
    }
    out += '"';
}

}  // namespace

struct SavedData::Impl {
    std::string path;
    Log& log;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    Values values;
    // Writes not yet on disk, applied after the clear when one is queued.
    Values queued;
    bool clearQueued = false;
    FolderLock lock;
    SaveTrouble trouble = SaveTrouble::None;
    bool troubleLogged = false;  // one error line per spell of trouble
    std::chrono::steady_clock::time_point nextTry{};
    std::function<void()> listener;
    std::function<void(SaveTrouble)> troubleListener;
    int logPages = 0;  // pages in the write-ahead log after the last commit

    Impl(std::string p, Log& l) : path(std::move(p)), log(l) {}
    ~Impl() { close(); }

    bool persistent() const { return !path.empty(); }

    void close() {
        sqlite3_finalize(put);
        put = nullptr;
        sqlite3_close_v2(db);
        db = nullptr;
    }

    void setTrouble(SaveTrouble t) {
        if (t == SaveTrouble::None) troubleLogged = false;
        if (t == trouble) return;
        trouble = t;
        if (troubleListener) troubleListener(t);
    }

    // Logs the first failure of a spell of trouble.
    void report(SaveTrouble t, const std::string& line) {
        const bool first = !troubleLogged;
        setTrouble(t);
        if (first) log.error(line);
        troubleLogged = true;
    }

    void open() {
        if (!persistent()) return;
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        nextTry = std::chrono::steady_clock::now() + kRetryEvery;

        if (!lock.take(path)) {
            readOnly();
            report(SaveTrouble::OtherGame, "Saved data store " + path +
                                               " is in use by another game on this data folder; showing what it "
                                               "holds without saving");
            return;
        }
        Failure failure;
        Values disk;
        OpenResult result = tryOpen(disk, failure);
        if (result == OpenResult::Damaged) {
            const std::string aside = moveAside();
            if (aside.empty()) {
                report(SaveTrouble::DiskError, "Saved data store " + path + " cannot be read (" + failure.reason +
                                                   ") nor moved aside; playing on without saving");
                return;
            }
            log.error("Saved data store " + path + " cannot be read (" + failure.reason + "); moved it to " +
                      aside + " and started an empty store");
            result = tryOpen(disk, failure);
        }
        switch (result) {
            case OpenResult::Ok:
                values = std::move(disk);
                return;
            case OpenResult::Newer:
                values = std::move(disk);
                report(SaveTrouble::NewerVersion, "Saved data store " + path + " " + failure.reason +
                                                      "; showing what it holds without saving");
                return;
            case OpenResult::Unavailable:
            case OpenResult::Damaged:
                readOnly();
                report(troubleOf(failure), "Saved data store " + path + " cannot be written (" + failure.reason +
                                               "); showing what it holds without saving, will try again");
                return;
        }
    }

    // Reads what the file holds without writing anything: read-only through
    // SQLite's locks, or, when they cannot be had (a read-only folder with a
    // write-ahead log, another program's exclusive lock), the file as it is.
    void readOnly() {
        for (const char* query : {"mode=ro", "immutable=1"}) {
            sqlite3* ro = nullptr;
            const std::string uri = uriOf(path, query);
            bool ok = sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
            Values read;
            if (ok) {
                sqlite3_busy_timeout(ro, kReadBusyMs);
                Layout layout;
                Failure failure;
                int skipped = 0;
                ok = readLayout(ro, layout, failure) && layout.readable &&
                     (!layout.hasTable || loadValues(ro, read, skipped, failure));
            }
            sqlite3_close_v2(ro);
            if (ok) {
                values = std::move(read);
                return;
            }
        }
    }

    // Opens, checks and loads the file for writing; on failure leaves db closed.
    OpenResult tryOpen(Values& into, Failure& failure) {
        std::error_code ec;
        const auto status = fs::status(path, ec);
        // Something is there but it is no file a database could be in (a folder, say).
        if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
            failure = {SQLITE_CANTOPEN, 0, "not a file"};
            return OpenResult::Damaged;
        }
        const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK) {
            failure = failureOf(db);
            close();
            return OpenResult::Unavailable;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyMs);

        // Only reads until the file has proved to be ours.
        Layout layout;
        int skipped = 0;
        if (!readLayout(db, layout, failure) ||
            (layout.hasTable && layout.readable && !loadValues(db, into, skipped, failure))) {
            close();
            into.clear();
            return isDamageCode(failure.code) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
        if (skipped > 0) {
            // Left in the file untouched; only a rewrite of the key or a reset replaces them.
            log.error("Saved data store " + path + ": ignored " + std::to_string(skipped) +
                      " entries of unknown kind or out of range");
        }
        if (!layout.readable || layout.version > SavedData::kVersion) {
            failure.reason = !layout.readable ? "holds a data table of another layout"
                                              : "was written by a newer version of the game (version " +
                                                    std::to_string(layout.version) + ")";
            close();
            return OpenResult::Newer;
        }
        if (sqlite3_db_readonly(db, "main") == 1) {
            failure = {SQLITE_READONLY, 0, "the file is read-only"};
            close();
            return OpenResult::Unavailable;  // the values read stay in play; nothing on disk was changed
        }
        const bool ready =
            exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=FULL") &&
            exec(db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)") &&
            (layout.version == SavedData::kVersion ||
             exec(db, ("PRAGMA user_version=" + std::to_string(SavedData::kVersion)).c_str())) &&
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO data(key, kind, value) VALUES(?1, ?2, ?3)", -1, &put,
                               nullptr) == SQLITE_OK;
        if (!ready) {
            failure = failureOf(db);
            close();
            return OpenResult::Unavailable;
        }
        sqlite3_wal_hook(
            db,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<Impl*>(self)->logPages = pages;
                return SQLITE_OK;
            },
            this);
        sqlite3_busy_timeout(db, kCommitBusyMs);
        return OpenResult::Ok;
    }

    // Opens the store for writing again after it could not be; what the file
    // holds now, with this run's writes on top, is then what plays on.
    void reopen() {
        if (trouble == SaveTrouble::NewerVersion) return;  // never written by this version
        if (!lock.take(path)) {
            setTrouble(SaveTrouble::OtherGame);
            return;
        }
        Values disk;
        Failure failure;
        const OpenResult result = tryOpen(disk, failure);
        if (result != OpenResult::Ok) {
            setTrouble(result == OpenResult::Newer ? SaveTrouble::NewerVersion : troubleOf(failure));
            return;
        }
        if (clearQueued) disk.clear();
        for (const auto& [key, value] : queued) disk[key] = value;
        values = std::move(disk);
        commitNow();
    }

    // Renames the store and its journal files to the first free "<path>.damaged-<n>";
    // returns the new name, or empty when it could not be moved.
    std::string moveAside() {
        std::string aside;
        for (int n = 1;; ++n) {
            aside = path + ".damaged-" + std::to_string(n);
            if (!exists(aside) && !exists(aside + "-wal") && !exists(aside + "-shm")) break;
        }
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (ec) return {};
        for (const char* suffix : {"-wal", "-shm"}) {
            if (exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
        }
        return aside;
    }

    void set(const std::string& key, Value value) {
        values[key] = value;
        if (persistent()) queued[key] = std::move(value);
    }

    bool writeQueued(Failure& failure) {
        if (clearQueued && !exec(db, "DELETE FROM data")) {
            failure = failureOf(db);
            return false;
        }
        for (const auto& [key, value] : queued) {
            sqlite3_reset(put);
            sqlite3_bind_text(put, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(put, 2, int(value.index()));
            if (const auto* i = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int(put, 3, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_double(put, 3, double(*f));
            } else {
                const auto& s = std::get<std::string>(value);
                sqlite3_bind_text(put, 3, s.data(), int(s.size()), SQLITE_STATIC);
            }
            if (sqlite3_step(put) != SQLITE_DONE) {
                failure = failureOf(db);
                return false;
            }
        }
        return true;
    }

    // Writes the queue in one transaction; on failure keeps it for the next
    // try. `compact` folds the log in whatever its size.
    void commitNow(bool compact = false) {
        Failure failure;
        bool ok = exec(db, "BEGIN IMMEDIATE");
        if (!ok) failure = failureOf(db);
        ok = ok && writeQueued(failure);
        if (ok && !exec(db, "COMMIT")) {
            failure = failureOf(db);
            ok = false;
        }
        if (put) {
            sqlite3_reset(put);
            sqlite3_clear_bindings(put);
        }
        if (!ok) {
            if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
            report(troubleOf(failure),
                   "Saved data store " + path + " could not save (" + failure.reason + "); will try again");
            nextTry = std::chrono::steady_clock::now() + kRetryEvery;
            return;
        }
        if (trouble != SaveTrouble::None) log.info("Saved data store " + path + " saves again");
        setTrouble(SaveTrouble::None);
        queued.clear();
        clearQueued = false;
        if (logPages >= kFoldLogPages || (compact && logPages > 0)) foldLog();
        if (listener) listener();
    }

    // Copies the log into the store and empties it. What it holds is on disk
    // already, so a fold that cannot be done now (another program reading)
    // waits for the next one.
    bool foldLog() {
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
            return false;
        logPages = 0;
        return true;
    }

    void commit() {
        if (!persistent()) return;
        if (!db) reopen();
        if (!db) return;
        // A pause or a quit leaves the folder compact.
        if (!queued.empty() || clearQueued) {
            commitNow(true);
        } else if (logPages > 0 && foldLog() && listener) {
            listener();
        }
    }

    void endFrame() {
        const bool pending = !queued.empty() || clearQueued;
        if (trouble == SaveTrouble::None) {
            if (pending && db) commitNow();
            return;
        }
        // In trouble: try again now and then, not every frame (a wait for a
        // lock or a failing write would cost every frame).
        const auto now = std::chrono::steady_clock::now();
        if (now < nextTry) return;
        nextTry = now + kRetryEvery;
        if (!db) {
            reopen();
        } else if (pending) {
            commitNow();
        }
    }
};

std::string saveTroubleText(SaveTrouble trouble, bool persian) {
    switch (trouble) {
        case SaveTrouble::None:
            return {};
        case SaveTrouble::DiskFull:
            return persian ? "پیشرفت بازی الان ذخیره نمی‌شود: دیسک پر است"
                           : "Progress can't be saved right now: the disk is full";
        case SaveTrouble::ReadOnly:
            return persian ? "پیشرفت بازی الان ذخیره نمی‌شود: پوشه‌ی داده‌ها فقط‌خواندنی است"
                           : "Progress can't be saved right now: the data folder is read-only";
        case SaveTrouble::Busy:
            return persian ? "پیشرفت بازی الان ذخیره نمی‌شود: برنامه‌ی دیگری داده‌ها را قفل کرده است"
                           : "Progress can't be saved right now: another program has locked the saved data";
        case SaveTrouble::OtherGame:
#ifdef __EMSCRIPTEN__
            return persian ? "پیشرفت بازی ذخیره نمی‌شود: زوبو در زبانه‌ی دیگری باز است"
                           : "Progress can't be saved: Zubo is open in another tab";
#else
            return persian ? "پیشرفت بازی ذخیره نمی‌شود: زوبو روی همین پوشه‌ی داده‌ها باز است"
                           : "Progress can't be saved: Zubo is already open on this data folder";
#endif
        case SaveTrouble::NewerVersion:
            return persian ? "پیشرفت بازی ذخیره نمی‌شود: نسخه‌ی تازه‌تری از زوبو آن را ذخیره کرده است"
                           : "Progress can't be saved: a newer version of Zubo saved it";
        case SaveTrouble::DiskError:
            return persian ? "پیشرفت بازی الان ذخیره نمی‌شود: دیسک خطا داد"
                           : "Progress can't be saved right now: the disk reported an error";
    }
    return {};
}

SavedData::SavedData(const std::string& path, Log& log) : impl_(std::make_unique<Impl>(path, log)) {
    try {
        impl_->open();
    } catch (const std::exception& e) {
        // The game goes on from an empty store whatever happened.
        impl_->close();
        impl_->values.clear();
        impl_->report(SaveTrouble::DiskError,
                      "Saved data store " + path + " cannot be opened (" + e.what() + "); playing on without saving");
    }
}

SavedData::~SavedData() {
    if (impl_) impl_->commit();
}

bool SavedData::inUseByAnotherGame(const std::string& path) { return FolderLock::heldElsewhere(path); }

int32_t SavedData::getInt(const std::string& key, int32_t fallback) const {
    const auto it = impl_->values.find(key);
    const auto* v = it == impl_->values.end() ? nullptr : std::get_if<int32_t>(&it->second);
    return v ? *v : fallback;
}

float SavedData::getFloat(const std::string& key, float fallback) const {
    const auto it = impl_->values.find(key);
    const auto* v = it == impl_->values.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string SavedData::getString(const std::string& key, const std::string& fallback) const {
    const auto it = impl_->values.find(key);
    const auto* v = it == impl_->values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void SavedData::setInt(const std::string& key, int32_t value) { impl_->set(key, value); }
void SavedData::setFloat(const std::string& key, float value) { impl_->set(key, value); }
void SavedData::setString(const std::string& key, const std::string& value) { impl_->set(key, value); }

void SavedData::deleteAll() {
    impl_->values.clear();
    impl_->queued.clear();
    if (impl_->persistent()) impl_->clearQueued = true;
}

void SavedData::commit() { impl_->commit(); }

void SavedData::endFrame() { impl_->endFrame(); }

SaveTrouble SavedData::trouble() const { return impl_->trouble; }

void SavedData::setTroubleListener(std::function<void(SaveTrouble)> listener) {
    impl_->troubleListener = std::move(listener);
}

void SavedData::setCommitListener(std::function<void()> listener) { impl_->listener = std::move(listener); }

const std::string& SavedData::path() const { return impl_->path; }

std::string SavedData::dumpJson() const {
    std::vector<const std::pair<const std::string, Value>*> entries;
    entries.reserve(impl_->values.size());
    for (const auto& entry : impl_->values) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });

    std::string out = "{";
    for (size_t i = 0; i < entries.size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        appendJsonString(out, entries[i]->first);
        out += ": ";
        const Value& value = entries[i]->second;
        if (const auto* n = std::get_if<int32_t>(&value)) {
            out += std::to_string(*n);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out += floatText(*f);
        } else {
            appendJsonString(out, std::get<std::string>(value));
        }
    }
    out += entries.empty() ? "}" : "\n}";
    return out;
}

}  // namespace zubo
