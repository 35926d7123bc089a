#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/toggle.h"

namespace commando {

// A stand-alone loading screen: segmentCount toggles light up half a second apart like the segments
// of a progress bar, then the scene at build index 2 replaces this one. One run per activation of the
// object: switching only the component off and on again neither stops nor restarts it.
class LoadingScript : public engine::Component {
    ENGINE_COMPONENT(LoadingScript)
public:
    static constexpr int segmentCount = 40;

    std::vector<engine::Ref<engine::Toggle>> loadingToggle;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;
    void onEnabled() override;
    void update() override;

private:
    engine::Sequence loading();
    // The toggle at index, or none when the bar has no such segment (with an error line, once per run).
    engine::Toggle* segment(int index);

    int runActivation_ = 0;  // the object's activation the last run was asked for in
    bool runRequested_ = false;
    bool reported_ = false;
    engine::SequenceHandle run_;
};

}  // namespace commando
