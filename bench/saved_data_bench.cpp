// The store's cost per frame: a write made durable by endFrame (one WAL commit
// with a full sync) and a read from memory.
#include <benchmark/benchmark.h>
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

}  // namespace

BENCHMARK_MAIN();
