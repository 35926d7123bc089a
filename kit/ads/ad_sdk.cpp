/*
 * Keeps a text log of ad requests beside the state they change, and runs rewarded videos from
 * request to callback. showRewardedVideo either settles the outcome itself or opens a placeholder
 * that later reports through placeholderEnded. Both ways meet in closeVideoLater, which posts the
 * callback to the app's scheduler instead of calling it inside the request. The callback slot is
 * read only when that posted step runs.
 */
#include "kit/ads/ad_sdk.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/run/app.h"
#include "engine/text/format.h"
#include "kit/ads/rewarded_video_placeholder.h"

namespace kit {

std::string_view positionName(AdPosition position) {
    switch (position) {
        case AdPosition::TopCenter: return "top centre";
        case AdPosition::TopLeft: return "top left";
        case AdPosition::TopRight: return "top right";
        case AdPosition::BottomLeft: return "bottom left";
        case AdPosition::BottomRight: return "bottom right";
        case AdPosition::Center: return "centre";
        case AdPosition::BothBottom: return "both bottom";
        case AdPosition::BothSmall: return "both small";
        case AdPosition::Unplaced: return "unplaced";
    }
    // Reached only by a value outside the enumeration, which a cast can produce.
    return "unknown";
}

AdSdk::AdSdk() = default;
// Posted closes capture a bare this, so the shared lifetime they were posted with has to be marked
// dead here.
AdSdk::~AdSdk() { lifetime_->alive = false; }

AdSdk& AdSdk::current() { return engine::App::current().service<AdSdk>(); }

void AdSdk::record(std::string request) { requests_.push_back(std::move(request)); }

// Matches the whole text. "show interstitial" alone finds nothing, because the log entry also
// carries a space and the placement; requestsStartingWith covers that case.
int AdSdk::requestCount(std::string_view request) const {
    return static_cast<int>(std::count(requests_.begin(), requests_.end(), request));
}

int AdSdk::requestsStartingWith(std::string_view prefix) const {
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(), [&](const std::string& r) { return r.starts_with(prefix); }));
}

int AdSdk::entryPointCount(std::string_view name) const {
    return static_cast<int>(std::count(entryPoints_.begin(), entryPoints_.end(), name));
}

// The request is logged even if the position is already taken: two calls for TopLeft give two log
// entries but one banner.
void AdSdk::showBanner(AdPosition position, std::string_view placement) {
    record("show banner " + std::string(positionName(position)) + " " + std::string(placement));
    banners_.insert(position);
}

void AdSdk::removeBanner(AdPosition position) {
    record("remove banner " + std::string(positionName(position)));
    banners_.erase(position);
}

void AdSdk::showNativeAd(AdPosition position, std::string_view placement) {
    record("show native " + std::string(positionName(position)) + " " + std::string(placement));
    nativeAds_.insert(position);
}

void AdSdk::removeNativeAd(AdPosition position) {
    record("remove native " + std::string(positionName(position)));
    nativeAds_.erase(position);
}

void AdSdk::showInterstitial(std::string_view placement) {
    record("show interstitial " + std::string(placement));
    ++interstitials_;
}

void AdSdk::loadAd() { record("load ad"); }

void AdSdk::showRewardedVideo() {
    VideoOutcome outcome = nextOutcome_;
    record(outcome == VideoOutcome::NoVideo ? "show rewarded video (none ready)" : "show rewarded video");
    // No placeholder opens on this path, and only Earned pays; ClosedEarly and NoVideo both report
    // false.
    if (outcome == VideoOutcome::NoVideo || instantVideos_) {
        closeVideoLater(outcome == VideoOutcome::Earned);
        return;
    }
    if (!playing_) playing_ = RewardedVideoPlaceholder::open(videoSeconds());
}

void AdSdk::placeholderEnded(const RewardedVideoPlaceholder& video, bool earned) {
    // Cleared before the callback is posted, so a request made from the callback can open a new
    // video.
    if (playing_.get() == &video) playing_ = nullptr;
    closeVideoLater(earned);
}

void AdSdk::closeVideoLater(bool earned) {
    // The callback is taken when the video closes, so a request made meanwhile can still replace it.
    engine::App::current().scheduler().post(lifetime_, [this, earned] {
        RewardCallback callback = std::move(rewardCallback_);
        std::shared_ptr<const engine::Lifetime> owner = std::move(rewardOwner_);
        // A moved-from std::function has an unspecified state, so the slot is emptied explicitly.
        // This happens before the call, so a callback that sets a new one does not have it wiped
        // afterwards.
        rewardCallback_ = nullptr;
        if (callback && owner && owner->alive) callback(earned);
    });
}

float AdSdk::videoSeconds() const {
    constexpr float standard = 15;
    const std::string text = engine::App::current().configuration().get("rewardedVideoSeconds");
    const std::optional<int> seconds = engine::parseInt(text);
    // Zero is accepted and ends the video on the placeholder's first update; a negative number or
    // unreadable text is logged and gives 15.
    if (seconds && *seconds >= 0) return static_cast<float>(*seconds);
    engine::logError("The configuration's rewardedVideoSeconds reads \"" + text +
                     "\", not a whole number of seconds; a video lasts " + engine::decimal(static_cast<int>(standard)) + " s");
    return standard;
}

// Only the owner's lifetime is kept, not the owner. Passing nullptr as the callback empties the
// slot, and hasRewardCallback then returns false even while the owner lives.
void AdSdk::setRewardCallback(const engine::Object& owner, RewardCallback callback) {
    rewardCallback_ = std::move(callback);
    rewardOwner_ = owner.lifetime();
}

bool AdSdk::hasRewardCallback() const { return rewardCallback_ && rewardOwner_ && rewardOwner_->alive; }

}  // namespace kit
