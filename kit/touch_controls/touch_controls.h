#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/ui/image.h"

namespace kit {

// The on-screen controls canvas: a move stick, a look area and the fire, aim, jump, reload, grenade,
// heal and weapon-switch buttons, each an image widget with its rectangle on the canvas, children of
// this object (built when it is created). Touches on them feed the engine's input: the buttons hold
// the virtual buttons of the same names, the stick pushes "Horizontal" and "Vertical", the look area
// drags "Mouse X" and "Mouse Y". Shown and hidden by activating its object; hiding it lets go of
// every touch.
class TouchControls : public engine::Component {
    ENGINE_COMPONENT(TouchControls)
public:
    // The virtual buttons, in the order of their widgets.
    static constexpr const char* buttonNames[] = {"Fire", "Aim", "Jump", "Reload", "Grenade", "Heal", "Switch Weapon"};

    float stickRadius = 100;  // canvas pixels from the stick's centre to full deflection

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void onDisabled() override;

    // A finger touches, moves on or leaves the canvas (canvas points, origin top-left). A touch that
    // begins on no control (or while the canvas is hidden) is ignored to its end.
    void touchBegan(int finger, engine::Vector2 point);
    void touchMoved(int finger, engine::Vector2 point);
    void touchEnded(int finger);

    // The control's widget: "Move Stick", "Look Area" or a button name; none if there is no such one.
    engine::Image* control(std::string_view name) const;
    // The stick's push now (x right, y forward), each -1..1.
    engine::Vector2 stick() const { return stick_; }
    // The buttons held now, in the order they were touched.
    std::vector<std::string> heldButtons() const;

private:
    enum class Kind { Stick, Look, Button };
    struct Touch {
        int finger;
        Kind kind;
        std::string button;
        engine::Vector2 last;
    };

    void build();
    void pushStick(engine::Vector2 point);
    void end(const Touch& touch);

    std::vector<engine::Ref<engine::Image>> controls_;
    std::vector<Touch> touches_;
    engine::Vector2 stick_;
};

}  // namespace kit
