// The whole campaign played by the bot on a throw-away store (and on a store on disk), from the
// start-up scene to the last mission won: how many times faster than real time the headless game runs it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/autoplay/autoplay_run.h"

namespace {

// The seconds of game time the summary line reports ("... 222.5 s of game time simulated").
double simulatedSeconds(const std::string& out) {
    const std::string::size_type summary = out.rfind("campaign: ");
    const std::string::size_type coins = out.find(" coins, ", summary);
    if (summary == std::string::npos || coins == std::string::npos) return 0;
    return std::stod(out.substr(coins + 8));
}

// Plays the campaign once per iteration, on a fresh data folder under onDisk when one is given,
// else on a throw-away store; reports game seconds per wall second.
void playCampaigns(benchmark::State& state, const std::optional<std::filesystem::path>& onDisk) {
    double simulated = 0;
    int run = 0;
    for (auto _ : state) {
        commando::autoplay::AutoplayOptions options;
        options.printWallTime = false;
        if (onDisk) {
            state.PauseTiming();
            options.dataDirectory = *onDisk / std::to_string(run++);
            std::filesystem::remove_all(*options.dataDirectory);
            std::filesystem::create_directories(*options.dataDirectory);
            state.ResumeTiming();
        }
        std::ostringstream out;
        if (commando::autoplay::runAutoplay(options, out, out) != 0) {
            state.SkipWithError("the campaign was not completed");
            break;
        }
        simulated = simulatedSeconds(out.str());
    }
    if (onDisk) std::filesystem::remove_all(*onDisk);
    // Game seconds per wall second.
    state.counters["times_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["game_seconds"] = simulated;
}

void autoplayCampaign(benchmark::State& state) { playCampaigns(state, std::nullopt); }
BENCHMARK(autoplayCampaign)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same campaign on a real store on disk: a fresh data folder each time, so that every run
// starts from no progress like the throw-away store, but each frame that saves waits for its commit
// to reach the disk.
void autoplayCampaignOnDisk(benchmark::State& state) {
    playCampaigns(state, std::filesystem::temp_directory_path() / "commando_bench_autoplay");
}
BENCHMARK(autoplayCampaignOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
