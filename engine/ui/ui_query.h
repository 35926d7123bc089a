#pragma once

#include "engine/math/vector.h"

namespace engine {

class Button;
class Widget;

// Pointer queries over the running app's loaded scenes, in canvas coordinates.

// The topmost widget under point: the last in hierarchy order (active scene, then objects kept
// across loads; depth first) that is active, enabled, a raycast target, contains the point, and
// has no enabled canvas group on its object or above that lets the pointer through, and lies inside
// the rectangle of every enabled scroll view it is the content of.
Widget* widgetAt(Vector2 point);
// The button a click at point reaches: on the topmost widget's object or its nearest ancestor that
// has one (a button's label passes the click on). None when something else is on top.
Button* buttonAt(Vector2 point);
// Whether a press at point belongs to the interface: it lands on a button, toggle or slider (as
// buttonAt finds a button, whether or not it is interactable), in a scroll view, or on a slider of
// the last immediate-mode pass (drawn over every widget). Such a press is no press of the game's.
bool takesPressAt(Vector2 point);
// Clicks what is under point (a button, toggle or slider, as buttonAt finds it); whether it acted.
bool clickAt(Vector2 point);

}  // namespace engine
