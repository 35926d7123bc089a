#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace kit {

// Where a banner or native ad stands on the screen.
enum class AdPosition { TopCenter, TopLeft, TopRight, BottomLeft, BottomRight, Center, BothBottom, BothSmall, Unplaced };

std::string_view positionName(AdPosition position);

// How the runner decides the next rewarded video ends.
enum class VideoOutcome { Earned, ClosedEarly, NoVideo };

class RewardedVideoPlaceholder;

// Stand-in for the ad mediation SDK: banners and native ads by position, interstitials, a rewarded
// video with one callback slot, and load-ad. Every request is recorded, in order.
// A rewarded video plays as a full-screen placeholder for its length (the configuration's
// "rewardedVideoSeconds", 15 by default) and pays only when it ran to its end. Once the runner has
// chosen an outcome (setNextVideoOutcome), videos end at once with the chosen outcome instead.
class AdSdk {
public:
    using RewardCallback = std::function<void(bool earned)>;

    // Banners and native ads: showing one already shown changes nothing, so a position holds one at most.
    void showBanner(AdPosition position, std::string_view placement);
    void removeBanner(AdPosition position);
    bool bannerShown(AdPosition position) const { return banners_.contains(position); }
    int bannerCount() const { return static_cast<int>(banners_.size()); }
    void showNativeAd(AdPosition position, std::string_view placement);
    void removeNativeAd(AdPosition position);
    bool nativeAdShown(AdPosition position) const { return nativeAds_.contains(position); }

    void showInterstitial(std::string_view placement);
    void loadAd();
    int interstitialCount() const { return interstitials_; }

    AdSdk();
    ~AdSdk();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    // The single completion slot: a later setting replaces the earlier one. The callback belongs to
    // owner (the component that asked): once the owner is destroyed it is dropped, never run.
    void setRewardCallback(const engine::Object& owner, RewardCallback callback);
    bool hasRewardCallback() const;
    // Shows the rewarded video; once it has closed, in a later frame, the slot's callback runs once
    // with the outcome (true when earned) and the slot is emptied. With no video available, nothing
    // is shown and the callback runs with false. A request while the placeholder plays shows no
    // second one: the video playing serves the slot as it is when the video ends.
    void showRewardedVideo();
    bool rewardedVideoReady() const { return nextOutcome_ != VideoOutcome::NoVideo; }
    // The placeholder playing now, if any.
    RewardedVideoPlaceholder* playingVideo() const { return playing_.get(); }
    // Called by the placeholder when it ran out (earned) or was closed.
    void placeholderEnded(const RewardedVideoPlaceholder& video, bool earned);

    // Runner controls: from now on videos end at once with this outcome.
    void setNextVideoOutcome(VideoOutcome outcome) {
        nextOutcome_ = outcome;
        instantVideos_ = true;
    }

    const std::vector<std::string>& requests() const { return requests_; }
    int requestCount(std::string_view request) const;
    // Requests that begin with a prefix ("show interstitial", "show rewarded video").
    int requestsStartingWith(std::string_view prefix) const;

    // The game's ad entry points as they were called, by name, in order.
    void recordEntryPoint(std::string_view name) { entryPoints_.emplace_back(name); }
    int entryPointCount(std::string_view name) const;
    const std::vector<std::string>& entryPoints() const { return entryPoints_; }

    // The SDK of the running app.
    static AdSdk& current();

private:
    void record(std::string request);
    // Runs the slot's callback in the next frame with the outcome, and empties the slot.
    void closeVideoLater(bool earned);
    float videoSeconds() const;

    std::set<AdPosition> banners_;
    std::set<AdPosition> nativeAds_;
    int interstitials_ = 0;
    RewardCallback rewardCallback_;
    std::shared_ptr<const engine::Lifetime> rewardOwner_;
    // Ends with the run's SDK, so a video closing after it is gone does nothing.
    std::shared_ptr<engine::Lifetime> lifetime_ = std::make_shared<engine::Lifetime>();
    VideoOutcome nextOutcome_ = VideoOutcome::Earned;
    bool instantVideos_ = false;
    engine::Ref<RewardedVideoPlaceholder> playing_;
    std::vector<std::string> requests_;
    std::vector<std::string> entryPoints_;
};

}  // namespace kit
