/*
 * Follows a sound from file to output: WAV files are read and written, a clip bank finds them by
 * clip name, a source's place becomes left, right and muffle gains, and the mixer sums its voices
 * into 16-bit stereo frames. The mixer tests start voices made of known samples, mix a number of
 * frames and look at single frames of the result. A final test holds the sounds named by the scene
 * files against the files in the sound folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/window/audio/clip_bank.h"
#include "app/window/audio/mixer.h"
#include "app/window/audio/wav_file.h"
#include "tests/support/app_fixture.h"
#include "tests/support/temporary_folder.h"

namespace {

using commando::window::ClipBank;
using commando::window::Listener;
using commando::window::Mixer;
using commando::window::SoundSamples;
using commando::window::spatialGains;
using commando::window::StereoGains;

// The mixers and the sounds made here share this rate, so at pitch 1 one sample becomes one output
// frame and sample numbers can be used as frame numbers.
constexpr int rate = 44100;

// A constant level makes the gain visible in any frame: 0.5 played at gain 0.5 comes out as 0.25.
SoundSamples steady(float value, int samples) {
    SoundSamples sound;
    sound.rate = rate;
    sound.samples.assign(static_cast<std::size_t>(samples), value);
    return sound;
}

// Frames are interleaved, left then right: frame 99 is at index 198 for the left ear and 199 for
// the right. Dividing by 32767 brings full scale to 1.
float left(const std::vector<std::int16_t>& frames, int frame) { return frames[static_cast<std::size_t>(frame) * 2] / 32767.0f; }
float right(const std::vector<std::int16_t>& frames, int frame) { return frames[static_cast<std::size_t>(frame) * 2 + 1] / 32767.0f; }

// The listener at the origin looking along +z, its right hand along +x.
TEST(AudioMixer, A3dSourceIsPannedToItsSideAndA2dSourceIsTheSameInBothEars) {
    struct Case {
        const char* what;
        engine::Vector3 at;
        float blend;
        int side;  // -1 louder left, 1 louder right, 0 the same
    };
    const Case cases[] = {
        {"a shot to the left", {-5, 0, 0}, 1, -1},
        {"a shot to the right", {5, 0, 0}, 1, 1},
        {"a shot ahead", {0, 0, 5}, 1, 0},
        {"a shot behind", {0, 0, -5}, 1, 0},
        {"music placed to the left", {-5, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        // The last two numbers are the near distance and the range. With a blend of 0 the position
        // must not count, which the music case shows with the place that pans the first shot left.
        StereoGains g = spatialGains(Listener{}, c.at, c.blend, 1, 60);
        if (c.side < 0) {
            EXPECT_GT(g.left, g.right * 2) << c.what;
        } else if (c.side > 0) {
            EXPECT_GT(g.right, g.left * 2) << c.what;
        } else {
            EXPECT_NEAR(g.left, g.right, 1e-4f) << c.what;
        }
    }
    // The listener turned to face -x: the same shot at -x is now ahead.
    Listener turned{{}, {0, 0, 1}, {-1, 0, 0}};
    // Facing -x puts the right hand along +z. The shot at (-5, 0, 0) has no part along that axis,
    // so neither ear may be favoured.
    StereoGains ahead = spatialGains(turned, {-5, 0, 0}, 1, 1, 60);
    EXPECT_NEAR(ahead.left, ahead.right, 1e-4f);
}

TEST(AudioMixer, A3dSourceFadesWithDistanceIsQuieterBehindAndIsGoneBeyondItsRange) {
    // The sum of both ears, for a full 3D source with near distance 2 and range 50.
    auto loudness = [](engine::Vector3 at) {
        StereoGains g = spatialGains(Listener{}, at, 1, 2, 50);
        return g.left + g.right;
    };
    EXPECT_FLOAT_EQ(loudness({0, 0, 1}), loudness({0, 0, 2})) << "full volume within the near distance";
    EXPECT_GT(loudness({0, 0, 2}), loudness({0, 0, 10}) * 3);
    EXPECT_GT(loudness({0, 0, 10}), loudness({0, 0, -10})) << "behind is quieter than ahead";
    EXPECT_GT(loudness({0, 0, -10}), 0);
    // The end of the range already counts as beyond it: at 50 the gain is exactly 0, not merely
    // small.
    EXPECT_EQ(loudness({0, 0, 50}), 0);
    EXPECT_EQ(loudness({0, 0, 80}), 0);
}

TEST(AudioMixer, ASoundBehindComesMuffledAndOneAheadClear) {
    const StereoGains ahead = spatialGains(Listener{}, {0, 0, 5}, 1, 1, 60);
    const StereoGains behind = spatialGains(Listener{}, {0, 0, -5}, 1, 1, 60);
    EXPECT_EQ(ahead.muffle, 0);
    EXPECT_GT(behind.muffle, 0.5f);
    // The highest tone there is (every other sample up and down) mostly goes; a steady level stays.
    SoundSamples shrill = steady(0.5f, 2000);
    for (std::size_t i = 1; i < shrill.samples.size(); i += 2) shrill.samples[i] = -0.5f;
    SoundSamples level = steady(0.5f, 2000);
    // Plays the sound in a mixer of its own, so no voice is left over from another call. The peak
    // is taken from the second half only, when the muffling has settled after the start of the
    // sound.
    auto loudest = [](const SoundSamples& sound, StereoGains gains) {
        Mixer mixer(rate);
        mixer.start(sound, 0, false, gains, 1);
        std::vector<std::int16_t> out;
        mixer.mix(2000, out);
        float top = 0;
        for (int f = 1000; f < 2000; ++f) top = std::max(top, std::abs(left(out, f)));
        return top;
    };
    EXPECT_NEAR(loudest(shrill, {1, 1, 0}), 0.5f, 1e-3f);
    EXPECT_LT(loudest(shrill, {1, 1, 1}), 0.1f);
    // Full muffling leaves a steady level at 0.5: it takes away high tones and is not a lower
    // volume.
    EXPECT_NEAR(loudest(level, {1, 1, 1}), 0.5f, 1e-3f);
}

TEST(AudioMixer, AOneShotEndsALoopGoesRoundAndAHeldVoiceKeepsItsPlaceInSilence) {
    SoundSamples sound = steady(0.5f, 100);
    Mixer mixer(rate);
    Mixer::VoiceId once = mixer.start(sound, 0, false, {1, 1}, 1);
    std::vector<std::int16_t> out;
    mixer.mix(150, out);
    // Frame 99 plays the last of the 100 samples, frame 100 is the first after the end.
    EXPECT_NEAR(left(out, 99), 0.5f, 1e-3f);
    EXPECT_EQ(left(out, 100), 0) << "nothing after its end";
    EXPECT_FALSE(mixer.playing(once));

    Mixer::VoiceId looping = mixer.start(sound, 0, true, {1, 1}, 1);
    out.clear();
    // 250 frames are two and a half rounds of 100 samples, so frame 249 falls on sample 49 of the
    // third round.
    mixer.mix(250, out);
    EXPECT_NEAR(left(out, 249), 0.5f, 1e-3f);
    EXPECT_TRUE(mixer.playing(looping));
    // Stopped here because a loop never ends by itself and would add to the voices that follow.
    mixer.stop(looping);

    Mixer::VoiceId held = mixer.start(sound, 0, false, {1, 1}, 1);
    mixer.mix(60, out);  // 60 of its 100 samples played
    // The last argument holds the voice: it is silent but does not advance.
    mixer.set(held, {1, 1}, 1, true);
    out.clear();
    // Far more frames than the 40 samples left, so a voice that went on counting while silent
    // would be over by the end of the hold.
    mixer.mix(500, out);
    EXPECT_EQ(left(out, 0), 0);
    EXPECT_EQ(left(out, 499), 0);
    mixer.set(held, {1, 1}, 1, false);
    out.clear();
    // With 60 of 100 samples played before the hold, frames 0 to 39 carry the rest and frame 40 is
    // silent.
    mixer.mix(100, out);
    EXPECT_NEAR(left(out, 39), 0.5f, 1e-3f) << "the rest of it, after the hold";
    EXPECT_EQ(left(out, 40), 0);

    // Voices add up, in each channel by its own gain; twice the pitch ends in half the time.
    out.clear();
    mixer.start(sound, 0, false, {1, 0}, 2);
    mixer.start(sound, 0, false, {0.5f, 0.5f}, 1);
    mixer.mix(100, out);
    // The left ear gets 0.5 * 1 from the first voice and 0.5 * 0.5 from the second, 0.75 together;
    // the right ear gets only the second voice's 0.25. At double pitch the first voice is over
    // after 50 frames, so frame 60 has 0.25 on the left as well.
    EXPECT_NEAR(left(out, 10), 0.75f, 1e-3f);
    EXPECT_NEAR(right(out, 10), 0.25f, 1e-3f);
    EXPECT_NEAR(left(out, 60), 0.25f, 1e-3f);
}

TEST(AudioMixer, AGainChangeSlidesOverABlock) {
    // A level of 1 makes each output value the gain itself, and 2000 samples outlast the block of
    // 1000 frames.
    SoundSamples sound = steady(1, 2000);
    Mixer mixer(rate);
    Mixer::VoiceId voice = mixer.start(sound, 0, false, {0, 0}, 1);
    // The new gain is a target reached at the end of the next mixed block: about 0 at frame 0, 0.5
    // at frame 500 and nearly 1 at frame 999. A sudden step would be heard as a click.
    mixer.set(voice, {1, 1}, 1, false);
    std::vector<std::int16_t> out;
    mixer.mix(1000, out);
    EXPECT_LT(left(out, 0), 0.01f);
    EXPECT_NEAR(left(out, 500), 0.5f, 0.01f);
    EXPECT_GT(left(out, 999), 0.99f);
}

// Two loud tones at once sum past full scale: the mix is turned down to fit, keeping the tone's
// shape (a clipped one would sit flat at full scale around each peak), and comes back afterwards.
TEST(AudioMixer, LoudSumsAreLimitedNotClippedAndTheLevelComesBack) {
    // 96 divides by 8 and by 4, so the points compared below fall on whole samples: 12 and 24 into
    // a period.
    constexpr int period = 96;
    SoundSamples tone;
    tone.rate = rate;
    for (int i = 0; i < rate / 10; ++i) tone.samples.push_back(0.8f * std::sin(2 * 3.14159265f * static_cast<float>(i) / period));
    Mixer mixer(rate);
    mixer.start(tone, 0, false, {1, 1}, 1);
    mixer.start(tone, 0, false, {1, 1}, 1);
    std::vector<std::int16_t> out;
    mixer.mix(rate / 10, out);
    const int frames = static_cast<int>(out.size() / 2);
    int atFullScale = 0;
    for (int f = 0; f < frames; ++f) atFullScale += std::abs(left(out, f)) > 0.999f;
    // The two tones peak at 1.6 together. Clipped, they would sit at full scale wherever the sine
    // is above 1 / 1.6 = 0.625, which is about 57% of the time.
    EXPECT_LT(atFullScale, frames / 10) << "a limited tone touches full scale only at its peaks (clipped: over half the time)";
    // A later period keeps the sine's shape: an eighth of the way it is sin(45°) of the peak.
    const int later = 10 * period;
    // Ten periods in, the limiter has had time to settle. Clipped, both points would be at full
    // scale, since 1.6 * 0.7071 is still 1.13, and their ratio would be 1.
    EXPECT_NEAR(left(out, later + period / 8), 0.7071f * left(out, later + period / 4), 0.02f);

    SoundSamples quiet = steady(0.5f, rate);
    // Both tones were mixed to their end above, so this voice plays alone. Its last sample, a
    // second later, must be back at its own 0.5.
    mixer.start(quiet, 0, false, {1, 1}, 1);
    out.clear();
    mixer.mix(rate, out);
    EXPECT_NEAR(left(out, rate - 1), 0.5f, 0.01f) << "after the loud part the level is back";
}

TEST(AudioWav, WhatTheWriterWritesReadsBackMixedToOneChannel) {
    TemporaryFolder folder;
    const auto file = folder.path() / "out.wav";
    {
        // The writer lives in a block of its own so that it is finished with the file before the
        // file is read.
        commando::window::WavWriter writer(file, 22050);
        ASSERT_TRUE(writer.good());
        // Two stereo frames. Reading averages the channels: (0.5 + 0) / 2 = 0.25 and (-0.5 - 0.5)
        // / 2 = -0.5, so four values come back as two samples.
        writer.write({16384, 0, -16384, -16384});
    }
    SoundSamples sound;
    ASSERT_EQ(commando::window::readWav(file, sound), "");
    EXPECT_EQ(sound.rate, 22050);
    ASSERT_EQ(sound.samples.size(), 2u);
    EXPECT_NEAR(sound.samples[0], 0.25f, 1e-4f);
    EXPECT_NEAR(sound.samples[1], -0.5f, 1e-4f);
}

TEST(AudioWav, ADamagedFileSaysWhatIsWrong) {
    TemporaryFolder folder;
    // Builds the 44 bytes before the sound data of a one-channel PCM file at 22050 Hz. The bit
    // depth and the data size are parameters, so that a case can make either of them wrong.
    auto header = [](std::uint16_t bits, std::uint32_t dataSize) {
        std::string h = "RIFF____WAVEfmt ";
        // Appends the lowest byte first, as WAV requires: 22050 is 0x5622 and goes out as 0x22,
        // 0x56.
        auto put = [&h](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) h += static_cast<char>(v >> (8 * i) & 0xff);
        };
        put(16, 4);
        put(1, 2);
        put(1, 2);
        put(22050, 4);
        put(22050 * bits / 8, 4);
        put(bits / 8, 2);
        put(bits, 2);
        h += "data";
        put(dataSize, 4);
        return h;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    };
    // Each case breaks one thing. The second promises 1000 bytes and has 4; the third has the 6
    // bytes it promises, so only its bit depth is at fault; the last keeps the first 36 bytes,
    // which end just before the data chunk.
    const Case cases[] = {
        {"not a WAV file", "this is text", "is not a WAV file"},
        {"data cut short", header(16, 1000) + "abcd", "is cut short"},
        {"24-bit samples", header(24, 6) + "abcdef", "is not 8- or 16-bit PCM"},
        {"no data chunk", header(16, 0).substr(0, 36), "has no sound data"},
    };
    for (const Case& c : cases) {
        const auto file = folder.path() / "damaged.wav";
        // Opening the file again empties it, and the temporary stream closes at the end of this
        // statement, so each case is read from a complete file of its own.
        std::ofstream(file, std::ios::binary) << c.bytes;
        SoundSamples sound;
        EXPECT_EQ(commando::window::readWav(file, sound), c.problem) << c.what;
    }
    SoundSamples sound;
    EXPECT_EQ(commando::window::readWav(folder.path() / "absent.wav", sound), "cannot be read");
}

class AudioClipBank : public AppTest {};

TEST_F(AudioClipBank, AMissingOrDamagedFileIsOneErrorLineNamingItAndThatClipStaysSilent) {
    TemporaryFolder folder;
    {
        commando::window::WavWriter writer(folder.path() / "good_shot.wav", 22050);
        // Two values are one stereo frame, which the bank gives back as a single sample.
        writer.write({1000, 1000});
    }
    std::ofstream(folder.path() / "click.wav", std::ios::binary) << "not a sound";
    ClipBank bank(folder.path());
    // Capitals become small letters and spaces underscores, so the spellings Good Shot and good
    // shot lead to the same file.
    EXPECT_EQ(ClipBank::fileName("Good Shot"), "good_shot.wav");
    ASSERT_TRUE(bank.find("good shot"));
    EXPECT_EQ(bank.find("good shot")->samples.size(), 1u);
    // Asking twice shows that a failure is remembered: the four failed calls leave two error
    // lines, in the order in which the clips were first asked for.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_FALSE(bank.find("click"));
        EXPECT_FALSE(bank.find("jungle theme"));
    }
    const std::vector<std::string> errors = errorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find((folder.path() / "click.wav").string() + " is not a WAV file"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find((folder.path() / "jungle_theme.wav").string() + " is missing"), std::string::npos) << errors[1];
}

// Every clip the scene files name ("NAME:SECONDS" in a field of a sound) has its file, as long as the
// scene says.
TEST(GameSounds, EveryClipTheScenesNameHasAReadableFileOfItsLength) {
    std::optional<std::filesystem::path> folder = ClipBank::findFolder();
    ASSERT_TRUE(folder);
    // Group 2 is the clip name and group 3 its length in seconds. The field name may be any word
    // ending in Sound, clip or Shot, with capitals as written here.
    const std::regex clipField(R"re("\w*(Sound|clip|Shot)": "([^":]+):([0-9.]+)")re");
    std::set<std::string> checked;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(COMMANDO_SOURCE_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(text.begin(), text.end(), clipField), end; m != end; ++m) {
            const std::string clip = (*m)[2];
            // A clip that several scenes use is read once, and its length is compared with the
            // first mention found.
            if (!checked.insert(clip).second) continue;
            SoundSamples sound;
            EXPECT_EQ(commando::window::readWav(*folder / ClipBank::fileName(clip), sound), "") << clip << " in " << entry.path();
            EXPECT_NEAR(sound.seconds(), std::stod((*m)[3]), 0.01) << clip << " in " << entry.path();
        }
    }
    // Without a lowest count the test would pass with nothing checked if the pattern stopped
    // matching the scene files.
    EXPECT_GE(checked.size(), 25u) << "the guns, steps, voices, rewards, machines and music";
}

}  // namespace
