#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace kit {

// What the desktop shows for a rewarded video: a full-screen panel, drawn over everything else in
// the scene, with a countdown over the video's length and a close button. Run to its end it tells
// the ad SDK that the reward was earned; closed before that, that it was not. Either way the panel
// then goes away. The countdown runs in real time, so a frozen game does not stop it.
class RewardedVideoPlaceholder : public engine::Component {
    ENGINE_COMPONENT(RewardedVideoPlaceholder)
public:
    float secondsLeft = 0;
    engine::Ref<engine::Text> countdown;

    void listFields(engine::FieldList& fields) override;
    void update() override;

    // The close button: the video ends early and pays nothing.
    void Close();

    // Builds the panel as the last root of the active scene, so that it covers the screen.
    static RewardedVideoPlaceholder& open(float seconds);

private:
    void end(bool earned);
    void showCountdown();

    bool playing_ = false;  // opened for a video and not ended yet
};

}  // namespace kit
