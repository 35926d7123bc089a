/*
 * Passes the game's ad requests to the current AdSdk together with the placement identifier each
 * kind of ad uses. The identifiers are set on a component's fields; onCreated copies them into
 * class-wide strings, and the show methods read only those. Most entry points are static and need
 * no object at hand, but an AdsScript must have been created before they have identifiers to pass.
 * Each entry point first records its own name and then makes a single SDK call. The two listing
 * methods publish the fields and entry points by name.
 */
#include "services/ad_placement.h"

#include "engine/core/class_state.h"
#include "engine/core/time.h"
#include "kit/ads/ad_sdk.h"

namespace commando {

using kit::AdPosition;
using kit::AdSdk;

bool AdsScript::IsSplashShow = true;
// These strings are filled by onCreated. Being static, they outlast the component and its scene,
// and keep their values until another AdsScript is created.
std::string AdsScript::Large1;
std::string AdsScript::Small;
std::string AdsScript::Intert;
std::string AdsScript::VideoNetworkAd;
std::string AdsScript::HeyzapAd;
std::string AdsScript::Banner;
std::string AdsScript::Banner2;

namespace {
// The constant exists for its initialiser, which registers the class state during program start.
// It stands below the definitions because globals of one file are set up from top to bottom. A new
// static field has to be added here as well as in listClassFields.
const bool adPlacementStateRegistered =
    engine::registerClassState(AdsScript::IsSplashShow, AdsScript::Large1, AdsScript::Small, AdsScript::Intert,
                               AdsScript::VideoNetworkAd, AdsScript::HeyzapAd, AdsScript::Banner, AdsScript::Banner2);

// Every entry point is recorded by name as it is called.
void entered(const char* name) { AdSdk::current().recordEntryPoint(name); }

}  // namespace

// Lists what belongs to one component: the identifiers to fill in and the four entry points that
// are not static.
void AdsScript::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, Large1Ads);
    COMMANDO_FIELD(fields, SmallAds);
    COMMANDO_FIELD(fields, IntertAds);
    COMMANDO_FIELD(fields, VideoNetwork_Ads);
    COMMANDO_FIELD(fields, Heyzap_Ad);
    COMMANDO_FIELD(fields, Banner_Ad);
    COMMANDO_FIELD(fields, Banner_Ad2);
    // These operations hold this, so they must not be run once the component is gone.
    fields.addOperation("AdmobInter", [this] { AdmobInter(); });
    fields.addOperation("VideoNetwork", [this] { VideoNetwork(); });
    fields.addOperation("Heyzap", [this] { Heyzap(); });
    fields.addOperation("Applovin", [this] { Applovin(); });
}

// The class-wide counterpart of listFields; it touches no object, so it can be called without one.
void AdsScript::listClassFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, IsSplashShow);
    COMMANDO_FIELD(fields, Large1);
    COMMANDO_FIELD(fields, Small);
    COMMANDO_FIELD(fields, Intert);
    COMMANDO_FIELD(fields, VideoNetworkAd);
    COMMANDO_FIELD(fields, HeyzapAd);
    COMMANDO_FIELD(fields, Banner);
    COMMANDO_FIELD(fields, Banner2);
    // Static methods are passed as plain function pointers and need no component. The operation's
    // name is separate text, so renaming a method does not rename its operation.
    fields.addOperation("ShowTopCenterBanner", &ShowTopCenterBanner);
    fields.addOperation("RemoveTopCenterBanner", &RemoveTopCenterBanner);
    fields.addOperation("ShowTopLeftBanner", &ShowTopLeftBanner);
    fields.addOperation("RemoveTopLeftBanner", &RemoveTopLeftBanner);
    fields.addOperation("ShowTopRightBanner", &ShowTopRightBanner);
    fields.addOperation("RemoveTopRightBanner", &RemoveTopRightBanner);
    fields.addOperation("ShowBottomLeftBanner", &ShowBottomLeftBanner);
    fields.addOperation("RemoveBottomLeftBanner", &RemoveBottomLeftBanner);
    fields.addOperation("ShowBottomRightBanner", &ShowBottomRightBanner);
    fields.addOperation("RemoveBottomRightBanner", &RemoveBottomRightBanner);
    fields.addOperation("ShowCenterBanner", &ShowCenterBanner);
    fields.addOperation("RemoveCenterBanner", &RemoveCenterBanner);
    fields.addOperation("RemoveBanner", &RemoveBanner);
    fields.addOperation("ShowBothBottomNativeAds", &ShowBothBottomNativeAds);
    fields.addOperation("RemoveBothBottomNativeAds", &RemoveBothBottomNativeAds);
    fields.addOperation("ShowTopLeftNativeAd", &ShowTopLeftNativeAd);
    fields.addOperation("RemoveTopLeftNativeAd", &RemoveTopLeftNativeAd);
    fields.addOperation("ShowTopRightNativeAd", &ShowTopRightNativeAd);
    fields.addOperation("RemoveTopRightNativeAd", &RemoveTopRightNativeAd);
    fields.addOperation("ShowCenterNativeAd", &ShowCenterNativeAd);
    fields.addOperation("RemoveCenterNativeAd", &RemoveCenterNativeAd);
    fields.addOperation("ShowBothNativeSmallAds", &ShowBothNativeSmallAds);
    fields.addOperation("RemoveBothNativeSmallAds", &RemoveBothNativeSmallAds);
    fields.addOperation("ShowBottomLeftNativeAd", &ShowBottomLeftNativeAd);
    fields.addOperation("RemoveBottomLeftNativeAd", &RemoveBottomLeftNativeAd);
    fields.addOperation("ShowBottomRightNativeAd", &ShowBottomRightNativeAd);
    fields.addOperation("RemoveBottomRightNativeAd", &RemoveBottomRightNativeAd);
    fields.addOperation("ShowAdOnLevelCompleteOrPause", &ShowAdOnLevelCompleteOrPause);
    fields.addOperation("ShowAdOnLevelFail", &ShowAdOnLevelFail);
    fields.addOperation("ShowAdmob", &ShowAdmob);
    fields.addOperation("ShowStartApp", &ShowStartApp);
}

