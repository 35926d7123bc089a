#include "kit/ads/ad_sdk.h"

#include "tests/support/app_fixture.h"

using kit::AdSdk;
using kit::VideoOutcome;

namespace {

class AdSdkTest : public AppTest {
protected:
    AdSdk& sdk = AdSdk::current();
    std::vector<std::string> outcomes;
    AdSdk::RewardCallback recordAs(std::string who) {
        return [this, who](bool earned) { outcomes.push_back(who + (earned ? " earned" : " not earned")); };
    }
};

TEST_F(AdSdkTest, TheRewardCallbackRunsOnceInALaterFrameWithTheChosenOutcome) {
    const struct {
        VideoOutcome outcome;
        std::string expected;
    } cases[] = {{VideoOutcome::Earned, "store earned"},
                 {VideoOutcome::ClosedEarly, "store not earned"},
                 {VideoOutcome::NoVideo, "store not earned"}};
    for (const auto& c : cases) {
        outcomes.clear();
        sdk.setNextVideoOutcome(c.outcome);
        sdk.setRewardCallback(recordAs("store"));
        sdk.showRewardedVideo();
        EXPECT_TRUE(outcomes.empty());  // never inside the request
        runFrames(1);
        EXPECT_EQ(outcomes, std::vector<std::string>{c.expected});
        EXPECT_FALSE(sdk.hasRewardCallback());
        runFrames(3);
        EXPECT_EQ(outcomes.size(), 1u);
    }
}

TEST_F(AdSdkTest, TheSlotHoldsOneCallbackAndALaterRequestReplacesIt) {
    sdk.setRewardCallback(recordAs("store"));
    sdk.showRewardedVideo();
    sdk.setRewardCallback(recordAs("free coins"));
    runFrames(1);
    EXPECT_EQ(outcomes, std::vector<std::string>{"free coins earned"});
}

TEST_F(AdSdkTest, AVideoWithoutAHandlerGrantsNothingAndEveryRequestIsRecorded) {
    sdk.showRewardedVideo();
    sdk.showInterstitial("inter-1");
    sdk.loadAd();
    runFrames(1);
    EXPECT_EQ(sdk.requests(),
              (std::vector<std::string>{"show rewarded video", "show interstitial inter-1", "load ad"}));
    EXPECT_TRUE(outcomes.empty());
}

}  // namespace
