/*
 * Overwrites the rectangle of each widget on its object with the screen's size, one axis at a
 * time.
 */
#include "kit/widgets/stretch_to_screen.h"

#include "engine/render/camera.h"
#include "engine/ui/widget.h"

namespace kit {

void StretchToScreen::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, horizontal);
    COMMANDO_FIELD(fields, vertical);
}

void StretchToScreen::apply() {
    for (engine::Widget* widget : gameObject().getComponents<engine::Widget>()) {
        // An axis whose flag is off keeps its values, so a banner can follow the width and keep
        // its height.
        if (horizontal) {
            widget->rect.x = 0;
            widget->rect.width = engine::Camera::screenWidth;
        }
        if (vertical) {
            widget->rect.y = 0;
            widget->rect.height = engine::Camera::screenHeight;
        }
    }
}

}  // namespace kit
