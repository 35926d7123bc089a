#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace commando {

// The kill-points pop-up: counts "+1" up to "+10" over 0.6 s of game time and hides itself 1.2 s
// after it was shown. Showing it again starts over.
class PointsCount : public engine::Component {
    ENGINE_COMPONENT(PointsCount)
public:
    engine::Ref<engine::Text> points;

    void listFields(engine::FieldList& fields) override;
    void onEnabled() override;
    void update() override;

protected:
    // What the count runs up to and how long the pop-up stays.
    virtual int target() const { return 10; }
    virtual float shownFor() const { return 1.2f; }

private:
    int score = 1;
    int scoreTo = 10;
    float lerp = 0;
    float duration = 0.6f;
};

}  // namespace commando
