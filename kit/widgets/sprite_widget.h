#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/ui/widget.h"

namespace kit {

// A picture of the 2D interface, tinted by its colour; its alpha is the colour's.
class SpriteWidget : public engine::Widget {
    ENGINE_COMPONENT(SpriteWidget)
public:
    std::string sprite;
    engine::Color color = engine::Color::white();

    float alpha() const { return color.a; }
    // Clamped to 0..1; not a number leaves it as it was.
    void setAlpha(float alpha);

    void listFields(engine::FieldList& fields) override;
};

}  // namespace kit
