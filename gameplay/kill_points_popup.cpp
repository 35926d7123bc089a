/*
 * Restarts the count and the hide timer on each enabling, then advances the shown number every
 * frame from the elapsed game time. Subclasses change the end value and the display time through
 * target() and shownFor().
 */
#include "gameplay/kill_points_popup.h"

#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "engine/text/format.h"

namespace commando {

void PointsCount::listFields(engine::FieldList& fields) {
    fields.addReadOnly("score", [this] { return engine::decimal(score); });
    fields.addReadOnly("scoreTo", [this] { return engine::decimal(scoreTo); });
    fields.addReadOnly("lerp", [this] { return engine::shortestFloat(lerp); });
    fields.addReadOnly("duration", [this] { return engine::shortestFloat(duration); });
    COMMANDO_FIELD(fields, points);
}

void PointsCount::onEnabled() {
    score = 1;
    scoreTo = target();
    lerp = 0;
    points->text = "+1";
    // A pop-up shown again hides on its new schedule, not the old one.
    cancelInvokes();
    invoke([this] { gameObject().setActive(false); }, shownFor());
}

void PointsCount::update() {
    score = 1;
    scoreTo = target();
    lerp += engine::Time::deltaTime() / duration;
    // The cast drops the fraction: 0.3 s into 0.6 s gives 1 + 9 * 0.5 = 5.5, shown as "+5".
    score = static_cast<int>(engine::lerp(1.0f, static_cast<float>(scoreTo), lerp));
    points->text = "+" + engine::decimal(score);
}

}  // namespace commando
