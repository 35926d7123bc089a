#pragma once

#include "engine/ui/text.h"
#include "kit/flythrough/flythrough_camera.h"
#include "kit/screen_fader/screen_fader.h"
#include "missions/mission_completion.h"
#include "missions/mission_objective.h"

namespace commando {

// The end of jungle mission 2, on the ending trigger: once the player walks in, the ending cut-scene
// plays, the screen darkens, and 2.5 s later the complete panel shows the reward.
class EndingCutsceneScript : public MissionCompletion, public ObjectiveGiver {
    ENGINE_COMPONENT(EndingCutsceneScript)
public:
    engine::Ref<kit::FlythroughCamera> flythroughManager;
    engine::Ref<kit::ScreenFader> screenFaderRef;  // its own object is the fade overlay
    engine::Ref<engine::GameObject> endingCutScene;

    static const CompletionRow completion;

    void listFields(engine::FieldList& fields) override;
    std::optional<Objective> objective() const override;
    void onTriggerEnter(engine::Collider& other) override;

    const CompletionRow& completionRow() const override { return completion; }

protected:
    void runOwnStep(MissionStep step) override;
};

}  // namespace commando
