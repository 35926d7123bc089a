// A screen capture of the 1280 x 720 canvas to a PNG file, through libpng.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/run/app.h"
#include "engine/render/screen_capture.h"

using namespace engine;

namespace {

// range(0): 0 the headless frame (one colour), 1 a busy picture (a hashed pattern, little to compress).
void pngCapture(benchmark::State& state) {
    App app;
    FrameBuffer& frame = FrameBuffer::current();
    if (state.range(0) == 1) {
        std::uint8_t* p = frame.data();
        for (int i = 0; i < frame.width() * frame.height() * 4; ++i)
            p[i] = static_cast<std::uint8_t>((static_cast<unsigned>(i) * 2654435761u) >> 24);
    }
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("commando_bench_capture_" + std::to_string(getpid()) + ".png");
    for (auto _ : state) {
        if (!captureScreenshot(file)) {
            state.SkipWithError("the capture failed");
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}
BENCHMARK(pngCapture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
