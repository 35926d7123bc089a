#pragma once

#include <functional>
#include <utility>

#include "engine/core/component.h"

// Runs a call once from inside a frame's updates (as game code would, mid-frame).
class InFrame : public engine::Component {
    ENGINE_COMPONENT(InFrame)
public:
    std::function<void()> call;
    void update() override {
        if (auto once = std::exchange(call, nullptr)) once();
    }
};
