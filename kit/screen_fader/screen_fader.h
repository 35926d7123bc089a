#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"

namespace kit {

// Which way a fade goes: towards its colour (the screen darkens to it) or from it back to clear.
enum class FadeDirection { ToColor = 0, FromColor = 1 };

// Fades an overlay picture between clear and a colour over a length of game time. Deactivating its
// object ends the fade (and hides the overlay with it).
class ScreenFader : public engine::Component {
    ENGINE_COMPONENT(ScreenFader)
public:
    engine::Ref<engine::Image> overlay;  // the image on this object when not set

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void onDisabled() override;
    void update() override;

    // Starts a fade of the overlay to (or from) the colour over length seconds; a length of 0 or
    // less gets there at once. direction 0 is towards the colour, 1 from it.
    void fade(engine::Color color, float length, int direction);
    void fade(engine::Color color, float length, FadeDirection direction);

    bool fading() const { return fading_; }
    // How far the fade has come, 0..1.
    float progress() const;
    // The overlay's opacity now.
    float alpha() const;

private:
    void apply();

    engine::Color color_ = engine::Color::black();
    float length_ = 0;
    float elapsed_ = 0;
    FadeDirection direction_ = FadeDirection::ToColor;
    bool fading_ = false;
};

}  // namespace kit
