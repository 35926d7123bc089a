#include "frontend/loading_screen.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace commando {

namespace {
constexpr float segmentSeconds = 0.5f;
constexpr int nextSceneBuildIndex = 2;
}  // namespace

void LoadingScript::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, loadingToggle); }

void LoadingScript::onStarted() {
    if (engine::Toggle* first = segment(0)) first->setIsOn(true);
}

void LoadingScript::onEnabled() {
    // A run belongs to the object's activation, not to the component's enabled flag.
    if (gameObject().activations() == runActivation_) return;
    runActivation_ = gameObject().activations();
    runRequested_ = true;
    reported_ = false;
}

void LoadingScript::update() {
    // The run starts in the first frame the screen is active, after toggle 0 has been lit.
    if (!runRequested_) return;
    runRequested_ = false;
    if (!run_.running()) run_ = startSequence(loading());
}

engine::Toggle* LoadingScript::segment(int index) {
    if (index < static_cast<int>(loadingToggle.size()))
        if (engine::Toggle* toggle = loadingToggle[static_cast<std::size_t>(index)].get()) return toggle;
    if (!reported_)
        engine::logError("LoadingScript on " + name() + " has no loading toggle " + std::to_string(index) +
                         "; the loading screen stops");
    reported_ = true;
    return nullptr;
}

engine::Sequence LoadingScript::loading() {
    // Each step lights the very toggle the next step checks; a toggle found off is passed over.
    for (int k = 0; k < segmentCount - 1; ++k) {
        engine::Toggle* current = segment(k);
        if (!current) co_return;
        if (!current->isOn()) continue;
        co_await engine::seconds(segmentSeconds);
        engine::Toggle* next = segment(k + 1);
        if (!next) co_return;
        next->setIsOn(true);
    }
    engine::Toggle* last = segment(segmentCount - 1);
    if (!last || !last->isOn()) co_return;
    co_await engine::seconds(segmentSeconds);
    engine::loadScene(nextSceneBuildIndex);
}

}  // namespace commando
