/*
 * Feeds keys, mouse buttons and pointer moves into an app's input, runs frames, and checks what
 * the static Input queries then report. Changes fed between frames become visible when the next
 * frame runs, so each check follows a frame. Tables cover key timing, axes and key names, while
 * the fixture tests cover mouse, virtual buttons, the pointer and separate runs.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/key.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

using InputTest = AppTest;

// What the game sees of one key in one frame: went down, held, went up.
struct Seen {
    bool down, held, up;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Lets GoogleTest print a readable value when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

Seen seenZ() { return {Input::getKeyDown(Key::Z), Input::getKey(Key::Z), Input::getKeyUp(Key::Z)}; }

TEST(InputKeys, AKeyGoesDownForOneFrameIsHeldAndGoesUpOnce) {
    // Feeds before each frame (by frame index), then what every frame shows.
    enum Feed { None, Press, Release, Tap, PressRelease, PressReleasePress };
    struct Case {
        const char* what;
        std::vector<Feed> feeds;
        std::vector<Seen> frames;
    };
    // A key that goes down counts as held in the same frame, while one that goes up is no longer
    // held.
    const Seen down{true, true, false}, held{false, true, false}, up{false, false, true}, idle{false, false, false};
    const Case cases[] = {
        {"press, hold, release", {Press, None, Release, None}, {down, held, up, idle}},
        {"a tap is down one frame, up the next", {Tap, None, None}, {down, up, idle}},
        {"press and release between two frames act like a tap", {PressRelease, None, None}, {down, up, idle}},
        {"each change waits for its own frame", {PressReleasePress, None, None, Release}, {down, up, down, up}},
        {"pressing a held key changes nothing", {Press, Press, None}, {down, held, held}},
        {"releasing a key that is up changes nothing", {Release, None}, {idle, idle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App run;  // a fresh input for every case
        Input& input = run.input();
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            // The feed list may be shorter than the frame list, and the missing entries feed
            // nothing.
            Feed feed = frame < c.feeds.size() ? c.feeds[frame] : None;
            if (feed == Press || feed == PressRelease || feed == PressReleasePress) input.press(Key::Z);
            if (feed == Release || feed == PressRelease || feed == PressReleasePress) input.release(Key::Z);
            // Three changes are now queued before one frame. They show as down, up and down in
            // frames 0 to 2, and the release fed before frame 3 gives the final up.
            if (feed == PressReleasePress) input.press(Key::Z);
            if (feed == Tap) input.tap(Key::Z);
            run.frame();
            EXPECT_EQ(seenZ(), c.frames[frame]) << "frame " << frame;
        }
    }
}

TEST_F(InputTest, MouseButtonsAndVirtualButtons) {
    Input& input = app.input();
    input.pressMouse(0);
    runFrames(1);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButton(1));
    EXPECT_TRUE(Input::getButtonDown("Fire"));
    EXPECT_FALSE(Input::getButton("Jump"));
    // The mouse button goes up in the same frame in which LeftControl goes down, so Fire stays
    // held through its other binding.
    input.releaseMouse(0);
    input.press(Key::LeftControl);
    input.press(Key::Space);
    runFrames(1);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getButton("Fire")) << "LeftControl fires too";
    EXPECT_TRUE(Input::getButtonDown("Jump"));
    runFrames(1);
    EXPECT_FALSE(Input::getButtonDown("Jump"));
    EXPECT_TRUE(Input::getButton("Jump"));

    // Out of range and unknown names read as nothing, with an error line (once per name).
    input.pressMouse(7);
    runFrames(1);
    EXPECT_FALSE(Input::getMouseButton(7));
    EXPECT_FALSE(Input::getMouseButton(-1));
    EXPECT_TRUE(logged("Input: there is no mouse button 7"));
    EXPECT_FALSE(Input::getButton("Fire2"));
    EXPECT_FALSE(Input::getButtonDown("Fire2"));
    EXPECT_EQ(Input::getAxis("Sideways"), 0);
    // Two queries used the unknown name, yet one line is logged.
    EXPECT_EQ(log().count("Input: there is no button named \"Fire2\""), 1);
    EXPECT_EQ(log().count("Input: there is no axis named \"Sideways\""), 1);
}

TEST(InputKeys, AxesFollowTheHeldKeys) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel to 0, and two keys for the same direction still give 1 and not 2.
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::A}, -1, 0},
        {{Key::D}, 1, 0},
        {{Key::A, Key::D}, 0, 0},
        {{Key::LeftArrow}, -1, 0},
        {{Key::RightArrow, Key::D}, 1, 0},
        {{Key::W}, 0, 1},
        {{Key::S, Key::A}, -1, -1},
        {{Key::UpArrow, Key::DownArrow}, 0, 0},
    };
    for (const Case& c : cases) {
        App run;
        for (Key key : c.held) run.input().press(key);
        run.frame();
        SCOPED_TRACE(c.held.size() ? std::string(keyName(c.held.front())) : "nothing");
        EXPECT_EQ(Input::getAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::getAxis("Vertical"), c.vertical);
    }
}

TEST_F(InputTest, PointerPositionAndMovementOfTheFrame) {
    Input& input = app.input();
    input.movePointer({100, 50});
    runFrames(1);
    EXPECT_EQ(Input::mousePosition(), (Vector2{100, 50}));
    // The axis is a tenth of the distance moved: 100 across gives 10, and 50 down gives -5.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 10);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -5) << "down the canvas is down on the axis";

    input.movePointer({90, 70});
    input.movePointer({80, 40});  // only where it ends up counts
    runFrames(1);
    EXPECT_EQ(Input::mousePosition(), (Vector2{80, 40}));
    // Measured from the previous frame's end, not from the point in between: 80 - 100 = -20 gives
    // -2, and 40 - 50 = -10 gives 1 with the sign turned.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), -2);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 1);

    // With no new movement the position stays and both axes return to 0.
    runFrames(1);
    EXPECT_EQ(Input::mousePosition(), (Vector2{80, 40}));
    EXPECT_EQ(Input::getAxis("Mouse X"), 0);
    EXPECT_EQ(Input::getAxis("Mouse Y"), 0);
}

// The static queries answer for the inner app while it exists, and for the outer one again after
// it is gone, with its cursor lock and held key untouched.
TEST_F(InputTest, EachRunHasItsOwnInput) {
    Input::setCursorLocked(true);
    app.input().press(Key::Escape);
    runFrames(1);
    {
        App other;
        EXPECT_FALSE(Input::cursorLocked());
        other.frame();
        EXPECT_FALSE(Input::getKey(Key::Escape));
    }
    EXPECT_TRUE(Input::cursorLocked());
    EXPECT_TRUE(Input::getKey(Key::Escape));
}

// Names must match exactly, including case, so "z" gives no key.
TEST(InputKeys, ScriptsNameKeysAsTheEnumerationDoes) {
    const std::pair<const char*, std::optional<Key>> cases[] = {
        {"Z", Key::Z},          {"Escape", Key::Escape},  {"F9", Key::F9},    {"LeftShift", Key::LeftShift},
        {"Alpha0", Key::Alpha0}, {"F12", Key::F12},        {"z", std::nullopt}, {"Enter", std::nullopt},
        {"", std::nullopt},      {"F13", std::nullopt},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(keyFromName(name), key) << name;
    // Going from key to name and back for each index requires the enumeration to run without gaps
    // from 0, and no two keys to share a name.
    for (int i = 0; i < keyCount; ++i) {
        auto key = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
}

}  // namespace
