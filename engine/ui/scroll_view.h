#pragma once

#include "engine/core/ref.h"
#include "engine/ui/widget.h"

namespace engine {

// A viewport onto content larger than itself. The positions say where the view rests: horizontally
// 0 at the left edge of the content, 1 at the right; vertically 0 at the bottom, 1 at the top.
class ScrollView : public Widget {
    ENGINE_COMPONENT(ScrollView)
public:
    Ref<GameObject> content;

    float horizontalNormalizedPosition() const { return horizontal_; }
    float verticalNormalizedPosition() const { return vertical_; }
    // Clamped to 0..1; not a number leaves the position as it was.
    void setHorizontalNormalizedPosition(float position);
    void setVerticalNormalizedPosition(float position);

    void listFields(FieldList& fields) override;

private:
    float horizontal_ = 0;
    float vertical_ = 1;
};

}  // namespace engine
