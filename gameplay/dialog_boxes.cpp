/*
 * Opens and closes the entries of MenuList by index and switches the HUD the opposite way. Both
 * operations resolve the index through dialog() first and return on null, so a bad index leaves
 * the HUD as it was.
 */
#include "gameplay/dialog_boxes.h"

#include "engine/core/log.h"
#include "engine/text/format.h"

namespace commando {

// The parent changes before its children, and each descendant's own flag is overwritten: a child
// that was switched off by itself comes on when its box opens.
void setActiveRecursively(engine::GameObject& object, bool active) {
    object.setActive(active);
    // The children as they stand now: a hook run by the change may add or remove some.
    const std::vector<engine::GameObject*> children = object.children();
    for (engine::GameObject* child : children)
        if (child->alive()) setActiveRecursively(*child, active);
}

void menuManager1::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, MenuList);
    COMMANDO_FIELD(fields, Hud);
    fields.addOperation<int>("LoadDialogBox", [this](int v) { LoadDialogBox(v); });
    fields.addOperation<int>("UnLoadDialogBox", [this](int v) { UnLoadDialogBox(v); });
}

engine::GameObject* menuManager1::dialog(int index) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(MenuList.size())) {
        engine::logError("menuManager1: no dialog box " + engine::decimal(index) + " in MenuList");
        return nullptr;
    }
    return &*MenuList[static_cast<std::size_t>(index)];
}

void menuManager1::LoadDialogBox(int index) {
    engine::GameObject* box = dialog(index);
    if (!box) return;
    Hud->setActive(false);
    setActiveRecursively(*box, true);
}

void menuManager1::UnLoadDialogBox(int index) {
    engine::GameObject* box = dialog(index);
    if (!box) return;
    Hud->setActive(true);
    setActiveRecursively(*box, false);
}

}  // namespace commando
