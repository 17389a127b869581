// The store's reading of what a file holds: rows of any key, kind and SQLite
// value type (what another version of the game, a tool or a damaged file may
// leave), a user_version and an index, then every value read back through
// the getters and the dump, which must stay valid JSON, a write, and a reopen.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/saved_data.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, emptied before each input.
const fs::path& folder() {
    static const fs::path dir = [] {
        fs::path d = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        d /= "zubo-fuzz-store-" + std::to_string(getpid());
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void bindValue(sqlite3_stmt* put, FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: sqlite3_bind_int64(put, 3, in.ConsumeIntegral<int64_t>()); break;
        case 1: sqlite3_bind_double(put, 3, in.ConsumeFloatingPoint<double>()); break;
        case 2: {
            static const double odd[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN(), 3.5e38, -1e300, 1e-320};
            sqlite3_bind_double(put, 3, odd[in.ConsumeIntegralInRange<size_t>(0, 5)]);
            break;
        }
        case 3: {
            std::string s = in.ConsumeRandomLengthString(64);
            sqlite3_bind_text(put, 3, s.data(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4: {
            std::string s = in.ConsumeRandomLengthString(64);
            sqlite3_bind_blob(put, 3, s.data(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        default: sqlite3_bind_null(put, 3); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder(), ec)) fs::remove_all(e.path(), ec);
    const std::string path = (folder() / "zubo.db").string();

    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) abort();
    sqlite3_exec(db, "CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)", nullptr, nullptr,
                 nullptr);
    if (in.ConsumeBool())
        sqlite3_exec(db, ("PRAGMA user_version=" + std::to_string(in.ConsumeIntegralInRange(-2, 3))).c_str(), nullptr,
                     nullptr, nullptr);
    if (in.ConsumeBool()) sqlite3_exec(db, "CREATE INDEX kinds ON data(kind)", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO data(key, kind, value) VALUES(?1, ?2, ?3)", -1, &put, nullptr);
    while (in.remaining_bytes() > 0 && keys.size() < 64) {
        keys.push_back(in.ConsumeRandomLengthString(32));
        sqlite3_bind_text(put, 1, keys.back().data(), int(keys.back().size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, in.ConsumeIntegralInRange(-1, 4));
        bindValue(put, in);
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);

    {
        zubo::Log log;
        zubo::SavedData store(path, log);
        for (const std::string& k : keys) {
            store.getInt(k, 1);
            store.getFloat(k, 1);
            store.getString(k, "x");
        }
        (void)nlohmann::json::parse(store.dumpJson());  // throws, so fails the run, unless valid JSON
        store.setInt("fuzz", 7);
        store.setString(keys.empty() ? "k" : keys[0], "v");
        store.commit();
    }
    zubo::Log log;
    zubo::SavedData again(path, log);
    (void)nlohmann::json::parse(again.dumpJson());
    return 0;
}
