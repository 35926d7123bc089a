#pragma once

#include <string>
#include <vector>

// The ad calls a mission's end makes, in order, as the ad kit logs them.
inline const std::vector<std::string> completeAds{"RemoveTopCenterBanner", "ShowTopCenterBanner",
                                                  "ShowAdOnLevelCompleteOrPause"};
inline const std::vector<std::string> failureAds{"RemoveTopCenterBanner", "ShowTopCenterBanner", "ShowAdOnLevelFail"};
inline const std::vector<std::string> noAds{};
