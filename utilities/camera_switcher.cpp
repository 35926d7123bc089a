/*
 * Keeps a position in a list of cameras and moves it on by one at each press of C or call of the
 * changeCamera operation. onStarted must settle the starting state first, with camera 0 on and the
 * others off, because each later switch turns off only the camera it leaves.
 */
#include "utilities/camera_switcher.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace commando {

void CameraIndexChange::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, cameras);
    COMMANDO_FIELD(fields, currentCameraIndex);
    fields.addOperation("changeCamera", [this] { changeCamera(); });
}

void CameraIndexChange::setCameraActive(int index, bool active) {
    // An empty reference is skipped but still takes its turn in the cycle, and logEnabled then
    // names it "none".
    if (engine::Camera* camera = cameras[static_cast<std::size_t>(index)].get()) camera->gameObject().setActive(active);
}

void CameraIndexChange::logEnabled() {
    engine::Camera* camera = cameras[static_cast<std::size_t>(currentCameraIndex)].get();
    engine::logInfo("Camera with name: " + (camera ? camera->name() : std::string("none")) + ", is now enabled");
}

void CameraIndexChange::onStarted() {
    currentCameraIndex = 0;
    const int n = static_cast<int>(cameras.size());
    for (int i = 1; i < n; ++i) setCameraActive(i, false);
    if (n > 0) {
        setCameraActive(0, true);
        logEnabled();
    }
}

void CameraIndexChange::update() {
    if (engine::Input::getKeyDown(engine::Key::C)) changeCamera();
}

void CameraIndexChange::changeCamera() {
    const int n = static_cast<int>(cameras.size());
    engine::logInfo("C button has been pressed. Switching to the next camera");
    // Without cameras there is none to switch off or on; the index stays inside the list otherwise.
    if (n == 0) return;
    // The index and the list are both listed fields, so the index is brought into range before it
    // is used as a subscript.
    if (currentCameraIndex < 0 || currentCameraIndex >= n) currentCameraIndex = 0;
    currentCameraIndex += 1;
    // Off comes before on, so a single camera ends up active. With three cameras and index 2, the
    // index becomes 3, camera 2 goes off, and the wrap turns camera 0 on.
    setCameraActive(currentCameraIndex - 1, false);
    if (currentCameraIndex < n) {
        setCameraActive(currentCameraIndex, true);
    } else {
        currentCameraIndex = 0;
        setCameraActive(0, true);
    }
    logEnabled();
}

}  // namespace commando
