#include "app/window/render_scale.h"

#include <algorithm>
#include <cmath>

namespace commando::window {

namespace {
// The drawing's share of a frame's budget: the game's frame and the events need the rest.
constexpr double tooSlow = 0.8, aimedShare = 0.65, roomToSpare = 0.45;
// A step down pays when it saves at least this share of the drawing's time.
constexpr double paying = 0.1;
const int lowestTenths = static_cast<int>(std::lround(RenderScale::lowest * 10));
}  // namespace

void RenderScale::pin(std::optional<float> share) {
    count_ = 0;
    steppedFrom_.reset();
    floorTenths_ = lowestTenths;
    retryIn_ = 0;
    if (share) {
        pinned_ = std::isnan(*share) ? 1.0f : std::clamp(*share, 0.25f, 1.0f);
        return;
    }
    pinned_.reset();
    tenths_ = 10;
}

void RenderScale::drawingTook(double seconds) {
    if (pinned_) return;
    times_[static_cast<std::size_t>(count_++)] = seconds;
    if (count_ < measured) return;
    count_ = 0;
    std::array<double, measured> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    choose((sorted[measured / 2 - 1] + sorted[measured / 2]) / 2);
}

void RenderScale::choose(double median) {
    if (steppedFrom_) {
        const int from = *steppedFrom_;
        steppedFrom_.reset();
        if (median > (1 - paying) * medianBefore_) {
            // Not bound by its pixels: as sharp as before, and no lower for a while.
            tenths_ = from;
            floorTenths_ = from;
            retryIn_ = retryAfter;
            return;
        }
    }
    if (floorTenths_ > lowestTenths && --retryIn_ <= 0) floorTenths_ = lowestTenths;
    if (median > tooSlow * budget && tenths_ > floorTenths_) {
        // The pixels cost the square of the share: the share that would bring the drawing to the aim,
        // were it all pixels (it is not, so the next measure may step again), and at least a tenth.
        const double wanted = static_cast<double>(tenths_) * std::sqrt(aimedShare * budget / median);
        steppedFrom_ = tenths_;
        medianBefore_ = median;
        tenths_ = std::max(floorTenths_, std::min(tenths_ - 1, static_cast<int>(std::floor(wanted))));
    } else if (median < roomToSpare * budget && tenths_ < 10) {
        ++tenths_;
    }
}

}  // namespace commando::window
