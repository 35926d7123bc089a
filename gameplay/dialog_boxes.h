#pragma once

#include <vector>

#include "engine/core/component.h"

namespace commando {

// The gameplay scene's dialog boxes: opening one hides the HUD, closing it brings the HUD back.
class menuManager1 : public engine::Component {
    ENGINE_COMPONENT(menuManager1)
public:
    std::vector<engine::Ref<engine::GameObject>> MenuList;  // index 0: the pause dialog
    engine::Ref<engine::GameObject> Hud;

    void listFields(engine::FieldList& fields) override;

    void LoadDialogBox(int index);
    void UnLoadDialogBox(int index);

private:
    engine::GameObject* dialog(int index);
};

// Sets the active flag of object and of everything below it.
void setActiveRecursively(engine::GameObject& object, bool active);

}  // namespace commando
