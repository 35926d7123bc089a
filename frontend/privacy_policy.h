#pragma once

#include "engine/core/component.h"

namespace commando {

// The start-up gate: shows the start-up background and hands the menu scene "Store" to the scene
// loader at once, on every start. Its policy panel lets the player read the policy, accept it and
// confirm with OK, which remembers the acceptance and asks for the menu scene again.
class PrivacyPolicy : public engine::Component {
    ENGINE_COMPONENT(PrivacyPolicy)
public:
    engine::Ref<engine::GameObject> okButton;      // carries a Button and a flasher
    engine::Ref<engine::GameObject> acceptButton;  // carries a Button and a flasher
    engine::Ref<engine::GameObject> bgs;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;

    void Accept();
    void Ok();
    void readPrivacyPolicy();

private:
    void showPrivacyPolicy();
};

}  // namespace commando