// Copies the identifiers once. Changing a component's fields afterwards has no effect on the ads
// shown, and when several components are created the last one's values win.
void AdsScript::onCreated() {
    Large1 = Large1Ads;
    Small = SmallAds;
    Intert = IntertAds;
    VideoNetworkAd = VideoNetwork_Ads;
    HeyzapAd = Heyzap_Ad;
    Banner = Banner_Ad;
    Banner2 = Banner_Ad2;
    // A scene that holds the facade always starts unpaused, whatever the last scene left behind.
    engine::Time::setScale(1);
}

void AdsScript::ShowTopCenterBanner() {
    // __func__ is the bare method name, here "ShowTopCenterBanner", so renaming a method also
    // changes what is recorded. Recording comes first, so the call is noted whatever the SDK then
    // does with the request.
    entered(__func__);
    AdSdk::current().showBanner(AdPosition::TopCenter, Banner);
}
void AdsScript::RemoveTopCenterBanner() {
    entered(__func__);
    // Removal passes a position and no identifier, so it has to name the same position as the
    // matching show method.
    AdSdk::current().removeBanner(AdPosition::TopCenter);
}
void AdsScript::ShowTopLeftBanner() {
    entered(__func__);
    AdSdk::current().showBanner(AdPosition::TopLeft, Banner);
}
void AdsScript::RemoveTopLeftBanner() {
    entered(__func__);
    AdSdk::current().removeBanner(AdPosition::TopLeft);
}
void AdsScript::ShowTopRightBanner() {
    entered(__func__);
    AdSdk::current().showBanner(AdPosition::TopRight, Banner);
}
void AdsScript::RemoveTopRightBanner() {
    entered(__func__);
    AdSdk::current().removeBanner(AdPosition::TopRight);
}
void AdsScript::ShowBottomLeftBanner() {
    entered(__func__);
    // The two bottom corners use the second banner identifier; the top positions and the centre
    // use the first.
    AdSdk::current().showBanner(AdPosition::BottomLeft, Banner2);
}
void AdsScript::RemoveBottomLeftBanner() {
    entered(__func__);
    AdSdk::current().removeBanner(AdPosition::BottomLeft);
}
void AdsScript::ShowBottomRightBanner() {
    entered(__func__);
    AdSdk::current().showBanner(AdPosition::BottomRight, Banner2);
}
void AdsScript::RemoveBottomRightBanner() {
    entered(__func__);
    AdSdk::current().removeBanner(AdPosition::BottomRight);
}
void AdsScript::ShowCenterBanner() {
    entered(__func__);
    AdSdk::current().showBanner(AdPosition::Center, Banner);
}
void AdsScript::RemoveCenterBanner() {
    entered(__func__);
    AdSdk::current().removeBanner(AdPosition::Center);
}
void AdsScript::RemoveBanner() {
    entered(__func__);
    // Passes Unplaced, where the other banner removals name a screen position.
    AdSdk::current().removeBanner(AdPosition::Unplaced);
}

