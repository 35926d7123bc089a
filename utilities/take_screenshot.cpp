/*
 * Answers F9 in one of two ways: it leaves the picture to a front end that saves frames itself, or
 * it finds the next free name and logs that nothing was saved.
 */
#include "utilities/take_screenshot.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/run_services.h"
#include "engine/input/input.h"

namespace commando {

std::filesystem::path nextScreenshotFile(const std::filesystem::path& folder, int& count) {
    std::filesystem::path file;
    do {
        // Counting comes before the test: from count 0 with screenshot1.png present, it tries 1,
        // then 2, and leaves count at 2.
        count += 1;
        file = folder / ("screenshot" + std::to_string(count) + ".png");
    } while (std::filesystem::exists(file));
    return file;
}

ScreenshotSaving& ScreenshotSaving::current() { return engine::RunServices::current().get<ScreenshotSaving>(); }

void TakeScreenshot::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, screenshotCount); }

void TakeScreenshot::update() {
    if (!engine::Input::getKeyDown(engine::Key::F9)) return;
    // The front end saves what it drew under the same names; it is not asked twice.
    if (ScreenshotSaving::current().byFrontEnd) return;
    const std::filesystem::path file = nextScreenshotFile({}, screenshotCount);
    engine::logInfo("Screenshot " + file.string() + " not saved: nothing is drawn in a headless run");
}

}  // namespace commando
