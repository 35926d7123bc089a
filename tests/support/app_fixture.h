#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/app.h"
#include "engine/core/component.h"

// A fresh app run per test: fixed frame time, seeded randomness, in-memory stored settings and an
// empty scene named "test" already open.
class AppTest : public ::testing::Test {
protected:
    AppTest() {
        app.scenes().add("test", 100, [](engine::Scene&) {});
        app.scenes().openNow("test");
    }

    engine::GameObject& make(std::string name, engine::GameObject* parent = nullptr) {
        return app.world().createObject(std::move(name), parent);
    }
    void runFrames(int count) { app.runFrames(count); }
    void runSeconds(float seconds) { app.runSeconds(seconds); }
    void runPhysicsSteps(int count) { app.runPhysicsSteps(count); }
    const engine::Log& log() { return app.log(); }
    bool logged(const std::string& text) { return app.log().contains(text); }
    std::vector<std::string> errorLines() {
        std::vector<std::string> errors;
        for (auto& line : app.log().lines())
            if (line.level == engine::Log::Level::Error) errors.push_back(line.text);
        return errors;
    }

    engine::App app;
};
