#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace kit {

// A patrol route: its children, in order, are the points an enemy walks (EnemyCharacter.route).
// With loop it goes from the last point back to the first; without it turns back at either end.
// At each point it stands pauseSeconds of game time and looks along its way on.
class PatrolRoute : public engine::Component {
    ENGINE_COMPONENT(PatrolRoute)
public:
    bool loop = true;
    float pauseSeconds = 2;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;

    int pointCount() const;
    // Where point i stands now (its child's world position); the route's own position when it has none.
    engine::Vector3 point(int i) const;
    // The point after i for a walker going forward (or backward, when not looping); turns it round
    // at the ends of a route walked back and forth.
    int next(int i, bool& forward) const;
    // The point nearest to position.
    int nearest(engine::Vector3 position) const;
    // Whether enemies may walk it: two points or more, none inside a solid or under the ground.
    // Checked once at start (and by the scene check), with an error line for each fault.
    bool usable();

private:
    bool checked_ = false;
    bool usable_ = true;
};

}  // namespace kit
