#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/ui/widget.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A line or block of text in its rectangle.
class Text : public Widget {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    Color color = Color::black();
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::Left;

    void listFields(FieldList& fields) override;
};

}  // namespace engine
