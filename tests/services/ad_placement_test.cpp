/*
 * Checks the class-wide advert calls and the component that supplies their identifiers. A
 * component copies its seven fields into static members when it first becomes active; the static
 * calls then act on the current AdSdk, whose banners and requests the tests read back. The static
 * members belong to the running app: a new App starts them fresh and its end restores the earlier
 * values.
 */
#include "services/ad_placement.h"

#include "kit/ads/ad_sdk.h"
#include "tests/support/app_fixture.h"

using commando::AdsScript;
using engine::Time;
using kit::AdPosition;
using kit::AdSdk;

namespace {

class AdsScriptTest : public AppTest {
protected:
    // The prefix shows which component a static value came from: with "b-" Large1 becomes
    // "b-large".
    static void fill(AdsScript& ads, const std::string& prefix) {
        ads.Large1Ads = prefix + "large";
        ads.SmallAds = prefix + "small";
        ads.IntertAds = prefix + "inter";
        ads.VideoNetwork_Ads = prefix + "video";
        ads.Heyzap_Ad = prefix + "heyzap";
        ads.Banner_Ad = prefix + "banner";
        ads.Banner_Ad2 = prefix + "banner2";
    }
    // Lists the static members in the order in which fill sets the fields, so one comparison
    // covers all seven.
    static std::vector<std::string> statics() {
        return {AdsScript::Large1,   AdsScript::Small,  AdsScript::Intert, AdsScript::VideoNetworkAd,
                AdsScript::HeyzapAd, AdsScript::Banner, AdsScript::Banner2};
    }
};

TEST_F(AdsScriptTest, EntryPointsWorkWithoutAnyComponentAndChangeNothingInTheGame) {
    // Each call that shows a banner is followed by the one that removes it, so the banner count
    // has to end at 0.
    for (auto entry : {&AdsScript::ShowTopCenterBanner, &AdsScript::RemoveTopCenterBanner, &AdsScript::ShowTopLeftBanner,
                       &AdsScript::RemoveTopLeftBanner, &AdsScript::ShowTopRightBanner, &AdsScript::RemoveTopRightBanner,
                       &AdsScript::ShowBottomLeftBanner, &AdsScript::RemoveBottomLeftBanner,
                       &AdsScript::ShowBottomRightBanner, &AdsScript::RemoveBottomRightBanner,
                       &AdsScript::ShowCenterBanner, &AdsScript::RemoveCenterBanner, &AdsScript::RemoveBanner,
                       &AdsScript::ShowBothBottomNativeAds, &AdsScript::RemoveBothBottomNativeAds,
                       &AdsScript::ShowTopLeftNativeAd, &AdsScript::RemoveTopLeftNativeAd,
                       &AdsScript::ShowTopRightNativeAd, &AdsScript::RemoveTopRightNativeAd,
                       &AdsScript::ShowCenterNativeAd, &AdsScript::RemoveCenterNativeAd,
                       &AdsScript::ShowBothNativeSmallAds, &AdsScript::RemoveBothNativeSmallAds,
                       &AdsScript::ShowBottomLeftNativeAd, &AdsScript::RemoveBottomLeftNativeAd,
                       &AdsScript::ShowBottomRightNativeAd, &AdsScript::RemoveBottomRightNativeAd,
                       &AdsScript::ShowAdOnLevelCompleteOrPause, &AdsScript::ShowAdOnLevelFail, &AdsScript::ShowAdmob,
                       &AdsScript::ShowStartApp})
        entry();
    runFrames(2);
    EXPECT_EQ(statics(), std::vector<std::string>(7));
    EXPECT_TRUE(AdsScript::IsSplashShow);
    EXPECT_EQ(AdSdk::current().bannerCount(), 0);
}

TEST_F(AdsScriptTest, CreationCopiesTheIdentifiersAndUnpausesTheGame) {
    // Frozen first, so that a scale of 1 afterwards can only come from creating the component.
    Time::setScale(0);
    auto& ads = make("ads").addComponent<AdsScript>();
    (void)ads;
    EXPECT_FLOAT_EQ(Time::scale(), 1.0f);

    // A facade on an inactive object copies only when it is first active.
    auto& object = make("later");
    // On an active object the copy would already happen inside addComponent, before fill could set
    // a field.
    object.setActive(false);
    fill(object.addComponent<AdsScript>(), "b-");
    // Still empty, since the inactive component has copied nothing and the active one above had
    // only empty fields.
    EXPECT_EQ(AdsScript::Large1, "");
    object.setActive(true);
    EXPECT_EQ(statics(), (std::vector<std::string>{"b-large", "b-small", "b-inter", "b-video", "b-heyzap", "b-banner",
                                                   "b-banner2"}));
}

TEST_F(AdsScriptTest, AComponentInALaterSceneReplacesAllSevenEvenWithEmptyValues) {
    // Inside a scene builder the fields can be set after addComponent, as the copy comes only once
    // the scene is opened.
    app.scenes().add("first", 10, [](engine::Scene& scene) { fill(scene.createObject("ads").addComponent<AdsScript>(), "a-"); });
    app.scenes().add("second", 11, [](engine::Scene& scene) {
        auto& ads = scene.createObject("ads").addComponent<AdsScript>();
        ads.Banner_Ad = "only-banner";
    });
    app.scenes().openNow("first");
    EXPECT_EQ(AdsScript::Intert, "a-inter");
    // The load takes effect with the next frame, unlike openNow.
    engine::loadScene("second");
    runFrames(1);
    // The second component sets one field; its six empty ones must wipe the first scene's values
    // and not leave them standing.
    EXPECT_EQ(statics(), (std::vector<std::string>{"", "", "", "", "", "only-banner", ""}));
}

TEST_F(AdsScriptTest, ClassStateStartsFreshInEveryAppRunAndANestedRunGivesItBack) {
    AdsScript::Banner = "left over";
    AdsScript::IsSplashShow = false;
    {
        engine::App next;
        EXPECT_EQ(AdsScript::Banner, "");
        EXPECT_TRUE(AdsScript::IsSplashShow);
        // Written in the inner run to prove that it does not leak into the outer one.
        AdsScript::Banner = "inner";
    }
    EXPECT_EQ(AdsScript::Banner, "left over");
    EXPECT_FALSE(AdsScript::IsSplashShow);
}

TEST_F(AdsScriptTest, RefreshingTheTopBannerLeavesOneAtMost) {
    for (int i = 0; i < 5; ++i) {
        AdsScript::RemoveTopCenterBanner();
        AdsScript::ShowTopCenterBanner();
    }
    // A show with no removal before it must replace the banner and not add a second.
    AdsScript::ShowTopCenterBanner();
    EXPECT_TRUE(AdSdk::current().bannerShown(AdPosition::TopCenter));
    EXPECT_EQ(AdSdk::current().bannerCount(), 1);
    AdsScript::RemoveTopCenterBanner();
    EXPECT_EQ(AdSdk::current().bannerCount(), 0);
}

TEST_F(AdsScriptTest, ThePauseInterstitialIsRequestedAtOnceWhileTheGameIsFrozen) {
    engine::GameObject& holder = make("ads");
    holder.setActive(false);
    fill(holder.addComponent<AdsScript>(), "p-");
    holder.setActive(true);
    // Frozen only after the component is active, because its creation sets the scale back to 1.
    Time::setScale(0);
    AdsScript::ShowAdOnLevelCompleteOrPause();
    // No frame has run since the call, so the request must have been made within the call itself.
    EXPECT_EQ(AdSdk::current().interstitialCount(), 1);
    EXPECT_EQ(AdSdk::current().requests().back(), "show interstitial p-inter");
}

}  // namespace
