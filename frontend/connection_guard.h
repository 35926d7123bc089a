#pragma once

#include "engine/core/component.h"

namespace commando {

// The connection guard of the mission scenes: every 2 s of game time it looks at the network, and
// while a mission is in active play and the device is offline it freezes the game and shows the
// popup, whose buttons retry or leave for the menu scene.
class nointernet : public engine::Component {
    ENGINE_COMPONENT(nointernet)
public:
    engine::Ref<engine::GameObject> popup;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;

    void Retry();
    void Exit();

private:
    void CheckInternet();
};

}  // namespace commando
