// Design note. Reads must cost nothing during play, and a kill must never
// tear a save. So the whole store lives in a map loaded at open; writes change
// the map at once and are queued, and the queue goes to SQLite as one
// transaction at the end of the frame (WAL journal, synchronous=FULL: the
// commit is on disk when COMMIT returns). A commit that fails keeps its queue
// for the next frame. A file that is not a store of ours is never written
// into: it is renamed aside untouched and play starts from an empty store.
#include "platform/saved_data.h"

#include <sqlite3.h>

#include <algorithm>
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

namespace fs = std::filesystem;

namespace zubo {

namespace {

// Stored in the kind column; the index of each alternative in Value.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };
using Value = std::variant<int32_t, float, std::string>;

enum class OpenResult { Ok, Damaged, Unavailable };

bool exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Codes that say the file itself is not a readable store, as opposed to a
// busy, full or protected disk, where moving the file aside would help nothing.
bool isDamageCode(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // e.g. a malformed schema
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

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
    std::unordered_map<std::string, Value> values;
    // Writes not yet on disk, applied after the clear when one is queued.
    std::unordered_map<std::string, Value> queued;
    bool clearQueued = false;
    bool failing = false;  // the last commit failed (its error is logged once)
    std::function<void()> listener;

    Impl(std::string p, Log& l) : path(std::move(p)), log(l) {}
    ~Impl() { close(); }

    void close() {
        sqlite3_finalize(put);
        put = nullptr;
        sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    void open() {
        if (path.empty()) return;
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);

        std::string reason;
        OpenResult result = tryOpen(reason);
        if (result == OpenResult::Damaged) {
            const std::string aside = moveAside();
            if (aside.empty()) {
                log.error("Saved data store " + path + " cannot be read (" + reason +
                          ") nor moved aside; playing on without saving");
                return;
            }
            log.error("Saved data store " + path + " cannot be read (" + reason + "); moved it to " + aside +
                      " and started an empty store");
            values.clear();
            result = tryOpen(reason);
        }
        if (result != OpenResult::Ok) {
            log.error("Saved data store " + path + " cannot be opened (" + reason +
                      "); playing on without saving");
        }
    }

    // Opens, checks and loads the file; on failure leaves db closed.
    OpenResult tryOpen(std::string& reason) {
        const bool existed = exists(path);
        const int code =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK) {
            reason = lastError();
            close();
            // Something is there but it is no database file (a folder, say).
            return existed && code == SQLITE_CANTOPEN ? OpenResult::Damaged : OpenResult::Unavailable;
        }
        sqlite3_extended_result_codes(db, 1);

        // Only reads until the file has proved to be ours.
        int failure = SQLITE_OK;
        if (!check(reason, failure) || !load(reason, failure)) {
            close();
            values.clear();
            return isDamageCode(failure) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
        if (sqlite3_db_readonly(db, "main") == 1 || !exec("PRAGMA journal_mode=WAL") ||
            !exec("PRAGMA synchronous=FULL") ||
            !exec("CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                  "value)") ||
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO data(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                               &put, nullptr) != SQLITE_OK) {
            reason = sqlite3_db_readonly(db, "main") == 1 ? "the file is read-only" : lastError();
            close();
            // The values read stay in play; nothing on disk was changed.
            return OpenResult::Unavailable;
        }
        return OpenResult::Ok;
    }

    // Steps a statement to its end, collecting text of column 0 of each row.
    bool rows(const char* sql, std::vector<std::string>& out, int& failure) {
        sqlite3_stmt* stmt = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = sqlite3_step(stmt);
            if (code == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(stmt, 0);
                out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_finalize(stmt);
        if (code != SQLITE_DONE) failure = code;
        return code == SQLITE_DONE;
    }

    // The file must be empty or hold exactly our one table, intact.
    bool check(std::string& reason, int& failure) {
        std::vector<std::string> tables, columns, integrity;
        if (!rows("SELECT name FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_'", tables, failure) ||
            !rows("SELECT name FROM pragma_table_info('data')", columns, failure) ||
            !rows("PRAGMA quick_check", integrity, failure)) {
            reason = lastError();
            return false;
        }
        if (!tables.empty() && (tables != std::vector<std::string>{"data"} ||
                                columns != std::vector<std::string>{"key", "kind", "value"})) {
            reason = "not a saved data store: unexpected tables or columns";
            failure = SQLITE_SCHEMA;
            return false;
        }
        if (integrity != std::vector<std::string>{"ok"}) {
            reason =
                "integrity check failed: " + (integrity.empty() ? std::string("no answer") : integrity[0]);
            failure = SQLITE_CORRUPT;
            return false;
        }
        return true;
    }

    bool load(std::string& reason, int& failure) {
        values.clear();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM data", -1, &stmt, nullptr) != SQLITE_OK) {
            // A fresh file has no table yet, which is fine.
            const bool fresh = sqlite3_table_column_metadata(db, nullptr, "data", nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, nullptr) != SQLITE_OK;
            if (fresh) return true;
            failure = sqlite3_errcode(db);
            reason = lastError();
            return false;
        }
        int code, skipped = 0;
        while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* keyText = sqlite3_column_text(stmt, 0);
            std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                            size_t(sqlite3_column_bytes(stmt, 0)));
            const int kind = sqlite3_column_int(stmt, 1);
            const int type = sqlite3_column_type(stmt, 2);
            if (kind == kInt && type == SQLITE_INTEGER) {
                const int64_t v = sqlite3_column_int64(stmt, 2);
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                    values[key] = int32_t(v);
                    continue;
                }
            } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                values[key] = float(sqlite3_column_double(stmt, 2));
                continue;
            } else if (kind == kFloat && type == SQLITE_NULL) {
                values[key] = std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
                continue;
            } else if (kind == kText && type == SQLITE_TEXT) {
                const auto* text = sqlite3_column_text(stmt, 2);
                values[key] =
                    std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt, 2)));
                continue;
            }
            ++skipped;
        }
        sqlite3_finalize(stmt);
        if (code != SQLITE_DONE) {
            failure = code;
            reason = lastError();
            return false;
        }
        if (skipped > 0) {
            // Left in the file untouched; only a rewrite of the key or a reset replaces them.
            log.error("Saved data store " + path + ": ignored " + std::to_string(skipped) +
                      " entries of unknown kind or out of range");
        }
        return true;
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
        if (db) queued[key] = std::move(value);
    }

    bool writeQueued() {
        if (clearQueued && !exec("DELETE FROM data")) return false;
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
            if (sqlite3_step(put) != SQLITE_DONE) return false;
        }
        return true;
    }

    void commit() {
        if (!db) {
            queued.clear();
            clearQueued = false;
            return;
        }
        if (queued.empty() && !clearQueued) return;
        const bool ok = exec("BEGIN IMMEDIATE") && writeQueued() && exec("COMMIT");
        if (put) {
            sqlite3_reset(put);
            sqlite3_clear_bindings(put);
        }
        if (!ok) {
            const std::string error = lastError();
            if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
            if (!failing) {
                log.error("Saved data store " + path + " could not save (" + error + "); will try again");
            }
            failing = true;
            return;
        }
        if (failing) log.info("Saved data store " + path + " saves again");
        failing = false;
        queued.clear();
        clearQueued = false;
        if (listener) listener();
    }
};

SavedData::SavedData(const std::string& path, Log& log) : impl_(std::make_unique<Impl>(path, log)) {
    try {
        impl_->open();
    } catch (const std::exception& e) {
        // The game goes on from an empty store whatever happened.
        impl_->close();
        impl_->values.clear();
        log.error("Saved data store " + path + " cannot be opened (" + e.what() +
                  "); playing on without saving");
    }
}

SavedData::~SavedData() {
    if (impl_) impl_->commit();
}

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
    if (impl_->db) impl_->clearQueued = true;
}

void SavedData::commit() { impl_->commit(); }

void SavedData::endFrame() {
    if (!impl_->queued.empty() || impl_->clearQueued) impl_->commit();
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
