#pragma once

#include <array>
#include <optional>

namespace commando::window {

// How much of the window's resolution the 3D world is drawn at (the interface is always drawn at
// full): pinned to a share, or chosen from the time the drawing takes, so that a machine whose
// pixels are slow to fill (a software renderer, a phone's screen) keeps its frames within the
// budget. The world's pixels cost the square of the share: at 0.7 about half. A frame bound by
// something else (its triangles, the game) gains little from a smaller share and loses sharpness,
// so a step down that did not pay is taken back.
class RenderScale {
public:
    static constexpr float lowest = 0.5f;          // the automatic choice goes no lower
    static constexpr double budget = 1.0 / 60.0;   // a frame's time in seconds
    static constexpr int measured = 10;            // drawings timed for each choice
    static constexpr int retryAfter = 60;          // measures before a step that did not pay is tried again

    // Pinned at full resolution until told otherwise.
    RenderScale() = default;

    // Pins the share (clamped to 0.25 to 1; not a number: full); none: chosen automatically,
    // starting from full.
    void pin(std::optional<float> share);
    bool automatic() const { return !pinned_; }
    float scale() const { return pinned_ ? *pinned_ : static_cast<float>(tenths_) / 10.0f; }

    // One drawing of the world and interface took this many seconds. Every `measured` drawings the
    // automatic share steps down when their median is over the drawing's part of the budget (at once
    // as far as the pixels' cost suggests), back up when the step saved less than a tenth of the
    // time, or a tenth up when the drawing is well within the budget.
    void drawingTook(double seconds);

private:
    void choose(double median);

    std::optional<float> pinned_ = 1.0f;
    int tenths_ = 10;
    int floorTenths_ = 5;  // lowest while a step below did not pay
    int retryIn_ = 0;      // measures until that floor is lifted
    std::optional<int> steppedFrom_;  // the share of the last step down, while it is judged
    double medianBefore_ = 0;
    std::array<double, measured> times_{};
    int count_ = 0;
};

}  // namespace commando::window
