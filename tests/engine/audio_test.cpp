/*
 * Checks how long audio sources play, what pausing, stopping, disabling and muting do to them, and
 * how clips are read from and written to scene data. Most tests build a source through the
 * fixture, advance the app by seconds, and ask whether the source still plays. The listener's
 * volume and pause are shared by all sources and set through static calls, so a test that changes
 * them affects every source it has.
 */
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

class Audio : public AppTest {
protected:
    // A source on a fresh object, set up before it is enabled (as level design does).
    AudioSource& source(float clipLength, bool loop = false, bool playOnAwake = true) {
        GameObject& object = make("speaker");
        // Held inactive while the component is added, so play on awake is not acted on before the
        // clip and the flags are in place; activating the object at the end is what starts the
        // sound.
        object.setActive(false);
        AudioSource& s = object.addComponent<AudioSource>();
        s.clip = AudioClip::create("shot", clipLength);
        s.loop = loop;
        s.playOnAwake = playOnAwake;
        object.setActive(true);
        return s;
    }
};

TEST_F(Audio, ASourcePlaysForTheClipLengthInRealTimeThenStops) {
    Time::setScale(0);  // real time: a paused game does not hold the sound
    AudioSource& s = source(1.0f);
    EXPECT_TRUE(s.isPlaying());
    runSeconds(0.9f);
    EXPECT_TRUE(s.isPlaying());
    // 1.1 s in all, just past the clip's 1 s. The margins on both sides keep the checks clear of
    // frame rounding.
    runSeconds(0.2f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.playCount(), 1);

    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.playCount(), 2);
}

TEST_F(Audio, ALoopingSourcePlaysUntilStopped) {
    AudioSource& s = source(0.5f, true);
    runSeconds(5);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, PlayOnAwakeOnlyWhenAskedAndDisablingStops) {
    AudioSource& quiet = source(1.0f, false, false);
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_EQ(quiet.playCount(), 0);

    AudioSource& s = source(10.0f);
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    // One play came from activating the object and one from enabling the source again; disabling
    // it did not take the first away from the count.
    EXPECT_EQ(s.playCount(), 2);

    s.clip = nullptr;
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(logged("AudioSource on speaker has no clip to play"));
}

TEST_F(Audio, PausingHoldsThePlaceInTheClip) {
    AudioSource& s = source(1.0f);
    runSeconds(0.5f);
    s.pause();
    runSeconds(2);
    EXPECT_FALSE(s.isPlaying());
    s.unPause();
    // The 2 s spent paused do not count: 0.5 + 0.4 = 0.9 s is still inside the clip, and the next
    // 0.2 s takes it to 1.1 s, past the end.
    runSeconds(0.4f);
    EXPECT_TRUE(s.isPlaying());
    runSeconds(0.2f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, ThePausedListenerHoldsAndSilencesEverySource) {
    AudioSource& s = source(1.0f);
    runSeconds(0.5f);
    AudioListener::setPaused(true);
    EXPECT_EQ(s.effectiveVolume(), 0);
    // Three times the clip's length passes here, yet half of the clip is still left to play
    // afterwards.
    runSeconds(3);
    AudioListener::setPaused(false);
    EXPECT_EQ(s.effectiveVolume(), 1);
    runSeconds(0.4f);
    EXPECT_TRUE(s.isPlaying());
    runSeconds(0.2f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, OneShotsLeaveTheSourcesOwnClipAlone) {
    AudioSource& s = source(1.0f, false, false);
    auto bang = AudioClip::create("bang", 0.2f);
    s.playOneShot(bang);
    s.playOneShot(bang);
    s.playOneShot(nullptr);
    // The null clip is reported but not counted, and the last one shot stays the one before it.
    EXPECT_EQ(s.oneShotCount(), 2);
    EXPECT_EQ(s.lastOneShot(), bang);
    EXPECT_EQ(s.clip->name, "shot");
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(logged("AudioSource on speaker was given no clip to play once"));
}

// Scene data gives a source its clip as "NAME:SECONDS"; a text that is not one leaves the clip alone.
TEST_F(Audio, AClipIsWrittenAsItsNameAndLength) {
    AudioSource& s = source(1.0f, false, false);
    struct Case {
        std::string_view text;
        bool taken;
        std::string readsBack;
    };
    const Case cases[] = {
        {"click:0.15", true, "click:0.15"}, {"menu: loop:2", true, "menu: loop:2"}, {"none", true, "none"},
        {"click", false, "none"},           {":0.1", false, "none"},               {"click:-1", false, "none"},
        {"click:0.1s", false, "none"},      {"click:", false, "none"},
    };
    for (const Case& c : cases) {
        // Emptied each round, so "none" read back after a refused text shows that the text changed
        // nothing. In "menu: loop:2" the name itself holds a colon, so the length is what follows
        // the last one.
        s.clip = nullptr;
        EXPECT_EQ(writeField(app.world(), "AudioSource.clip", c.text), c.taken) << c.text;
        EXPECT_EQ(readField(app.world(), "AudioSource.clip"), c.readsBack) << c.text;
    }
    ASSERT_TRUE(writeField(app.world(), "AudioSource.clip", "click:0.25"));
    s.play();
    EXPECT_TRUE(s.isPlaying());
    app.runSeconds(0.3f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, ListenerVolumeIsClampedScalesSourcesAndResetsPerRun) {
    struct Case {
        float set, expected;
    };
    // The last case matters beyond the loop: it leaves the volume at 0.5 for the checks below.
    const Case cases[] = {{0.25f, 0.25f}, {-1, 0}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        AudioListener::setVolume(c.set);
        EXPECT_EQ(AudioListener::volume(), c.expected) << "set " << c.set;
    }

    AudioSource& s = source(1.0f);
    s.volume = 0.5f;
    // Listener volume times source volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.25f);
    s.mute = true;
    EXPECT_EQ(s.effectiveVolume(), 0);
    EXPECT_EQ(readField(app.world(), "AudioSource.clip"), "shot:1");
    EXPECT_EQ(readField(app.world(), "AudioSource.mute"), "true");

    {
        // A second app starts with full volume and no pause, and once it is destroyed the first
        // app's 0.5 is back.
        App other;
        EXPECT_EQ(AudioListener::volume(), 1);
        EXPECT_FALSE(AudioListener::paused());
    }
    EXPECT_EQ(AudioListener::volume(), 0.5f);
}

TEST(AudioClips, NegativeOrUndefinedLengthsAreZero) {
    EXPECT_EQ(AudioClip::create("a", -2)->length, 0);
    // Every ordered comparison with NaN is false, so a plain test for a negative length would let
    // it through.
    EXPECT_EQ(AudioClip::create("b", std::numeric_limits<float>::quiet_NaN())->length, 0);
    EXPECT_EQ(AudioClip::create("c", 1.5f)->length, 1.5f);
}

}  // namespace
