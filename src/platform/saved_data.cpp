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
// A row we cannot read is someone's progress all the same: it stays on disk
// as it is, and a file without our table is only read.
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
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "platform/utf8.h"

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

// Foreign: no data table (missing or renamed), read from what there is, never written.
enum class OpenResult { Ok, Damaged, Unavailable, Newer, Foreign };

// Why a call failed, read at the moment it failed (a later reset or rollback
// would replace SQLite's message with "not an error").
struct Failure {
    int code = SQLITE_OK;
    int systemError = 0;
    std::string reason;
    SaveTrouble trouble = SaveTrouble::None;  // when the codes alone would name another cause
};

Failure failureOf(sqlite3* db) {
    if (!db) return {SQLITE_NOMEM, 0, "out of memory"};
    return {sqlite3_extended_errcode(db), sqlite3_system_errno(db), sqlite3_errmsg(db)};
}

SaveTrouble troubleOf(const Failure& f) {
    if (f.trouble != SaveTrouble::None) return f.trouble;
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
        case SQLITE_CONSTRAINT:
            return SaveTrouble::Refused;
        default:
            return SaveTrouble::DiskError;
    }
}

// How long SQLite waits for another program's lock: longer at the first open,
// where a wait costs one start, than at a commit or a later try, where it
// costs a frame. The open's wait is one budget for all its statements and
// connections, so a lock that never goes costs the start no more than it.
constexpr auto kOpenBusy = std::chrono::milliseconds(1000);
constexpr int kCommitBusyMs = 20;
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

using Deadline = std::chrono::steady_clock::time_point;

int waitUntil(void* deadline, int) {
    if (std::chrono::steady_clock::now() >= *static_cast<const Deadline*>(deadline)) return 0;
    sqlite3_sleep(5);
    return 1;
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
    bool fresh = false;   // no table and no version: a new store, ours to make
    std::string renamed;  // without a data table, another table of our columns
    int version = 0;
};

bool readLayout(sqlite3* db, Layout& layout, Failure& failure) {
    std::vector<std::string> tables, columns, version, integrity, renamed;
    if (!rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'",
              tables, failure) ||
        !rows(db, "SELECT name FROM pragma_table_info('data')", columns, failure) ||
        !rows(db,
              "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND m.name <> 'data' AND (SELECT count(*) "
              "FROM pragma_table_info(m.name) c WHERE c.name IN ('key', 'kind', 'value')) = 3 ORDER BY m.name",
              renamed, failure) ||
        !rows(db, "PRAGMA user_version", version, failure) || !rows(db, "PRAGMA quick_check", integrity, failure)) {
        return false;
    }
    if (integrity != std::vector<std::string>{"ok"}) {
        failure = {SQLITE_CORRUPT, 0,
                   "integrity check failed: " + (integrity.empty() ? std::string("no answer") : integrity[0])};
        return false;
    }
    layout.hasTable = std::find(tables.begin(), tables.end(), "data") != tables.end();
    const auto has = [&](const char* name) { return std::find(columns.begin(), columns.end(), name) != columns.end(); };
    // Columns a newer version added are left alone; ours must be there.
    layout.readable = !layout.hasTable || (has("key") && has("kind") && has("value"));
    layout.version = version.empty() ? 0 : std::atoi(version[0].c_str());
    layout.fresh = tables.empty() && layout.version == 0;
    if (!layout.hasTable && !renamed.empty()) layout.renamed = renamed[0];
    return true;
}

// What a load found: the values, the rows held in another type (to be written
// back in their own), and the keys of rows that could not be read at all.
struct Read {
    Values values;
    std::vector<std::string> retyped;
    std::unordered_set<std::string> kept;
};

// A whole decimal number and nothing else, as "120" or "-3".
std::optional<int64_t> wholeFrom(const std::string& s) {
    const size_t digits = s.size() - (!s.empty() && s[0] == '-' ? 1 : 0);
    if (digits == 0 || digits > 10 || s.find_first_not_of("0123456789", s.size() - digits) != std::string::npos)
        return std::nullopt;
    return std::strtoll(s.c_str(), nullptr, 10);
}

std::optional<int32_t> int32From(std::optional<int64_t> n) {
    if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(*n);
}

