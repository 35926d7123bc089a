/*
 * Checks the replay recording format and the replayer from both ends: hand-built recordings go
 * through the encoder and decoder, and short real sessions are recorded, saved to a temporary file
 * and replayed. The format tests about cuts, damage and versions share one sample of three frames.
 * The session tests share a fixture that runs a fresh app frame by frame, notes a digest after
 * each frame, and later collects the replayer's status and text. A session that is to be replayed
 * must carry this build's version, so the tests set it once the recording is made.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/replay/build_version.h"
#include "app/replay/recording.h"
#include "app/replay/replayer.h"
#include "app/replay/session_recorder.h"
#include "app/replay/state_digest.h"
#include "engine/run/app.h"
#include "scenes/build_scenes.h"
#include "tests/support/temporary_folder.h"

namespace {

using commando::replay::FrameRecord;
using commando::replay::InputItem;
using commando::replay::ReadResult;
using commando::replay::Recording;
using Kind = InputItem::Kind;

// All fields but the kind keep their defaults, so a test sets just the ones it cares about.
InputItem item(Kind kind) {
    InputItem made;
    made.kind = kind;
    return made;
}

// A recording with every kind of input, a checkpoint and positions that go up and down.
Recording everyKind() {
    Recording r;
    r.header.version = "v1.2-3-gabc";
    r.header.seed = 77;
    // One thirtieth has no exact binary form, so the headers compare equal only if the float comes
    // back unrounded.
    r.header.frameTime = 1.0f / 30.0f;
    r.header.windowWidth = 1920, r.header.windowHeight = 1080;
    r.header.deviceClockStart = "2026-12-23T08:03:15.0000000+01:00";
    r.header.configuration = {{"rateUsAddress", "https://example.org/rate"}, {"packageIdentifier", ""}};
    r.header.remoteSettings = {{"M4", 1}, {"Sniper", -5}};
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, and
    // negating it would give a wider type.
    r.header.storedSettings = {{"Coins", 1040}, {"LastRewardTime", std::string("2026-12-23T08:03:15.0000000+00:00")}, {"x", -2147483647 - 1}};
    // Computed from the settings just filled in, so it has to come after them; a setting added
    // below this line would leave the digest stale.
    r.header.storedSettingsDigest = commando::replay::storedSettingsDigest(r.header.storedSettings);

    FrameRecord first;
    InputItem placed = item(Kind::Viewport);
    placed.scale = 1.5f, placed.fx = 0, placed.fy = 0.5f;
    InputItem down = item(Kind::KeyDown);
    down.code = 26, down.flag = true;
    InputItem up = item(Kind::KeyUp);
    up.code = 41;
    InputItem motion = item(Kind::MouseMotion);
    motion.x = 900, motion.y = 20, motion.dx = -300, motion.dy = 7;
    InputItem press = item(Kind::MouseDown);
    // From the motion at (900, 20) to this press at (5, 700), x falls by 895 and y rises by 680,
    // so neighbouring positions change with both signs.
    press.code = 1, press.x = 5, press.y = 700;
    InputItem release = item(Kind::MouseUp);
    release.code = 3, release.x = 5, release.y = 700;
    InputItem wheel = item(Kind::MouseWheel);
    wheel.dy = -2, wheel.amount = -1.75f;
    first.inputs = {placed, down, up, item(Kind::LockCheck), motion, press, release, wheel};
    first.digest = 0xdeadbeef;
    // Only this frame carries object digests; the values include both ends of the 32-bit range.
    first.objectDigests = std::vector<std::uint32_t>{1, 0xffffffff, 0};

    FrameRecord second;
    InputItem finger = item(Kind::FingerDown);
    finger.code = 2, finger.fx = 0.25f, finger.fy = 0.75f;
    InputItem moved = item(Kind::FingerMotion);
    moved.code = 2, moved.fx = 0.3f, moved.fy = 0.7f;
    InputItem lifted = item(Kind::FingerUp);
    lifted.code = 2, lifted.fx = 0.3f, lifted.fy = 0.7f;
    InputItem typed = item(Kind::Text);
    // In UTF-8 the é takes two bytes, so this text has two characters but three bytes, and a
    // length counted in characters would lose one.
    typed.text = "é!";
    InputItem paused = item(Kind::Paused);
    paused.flag = true;
    InputItem time = item(Kind::FrameTime);
    time.amount = 0.02f;
    second.inputs = {time, finger, moved, lifted, typed, paused};
    second.digest = 12;

    // The third frame has no inputs and no object digests, so an empty frame has to survive the
    // round trip as well.
    r.frames = {first, second, FrameRecord{}};
    return r;
}

TEST(RecordingFile, WhatIsWrittenReadsBackTheSameAndTheWriterWritesWhatTheEncoderMakes) {
    Recording r = everyKind();
    ReadResult read = commando::replay::decodeRecording(commando::replay::encodeRecording(r), r.header.version);
    ASSERT_EQ(read.status, ReadResult::Status::Whole) << read.problem;
    EXPECT_EQ(read.recording.header, r.header);
    EXPECT_EQ(read.recording.frames, r.frames);

    TemporaryFolder folder;
    commando::replay::RecordingWriter writer;
    std::string why;
    ASSERT_TRUE(writer.open(folder.path() / "s.rec", r.header, why)) << why;
    for (const FrameRecord& frame : r.frames) writer.write(frame);
    // The writer is still open when the file is read below, so without the flush the reader could
    // see fewer bytes than were written.
    writer.flush();
    std::ifstream in(folder.path() / "s.rec", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Being equal byte for byte, the writer's files are covered by the decoding tests too, which
    // use the encoder alone.
    EXPECT_EQ(bytes.str(), commando::replay::encodeRecording(r));
}

TEST(RecordingFile, ACutFileKeepsEveryWholeFrameAndADamagedFrameEndsIt) {
    Recording r = everyKind();
    const std::string whole = commando::replay::encodeRecording(r);
    // Where each frame ends: the size of the file with that many frames.
    std::vector<std::size_t> ends;
    // Three frames give four sizes: ends[0] is the header alone and ends[3] the whole file. Frame
    // k + 1 therefore starts at byte ends[k].
    for (std::size_t k = 0; k <= r.frames.size(); ++k) {
        Recording prefix = r;
        prefix.frames.resize(k);
        ends.push_back(commando::replay::encodeRecording(prefix).size());
    }
    for (std::size_t length = ends[0]; length < whole.size(); ++length) {
        ReadResult read = commando::replay::decodeRecording(whole.substr(0, length), r.header.version);
        // Ends up as the largest count whose frames fit in the length: both ends[1] and ends[2] -
        // 1 give 1.
        std::size_t expected = 0;
        while (expected + 1 < ends.size() && ends[expected + 1] <= length) ++expected;
        // A cut exactly between two frames looks like a shorter recording, so it reads as Whole;
        // at other lengths part of a frame is left over and the status is Cut.
        const bool atABoundary = length == ends[expected];
        EXPECT_EQ(read.status, atABoundary ? ReadResult::Status::Whole : ReadResult::Status::Cut) << "cut at " << length;
        EXPECT_EQ(read.recording.frames.size(), expected) << "cut at " << length;
    }

    // One byte changed inside the second frame: the first frame is kept, and the line says which.
    std::string damaged = whole;
    // Byte ends[1] is the first of the second frame, so this is its fourth. The XOR flips one bit,
    // which makes the byte differ whatever it held.
    damaged[ends[1] + 3] ^= 0x40;
    ReadResult read = commando::replay::decodeRecording(damaged, r.header.version);
    EXPECT_EQ(read.status, ReadResult::Status::Cut);
    // The third frame is undamaged but is dropped too: reading ends at the first bad frame. The
    // message counts frames from 1.
    EXPECT_EQ(read.recording.frames.size(), 1u);
    EXPECT_NE(read.problem.find("frame 2"), std::string::npos) << read.problem;
}

TEST(RecordingFile, AnotherBuildsFileIsRefusedAndWhatIsNoRecordingIsToldApart) {
    Recording r = everyKind();
    const std::string whole = commando::replay::encodeRecording(r);
    ReadResult other = commando::replay::decodeRecording(whole, "v9.9");
    EXPECT_EQ(other.status, ReadResult::Status::WrongVersion);
    // The header is still given back for a foreign version, so a caller can name that version, but
    // no frames come with it.
    EXPECT_EQ(other.recording.header.version, "v1.2-3-gabc");
    EXPECT_TRUE(other.recording.frames.empty());

    std::string damagedHeader = whole;
    damagedHeader[30] ^= 1;
    // Nothing at all, a foreign beginning, a header cut off at 25 bytes and a header with one bit
    // flipped. Damage in the header loses the whole file, while damage in a frame keeps the frames
    // before it.
    for (const std::string& bytes : {std::string(), std::string("PNG\r\n"), whole.substr(0, 25), damagedHeader})
        EXPECT_EQ(commando::replay::decodeRecording(bytes, r.header.version).status, ReadResult::Status::NotARecording);
}

TEST(RecordingFile, FiveMinutesOfMouseLookAndKeysStayUnderAMegabyte) {
    Recording r;
    r.header.version = "v1";
    // 5 * 60 * 60 is 18000 frames, five minutes at 60 frames a second.
    for (int frame = 0; frame < 5 * 60 * 60; ++frame) {
        FrameRecord f;
        InputItem motion = item(Kind::MouseMotion);
        motion.x = 640 + frame % 40, motion.y = 360 - frame % 17, motion.dx = 3, motion.dy = -1;
        f.inputs = {item(Kind::LockCheck), motion, motion};
        // A key item comes every 30 frames, by turns: down at 0, 60 and 120, up at 30, 90 and 150.
        if (frame % 30 == 0) f.inputs.push_back(item(frame % 60 ? Kind::KeyUp : Kind::KeyDown));
        // The unsigned product wraps around, so neighbouring frames get very different digests
        // rather than small steps that would store too easily.
        f.digest = static_cast<std::uint32_t>(frame) * 2654435761u;
        if (frame % 600 == 0) f.objectDigests = std::vector<std::uint32_t>(800, 0x12345678);
        r.frames.push_back(f);
    }
    // The limit is 1048576 bytes, about 58 for each of the 18000 frames, with the 30 checkpoints
    // of 800 digests included.
    EXPECT_LT(commando::replay::encodeRecording(r).size(), 1u << 20);
}

// A session of the real scenes with no input, recorded as the window records one: the replay of it
// agrees; a recorded digest changed makes it depart at that frame, an object's at the checkpoint.
class IdleSession : public ::testing::Test {
protected:
    Recording record(int frames) {
        Recording r;
        engine::App app;
        app.settings().setInt("Coins", 480);
        commando::addBuildScenes(app.scenes(), app.configuration());
        // The start state is taken after Coins is set and before the scene opens. The balance thus
        // belongs to the start, while what the first scene stores shows up as a change in the
        // replay's report.
        r.header = commando::replay::sessionStart(app, 1, 1280, 720);
        app.scenes().openNow(0);
        double nextCheckpoint = 0;
        for (int i = 0; i < frames; ++i) {
            app.frame();
            commando::replay::StateDigest digest = commando::replay::StateDigest::of(app);
            FrameRecord f;
            f.inputs = {item(Kind::LockCheck)};
            f.digest = digest.total;
            if (commando::replay::isCheckpoint(app.clock().gameTime, nextCheckpoint)) f.objectDigests = digest.objectDigests();
            r.frames.push_back(std::move(f));
        }
        return r;
    }
    int replay(const Recording& r, std::string& output) {
        std::filesystem::path file = folder.path() / "idle.rec";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // runReplay opens it.
        std::ofstream(file, std::ios::binary) << commando::replay::encodeRecording(r);
        std::ostringstream out, err;
        commando::replay::ReplayOptions options;
        options.file = file;
        int status = commando::replay::runReplay(options, out, err);
        output = out.str() + err.str();
        return status;
    }
    TemporaryFolder folder;
};

TEST_F(IdleSession, ItsReplayAgreesAndAChangedDigestIsFoundAtItsFrameAndObject) {
    // 660 frames at 60 a second last 11 seconds, enough to pass the checkpoint at frame 600, which
    // the rest of the test needs.
    Recording r = record(660);
    r.header.version = commando::replay::buildVersion();
    std::string output;
    EXPECT_EQ(replay(r, output), 0) << output;
    EXPECT_NE(output.find("frame 600, game time 10.00 s: scene \"Store\""), std::string::npos) << output;
    EXPECT_NE(output.find("The replay agrees with the recording over its 660 frames"), std::string::npos) << output;
    EXPECT_NE(output.find("First: (absent) -> 1"), std::string::npos) << "the main menu's first start: " << output;
    EXPECT_EQ(output.find("Coins:"), std::string::npos) << "the seeded balance did not change: " << output;

    Recording departing = r;
    // Index 299 is frame 300 in the messages, and 300 / 60 gives the 5.00 s expected below.
    departing.frames[299].digest ^= 1;
    ASSERT_TRUE(departing.frames[599].objectDigests);
    std::vector<std::uint32_t>& objects = *departing.frames[599].objectDigests;
    // One object in the middle of the list is changed. The message counts objects from 1, hence
    // the + 1 in the expected text.
    objects[objects.size() / 2] ^= 1;
    EXPECT_EQ(replay(departing, output), 1) << output;
    EXPECT_NE(output.find("departs from the recording at frame 300 (game time 5.00 s)"), std::string::npos) << output;
    EXPECT_NE(output.find("First object that differs, at frame 600: \""), std::string::npos) << output;
    EXPECT_NE(output.find("(active object " + std::to_string(objects.size() / 2 + 1) + ")"), std::string::npos) << output;

    Recording other = r;
    other.header.version = "v0-old";
    EXPECT_EQ(replay(other, output), 1);
    // The comparison is exact, so the refusal is the whole output and no frame is reported as
    // replayed.
    EXPECT_EQ(output, "commando replay: " + (folder.path() / "idle.rec").string() + " was recorded by version v0-old; this build is version " +
                          commando::replay::buildVersion() + "\n");
}

TEST_F(IdleSession, ACutFileIsReplayedToItsLastWholeFrameWithALineSayingSo) {
    Recording r = record(120);
    r.header.version = commando::replay::buildVersion();
    std::string bytes = commando::replay::encodeRecording(r);
    std::filesystem::path file = folder.path() / "cut.rec";
    // Three bytes short, the file ends inside its last frame, which leaves 119 of the 120.
    std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() - 3);
    std::ostringstream out, err;
    commando::replay::ReplayOptions options;
    options.file = file;
    // A cut recording still ends with status 0 when the frames that are left agree.
    EXPECT_EQ(commando::replay::runReplay(options, out, err), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find(" is cut short (the file ends inside frame 120): replaying its 119 whole frames"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("End at frame 119,"), std::string::npos) << out.str();
}

}  // namespace