void AdsScript::ShowBothBottomNativeAds() {
    entered(__func__);
    // One request with a position of its own stands for the pair. The pair and the centre ad take
    // the large identifier, the single corners the small one.
    AdSdk::current().showNativeAd(AdPosition::BothBottom, Large1);
}
void AdsScript::RemoveBothBottomNativeAds() {
    entered(__func__);
    AdSdk::current().removeNativeAd(AdPosition::BothBottom);
}
void AdsScript::ShowTopLeftNativeAd() {
    entered(__func__);
    AdSdk::current().showNativeAd(AdPosition::TopLeft, Small);
}
void AdsScript::RemoveTopLeftNativeAd() {
    entered(__func__);
    AdSdk::current().removeNativeAd(AdPosition::TopLeft);
}
void AdsScript::ShowTopRightNativeAd() {
    entered(__func__);
    AdSdk::current().showNativeAd(AdPosition::TopRight, Small);
}
void AdsScript::RemoveTopRightNativeAd() {
    entered(__func__);
    AdSdk::current().removeNativeAd(AdPosition::TopRight);
}
void AdsScript::ShowCenterNativeAd() {
    entered(__func__);
    AdSdk::current().showNativeAd(AdPosition::Center, Large1);
}
void AdsScript::RemoveCenterNativeAd() {
    entered(__func__);
    AdSdk::current().removeNativeAd(AdPosition::Center);
}
void AdsScript::ShowBothNativeSmallAds() {
    entered(__func__);
    // BothSmall is its own position value, separate from the corner positions, so this pair is
    // taken down with RemoveBothNativeSmallAds.
    AdSdk::current().showNativeAd(AdPosition::BothSmall, Small);
}
void AdsScript::RemoveBothNativeSmallAds() {
    entered(__func__);
    AdSdk::current().removeNativeAd(AdPosition::BothSmall);
}
void AdsScript::ShowBottomLeftNativeAd() {
    entered(__func__);
    AdSdk::current().showNativeAd(AdPosition::BottomLeft, Small);
}
void AdsScript::RemoveBottomLeftNativeAd() {
    entered(__func__);
    AdSdk::current().removeNativeAd(AdPosition::BottomLeft);
}
void AdsScript::ShowBottomRightNativeAd() {
    entered(__func__);
    AdSdk::current().showNativeAd(AdPosition::BottomRight, Small);
}
void AdsScript::RemoveBottomRightNativeAd() {
    entered(__func__);
    AdSdk::current().removeNativeAd(AdPosition::BottomRight);
}

// Makes the same request as ShowAdOnLevelFail; only the recorded name tells the two occasions
// apart.
void AdsScript::ShowAdOnLevelCompleteOrPause() {
    entered(__func__);
    AdSdk::current().showInterstitial(Intert);
}
void AdsScript::ShowAdOnLevelFail() {
    entered(__func__);
    AdSdk::current().showInterstitial(Intert);
}

// ShowAdmob and ShowStartApp are static and send the same interstitial identifier; they too differ
// only in the name recorded.
void AdsScript::ShowAdmob() {
    entered(__func__);
    AdSdk::current().showInterstitial(Intert);
}
void AdsScript::ShowStartApp() {
    entered(__func__);
    AdSdk::current().showInterstitial(Intert);
}
// Not static, yet it reads the class-wide Intert and not this component's IntertAds, so it follows
// whichever AdsScript was created last.
void AdsScript::AdmobInter() {
    entered(__func__);
    AdSdk::current().showInterstitial(Intert);
}
void AdsScript::VideoNetwork() {
    entered(__func__);
    // Uses the video network's own identifier, though the request is still an ordinary
    // interstitial one.
    AdSdk::current().showInterstitial(VideoNetworkAd);
}
void AdsScript::Heyzap() {
    entered(__func__);
    AdSdk::current().showInterstitial(HeyzapAd);
}
void AdsScript::Applovin() {
    entered(__func__);
    // Shares the general interstitial identifier, unlike VideoNetwork and Heyzap, which each have
    // a field of their own.
    AdSdk::current().showInterstitial(Intert);
}

}  // namespace commando
