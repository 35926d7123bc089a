#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/window/window_session.h"
#include "engine/run/app.h"
#include "tests/window/png_reader.h"

// A small window over an app run, for tests that look at what one frame drew.
struct SmallWindow {
    static constexpr int width = 640, height = 360;

    bool open() {
        std::string whyNot;
        session = commando::window::WindowSession::open(width, height, false, whyNot);
        if (!session) ADD_FAILURE() << "no window under Xvfb: " << whyNot;
        return session != nullptr;
    }

    // One game frame, then the drawing of it, read back.
    Picture frame(engine::App& app) {
        app.runFrames(1);
        session->pumpEvents(app);
        session->draw(app, 1.0f / 60.0f);
        Picture picture;
        picture.rgba = session->readPixels(picture.width, picture.height);
        return picture;
    }

    std::unique_ptr<commando::window::WindowSession> session;
};
