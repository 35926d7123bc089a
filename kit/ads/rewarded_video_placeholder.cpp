/*
 * Builds the video panel from code, counts it down on unscaled time and reports the result to
 * AdSdk. open prepares the component and sets playing_, which update and end require before they
 * do anything. Running out and pressing the close button both go through end, which clears that
 * flag, so one video reports one result.
 */
#include "kit/ads/rewarded_video_placeholder.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "kit/ads/ad_sdk.h"

namespace kit {

namespace {
constexpr engine::Rect fullScreen{0, 0, 1280, 720};
// Title and countdown are centred on the 1280-wide screen: 340 plus half of 600 is 640. The close
// button ends at 1160 + 90 = 1250, 30 from the right edge, matching its 30 from the top.
constexpr engine::Rect titleRect{340, 250, 600, 80};
constexpr engine::Rect countdownRect{340, 340, 600, 60};
constexpr engine::Rect closeRect{1160, 30, 90, 50};

engine::Text& addText(engine::GameObject& object, engine::Rect rect, std::string text, int size) {
    auto& label = object.addComponent<engine::Text>();
    label.rect = rect;
    label.text = std::move(text);
    label.fontSize = size;
    label.alignment = engine::TextAlignment::Center;
    label.color = engine::Color::white();
    // The CLOSE label lies on top of its button and must not take the clicks meant for it.
    label.raycastTarget = false;
    return label;
}
}  // namespace

void RewardedVideoPlaceholder::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, secondsLeft);
    COMMANDO_FIELD(fields, countdown);
    fields.addOperation("Close", [this] { Close(); });
}

RewardedVideoPlaceholder& RewardedVideoPlaceholder::open(float seconds) {
    engine::World& world = engine::World::current();
    engine::GameObject& panel = world.createObject("Rewarded Video");
    auto& backdrop = panel.addComponent<engine::Image>();
    backdrop.rect = fullScreen;  // a raycast target: clicks do not reach what lies under it
    backdrop.color = engine::Color::black();
    auto& placeholder = panel.addComponent<RewardedVideoPlaceholder>();
    placeholder.secondsLeft = seconds;
    placeholder.playing_ = true;

    addText(world.createObject("Video Title", &panel), titleRect, "VIDEO", 40);
    placeholder.countdown = addText(world.createObject("Video Countdown", &panel), countdownRect, "", 26);
    // Fills the empty label straight away, so the panel shows the full length before its first
    // update.
    placeholder.showCountdown();

    engine::GameObject& close = world.createObject("Close Video", &panel);
    auto& button = close.addComponent<engine::Button>();
    button.rect = closeRect;
    auto& face = close.addComponent<engine::Image>();
    face.rect = closeRect;
    face.color = engine::Color{0.4f, 0.4f, 0.4f, 1.0f};
    addText(close, closeRect, "CLOSE", 20);
    // The listener holds a Ref and checks it, so a click that comes after the component is gone
    // does nothing.
    const engine::Ref<RewardedVideoPlaceholder> self(placeholder);
    button.onClick.addListener("RewardedVideoPlaceholder.Close", [self] {
        if (RewardedVideoPlaceholder* video = self.get()) video->Close();
    });
    return placeholder;
}

void RewardedVideoPlaceholder::update() {
    if (!playing_) return;  // a bare one, not opened for a video
    secondsLeft -= engine::Time::unscaledDeltaTime();
    if (secondsLeft <= 0) {
        end(true);
        return;
    }
    showCountdown();
}

void RewardedVideoPlaceholder::Close() { end(false); }

void RewardedVideoPlaceholder::end(bool earned) {
    if (!playing_) return;  // a close in the frame the countdown ran out, or a bare one
    // Cleared before the panel is destroyed and the SDK told, so a second call from either step
    // returns at the check above.
    playing_ = false;
    engine::destroy(gameObject());
    // The component is still passed on after its object was given up for destruction;
    // placeholderEnded uses it only to compare addresses.
    AdSdk::current().placeholderEnded(*this, earned);
}

void RewardedVideoPlaceholder::showCountdown() {
    // Rounds up, so 14.2 reads 15 and 0.3 reads 1, and 0 never appears while time is left. The
    // clamp keeps a negative remainder from showing.
    const int seconds = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
    if (countdown) countdown->text = "Reward in " + engine::decimal(seconds) + " s";
}

}  // namespace kit
