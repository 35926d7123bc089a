/*
 * Records the labels and sliders drawn during a frame in one list, and hands the player's slider
 * moves back to later draw calls. A move made through dragSliderTo or setSliderValue waits in
 * chosen_ under the slider's place in that list. The horizontalSlider call that next reaches the
 * same place takes the move out and returns it instead of the value passed in. Components
 * therefore have to draw their controls in the same order from pass to pass, or a move reaches a
 * different slider.
 */
#include "engine/ui/immediate_gui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run_services.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

ImmediateGui& ImmediateGui::current() { return RunServices::current().get<ImmediateGui>(); }

// Gives the place the next control will take, so it has to run before the control is pushed.
int ImmediateGui::beginControl() {
    // The first control of a frame's pass starts a new list.
    if (frame_ != Time::frameCount()) {
        frame_ = Time::frameCount();
        controls_.clear();
    }
    return static_cast<int>(controls_.size());
}

void ImmediateGui::label(Rect rect, std::string_view text) {
    ImmediateGui& gui = current();
    gui.beginControl();
    gui.controls_.push_back(Control{Kind::Label, rect, std::string(text)});
}

float ImmediateGui::horizontalSlider(Rect rect, float value, float minValue, float maxValue) {
    ImmediateGui& gui = current();
    int index = gui.beginControl();
    auto chosen = std::find_if(gui.chosen_.begin(), gui.chosen_.end(), [&](const auto& c) { return c.first == index; });
    if (chosen != gui.chosen_.end()) {
        value = chosen->second;
        gui.chosen_.erase(chosen);
    }
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    // std::clamp would let a NaN through, since every comparison with it is false.
    if (std::isnan(value)) value = low;
    value = std::clamp(value, low, high);
    gui.controls_.push_back(Control{Kind::HorizontalSlider, rect, "", value, minValue, maxValue});
    return value;
}

const std::vector<ImmediateGui::Control>& ImmediateGui::controls() const {
    static const std::vector<Control> none;
    // The old list is cleared only by the next draw, so a frame that draws nothing must not expose
    // it.
    return frame_ == Time::frameCount() ? controls_ : none;
}

void ImmediateGui::setSliderValue(int index, float value) {
    const std::vector<Control>& drawn = controls();
    if (index < 0 || index >= static_cast<int>(drawn.size()) ||
        drawn[static_cast<std::size_t>(index)].kind != Kind::HorizontalSlider) {
        logError("GUI: there is no slider at place " + std::to_string(index) + " of the last pass");
        return;
    }
    // A newer move replaces one not yet taken, which leaves at most one entry for each slider.
    std::erase_if(chosen_, [&](const auto& c) { return c.first == index; });
    chosen_.emplace_back(index, value);
}

bool ImmediateGui::dragSliderTo(Vector2 point) {
    const std::vector<Control>& drawn = controls();
    // Backwards, because later controls are drawn on top.
    for (int i = static_cast<int>(drawn.size()) - 1; i >= 0; --i) {
        const Control& c = drawn[static_cast<std::size_t>(i)];
        if (c.kind != Kind::HorizontalSlider || !c.rect.contains(point)) continue;
        float along = c.rect.width > 0 ? (point.x - c.rect.x) / c.rect.width : 0.0f;
        // For a rectangle at x 100 of width 200 and a range of 10 to 20, a point at x 150 is 0.25
        // along and gives 12.5.
        setSliderValue(i, c.minValue + (c.maxValue - c.minValue) * along);
        return true;
    }
    return false;
}

}  // namespace engine
