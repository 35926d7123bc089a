#pragma once

#include <string>

#include "engine/core/component.h"

namespace commando {

// The one door through which the game asks for ads. Every entry point returns at once; callers
// never wait for an ad. The placement identifiers typed into the scene are published as statics
// for whatever ad integration stands behind.
class AdsScript : public engine::Component {
    ENGINE_COMPONENT(AdsScript)
public:
    std::string Large1Ads;
    std::string SmallAds;
    std::string IntertAds;
    std::string VideoNetwork_Ads;
    std::string Heyzap_Ad;
    std::string Banner_Ad;
    std::string Banner_Ad2;

    static bool IsSplashShow;
    static std::string Large1;
    static std::string Small;
    static std::string Intert;
    static std::string VideoNetworkAd;
    static std::string HeyzapAd;
    static std::string Banner;
    static std::string Banner2;

    void listFields(engine::FieldList& fields) override;
    // The statics and the static entry points.
    static void listClassFields(engine::FieldList& fields);
    void onCreated() override;

    static void ShowTopCenterBanner();
    static void RemoveTopCenterBanner();
    static void ShowTopLeftBanner();
    static void RemoveTopLeftBanner();
    static void ShowTopRightBanner();
    static void RemoveTopRightBanner();
    static void ShowBottomLeftBanner();
    static void RemoveBottomLeftBanner();
    static void ShowBottomRightBanner();
    static void RemoveBottomRightBanner();
    static void ShowCenterBanner();
    static void RemoveCenterBanner();
    static void RemoveBanner();

    static void ShowBothBottomNativeAds();
    static void RemoveBothBottomNativeAds();
    static void ShowTopLeftNativeAd();
    static void RemoveTopLeftNativeAd();
    static void ShowTopRightNativeAd();
    static void RemoveTopRightNativeAd();
    static void ShowCenterNativeAd();
    static void RemoveCenterNativeAd();
    static void ShowBothNativeSmallAds();
    static void RemoveBothNativeSmallAds();
    static void ShowBottomLeftNativeAd();
    static void RemoveBottomLeftNativeAd();
    static void ShowBottomRightNativeAd();
    static void RemoveBottomRightNativeAd();

    static void ShowAdOnLevelCompleteOrPause();
    static void ShowAdOnLevelFail();

    static void ShowAdmob();
    static void ShowStartApp();
    void AdmobInter();
    void VideoNetwork();
    void Heyzap();
    void Applovin();
};

}  // namespace commando
