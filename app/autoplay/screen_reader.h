#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class App;
class Button;
class Camera;
class GameObject;
}  // namespace engine

namespace kit {
class EnemyRegistry;
class MiniMapMarker;
class PlayerHealth;
class PlayerRig;
class TouchControls;
}  // namespace kit

namespace commando {
class BreakableObject;
}

namespace commando::autoplay {

// A button a player can press now: shown, interactive and not covered at its middle.
struct SeenButton {
    std::string label;  // its caption (the text on it or on its first child with one), else its name
    std::string name;   // its object's name
    engine::Vector2 middle;
};

// Something to shoot at, as the player sees it: an enemy (or a training target) still standing.
struct SeenTarget {
    engine::Vector3 body;  // the middle of what a shot at the body should hit
    engine::Vector3 head;  // the head's middle; the body's when it has none
    float distance = 0;    // from the player's eyes
    bool inSight = false;  // on screen with nothing in the way of the body
    const void* id = nullptr;  // tells one target from another between looks (never followed)
};

// What the bot sees: the screens, panels, buttons and texts that are up, where enemies and objective
// markers stand, and the player's health as the HUD shows it. Reads, never writes.
class ScreenReader {
public:
    explicit ScreenReader(engine::App& app) : app_(app) {}

    // Every button a player can press now, in drawing order.
    std::vector<SeenButton> buttons() const;
    // The first pressable button whose caption (or object name) is this one, ignoring case.
    std::optional<SeenButton> button(std::string_view caption) const;
    // Whether some shown text reads this (ignoring case).
    bool showsText(std::string_view text) const;
    // The text of the shown text object of this name (in a shown panel of this name when given).
    std::optional<std::string> textOf(std::string_view objectName, std::string_view panelName = {}) const;
    // Whether an object of this name is shown (active in the hierarchy).
    bool shows(std::string_view objectName) const;

    // Whether the touch controls are up (the player is in play).
    bool touchControlsShown() const;
    // The scene on screen.
    const std::string& sceneName() const;

    // The enemies alive and the training targets not yet broken, nearest first (none without a camera).
    std::vector<SeenTarget> targets() const;
    // The target (as SeenTarget::id) the cross-hair is on now; none when it is on nothing to shoot.
    const void* underCrossHair() const;
    // The objective markers on the mini-map that no enemy carries, nearest first.
    std::vector<engine::Vector3> objectives() const;
    // The player's eyes and where they look (none outside a mission).
    std::optional<engine::Vector3> eyes() const;
    // The way to the right of the view, level with the ground (none outside a mission).
    std::optional<engine::Vector3> viewRight() const;
    // Where a world point shows on screen (z: distance in front of the eyes; negative behind them).
    std::optional<engine::Vector3> onScreen(engine::Vector3 world) const;
    // How far the view must turn to bring a world point under the cross-hair: degrees to the right
    // (x) and down (y); none outside a mission.
    std::optional<engine::Vector2> turnTo(engine::Vector3 world) const;
    // Degrees the view turns per canvas pixel dragged over the look area (the control's sensitivity).
    float lookDegreesPerPixel() const;
    // The player's health as a fraction of the full bar; none when there is no player.
    std::optional<float> health() const;

private:
    // The first active component of a type, kept between looks while it stays active.
    template <class T>
    T* find(engine::Ref<T>& kept) const;
    const engine::Camera* camera() const;
    // What the last look saw, good for the frame it was taken in.
    void lookAgainIfNewFrame() const;

    engine::App& app_;
    mutable engine::Ref<kit::PlayerRig> rig_;
    mutable engine::Ref<kit::PlayerHealth> player_;
    mutable engine::Ref<kit::TouchControls> controls_;
    mutable engine::Ref<kit::EnemyRegistry> registry_;
    // The training targets of the scene on screen, gathered once per scene.
    mutable std::size_t targetsOfLoad_ = 0;
    mutable std::vector<engine::Ref<BreakableObject>> trainingTargets_;
    // The objective markers no enemy carries, gathered per scene and number of objects.
    mutable std::pair<std::size_t, std::size_t> markersOf_{0, 0};
    mutable std::vector<engine::Ref<kit::MiniMapMarker>> markers_;
    mutable int lookFrame_ = -1;
    mutable std::optional<std::vector<SeenButton>> buttons_;
    mutable std::optional<std::vector<SeenTarget>> targets_;
};

// A whole number read off a shown text ("1,250" reads 1250, " 300 " 300); none when it holds no digits.
std::optional<int> numberIn(std::string_view text);

}  // namespace commando::autoplay
