#pragma once

#include <array>
#include <optional>

namespace commando::window {

// How much of the window's resolution the 3D world is drawn at (the interface is always drawn at
// full): pinned to a share, or chosen from the time the drawing takes, so that a machine whose
// pixels are slow to fill (a software renderer, a phone) keeps its frames within the budget. The
// world's pixels cost the square of the share: at 0.7 about half.
class RenderScale {
public:
    static constexpr float lowest = 0.5f;          // the automatic choice goes no lower
    static constexpr double budget = 1.0 / 60.0;   // a frame's time in seconds
    static constexpr int measured = 10;            // drawings timed before each choice

    // Pinned at full resolution until told otherwise.
    RenderScale() = default;

    // Pins the share (clamped to 0.25 to 1; not a number: full); none: chosen automatically, starting
    // from full.
    void pin(std::optional<float> share);
    bool automatic() const { return !pinned_; }
    float scale() const { return pinned_ ? *pinned_ : static_cast<float>(tenths_) / 10.0f; }

    // One drawing of the world and interface took this many seconds: every `measured` drawings the
    // automatic share steps down when their median is over the drawing's part of the budget (at once
    // as far as the pixels' cost suggests), or one tenth up when it is well under.
    void drawingTook(double seconds);

private:
    std::optional<float> pinned_ = 1.0f;
    int tenths_ = 10;
    std::array<double, measured> times_{};
    int count_ = 0;
};

}  // namespace commando::window