// A finite number and nothing else, as "0.5", "86400" or "1e3".
std::optional<float> finiteFrom(const std::string& s) {
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (*end || !std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(d);
}

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string bytesOf(sqlite3_stmt* stmt, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

// A row's value as the kind its kind column names; `retyped` when it was held
// in another type (text or bytes another program cast it to).
std::optional<Value> valueOf(sqlite3_stmt* stmt, bool& retyped) {
    const int kindType = sqlite3_column_type(stmt, 1);
    std::optional<int64_t> kind;
    if (kindType == SQLITE_INTEGER) kind = sqlite3_column_int64(stmt, 1);
    if (kindType == SQLITE_TEXT || kindType == SQLITE_BLOB) kind = wholeFrom(bytesOf(stmt, 1));
    retyped = kindType != SQLITE_INTEGER;
    const int type = sqlite3_column_type(stmt, 2);
    const bool held = type == SQLITE_TEXT || type == SQLITE_BLOB;
    if (held && (kind == kInt || kind == kFloat)) retyped = true;
    if (type == SQLITE_BLOB && kind == kText) retyped = true;
    if (kind == kInt) {
        if (type == SQLITE_INTEGER) return int32From(sqlite3_column_int64(stmt, 2));
        if (held) return int32From(wholeFrom(bytesOf(stmt, 2)));
    } else if (kind == kFloat) {
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) return float(sqlite3_column_double(stmt, 2));
        if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
        return finiteFrom(bytesOf(stmt, 2));
    } else if (kind == kText) {
        if (type == SQLITE_TEXT) return bytesOf(stmt, 2);
        if (type == SQLITE_BLOB) {
            std::string text = bytesOf(stmt, 2);
            if (validUtf8(text)) return text;
        }
    }
    return std::nullopt;
}

std::string quotedName(const std::string& table) {
    std::string out = "\"";
    for (const char c : table) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

bool loadValues(sqlite3* db, const std::string& table, Read& into, Failure& failure) {
    into = {};
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT key, kind, value FROM " + quotedName(table);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        failure = failureOf(db);
        return false;
    }
    int code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = bytesOf(stmt, 0);
        bool retyped = false;
        if (auto value = valueOf(stmt, retyped)) {
            into.values[key] = std::move(*value);
            if (retyped) into.retyped.push_back(std::move(key));
        } else {
            into.kept.insert(std::move(key));
        }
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
    // all (a read-only folder) protects nothing there is to protect. `make`:
    // the lock file may be made (not for a store we cannot write, where it
    // would be left behind to protect nothing).
    bool take(const std::string& storePath, bool make) {
#ifdef __EMSCRIPTEN__
        (void)storePath;
        (void)make;
        return !zubo_js_other_tab_writes();
#else
        if (fd_ >= 0) return true;
        const std::string path = storePath + ".lock";
        int fd = ::open(path.c_str(), O_RDWR | (make ? O_CREAT : 0) | O_CLOEXEC, 0644);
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
    // Rows on disk that could not be read: never written over, never cleared.
    std::unordered_set<std::string> kept;
    bool foreign = false;  // no data table of ours: what was read plays on, nothing is written
    bool frozen = false;   // never written again this run (a newer version's store, a foreign one, a refusing table)
    FolderLock lock;
    SaveTrouble trouble = SaveTrouble::None;  // why saving fails now, if it does
    bool troubleLogged = false;               // one error line per spell of trouble
    std::chrono::steady_clock::time_point nextTry{};
    Deadline openDeadline{};  // the busy wait of the open under way, for all its statements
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

    // What the player is told: a failure to save first, then progress that could not be read.
    SaveTrouble shown() const {
        if (trouble != SaveTrouble::None) return trouble;
        return kept.empty() && !foreign ? SaveTrouble::None : SaveTrouble::Unreadable;
    }

    void setTrouble(SaveTrouble t) {
        if (t == SaveTrouble::None) troubleLogged = false;
        const SaveTrouble before = shown();
        trouble = t;
        if (shown() != before && troubleListener) troubleListener(shown());
    }

    // Logs the first failure of a spell of trouble.
    void report(SaveTrouble t, const std::string& line) {
        const bool first = !troubleLogged;
        setTrouble(t);
        if (first) log.error(line);
        troubleLogged = true;
    }

    // What a load found becomes what plays; rows held in another type are
    // queued to be written back in their own (this run's writes win).
    void take(Read&& read, bool writable) {
        const SaveTrouble before = shown();
        values = std::move(read.values);
        kept = std::move(read.kept);
        for (const auto& key : kept) queued.erase(key);
        if (writable) {
            for (const auto& key : read.retyped) queued.emplace(key, values[key]);
        }
        if (!kept.empty()) {
            log.error("Saved data store " + path + ": " + std::to_string(kept.size()) +
                      " entries could not be read; they are kept as they are");
        }
        if (shown() != before && troubleListener) troubleListener(shown());
    }

    void open() {
        if (!persistent()) return;
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        nextTry = std::chrono::steady_clock::now() + kRetryEvery;
        openDeadline = std::chrono::steady_clock::now() + kOpenBusy;

        if (!lock.take(path, writableOrAbsent())) {
            readOnly();
            report(SaveTrouble::OtherGame, "Saved data store " + path +
                                               " is in use by another game on this data folder; showing what it "
                                               "holds without saving");
            return;
        }
        Failure failure;
        Read disk;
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
                take(std::move(disk), true);
                return;
            case OpenResult::Newer:
                frozen = true;
                take(std::move(disk), false);
                report(SaveTrouble::NewerVersion, "Saved data store " + path + " " + failure.reason +
                                                      "; showing what it holds without saving");
                return;
            case OpenResult::Foreign:
                frozen = true;
                foreign = true;
                take(std::move(disk), false);
                log.error("Saved data store " + path + " " + failure.reason + "; showing what it holds, writing nothing");
                return;
            case OpenResult::Unavailable:
            case OpenResult::Damaged:
                readOnly();
                report(troubleOf(failure), "Saved data store " + path + " cannot be written (" + failure.reason +
                                               "); showing what it holds without saving, will try again");
                return;
        }
    }

    // A store file we may write, or none yet. (A read-only one opened for
    // writing would still get SQLite's -shm and -wal files beside it.)
    bool writableOrAbsent() const {
#ifdef __EMSCRIPTEN__
        return true;
#else
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec))) return true;
        return ::access(path.c_str(), W_OK) == 0 || (errno != EACCES && errno != EROFS && errno != EPERM);
