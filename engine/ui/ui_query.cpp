/*
 * Answers which interface element lies under a point and passes clicks to it. widgetAt walks the
 * object trees in drawing order and keeps the last match. The other queries start from that widget
 * and search its object and ancestors for a component that can respond, so a label inside a button
 * leads to the button. Only the topmost widget is considered: if nothing above it in the hierarchy
 * responds, the click does not fall through to widgets drawn beneath it.
 */
#include "engine/ui/ui_query.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"

namespace engine {

namespace {

// Keeps the last hit, so the one drawn on top wins.
void findTopmost(GameObject& object, Vector2 point, Widget*& topmost) {
    // Leaving here skips the whole subtree.
    if (!object.activeInHierarchy()) return;
    for (Widget* widget : object.getComponents<Widget>())
        if (widget->enabled() && widget->raycastTarget && widget->rect.contains(point) &&
            CanvasGroup::allowsRaycasts(object))
            topmost = widget;
    // A scroll view shows its content only inside its own rectangle: what is scrolled out of
    // view cannot be hit.
    if (const auto* view = object.getComponent<ScrollView>(); view && view->enabled() && !view->rect.contains(point))
        return;
    // Children come after the object's own widgets, so a child that is hit replaces its parent.
    for (GameObject* child : object.children()) findTopmost(*child, point, topmost);
}

}  // namespace

Widget* widgetAt(Vector2 point) {
    const SceneManager& scenes = World::current().scenes();
    Widget* topmost = nullptr;
    // The survivors are walked second, so their widgets win over those of the active scene.
    for (const Scene* scene : {&scenes.active(), &scenes.survivors()})
        for (GameObject* root : scene->rootObjects()) findTopmost(*root, point, topmost);
    return topmost;
}

Button* buttonAt(Vector2 point) {
    Widget* widget = widgetAt(point);
    return widget ? widget->gameObject().getComponentInParent<Button>() : nullptr;
}

bool takesPressAt(Vector2 point) {
    // Immediate-mode sliders are not widgets, so widgetAt cannot find them and they need a check
    // of their own.
    for (const ImmediateGui::Control& control : ImmediateGui::current().controls())
        if (control.kind == ImmediateGui::Kind::HorizontalSlider && control.rect.contains(point)) return true;
    const Widget* widget = widgetAt(point);
    if (!widget) return false;
    const GameObject& object = widget->gameObject();
    return object.getComponentInParent<Selectable>() || object.getComponentInParent<ScrollView>();
}

bool clickAt(Vector2 point) {
    Widget* widget = widgetAt(point);
    Selectable* target = widget ? widget->gameObject().getComponentInParent<Selectable>() : nullptr;
    // A slider or toggle that is not interactive is still found here, but refuses the click, which
    // makes the result false.
    return target && target->onPointerClick(point);
}

}  // namespace engine
