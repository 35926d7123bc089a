/*
 * Drives the ad SDK frame by frame and checks when, how often and to whom a video's result is
 * delivered. A test registers a callback together with an owning component, requests a video, then
 * advances frames; results collect as strings in the fixture's outcomes, so an empty list means
 * that nothing was delivered. With an outcome set beforehand the answer arrives in the next frame.
 * With none set, a placeholder counts down and the result depends on how it ended.
 */
#include "kit/ads/ad_sdk.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "kit/ads/rewarded_video_placeholder.h"

#include "tests/support/app_fixture.h"

using kit::AdSdk;
using kit::VideoOutcome;

namespace {

// The component that asks for a video.
class Asker : public engine::Component {
    ENGINE_COMPONENT(Asker)
public:
    std::function<void(Asker&)> onUpdate;
    void update() override {
        // Moving into a local keeps the callable alive while it runs. A moved-from std::function
        // has an unspecified value, hence the explicit reset, which comes before the call so that
        // the callable may set a new onUpdate for a later frame.
        if (auto once = std::move(onUpdate)) {
            onUpdate = nullptr;
            once(*this);
        }
    }
};

class AdSdkTest : public AppTest {
protected:
    AdSdk& sdk = AdSdk::current();
    Asker& asker = make("asker").addComponent<Asker>();
    std::vector<std::string> outcomes;
    AdSdk::RewardCallback recordAs(std::string who) {
        // The lambda holds the fixture by pointer, so it must not run after the test has ended;
        // who is copied because the parameter is gone once recordAs returns.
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
    // The cases share one SDK, and a delivery empties the callback slot, so each pass registers
    // its callback again as well as choosing its outcome.
    for (const auto& c : cases) {
        outcomes.clear();
        sdk.setNextVideoOutcome(c.outcome);
        sdk.setRewardCallback(asker, recordAs("store"));
        sdk.showRewardedVideo();
        EXPECT_TRUE(outcomes.empty());  // never inside the request
        runFrames(1);
        EXPECT_EQ(outcomes, std::vector<std::string>{c.expected});
        EXPECT_FALSE(sdk.hasRewardCallback());
        // Further frames would show up a repeated delivery as a second entry.
        runFrames(3);
        EXPECT_EQ(outcomes.size(), 1u);
    }
}

TEST_F(AdSdkTest, TheSlotHoldsOneCallbackAndALaterRequestReplacesIt) {
    sdk.setNextVideoOutcome(VideoOutcome::Earned);
    sdk.setRewardCallback(asker, recordAs("store"));
    sdk.showRewardedVideo();
    // The replacement is registered after the request yet receives its result, so the slot is read
    // at delivery and not when the video is asked for.
    sdk.setRewardCallback(asker, recordAs("free coins"));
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

TEST_F(AdSdkTest, ACallbackWhoseOwnerIsGoneBeforeTheVideoClosesIsDropped) {
    // A watch-ad request, then a scene load in the same frame frees the component that asked.
    app.scenes().add("level", 1, [](engine::Scene& scene) { scene.createObject("shop").addComponent<Asker>(); });
    app.scenes().add("menu", 2, [](engine::Scene&) {});
    app.scenes().openNow("level");
    Asker* shop = app.world().find("shop")->getComponent<Asker>();
    bool ran = false;
    shop->onUpdate = [&](Asker& self) {
        // The callback reads self, which no longer exists once the menu scene has replaced the
        // level. It may therefore run only while its owner lives, and ran stays false when it is
        // dropped.
        sdk.setRewardCallback(self, [&self, &ran](bool) { ran = self.enabled(); });
        sdk.showRewardedVideo();
        EXPECT_TRUE(sdk.hasRewardCallback());
        app.scenes().load("menu");
    };
    runFrames(3);
    ASSERT_EQ(app.scenes().active().name(), "menu");
    EXPECT_FALSE(ran);
    EXPECT_FALSE(sdk.hasRewardCallback());
    EXPECT_EQ(sdk.requestCount("show rewarded video"), 1);
}

// Before the runner chooses an outcome, a video plays as the desktop shows it: a full-screen
// placeholder for the configured 15 s that pays only when it ran to its end.
TEST_F(AdSdkTest, APlaceholderVideoPaysOnlyWhenItRanToItsEnd) {
    // The expected list is what has arrived shortly after the watched time: at 14.8 s the video is
    // still running, at 15.2 s it has paid, and the one closed at 5 s reports an unearned reward.
    const struct {
        float watched;
        bool closed;
        std::vector<std::string> expected;
    } cases[] = {{14.8f, false, {}}, {15.2f, false, {"store earned"}}, {5, true, {"store not earned"}}};
    for (const auto& c : cases) {
        outcomes.clear();
        sdk.setRewardCallback(asker, recordAs("store"));
        sdk.showRewardedVideo();
        sdk.showRewardedVideo();  // a second request while it plays opens no second video
        runFrames(1);
        kit::RewardedVideoPlaceholder* video = sdk.playingVideo();
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(app.world().findObjectsOfType<kit::RewardedVideoPlaceholder>().size(), 1u);
        EXPECT_EQ(video->countdown->text, "Reward in 15 s");
        runSeconds(c.watched);
        if (c.closed) sdk.playingVideo()->Close();
        runFrames(2);
        EXPECT_EQ(outcomes, c.expected);
        // For the 14.8 s case the extra second carries the video past 15 s, so it pays and is gone
        // before the next case registers its callback.
        if (c.expected.empty()) {
            runSeconds(1);
            EXPECT_EQ(outcomes, std::vector<std::string>{"store earned"});
        }
        EXPECT_EQ(sdk.playingVideo(), nullptr);
    }
    // Three cases with two requests each give 3 x 2 = 6: a request made while a video is open is
    // counted too.
    EXPECT_EQ(sdk.requestCount("show rewarded video"), 6);
}

}  // namespace
