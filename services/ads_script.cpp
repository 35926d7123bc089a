/*
 * Passes the game's ad requests on to whichever ad SDK object is current at the moment of the
 * call. The placement identifiers reach it in two steps: onCreated copies the component's fields
 * into the statics, and the entry points read just the statics, so the static ones work without an
 * instance. A request made before the first onCreated sends an empty identifier. Showing needs a
 * position and an identifier, removing a position alone, and interstitials an identifier alone.
 */
#include "services/ads_script.h"

#include "engine/core/class_state.h"
#include "engine/core/time.h"
#include "kit/ads/ad_sdk.h"

namespace commando {

using kit::AdPosition;
using kit::AdSdk;

// onCreated does not touch this flag, unlike the identifiers below, so a new scene does not set it
// back to true.
bool AdsScript::IsSplashShow = true;
std::string AdsScript::Large1;
std::string AdsScript::Small;
std::string AdsScript::Intert;
std::string AdsScript::VideoNetworkAd;
std::string AdsScript::HeyzapAd;
std::string AdsScript::Banner;
std::string AdsScript::Banner2;

namespace {
// Exists for its initializer, which runs the registration before main code uses the class. It must
// stay below the definitions above: statics of one source file are set up in order, so the strings
// are already constructed here.
const bool classStateRegistered =
    engine::registerClassState(AdsScript::IsSplashShow, AdsScript::Large1, AdsScript::Small, AdsScript::Intert,
                               AdsScript::VideoNetworkAd, AdsScript::HeyzapAd, AdsScript::Banner, AdsScript::Banner2);
}  // namespace

// Lists the per-instance identifiers as typed in the scene. The statics are left out because
// onCreated derives them from these.
void AdsScript::listFields(engine::FieldList& fields) {
    fields.add("Large1Ads", Large1Ads);
    fields.add("SmallAds", SmallAds);
    fields.add("IntertAds", IntertAds);
    fields.add("VideoNetwork_Ads", VideoNetwork_Ads);
    fields.add("Heyzap_Ad", Heyzap_Ad);
    fields.add("Banner_Ad", Banner_Ad);
    fields.add("Banner_Ad2", Banner_Ad2);
}

// The component created last wins: its fields replace all seven identifiers, blank ones included.
// If one scene sets Banner_Ad to "a" and the next leaves it blank, Banner ends up empty. A field
// changed after this point does not reach the statics.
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

// Banners at the top and in the center share the identifier Banner.
void AdsScript::ShowTopCenterBanner() { AdSdk::current().showBanner(AdPosition::TopCenter, Banner); }
void AdsScript::RemoveTopCenterBanner() { AdSdk::current().removeBanner(AdPosition::TopCenter); }
void AdsScript::ShowTopLeftBanner() { AdSdk::current().showBanner(AdPosition::TopLeft, Banner); }
void AdsScript::RemoveTopLeftBanner() { AdSdk::current().removeBanner(AdPosition::TopLeft); }
void AdsScript::ShowTopRightBanner() { AdSdk::current().showBanner(AdPosition::TopRight, Banner); }
void AdsScript::RemoveTopRightBanner() { AdSdk::current().removeBanner(AdPosition::TopRight); }
// The two bottom corners take Banner2, so they can carry a different placement from the banners
// above.
void AdsScript::ShowBottomLeftBanner() { AdSdk::current().showBanner(AdPosition::BottomLeft, Banner2); }
void AdsScript::RemoveBottomLeftBanner() { AdSdk::current().removeBanner(AdPosition::BottomLeft); }
void AdsScript::ShowBottomRightBanner() { AdSdk::current().showBanner(AdPosition::BottomRight, Banner2); }
void AdsScript::RemoveBottomRightBanner() { AdSdk::current().removeBanner(AdPosition::BottomRight); }
void AdsScript::ShowCenterBanner() { AdSdk::current().showBanner(AdPosition::Center, Banner); }
void AdsScript::RemoveCenterBanner() { AdSdk::current().removeBanner(AdPosition::Center); }
// Passes Unplaced instead of a screen position, so the SDK decides which banner that means.
void AdsScript::RemoveBanner() { AdSdk::current().removeBanner(AdPosition::Unplaced); }

// The bottom pair is one position to the SDK, shown and removed by a single call each. It shares
// Large1 with the center native ad, while the corners and BothSmall use Small.
void AdsScript::ShowBothBottomNativeAds() { AdSdk::current().showNativeAd(AdPosition::BothBottom, Large1); }
void AdsScript::RemoveBothBottomNativeAds() { AdSdk::current().removeNativeAd(AdPosition::BothBottom); }
void AdsScript::ShowTopLeftNativeAd() { AdSdk::current().showNativeAd(AdPosition::TopLeft, Small); }
void AdsScript::RemoveTopLeftNativeAd() { AdSdk::current().removeNativeAd(AdPosition::TopLeft); }
void AdsScript::ShowTopRightNativeAd() { AdSdk::current().showNativeAd(AdPosition::TopRight, Small); }
void AdsScript::RemoveTopRightNativeAd() { AdSdk::current().removeNativeAd(AdPosition::TopRight); }
void AdsScript::ShowCenterNativeAd() { AdSdk::current().showNativeAd(AdPosition::Center, Large1); }
void AdsScript::RemoveCenterNativeAd() { AdSdk::current().removeNativeAd(AdPosition::Center); }
void AdsScript::ShowBothNativeSmallAds() { AdSdk::current().showNativeAd(AdPosition::BothSmall, Small); }
void AdsScript::RemoveBothNativeSmallAds() { AdSdk::current().removeNativeAd(AdPosition::BothSmall); }
void AdsScript::ShowBottomLeftNativeAd() { AdSdk::current().showNativeAd(AdPosition::BottomLeft, Small); }
void AdsScript::RemoveBottomLeftNativeAd() { AdSdk::current().removeNativeAd(AdPosition::BottomLeft); }
void AdsScript::ShowBottomRightNativeAd() { AdSdk::current().showNativeAd(AdPosition::BottomRight, Small); }
void AdsScript::RemoveBottomRightNativeAd() { AdSdk::current().removeNativeAd(AdPosition::BottomRight); }

// Both level endings use the same placement, Intert.
void AdsScript::ShowAdOnLevelCompleteOrPause() { AdSdk::current().showInterstitial(Intert); }
void AdsScript::ShowAdOnLevelFail() { AdSdk::current().showInterstitial(Intert); }

void AdsScript::ShowAdmob() { AdSdk::current().showInterstitial(Intert); }
void AdsScript::ShowStartApp() { AdSdk::current().showInterstitial(Intert); }
// These four need an instance but still read the statics, not its own fields. VideoNetwork and
// Heyzap have identifiers of their own; the other two share Intert.
void AdsScript::AdmobInter() { AdSdk::current().showInterstitial(Intert); }
void AdsScript::VideoNetwork() { AdSdk::current().showInterstitial(VideoNetworkAd); }
void AdsScript::Heyzap() { AdSdk::current().showInterstitial(HeyzapAd); }
void AdsScript::Applovin() { AdSdk::current().showInterstitial(Intert); }

}  // namespace commando
