#pragma once

#include "app/window/gl.h"

namespace commando::window {

// An offscreen picture of the 3D world, drawn at a share of the window's resolution and then
// stretched over its place in the window (smoothly, between its pixels), so that the interface drawn
// after it stays sharp. Needs a current OpenGL context.
class WorldFramebuffer {
public:
    WorldFramebuffer() = default;
    ~WorldFramebuffer();
    WorldFramebuffer(const WorldFramebuffer&) = delete;
    WorldFramebuffer& operator=(const WorldFramebuffer&) = delete;

    // Draws go into a picture of width x height pixels (made, or made again at a new size) from now on.
    void bind(int width, int height);
    // Stretches the picture over this rectangle of the window (pixels, origin bottom-left) and draws
    // into the window again.
    void showIn(int x, int y, int width, int height) const;

private:
    GLuint frame_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace commando::window
