#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/ui/widget.h"

namespace engine {

// Simple: the whole picture. Filled: only the fill amount of it shows (bars, cool-down dials).
enum class ImageType { Simple, Filled };

// A picture in its rectangle.
class Image : public Widget {
    ENGINE_COMPONENT(Image)
public:
    std::string sprite;  // picture name
    Color color = Color::white();
    ImageType type = ImageType::Simple;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; not a number leaves it as it was.
    void setFillAmount(float amount);

    void listFields(FieldList& fields) override;

private:
    float fillAmount_ = 1;
};

}  // namespace engine
