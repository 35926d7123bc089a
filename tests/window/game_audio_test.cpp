/*
 * Plays game sound through WindowAudio into a WAV file, reads the file back and measures how loud
 * it is over chosen spans of time. One group of tests drives a small scene of generated tones
 * without a window. The other runs the real game, either as a separate process or frame by frame
 * in a window under Xvfb. Sound advances by 1/60 s for each game frame, so a test's frame counts
 * give the times at which it looks into the recording. The tests that own a WindowAudio let it go
 * out of scope before they read its file.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/audio/wav_file.h"
#include "app/window/audio/window_audio.h"
#include "app/window/window_session.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_query.h"
#include "frontend/main_menu_controller.h"
#include "kit/shooter/player_rig.h"
#include "scenes/build_scenes.h"
#include "tests/support/app_fixture.h"
#include "tests/support/processes.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/xvfb_display.h"

namespace {

using commando::window::AudioOptions;
using commando::window::WindowAudio;

// A WAV file as --audio-out writes it: 16-bit stereo frames after a 44-byte header.
struct Recording {
    // Two entries for each moment, so a length or an index in time is always taken from size() /
    // 2.
    std::vector<std::int16_t> frames;  // left, right interleaved
    // Stays 0 when no WAV file could be read; seconds() and level() then give 0.
    int rate = 0;

    // Takes everything after byte 44 as samples and checks only the RIFF mark. A file that is
    // missing, too short or of another kind gives an empty Recording.
    static Recording read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Recording r;
        // The length is tested first because the lines below read bytes 24 to 26 and subtract 44
        // from an unsigned size.
        if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return r;
        // The rate is stored low byte first: 44100 is 68 + 172 * 256. The casts keep bytes from
        // 128 up from turning negative before they are shifted.
        r.rate = static_cast<unsigned char>(bytes[24]) | static_cast<unsigned char>(bytes[25]) << 8 | static_cast<unsigned char>(bytes[26]) << 16;
        r.frames.resize((bytes.size() - 44) / 2);
        // Puts each sample together from its low and high byte; the outer cast brings back the
        // sign, so bytes 0 and 128 make -32768.
        for (std::size_t i = 0; i < r.frames.size(); ++i)
            r.frames[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[44 + 2 * i]) | static_cast<unsigned char>(bytes[45 + 2 * i]) << 8);
        return r;
    }
    double seconds() const { return rate ? static_cast<double>(frames.size() / 2) / rate : 0; }
    // Mean loudness of one channel (0 left, 1 right, 2 both) between two times, in 0..1.
    double level(double from, double to, int channel = 2) const {
        // The span is half open and cut at the end of the recording, so a late end time measures
        // only what is there.
        const std::size_t first = static_cast<std::size_t>(from * rate), last = std::min(static_cast<std::size_t>(to * rate), frames.size() / 2);
        double sum = 0;
        std::size_t count = 0;
        for (std::size_t f = first; f < last; ++f) {
            // Sum and count grow together, so with both channels the result is the mean over twice
            // as many samples, not the sum of two means.
            if (channel != 1) sum += std::abs(frames[2 * f]), ++count;
            if (channel != 0) sum += std::abs(frames[2 * f + 1]), ++count;
        }
        // An empty span counts as silence. The mean lies well below the peak: a sine that peaks at
        // 0.5 gives about 0.32.
        return count ? sum / count / 32768.0 : 0;
    }
    // Loud moments that stand out of what plays around them: the starts of 20 ms windows whose
    // peak is over threshold, after one that was not.
    std::vector<double> peaks(double threshold) const {
        std::vector<double> found;
        // A fiftieth of a second in stereo frames, 882 at a rate of 44100. Times found are
        // multiples of this step, so a sound may be told up to 20 ms before it starts.
        const std::size_t window = static_cast<std::size_t>(rate / 50);
        bool loud = false;
        // A last window that is not full is left out.
        for (std::size_t start = 0; start + window <= frames.size() / 2; start += window) {
            int top = 0;
            for (std::size_t f = start; f < start + window; ++f) top = std::max({top, std::abs(frames[2 * f]), std::abs(frames[2 * f + 1])});
            const bool now = top / 32768.0 > threshold;
            // Only the change from quiet to loud is noted. A sound lasting several windows is one
            // entry, and two sounds with no quiet window between them are one as well.
            if (now && !loud) found.push_back(static_cast<double>(start) / rate);
            loud = now;
        }
        return found;
    }
};

// Writes a 440 Hz sine, the same in both channels; amplitude is a share of full scale. One second
// makes 22050 stereo frames, which are 44100 entries.
void writeTone(const std::filesystem::path& file, double seconds, double amplitude) {
    commando::window::WavWriter writer(file, 22050);
    std::vector<std::int16_t> frames;
    for (int i = 0; i < static_cast<int>(seconds * 22050); ++i) {
        auto s = static_cast<std::int16_t>(amplitude * 32767 * std::sin(2 * 3.14159265 * 440 * i / 22050.0));
        frames.insert(frames.end(), {s, s});
    }
    writer.write(frames);
}

// The window's sound over a small scene: a camera at the origin looking along +z, and tones.
class WindowAudioTest : public AppTest {
protected:
    // The tones are written before a test opens its WindowAudio, which looks for its sounds in
    // this folder. Clips find them by name: "bang" is bang.wav.
    WindowAudioTest() {
        writeTone(folder.path() / "bang.wav", 0.1, 0.5);
        writeTone(folder.path() / "tune.wav", 1.0, 0.5);
        make("Eye").addComponent<engine::Camera>();
    }
    // Nothing sounds until the test starts it, as playOnAwake is off. The tests pass spatialBlend
    // 1 where the place of the source should count and 0 where it should not.
    engine::AudioSource& source(const char* name, engine::Vector3 at, float spatialBlend) {
        engine::GameObject& object = make(name);
        object.transform().setPosition(at);
        auto& s = object.addComponent<engine::AudioSource>();
        s.playOnAwake = false;
        s.spatialBlend = spatialBlend;
        return s;
    }
    // Every call names the same heard.wav, so a test must read one recording before it opens the
    // next. What the audio has to say goes to out.
    std::unique_ptr<WindowAudio> open(bool mute = false) {
        AudioOptions options;
        options.device = false;
        options.mute = mute;
        options.file = folder.path() / "heard.wav";
        options.sounds = folder.path();
        return std::make_unique<WindowAudio>(options, out);
    }
    // Game frames for that long, each heard as the window's play loop hears it.
    void play(WindowAudio& audio, double seconds) {
        // Rounded, not cut off, so that a product just under a whole number loses no frame: 0.45 s
        // is 27 frames.
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60)); ++frame) {
            // The game's frame comes first, so the update after it hears what the game has changed
            // in that frame.
            app.frame();
            audio.update(app, 1.0 / 60.0, false);
        }
    }
    Recording heard() { return Recording::read(folder.path() / "heard.wav"); }

    TemporaryFolder folder;
    std::ostringstream out;
};

TEST_F(WindowAudioTest, AShotToTheLeftIsLouderInTheLeftChannelAndOneToTheRightInTheRight) {
    engine::AudioSource& leftGun = source("Left Gun", {-6, 0, 2}, 1);
    engine::AudioSource& rightGun = source("Right Gun", {6, 0, 2}, 1);
    auto clip = engine::AudioClip::create("bang", 0.1f);
    {
        // The block ends the WindowAudio before heard() reads its file.
        auto audio = open();
        leftGun.playOneShot(clip);
        play(*audio, 0.5);
        rightGun.playOneShot(clip);
        play(*audio, 0.5);
    }
    Recording r = heard();
    ASSERT_NEAR(r.seconds(), 1.0, 0.01);
    // The bang lasts 0.1 s, so a span of 0.12 s holds all of it, and the silence below is measured
    // from 0.2 s on.
    EXPECT_GT(r.level(0, 0.12, 0), 3 * r.level(0, 0.12, 1)) << "the left shot";
    EXPECT_GT(r.level(0.5, 0.62, 1), 3 * r.level(0.5, 0.62, 0)) << "the right shot";
    EXPECT_EQ(r.level(0.2, 0.45), 0) << "silence between the shots";
    EXPECT_TRUE(out.str().empty()) << out.str();
}

TEST_F(WindowAudioTest, WhatIsHeardFollowsTheListenerVolumeTheTimeScaleAndTheMuteOfTheRun) {
    engine::AudioSource& music = source("Music", {}, 0);
    music.clip = engine::AudioClip::create("tune", 1);
    music.loop = true;
    engine::AudioSource& engineHum = source("Engine", {0, 0, 3}, 1);
    engineHum.clip = engine::AudioClip::create("tune", 1);
    engineHum.loop = true;
    // Set on the engine alone: this is what makes time scale 0 hold it.
    engineHum.followsGameTime = true;
    {
        auto audio = open();
        music.play();
        play(*audio, 0.5);  // 0 .. 0.5: the music
        engine::AudioListener::setVolume(0);
        play(*audio, 0.5);  // .. 1: the sound switched off
        engine::AudioListener::setVolume(1);
        music.stop();
        engineHum.play();
        play(*audio, 0.5);  // .. 1.5: the engine
        engine::Time::setScale(0);
        play(*audio, 0.5);  // .. 2: the game paused holds the engine
        engine::Time::setScale(1);
        play(*audio, 0.5);  // .. 2.5: and it goes on
    }
    Recording r = heard();
    // Each span starts 0.1 s after its switch, which leaves the change time to take effect.
    const double tune = r.level(0.1, 0.5), off = r.level(0.6, 1.0), hum = r.level(1.1, 1.5), paused = r.level(1.6, 2.0),
                 resumed = r.level(2.1, 2.5);
    EXPECT_GT(tune, 0.1);
    EXPECT_EQ(off, 0) << "listener volume 0";
    EXPECT_GT(hum, 0.05);
    EXPECT_EQ(paused, 0) << "time scale 0 holds a source that follows game time";
    EXPECT_NEAR(resumed, hum, hum * 0.2);

    // Muted for the run: nothing, whatever the game sets.
    {
        // The first recording is already held in r, so the file can be used again.
        auto audio = open(true);
        engineHum.play();
        play(*audio, 0.5);
    }
    EXPECT_EQ(heard().level(0, 0.5), 0);
}

TEST_F(WindowAudioTest, AMissingSoundFileIsOneErrorLineAndTheOtherSoundsPlayOn) {
    engine::AudioSource& missing = source("Lost", {}, 0);
    missing.clip = engine::AudioClip::create("no such sound", 1);
    missing.loop = true;
    engine::AudioSource& music = source("Music", {}, 0);
    music.clip = engine::AudioClip::create("tune", 1);
    music.loop = true;
    {
        auto audio = open();
        missing.play();
        music.play();
        play(*audio, 0.5);
        // Played a second time to show that the missing file is reported once, not at each play.
        missing.play();
        play(*audio, 0.5);
    }
    const std::vector<std::string> errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    // The clip's spaces become underscores in the file name.
    EXPECT_NE(errors[0].find((folder.path() / "no_such_sound.wav").string()), std::string::npos) << errors[0];
    EXPECT_GT(heard().level(0.1, 1.0), 0.1) << "the music plays on";
}

TEST_F(WindowAudioTest, AOneShotPlayedTwiceInAFrameIsHeardTwiceAndAClipPlayedAgainStartsOver) {
    engine::AudioSource& gun = source("Gun", {}, 0);
    auto clip = engine::AudioClip::create("bang", 0.1f);
    gun.clip = clip;
    {
        auto audio = open();
        gun.playOneShot(clip);
        play(*audio, 0.5);
        gun.playOneShot(clip);
        gun.playOneShot(clip);
        play(*audio, 0.5);
        gun.play();
        play(*audio, 0.05);
        gun.play();  // again, halfway through: from the start
        play(*audio, 0.45);
    }
    Recording r = heard();
    // Each bang peaks at half of full scale, so two in step still fit and the level can really
    // double.
    EXPECT_NEAR(r.level(0.5, 0.58), 2 * r.level(0, 0.08), r.level(0, 0.08) * 0.1) << "two shots at once are twice as loud";
    // The clip starts at 1.0 s and again at 1.05 s. Without the restart it would end at 1.1 s;
    // with it, it runs to 1.15 s, so there is sound from 1.1 to 1.14 and none from 1.16.
    EXPECT_GT(r.level(1.1, 1.14), 0.1) << "the clip played again runs its full length from then";
    EXPECT_EQ(r.level(1.16, 1.5), 0);
}

// The game as a player hears it, in the window under Xvfb.
class GameAudio : public ::testing::Test {
protected:
    // `commando play` for that many frames with the audio driver given; its outcome.
    CommandoProcess::Outcome playFor(int frames, const char* driver, const std::filesystem::path& wav, bool mute = false) {
        // Set in this process for the one started below to inherit, and taken away again once that
        // has finished.
        setenv("SDL_AUDIODRIVER", driver, 1);
        // All runs share one data folder, so preferences stored by one are there for the next.
        std::vector<std::string> args = {"--data-dir", (folder.path() / "data").string(), "play", "--capture-after", std::to_string(frames),
                                         "--capture", (folder.path() / "last.png").string(), "--audio-out", wav.string()};
        if (mute) args.push_back("--mute");
        CommandoProcess play(args, folder.path(), ++runs);
        CommandoProcess::Outcome outcome = play.finish();
        unsetenv("SDL_AUDIODRIVER");
        return outcome;
    }
    // Reports through ok because a failure added here does not end the test; the caller has to
    // return by itself.
    void openWindow(bool& ok) {
        std::string whyNot;
        session = commando::window::WindowSession::open(1280, 720, false, whyNot);
        ok = session != nullptr;
        if (!ok) ADD_FAILURE() << "no window under Xvfb: " << whyNot;
    }
    // As the window's capture loop runs a frame.
    void step(WindowAudio& audio, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            session->pumpEvents(app);
            app.frame();
            audio.update(app, 1.0 / 60.0, false);
            session->draw(app, 1.0f / 60.0f);
            session->present();
        }
    }
    // A failed ASSERT leaves only this function, and the calling test goes on.
    void press(const char* name) {
        engine::GameObject* object = app.world().find(name);
        auto* button = object ? object->getComponent<engine::Selectable>() : nullptr;
        ASSERT_TRUE(button) << name;
        app.input().movePointer(button->rect.centre());
        engine::clickAt(button->rect.centre());
    }

    // Declared first so that it is destroyed last: the window session goes before the app, and
    // both before the display.
    XvfbDisplay display;
    TemporaryFolder folder;
    int runs = 0;
    engine::App app;
    std::unique_ptr<commando::window::WindowSession> session;
};

TEST_F(GameAudio, TheMenuIsHeardInTheWavFileWithoutADeviceOneLineSaysSoAndMuteIsSilent) {
    REQUIRE_XVFB(display);
    const auto wav = folder.path() / "menu.wav";
    // 360 frames at 60 a second are the 6 s expected below; likewise 120 frames give 2 s and 240
    // give 4 s.
    CommandoProcess::Outcome heard = playFor(360, "dummy", wav);
    ASSERT_EQ(heard.status, 0) << heard.out << heard.err;
    EXPECT_EQ(heard.out.find("no audio device"), std::string::npos) << heard.out;
    EXPECT_EQ(heard.out.find("sound file"), std::string::npos) << "every sound file is there: " << heard.out;
    Recording menu = Recording::read(wav);
    EXPECT_NEAR(menu.seconds(), 6.0, 0.05) << "a frame's sound for each game frame";
    EXPECT_GT(menu.level(4, 6), 0.01) << "the menu's music";

    // A machine without sound: one line, and the game runs on (the capture is made, the file too).
    const auto silentMachine = folder.path() / "no_device.wav";
    CommandoProcess::Outcome without = playFor(120, "no-such-audio-driver", silentMachine);
    ASSERT_EQ(without.status, 0) << without.out << without.err;
    std::istringstream lines(without.out);
    int said = 0;
    // Counts lines, so the message repeated in a later frame would fail the test.
    for (std::string line; std::getline(lines, line);) said += line.find("no audio device") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 1) << without.out;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "last.png"));
    EXPECT_NEAR(Recording::read(silentMachine).seconds(), 2.0, 0.05);

    // --mute: the run is silent, and the stored sound choice stays on.
    const auto muted = folder.path() / "muted.wav";
    ASSERT_EQ(playFor(240, "dummy", muted, true).status, 0);
    EXPECT_NEAR(Recording::read(muted).seconds(), 4.0, 0.05);
    EXPECT_EQ(Recording::read(muted).level(0, 4), 0);
    // Reads the same data folder as the muted run, so a choice changed by --mute would show here.
    CommandoProcess prefs({"--data-dir", (folder.path() / "data").string(), "prefs", "get", "Sound"}, folder.path(), ++runs);
    EXPECT_EQ(prefs.finish().out, "1\n");
}

TEST_F(GameAudio, AFightShowsItsShotsAsPeaksTheMenuItsClicksAndWithTheSoundSwitchedOffAllIsSilent) {
    REQUIRE_XVFB(display);
    bool ok = false;
    openWindow(ok);
    if (!ok) return;
    commando::addBuildScenes(app.scenes(), app.configuration());
    // Stored before the scene is opened, so that its objects find these values when they start.
    app.settings().setInt("First", 1);
    app.settings().setInt("tutorial", 1);
    app.settings().setInt("LevelNumber", 0);
    app.settings().setInt("skip", 1);
    AudioOptions options;
    options.device = false;
    options.file = folder.path() / "fight.wav";
    {
        WindowAudio audio(options, std::cout);
        app.scenes().openNow("hut testing");
        // A frame runs after the scene opens, and again after the first press, before the next
        // button is looked up.
        step(audio);
        press("Skip Button");
        step(audio);
        press("OK Button");
        step(audio, 60);
        auto* rig = app.world().findObjectOfType<kit::PlayerRig>();
        ASSERT_TRUE(rig);
        for (int shot = 0; shot < 3; ++shot) {
            EXPECT_TRUE(rig->fire());
            step(audio, 45);  // 0.75 s apart
        }
        step(audio, 30);
    }
    Recording fight = Recording::read(folder.path() / "fight.wav");
    // One frame after the scene opens, one after the skip and 60 after the OK come before the
    // first shot.
    const double start = 62.0 / 60.0;
    EXPECT_GT(fight.level(0.2, start), 0.01) << "the jungle music";
    std::vector<double> shots;
    // A shot at 1.033 s falls in the window that starts at 1.02 s, so the limit lies a little
    // before start. Peaks of the music before that are dropped.
    for (double at : fight.peaks(0.5))
        if (at >= start - 0.03) shots.push_back(at);  // the peaks are told in 20 ms windows
    ASSERT_GE(shots.size(), 3u) << "three shots stand out of the music: " << ::testing::PrintToString(fight.peaks(0.5))
                                << " of " << fight.seconds() << " s; music " << fight.level(0.2, start);
    EXPECT_NEAR(shots[0], start, 0.05);
    EXPECT_NEAR(shots[1] - shots[0], 0.75, 0.05);
    EXPECT_NEAR(shots[2] - shots[1], 0.75, 0.05);

    // The sound switched off in the main menu: the menu and the mission after it are silent.
    options.file = folder.path() / "switched_off.wav";
    {
        WindowAudio audio(options, std::cout);
        app.scenes().openNow("Store");
        // Half a second passes before each click and before the switch, which puts the clicks at
        // 0.5 and 1.0 s and the switching off at 1.5 s.
        step(audio, 30);
        auto* menu = app.world().findObjectOfType<commando::MainMenuController>();
        ASSERT_TRUE(menu && menu->btnSound);
        menu->buttonClick();
        step(audio, 30);
        menu->buttonClick();
        step(audio, 30);
        menu->btnSound->setIsOn(false);
        menu->ToggleSound();
        step(audio, 60);
        app.scenes().openNow("hut testing");
        step(audio, 60);
    }
    Recording off = Recording::read(folder.path() / "switched_off.wav");
    EXPECT_GT(off.level(0, 0.5), 0.01) << "the menu's music before";
    // The threshold has to lie above the music and below the clicks, as exactly two peaks are
    // expected.
    const std::vector<double> clicks = off.peaks(0.45);
    ASSERT_EQ(clicks.size(), 2u) << "two clicks over the music: " << ::testing::PrintToString(clicks);
    EXPECT_NEAR(clicks[0], 0.5, 0.03);
    EXPECT_NEAR(clicks[1], 1.0, 0.03);
    // Measured from 0.05 s after the switch to the end, through 1 s of menu and 1 s of mission.
    EXPECT_EQ(off.level(1.55, off.seconds()), 0) << "switched off: the menu and the mission are silent";
}

}  // namespace
