#pragma once

#include <filesystem>

#include "engine/core/component.h"

namespace commando {

// The name rule of screenshots: "screenshot<n>.png" in folder, n counting on from count + 1 to the
// first number whose file does not exist there; count is left at that number.
std::filesystem::path nextScreenshotFile(const std::filesystem::path& folder, int& count);

// Whether a front end draws this run's frames and saves the drawn frame itself when f9 goes down
// (the window does). Headless nothing is drawn, so there is no picture to save.
struct ScreenshotSaving {
    bool byFrontEnd = false;

    // The running app's.
    static ScreenshotSaving& current();
};

// The key f9 asks for a screenshot "screenshot<n>.png" in the working folder, n the first number
// whose file does not exist. A front end that draws saves the frame it drew; headless a line says
// that no picture is drawn, and no file is written.
class TakeScreenshot : public engine::Component {
    ENGINE_COMPONENT(TakeScreenshot)
public:
    void listFields(engine::FieldList& fields) override;
    void update() override;

private:
    int screenshotCount = 0;
};

}  // namespace commando
