#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace commando::window {

// A sound as the mixer plays it: one channel of samples in -1..1 at its own rate.
struct SoundSamples {
    int rate = 0;
    std::vector<float> samples;
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

// Reads a PCM WAV file (8 or 16 bits, any number of channels, mixed down to one). "" on success,
// else what is wrong with the file.
std::string readWav(const std::filesystem::path& file, SoundSamples& sound);

// Writes 16-bit stereo PCM as it comes; the header's sizes are set when the writer closes, so the
// file is complete once the writer is gone.
class WavWriter {
public:
    WavWriter(const std::filesystem::path& file, int rate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool good() const { return static_cast<bool>(out_); }
    // Interleaved left, right.
    void write(const std::vector<std::int16_t>& frames);
    void close();

private:
    void writeHeader();

    std::ofstream out_;
    int rate_;
    std::uint32_t dataBytes_ = 0;
};

}  // namespace commando::window
