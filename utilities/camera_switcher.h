#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/camera.h"

namespace commando {

// Switches between the scene's cameras in turn, with the key C or a button: one camera's object is
// active at a time.
class CameraIndexChange : public engine::Component {
    ENGINE_COMPONENT(CameraIndexChange)
public:
    std::vector<engine::Ref<engine::Camera>> cameras;

    void changeCamera();

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;
    void update() override;

private:
    void setCameraActive(int index, bool active);
    void logEnabled();

    int currentCameraIndex = 0;
};

}  // namespace commando
