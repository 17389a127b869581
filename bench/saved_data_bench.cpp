// The store's cost per frame: a write made durable by endFrame (one WAL commit
// with a full sync) and a read from memory; and the start on a store another
// program holds in exclusive mode.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/log.h"
#include "platform/saved_data.h"

namespace fs = std::filesystem;

namespace {

struct TempStore {
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "zubo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        dir = pattern;
        store = std::make_unique<zubo::SavedData>((dir / "saved.db").string(), log);
        // A store the size of a played-through game: stars, locks and coins of 63 levels.
        for (int n = 1; n <= 63; ++n) {
            store->setInt(std::to_string(n) + "star", 3);
            store->setInt(std::to_string(n) + "isLocked", 1);
            for (int i = 0; i < 3; ++i)
                store->setInt(std::to_string(n) + "coin" + std::to_string(i) + "1", 1);
        }
        store->commit();
    }
    ~TempStore() {
        store.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    zubo::Log log;
    std::unique_ptr<zubo::SavedData> store;
};

void BM_WriteAndEndFrame(benchmark::State& state) {
    TempStore temp;
    int32_t coins = 0;
    for (auto _ : state) {
        temp.store->setInt("totalCoins", ++coins);
        temp.store->endFrame();
    }
}
BENCHMARK(BM_WriteAndEndFrame)->Unit(benchmark::kMicrosecond);

void BM_Read(benchmark::State& state) {
    TempStore temp;
    const std::string key = "42star";
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->getInt(key));
}
BENCHMARK(BM_Read);

// The open waits for the lock once, 1 s for all its statements, then reads the
// file as it is: a start costs that second and little more.
void BM_OpenAStoreHeldInExclusiveMode(benchmark::State& state) {
    TempStore temp;
    temp.store.reset();
    const std::string path = (temp.dir / "saved.db").string();
    sqlite3* other = nullptr;
    if (sqlite3_open(path.c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE data SET value = value", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot hold the store in exclusive mode");
    }
    for (auto _ : state) {
        zubo::Log log;
        zubo::SavedData store(path, log);
        benchmark::DoNotOptimize(store.getInt("42star"));
    }
    sqlite3_close(other);
}
BENCHMARK(BM_OpenAStoreHeldInExclusiveMode)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
