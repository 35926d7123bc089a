#pragma once

#include <string>
#include <vector>

#include "damage/damage_arrow.h"
#include "damage/shake_effect.h"
#include "engine/core/component.h"
#include "engine/core/template.h"
#include "kit/widgets/sprite_widget.h"

namespace commando {

// The damage direction overlay on the 2D interface: each hit adds an arrow toward the attacker that
// fades out over a few seconds, and can flash the screen and shake the camera. Callers use the static
// operations; the overlay finds its one instance in the scene by itself.
class UIDamage : public engine::Component {
    ENGINE_COMPONENT(UIDamage)
public:
    engine::Ref<engine::GameObject> target;  // looked up by targetTag when not set
    std::string targetTag = "Player";
    engine::Template damageIndicator;  // must carry a UIDamageIndicator
    engine::Ref<kit::SpriteWidget> screenFlash;  // the first sprite widget among the children when not set
    float damageFadeSpeed = 0.2f;
    float screenFadeSpeed = 1;
    float minAlpha = 0;
    float refreshRate = 0.01f;
    ShakeEffect shakeEffect;

    // Class-wide: the overlay in use, the live indicators and which of the three sequences run.
    static engine::Ref<UIDamage> mInst;
    static std::vector<engine::Ref<UIDamageIndicator>> mList;
    static bool updatingDamage;
    static bool updatingFlash;
    static bool shaking;

    // The overlay in use: when none is kept, the first one in the loaded scenes (may be none).
    static UIDamage* instance();
    static void Show(engine::Vector3 attackDirection);
    static void Show(engine::Vector3 attackDirection, bool showScreenFlash, float minimunScreenAlpha, bool shake);
    static void ScreenFlash();
    static void Shake();
    static void SetMinScreenAlpha(float alpha);
    static void ClearScreen();

    void listFields(engine::FieldList& fields) override;
    static void listClassFields(engine::FieldList& fields);
    void onCreated() override;
    void onStarted() override;
    void update() override;
    void onDestroyed() override;

    engine::Sequence updateDamage();
    engine::Sequence updateFlash();
    engine::Sequence shakeCamera();

private:
    // Shows an arrow for each hit the target's hit points (PlayerHealth) take from an attacker.
    void followTargetHits();
    static void startFlash(UIDamage& overlay);
    static void clearRunningFlags();
    // Whether the flag's sequence runs: a flag left set by a sequence that ended with its overlay's
    // object (deactivated or destroyed) is cleared, so that the sequence can start again.
    static bool stillRunning(bool& flag, const engine::SequenceHandle& run);

    static engine::SequenceHandle damageRun_;
    static engine::SequenceHandle flashRun_;
    static engine::SequenceHandle shakeRun_;
    static const bool registered_;
};

}  // namespace commando
