#include "utilities/take_screenshot.h"

#include <filesystem>
#include <string>

#include "engine/input/input.h"
#include "engine/render/screen_capture.h"

namespace commando {

void TakeScreenshot::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, screenshotCount); }

void TakeScreenshot::update() {
    if (!engine::Input::getKeyDown(engine::Key::F9)) return;
    std::string name;
    do {
        screenshotCount += 1;
        name = "screenshot" + std::to_string(screenshotCount) + ".png";
    } while (std::filesystem::exists(name));
    engine::captureScreenshot(name);
}

}  // namespace commando
