#pragma once

#include <SDL2/SDL.h>

#include "app/window/canvas_viewport.h"

namespace commando::window {

// Told of everything the window feeds the game, in the order it feeds it (a session recorder).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    // An event about to go through the window's input mapping, read through viewport.
    virtual void received(const SDL_Event& event, const CanvasViewport& viewport) = 0;
    // The cursor lock is about to be worked out again from the game's state.
    virtual void lockChecked() = 0;
    // The application went to the background (true) or came back.
    virtual void paused(bool paused) = 0;
};

}  // namespace commando::window
