/*
 * Decides whether an object may be used or hit by the pointer, by asking the enabled groups on it
 * and on its ancestors up to the root.
 */
#include "engine/ui/canvas_group.h"

namespace engine {

namespace {

// One refusal settles the answer and ends the walk; with no enabled group on the way up, the
// result is true.
template <class Allows>
bool everyGroupAllows(const GameObject& object, Allows allows) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* group : o->getComponents<CanvasGroup>())
            if (group->enabled() && !allows(*group)) return false;
    return true;
}

}  // namespace

void CanvasGroup::listFields(FieldList& fields) {
    COMMANDO_FIELD(fields, alpha);
    COMMANDO_FIELD(fields, interactable);
    COMMANDO_FIELD(fields, blocksRaycasts);
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    return everyGroupAllows(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    return everyGroupAllows(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace engine
