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
class WeaponList;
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

// A gun the player carries, as its model in hand and the HUD's round count show it.
struct SeenGun {
    const void* id = nullptr;  // tells one gun from another (never followed)
    std::string name;
    int ammo = 0;              // every round it carries, the loaded ones included
    int loaded = 0;
    int magazineSize = 0;
    bool reloading = false;
    float range = 0;           // what a player reads in the store: range, damage, rate of fire
    float damage = 0;
    float fireRate = 0;
    bool inHand = false;
    bool thrown = false;       // grenades
};

// The mini-map icon of a detection zone (the watch tower's guards see whoever lingers there).
inline constexpr std::string_view detectionZoneIcon = "detection zone";

// The mini-map icons of supplies lying about (picked up by walking into them).
inline constexpr std::string_view ammoIcon = "ammo";
inline constexpr std::string_view firstAidIcon = "first aid";
inline bool isSupply(std::string_view icon) { return icon == ammoIcon || icon == firstAidIcon; }

// A mini-map marker: where it stands and its icon.
struct SeenMarker {
    engine::Vector3 position;
    std::string icon;
    // The ground it marks (the trigger volume under it, as the zone is drawn): half its size each way.
    engine::Vector3 extent{};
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
    // The shown bar of this characteristic ("Range": an object "... Range Bar" beside its "... Range
    // Track") as the part of its track it fills; none when no such bar is shown.
    std::optional<float> shownBar(std::string_view characteristic) const;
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
    // How far off the first thing under the cross-hair is (a wall, the ground, a target); none for the sky.
    std::optional<float> crossHairDistance() const;
    // The objective markers on the mini-map that no enemy carries (not detection zones, not
    // supplies), nearest first.
    std::vector<engine::Vector3> objectives() const;
    // Every marker on the mini-map that no enemy carries (objectives and detection zones alike).
    std::vector<SeenMarker> markers() const;
    // The guns the player carries that the weapon switch reaches, and the grenades; the one in hand marked.
    std::vector<SeenGun> guns() const;
    // The last shot of the gun in hand met an enemy, a training target or the sentry.
    bool lastShotHit() const;
    // The player's hit points as the health bar shows them, with the player they belong to; none
    // outside a mission.
    std::optional<std::pair<const void*, float>> hitPoints() const;
    // Where the damage overlay's arrows point: level directions from the player to the attackers
    // that hurt it in the last moments.
    std::vector<engine::Vector3> damageDirections() const;
    // The failed panel's reason ("You were killed", ...) when one of those is shown.
    std::optional<std::string> failedReason() const;
    // The player's eyes and where they look (none outside a mission).
    std::optional<engine::Vector3> eyes() const;
    // The way to the right of the view, level with the ground (none outside a mission).
    std::optional<engine::Vector3> viewRight() const;
    // The way the view looks, level with the ground (none outside a mission).
    std::optional<engine::Vector3> viewForward() const;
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
    mutable engine::Ref<kit::WeaponList> weapons_;
    // The training targets of the scene on screen, gathered once per scene.
    mutable std::size_t targetsOfLoad_ = 0;
    mutable std::vector<engine::Ref<BreakableObject>> trainingTargets_;
    // The objective markers no enemy carries, gathered per scene and number of objects.
    mutable std::pair<std::size_t, std::size_t> markersOf_{0, 0};
    mutable std::vector<engine::Ref<kit::MiniMapMarker>> markers_;
    void gatherMarkers() const;
    mutable int lookFrame_ = -1;
    mutable std::optional<std::vector<SeenButton>> buttons_;
    mutable std::optional<std::vector<SeenTarget>> targets_;
};

// A whole number read off a shown text ("1,250" reads 1250, " 300 " 300); none when it holds no digits.
std::optional<int> numberIn(std::string_view text);

}  // namespace commando::autoplay
