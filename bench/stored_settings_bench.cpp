/*
 * Times reading, writing and committing integer settings. Each benchmark builds its own
 * BenchStore, which fills and commits the store before timing starts, so those first writes stay
 * out of the measured commits. Reads and writes run on either a memory or a file store, chosen by
 * the flag in their registration, and writes are timed without a commit. The commit benchmark
 * always uses a file and checks it through a second store.
 */
#include "engine/core/log.h"
#include "engine/services/stored_settings.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::StoredSettings;

// A store in a folder of its own, filled like the game's (about sixty keys), removed afterwards.
class BenchStore {
public:
    explicit BenchStore(bool onFile) {
        std::string pattern = (fs::temp_directory_path() / "commando_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        store_ = onFile ? StoredSettings::open(folder_, log_) : StoredSettings::inMemory();
        for (int i = 0; i < 60; ++i) store_->setInt("Key number " + std::to_string(i), i);
        store_->setInt("Coins", 1040);
        store_->commit();
    }
    ~BenchStore() {
        // Closes the store before its folder is deleted; left to the member's own destruction, it
        // would close only after this body had ended.
        store_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    StoredSettings& store() { return *store_; }
    const fs::path& folder() const { return folder_; }

private:
    fs::path folder_;
    engine::Log log_;
    std::unique_ptr<StoredSettings> store_;
};

void readInt(benchmark::State& state, bool onFile) {
    BenchStore bench(onFile);
    for (auto _ : state) benchmark::DoNotOptimize(bench.store().getInt("Coins"));
}

void writeInt(benchmark::State& state, bool onFile) {
    BenchStore bench(onFile);
    int value = 0;
    for (auto _ : state) bench.store().setInt("Coins", ++value);
}

// One frame's writes: state.range(0) keys changed, then the end-of-frame commit in one transaction,
// synced to the disk. Checks afterwards that every commit reached the file.
void commitWrites(benchmark::State& state) {
    BenchStore bench(true);
    std::vector<std::string> keys;
    // Steps of 6 keep to keys already filled in: ten keys run from 0 to 54, within the sixty, so
    // the commits update entries and add none.
    for (int i = 0; i < state.range(0); ++i) keys.push_back("Key number " + std::to_string(i * 6));
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys) bench.store().setInt(key, value);
        bench.store().commit();
    }
    engine::Log log;
    const auto reread = StoredSettings::open(bench.folder(), log);
    for (const std::string& key : keys) {
        if (reread->getInt(key) != value || !log.lines().empty()) {
            state.SkipWithError("a commit did not reach the file");
            return;
        }
    }
}

BENCHMARK_CAPTURE(readInt, memory, false);
BENCHMARK_CAPTURE(readInt, sqlite, true);
BENCHMARK_CAPTURE(writeInt, memory, false);
BENCHMARK_CAPTURE(writeInt, sqlite, true);
// Wall-clock time is used because waiting for the disk hardly shows in CPU time.
BENCHMARK(commitWrites)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
