#include "kit/screen_fader/screen_fader.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace kit {

void ScreenFader::listFields(engine::FieldList& fields) {
    fields.add("overlay", overlay);
    fields.addReadOnly("fading", [this] { return std::string(fading_ ? "true" : "false"); });
    fields.addReadOnly("direction",
                       [this] { return std::string(direction_ == FadeDirection::ToColor ? "ToColor" : "FromColor"); });
    auto number = [](float value) {
        engine::FieldList plain;
        plain.add("", value);
        return plain.fields().front().read();
    };
    fields.addReadOnly("length", [this, number] { return number(length_); });
    fields.addReadOnly("progress", [this, number] { return number(progress()); });
    fields.addReadOnly("alpha", [this, number] { return number(alpha()); });
}

void ScreenFader::onCreated() {
    if (!overlay) overlay = getComponent<engine::Image>();
}

void ScreenFader::onDisabled() { fading_ = false; }

void ScreenFader::fade(engine::Color color, float length, int direction) {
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
    fading_ = length_ > 0;
    apply();
}

float ScreenFader::progress() const { return length_ > 0 ? std::clamp(elapsed_ / length_, 0.0f, 1.0f) : 1.0f; }

float ScreenFader::alpha() const {
    float towards = direction_ == FadeDirection::ToColor ? progress() : 1.0f - progress();
    return color_.a * towards;
}

void ScreenFader::update() {
    if (!fading_) return;
    elapsed_ += engine::Time::deltaTime();
    if (elapsed_ >= length_) fading_ = false;
    apply();
}

void ScreenFader::apply() {
    if (engine::Image* image = overlay.get()) image->color = {color_.r, color_.g, color_.b, alpha()};
}

}  // namespace kit
