#pragma once

#include "engine/core/component.h"

namespace commando {

// The key f9 captures the screen into "screenshot<n>.png", n the first number whose file does not exist.
class TakeScreenshot : public engine::Component {
    ENGINE_COMPONENT(TakeScreenshot)
public:
    void listFields(engine::FieldList& fields) override;
    void update() override;

private:
    int screenshotCount = 0;
};

}  // namespace commando
