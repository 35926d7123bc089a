#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/toggle.h"

namespace commando {

// A stand-alone loading screen: 40 toggles light up half a second apart like the segments of a
// progress bar, then the scene at build index 2 replaces this one.
class LoadingScript : public engine::Component {
    ENGINE_COMPONENT(LoadingScript)
public:
    std::vector<engine::Ref<engine::Toggle>> loadingToggle;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;
    void onEnabled() override;
    void update() override;

private:
    engine::Sequence loading();
    // The toggle at index, or none (with an error line) when the bar has no such segment.
    engine::Toggle* segment(int index);

    bool runRequested_ = false;
    engine::SequenceHandle run_;
};

}  // namespace commando
