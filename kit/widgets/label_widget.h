#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/ui/widget.h"

namespace kit {

// A line of text of the 2D interface.
class LabelWidget : public engine::Widget {
    ENGINE_COMPONENT(LabelWidget)
public:
    std::string text;
    engine::Color color = engine::Color::white();
    int fontSize = 20;

    void listFields(engine::FieldList& fields) override;
};

}  // namespace kit
