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

// Stand-in for the ad mediation SDK: banners and native ads by position, interstitials, a rewarded
// video with one callback slot, and load-ad. Every request is recorded, in order.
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
    // Shows the rewarded video; in a later frame the slot's callback runs once with the outcome
    // (true when earned) and the slot is emptied. With no video available, nothing is shown and the
    // callback runs with false.
    void showRewardedVideo();
    bool rewardedVideoReady() const { return nextOutcome_ != VideoOutcome::NoVideo; }

    // Runner controls.
    void setNextVideoOutcome(VideoOutcome outcome) { nextOutcome_ = outcome; }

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

    std::set<AdPosition> banners_;
    std::set<AdPosition> nativeAds_;
    int interstitials_ = 0;
    RewardCallback rewardCallback_;
    std::shared_ptr<const engine::Lifetime> rewardOwner_;
    // Ends with the run's SDK, so a video closing after it is gone does nothing.
    std::shared_ptr<engine::Lifetime> lifetime_ = std::make_shared<engine::Lifetime>();
    VideoOutcome nextOutcome_ = VideoOutcome::Earned;
    std::vector<std::string> requests_;
    std::vector<std::string> entryPoints_;
};

}  // namespace kit
