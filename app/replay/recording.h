#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace commando::replay {

// One input the game received between two frames, as the window's event path handled it. Mouse
// positions are window pixels, read through the canvas viewport in force (a Viewport item).
struct InputItem {
    enum class Kind : std::uint8_t {
        KeyDown = 1,       // code: the physical key (an SDL scancode); flag: a key repeat
        KeyUp = 2,         // code
        MouseMotion = 3,   // x, y and their change dx, dy
        MouseDown = 4,     // code: the SDL button; x, y
        MouseUp = 5,       // code; x, y
        MouseWheel = 6,    // dy: whole notches; amount: the precise notches
        FingerDown = 7,    // code: the finger; fx, fy: 0..1 of the window (the browser's touches)
        FingerUp = 8,      // code; fx, fy
        FingerMotion = 9,  // code; fx, fy
        Text = 10,         // text: typed characters
        Viewport = 11,     // scale, fx, fy: the canvas's scale and offset in the window from now on
        LockCheck = 12,    // the front end worked out the cursor lock from the game's state
        Paused = 13,       // flag: the application went to the background (true) or came back
        FrameTime = 14,    // amount: real seconds per frame from this frame on
    };
    Kind kind = Kind::LockCheck;
    int code = 0;
    bool flag = false;
    int x = 0, y = 0, dx = 0, dy = 0;
    float fx = 0, fy = 0, amount = 0;
    float scale = 1;
    std::string text;

    bool operator==(const InputItem&) const = default;
};

// The digest of the game's state at the end of a frame, and at checkpoints one hash per active object.
struct FrameRecord {
    std::vector<InputItem> inputs;  // fed before the frame, in order
    std::uint32_t digest = 0;
    std::optional<std::vector<std::uint32_t>> objectDigests;  // at checkpoints

    bool operator==(const FrameRecord&) const = default;
};

using StoredEntry = std::pair<std::string, std::variant<int, std::string>>;

// What a session starts from.
struct RecordingHeader {
    std::string version;  // the build that recorded it
    std::uint32_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    int windowWidth = 1280, windowHeight = 720;
    std::string deviceClockStart;  // the device clock's first reading, as a round-trip date-time text
    std::vector<std::pair<std::string, std::string>> configuration;
    std::vector<std::pair<std::string, int>> remoteSettings;
    std::vector<StoredEntry> storedSettings;  // every key at the start, sorted by key
    std::uint64_t storedSettingsDigest = 0;    // of storedSettings

    bool operator==(const RecordingHeader&) const = default;
};

struct Recording {
    RecordingHeader header;
    std::vector<FrameRecord> frames;
};

// A digest of stored entries, independent of the file (the header keeps one to check its copy).
std::uint64_t storedSettingsDigest(const std::vector<StoredEntry>& entries);

// The file: a signature, the header in one checked block, then one checked block per frame, each
// written as the frame ends, so a session cut short (a crash, a full disk) keeps every whole frame.
// Integers are variable-length (small values take one byte), positions are changes from the last
// one; a frame with no input takes 7 bytes.
class RecordingWriter {
public:
    // Opens the file and writes the header; false (with why) when it cannot.
    bool open(const std::filesystem::path& file, const RecordingHeader& header, std::string& why);
    void write(const FrameRecord& frame);
    // Every frame so far is on the disk.
    void flush();
    bool isOpen() const { return file_ != nullptr; }
    ~RecordingWriter();

private:
    std::FILE* file_ = nullptr;
    int lastX_ = 0, lastY_ = 0;
};

// Encodes the header and the frames as the file holds them (tests and the writer).
std::string encodeRecording(const Recording& recording);

struct ReadResult {
    enum class Status {
        Whole,        // every frame read
        Cut,          // the file ends or is damaged after `frames` whole frames; those are kept
        WrongVersion, // made by another build: header.version names it
        NotARecording // not a recording, or its header is damaged
    };
    Status status = Status::NotARecording;
    Recording recording;
    std::string problem;  // for Cut and NotARecording: what was found
};

// Reads a file's bytes. expectedVersion: the build reading it; another version stops after the header.
ReadResult decodeRecording(const std::string& bytes, const std::string& expectedVersion);
ReadResult readRecording(const std::filesystem::path& file, const std::string& expectedVersion);

}  // namespace commando::replay
