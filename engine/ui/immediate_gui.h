#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine {

// The immediate-mode interface of the GUI pass: components draw labels and horizontal sliders at
// canvas rectangles from their onGui hook, and a slider's call returns its value, changed when the
// player (the runner now, the window later) moved it since the last pass. The controls of the last
// pass are kept for the front end to draw and for the runner to read.
class ImmediateGui {
public:
    enum class Kind { Label, HorizontalSlider };
    struct Control {
        Kind kind;
        Rect rect;
        std::string text;  // labels
        float value = 0, minValue = 0, maxValue = 0;  // sliders
    };

    // Draws a label for this pass.
    static void label(Rect rect, std::string_view text);
    // Draws a slider for this pass and gives its value: the one passed in, or the one the player
    // chose, kept within the range (the ends may come in either order).
    static float horizontalSlider(Rect rect, float value, float minValue, float maxValue);

    // The controls drawn in the last frame's GUI pass, in drawing order (none if it drew nothing).
    const std::vector<Control>& controls() const;
    // The player moves the slider drawn at that place of the pass to a value (taken at its next call).
    void setSliderValue(int index, float value);
    // The player drags to a canvas point: the topmost slider of the last pass under it takes the value
    // at that point along its width. Whether a slider was there.
    bool dragSliderTo(Vector2 point);

    // The running app's.
    static ImmediateGui& current();

private:
    int beginControl();

    std::vector<Control> controls_;
    int frame_ = -1;  // the frame the controls were drawn in
    std::vector<std::pair<int, float>> chosen_;  // slider index, value
};

}  // namespace engine
