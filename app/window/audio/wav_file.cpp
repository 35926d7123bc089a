/*
 * Decodes WAV files into mono float samples, and streams 16-bit stereo out to new ones. Reading
 * loads the whole file, walks its chunks to gather the format and the place of the data, and
 * judges them only after the walk. Writing puts down a header with zero sizes, appends samples
 * while counting their bytes, and on close writes the header again over the first. The helpers
 * move single bytes, so neither side depends on the machine's byte order.
 */
#include "app/window/audio/wav_file.h"

#include <array>
#include <cstring>

namespace commando::window {

namespace {

std::uint32_t little32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t little16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void put32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff), static_cast<char>(v >> 16 & 0xff),
                           static_cast<char>(v >> 24 & 0xff)};
    out.write(bytes, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff)};
    out.write(bytes, 2);
}

}  // namespace

std::string readWav(const std::filesystem::path& file, SoundSamples& sound) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return "is not a WAV file";
    int channels = 0, bits = 0, rate = 0;
    bool pcm = false;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = little32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the buffer, so this subtraction cannot wrap, while
        // body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) return "is cut short";
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            pcm = little16(bytes.data() + body) == 1;
            channels = little16(bytes.data() + body + 2);
            rate = static_cast<int>(little32(bytes.data() + body + 4));
            bits = little16(bytes.data() + body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = size;
        }
        // Chunks are padded to an even length: after a 5-byte body at 20 the next header is at 26,
        // not 25.
        at = body + size + (size & 1);
    }
    if (!pcm || channels < 1 || rate < 1000 || rate > 192000 || (bits != 8 && bits != 16))
        return "is not 8- or 16-bit PCM";
    if (!data) return "has no sound data";
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
    // Rounds down, so a partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
    const std::size_t frames = dataSize / frameBytes;
    // The caller's sound is first touched here, so a failed read leaves it as it was.
    sound.rate = rate;
    sound.samples.assign(frames, 0.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            const unsigned char* p = data + f * frameBytes + static_cast<std::size_t>(c) * static_cast<std::size_t>(bits / 8);
            // 16-bit samples are signed, 8-bit ones unsigned with silence at 128: byte 0 becomes
            // -1 and 255 about 0.992.
            sum += bits == 16 ? static_cast<float>(static_cast<std::int16_t>(little16(p))) / 32768.0f
                              : (static_cast<float>(*p) - 128.0f) / 128.0f;
        }
        sound.samples[f] = sum / static_cast<float>(channels);
    }
    return "";
}

WavWriter::WavWriter(const std::filesystem::path& file, int rate) : out_(file, std::ios::binary | std::ios::trunc), rate_(rate) {
    if (out_) writeHeader();
}

WavWriter::~WavWriter() { close(); }

void WavWriter::writeHeader() {
    out_.write("RIFF", 4);
    // Counts what follows this field: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
    // chunk's header, then the samples.
    put32(out_, 36 + dataBytes_);
    out_.write("WAVEfmt ", 8);
    put32(out_, 16);
    put16(out_, 1);  // PCM
    put16(out_, 2);
    put32(out_, static_cast<std::uint32_t>(rate_));
    put32(out_, static_cast<std::uint32_t>(rate_) * 4);
    put16(out_, 4);
    put16(out_, 16);
    out_.write("data", 4);
    put32(out_, dataBytes_);
}

void WavWriter::write(const std::vector<std::int16_t>& frames) {
    if (!out_) return;
    for (std::int16_t s : frames) put16(out_, static_cast<std::uint16_t>(s));
    dataBytes_ += static_cast<std::uint32_t>(frames.size() * 2);
}

void WavWriter::close() {
    if (!out_.is_open()) return;
    // The header has a fixed length, so rewriting it at the start replaces just the old one and
    // leaves the samples alone.
    out_.seekp(0);
    writeHeader();
    out_.close();
}

}  // namespace commando::window
