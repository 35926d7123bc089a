#include "app/window/render_scale.h"

#include <algorithm>
#include <cmath>

namespace commando::window {

namespace {
// The drawing's share of a frame's budget: the game's frame and the events need the rest.
constexpr double tooSlow = 0.8, aim = 0.65, roomToSpare = 0.45;
}  // namespace

void RenderScale::pin(std::optional<float> share) {
    count_ = 0;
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
    const double median = (sorted[measured / 2 - 1] + sorted[measured / 2]) / 2;
    if (median > tooSlow * budget) {
        // The pixels cost the square of the share: the share that would bring the drawing to the aim,
        // were it all pixels (it is not, so the next measure may step again), and at least a tenth.
        const double wanted = static_cast<double>(tenths_) * std::sqrt(aim * budget / median);
        const int stepped = std::min(tenths_ - 1, static_cast<int>(std::floor(wanted)));
        tenths_ = std::max(static_cast<int>(std::lround(lowest * 10)), stepped);
    } else if (median < roomToSpare * budget && tenths_ < 10) {
        ++tenths_;
    }
}

}  // namespace commando::window
