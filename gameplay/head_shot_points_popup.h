#pragma once

#include "gameplay/kill_points_popup.h"

namespace commando {

// The head-shot-points pop-up: like the kill pop-up, counting up to "+20" and staying 1.3 s.
class HeadShootPointsCountAnimation : public PointsCount {
    ENGINE_COMPONENT(HeadShootPointsCountAnimation)

protected:
    int target() const override { return 20; }
    float shownFor() const override { return 1.3f; }
};

}  // namespace commando
