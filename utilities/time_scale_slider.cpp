/*
 * Draws the slider and writes its value to the time scale at each GUI pass, so a scale set
 * elsewhere lasts only until the next pass.
 */
#include "utilities/time_scale_slider.h"

#include "engine/core/time.h"
#include "engine/ui/immediate_gui.h"

namespace commando {

void RainGUI::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, currentTime); }

void RainGUI::onGui() {
    engine::ImmediateGui::label({15, 30, 120, 35}, "Time");
    currentTime = engine::ImmediateGui::horizontalSlider({50, 37, 120, 15}, currentTime, 0.02f, 1.0f);
    engine::Time::setScale(currentTime);
}

}  // namespace commando
