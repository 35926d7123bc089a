/*
 * Drives an overlay image's colour and opacity from a clock. fade() stores the colour, length and
 * direction, restarts the clock and applies the first state; update() advances the clock and
 * applies again until the length is reached. The opacity is derived from the clock by progress()
 * and alpha(), so a fade started during another begins at its own starting opacity, not at the
 * current one.
 */
#include "kit/screen_fader/screen_fader.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/widget_fields.h"

namespace kit {

void ScreenFader::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, overlay);
    engine::addComputed<bool>(fields, "fading", [this] { return fading_; });
    fields.addReadOnly("direction",
                       [this] { return std::string(direction_ == FadeDirection::ToColor ? "ToColor" : "FromColor"); });
    engine::addComputed<float>(fields, "length", [this] { return length_; });
    engine::addComputed<float>(fields, "progress", [this] { return progress(); });
    engine::addComputed<float>(fields, "alpha", [this] { return alpha(); });
}

void ScreenFader::onCreated() {
    if (!overlay) overlay = getComponent<engine::Image>();
}

// The overlay's colour is left as it was last applied, and enabling the component again does not
// resume the fade.
void ScreenFader::onDisabled() { fading_ = false; }

void ScreenFader::fade(engine::Color color, float length, int direction) {
    // Checked before the cast, because alpha() treats any value other than ToColor as a fade from
    // the colour.
    if (direction != 0 && direction != 1) {
        engine::logError("Screen fader on " + name() + ": direction " + std::to_string(direction) +
                         " is neither 0 (to the colour) nor 1 (from it); fading to the colour");
        direction = 0;
    }
    fade(color, length, static_cast<FadeDirection>(direction));
}

void ScreenFader::fade(engine::Color color, float length, FadeDirection direction) {
    color_ = color;
    length_ = std::max(length, 0.0f);
    direction_ = direction;
    elapsed_ = 0;
    // With no length the fade never runs: progress() gives 1, so the apply() below sets the end
    // state at once.
    fading_ = length_ > 0;
    apply();
}

float ScreenFader::progress() const { return length_ > 0 ? std::clamp(elapsed_ / length_, 0.0f, 1.0f) : 1.0f; }

float ScreenFader::alpha() const {
    // For a colour of alpha 0.8 and a length of 2, after 0.5 seconds progress is 0.25, giving 0.2
    // towards the colour and 0.6 from it.
    float towards = direction_ == FadeDirection::ToColor ? progress() : 1.0f - progress();
    return color_.a * towards;
}

void ScreenFader::update() {
    if (!fading_) return;
    elapsed_ += engine::Time::deltaTime();
    // The last step is still applied below, and progress() is capped at 1, so an overshoot lands
    // exactly on the end state.
    if (elapsed_ >= length_) fading_ = false;
    apply();
}

void ScreenFader::apply() {
    if (engine::Image* image = overlay.get()) image->color = {color_.r, color_.g, color_.b, alpha()};
}

}  // namespace kit