#endif
    }

    bool folderWritable() const {
#ifdef __EMSCRIPTEN__
        return true;
#else
        const fs::path parent = fs::path(path).parent_path();
        return ::access(parent.empty() ? "." : parent.c_str(), W_OK) == 0;
#endif
    }

    // Reads what the file holds without writing anything: read-only through
    // SQLite's locks, or, when they cannot be had (a read-only folder with a
    // write-ahead log, another program's exclusive lock), the file as it is.
    // A file we may not write and without a log is read as it is at once,
    // so that SQLite makes nothing beside it.
    void readOnly() {
        const bool noLog = !exists(path + "-wal");
        std::vector<const char*> queries{"mode=ro", "immutable=1"};
        if (noLog && !writableOrAbsent()) queries.erase(queries.begin());
        for (const char* query : queries) {
            sqlite3* ro = nullptr;
            const std::string uri = uriOf(path, query);
            bool ok = sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
            Read read;
            Layout layout;
            if (ok) {
                sqlite3_busy_handler(ro, waitUntil, &openDeadline);
                Failure failure;
                ok = readLayout(ro, layout, failure) && layout.readable &&
                     (!(layout.hasTable || !layout.renamed.empty()) ||
                      loadValues(ro, layout.hasTable ? "data" : layout.renamed, read, failure));
            }
            sqlite3_close_v2(ro);
            if (ok) {
                take(std::move(read), false);
                return;
            }
        }
    }

    // Opens, checks and loads the file for writing; on failure leaves db closed.
    OpenResult tryOpen(Read& into, Failure& failure) {
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(fs::status(path, ec))) {
            failure = {SQLITE_CANTOPEN, 0, "a link to " + fs::read_symlink(path, ec).string() + ", which is not there",
                       SaveTrouble::DanglingLink};
            return OpenResult::Unavailable;
        }
        const auto status = fs::status(path, ec);
        // Something is there but it is no file a database could be in (a folder, say).
        if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
            failure = {SQLITE_CANTOPEN, 0, "not a file"};
            return OpenResult::Damaged;
        }
        if (!writableOrAbsent()) {
            failure = {SQLITE_READONLY, 0, "the file is read-only",
                       folderWritable() ? SaveTrouble::ReadOnlyFile : SaveTrouble::ReadOnly};
            return OpenResult::Unavailable;
        }
        const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK) {
            failure = failureOf(db);
            close();
            return OpenResult::Unavailable;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_handler(db, waitUntil, &openDeadline);

        // Only reads until the file has proved to be ours.
        Layout layout;
        if (!readLayout(db, layout, failure) ||
            (layout.readable && (layout.hasTable || !layout.renamed.empty()) &&
             !loadValues(db, layout.hasTable ? "data" : layout.renamed, into, failure))) {
            close();
            into = {};
            if ((failure.code & 0xff) == SQLITE_BUSY) {
                // Readers never wait for a writer of a write-ahead log: only an exclusive lock stops them.
                failure.trouble = SaveTrouble::ExclusiveLock;
                failure.reason = "another program holds it in exclusive mode";
            }
            return isDamageCode(failure.code) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
        if (!layout.readable || layout.version > SavedData::kVersion) {
            failure.reason = !layout.readable ? "holds a data table of another layout"
                                              : "was written by a newer version of the game (version " +
                                                    std::to_string(layout.version) + ")";
            close();
            return OpenResult::Newer;
        }
        if (!layout.hasTable && !layout.fresh) {
            failure.reason = layout.renamed.empty() ? "has no data table"
                                                    : "has no data table (read from table \"" + layout.renamed + "\")";
            close();
            return OpenResult::Foreign;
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
        if (frozen) return;
        if (!lock.take(path, writableOrAbsent())) {
            setTrouble(SaveTrouble::OtherGame);
            return;
        }
        // A try during play costs a frame, not a start.
        openDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCommitBusyMs);
        Read disk;
        Failure failure;
        const OpenResult result = tryOpen(disk, failure);
        if (result == OpenResult::Foreign) {
            frozen = foreign = true;
            setTrouble(SaveTrouble::None);
            return;
        }
        if (result != OpenResult::Ok) {
            if (result == OpenResult::Newer) frozen = true;
            setTrouble(result == OpenResult::Newer ? SaveTrouble::NewerVersion : troubleOf(failure));
            return;
        }
        Values mine = std::move(queued);
        queued.clear();
        if (clearQueued) disk.values.clear();
        for (const auto& [key, value] : mine) disk.values[key] = value;
        take(std::move(disk), true);
        for (auto& [key, value] : mine) {
            if (!kept.count(key)) queued[key] = std::move(value);
        }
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
        if (persistent() && !frozen && !kept.count(key)) queued[key] = std::move(value);
    }

    // The reset: every row but those that could not be read.
    bool clearReadable(Failure& failure) {
        if (kept.empty()) {
            if (exec(db, "DELETE FROM data")) return true;
            failure = failureOf(db);
            return false;
        }
        std::vector<std::string> keys;
        if (!rows(db, "SELECT key FROM data", keys, failure)) return false;
        sqlite3_stmt* drop = nullptr;
        bool ok = sqlite3_prepare_v2(db, "DELETE FROM data WHERE key = ?1", -1, &drop, nullptr) == SQLITE_OK;
        for (size_t i = 0; ok && i < keys.size(); ++i) {
            if (kept.count(keys[i])) continue;
            sqlite3_reset(drop);
            sqlite3_bind_text(drop, 1, keys[i].data(), int(keys[i].size()), SQLITE_STATIC);
            ok = sqlite3_step(drop) == SQLITE_DONE;
        }
        if (!ok) failure = failureOf(db);
        sqlite3_finalize(drop);
        return ok;
    }

    bool writeQueued(Failure& failure) {
        if (clearQueued && !clearReadable(failure)) return false;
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
            if (troubleOf(failure) == SaveTrouble::Refused) {
                // A table that refuses our rows is not ours to fight: it stays as it was.
                frozen = true;
                close();
                queued.clear();
                report(SaveTrouble::Refused, "Saved data store " + path + " refuses changes (" + failure.reason +
                                                 "); saving nothing more this run");
                return;
            }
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
        if (!persistent() || frozen) return;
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
        if (frozen) return;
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
        case SaveTrouble::ReadOnlyFile:
            return persian ? "پیشرفت بازی الان ذخیره نمی‌شود: فایل داده‌ها فقط‌خواندنی است"
                           : "Progress can't be saved right now: the saved data file is read-only";
        case SaveTrouble::ExclusiveLock:
            return persian ? "پیشرفت بازی الان ذخیره نمی‌شود: برنامه‌ی دیگری داده‌ها را در حالت انحصاری قفل کرده است"
                           : "Progress can't be saved right now: another program holds the saved data in exclusive mode";
        case SaveTrouble::DanglingLink:
            return persian ? "پیشرفت بازی ذخیره نمی‌شود: فایل داده‌ها پیوندی به فایلی است که وجود ندارد"
                           : "Progress can't be saved: the saved data is a link to a file that is not there";
        case SaveTrouble::Refused:
            return persian ? "پیشرفت بازی ذخیره نمی‌شود: جدول داده‌ها با یک قید، نوشتن را رد می‌کند"
                           : "Progress can't be saved: a constraint of the saved data's table refuses the changes";
        case SaveTrouble::Unreadable:
            return persian ? "بخشی از پیشرفت ذخیره‌شده خوانده نشد" : "Some saved progress could not be read";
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
    if (impl_->persistent() && !impl_->frozen) impl_->clearQueued = true;
}

void SavedData::commit() { impl_->commit(); }

void SavedData::endFrame() { impl_->endFrame(); }

SaveTrouble SavedData::trouble() const { return impl_->shown(); }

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
