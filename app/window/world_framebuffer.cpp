/*
 * Draws go to an offscreen colour and depth buffer, and the colour is then scaled onto the
 * window's own framebuffer. A frame calls bind() before its world drawing and showIn() after it;
 * both use the same GL names and the size last given to bind().
 */
#include "app/window/world_framebuffer.h"

namespace commando::window {

WorldFramebuffer::~WorldFramebuffer() {
    // The names are made in the first bind(), so an object that was never bound makes no GL call
    // here.
    if (!frame_) return;
    glDeleteFramebuffers(1, &frame_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
}

void WorldFramebuffer::bind(int width, int height) {
    if (!frame_) {
        glGenFramebuffers(1, &frame_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frame_);
    // Storage and attachments stay with the framebuffer, so an unchanged size needs only the bind
    // above.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void WorldFramebuffer::showIn(int x, int y, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test clips blits too, so a rectangle left by earlier drawing would cut the
    // picture. It stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace commando::window
