/*
 * Owns one SDL window, its OpenGL context and the renderers, and carries an app's frame from input
 * to screen. pumpEvents() passes SDL's events to the input mapping, draw() paints the world, then
 * the overlay, then the interface into the back buffer, and present() swaps it into view.
 * readPixels() and capture() read that back buffer, so they belong between draw() and present().
 * Mouse positions are fitted to the window's size in points, drawing to its size in pixels, and
 * the two can differ.
 */
#include "app/window/window_session.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/window/gl.h"
#include "app/window/hud_overlay.h"
#include "app/window/model_cache.h"
#include "app/window/png_file.h"
#include "app/window/scene_renderer.h"
#include "app/window/ui_renderer.h"
#include "engine/run/app.h"

namespace commando::window {

std::unique_ptr<WindowSession> WindowSession::open(int width, int height, bool vsync, std::string& whyNot) {
    // With no display named and no driver asked for there is nothing to open; SDL is not
    // started at all, so it prints nothing of its own about the missing session.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        whyNot = "no display: $DISPLAY and $WAYLAND_DISPLAY are not set";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL may settle on a driver that draws nowhere (offscreen, a console's
    // framebuffer); only a driver asked for by name counts then.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "x11" && driver != "wayland" && !SDL_getenv("SDL_VIDEODRIVER")) {
        whyNot = "no display: the only video driver is '" + driver + "'";
        // No session exists yet to do this in its destructor, so the video subsystem is shut down
        // by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here on a failure just returns: the session's destructor releases whatever was made so
    // far and quits the video subsystem.
    std::unique_ptr<WindowSession> session(new WindowSession);
#ifdef __EMSCRIPTEN__
    // WebGL2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // The canvas keeps one backing pixel per page pixel: a phone's screen of three pixels per point
    // would cost nine times the drawing for little the player sees.
    const Uint32 density = 0;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const Uint32 density = SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    // SDL applies these attributes to windows and contexts created afterwards, so they are all set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    session->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | density);
    if (!session->window_) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    session->context_ = SDL_GL_CreateContext(session->window_);
    if (!session->context_) {
        whyNot = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval applies to the current context, so it can only be set once that exists.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    try {
        session->scene_ = std::make_unique<SceneRenderer>();
        WindowSession* self = session.get();
        // The hook keeps a plain pointer to the session, which stays good because the session
        // lives on the heap, cannot be copied, and destroys scene_ itself. It reads the poses that
        // draw() gathers before the scene is drawn.
        session->scene_->setPoseHook([self](const engine::MeshRenderer& renderer, ModelPose& pose) {
            if (const SoldierPose* soldier = self->soldierPoses_.poseOf(renderer.gameObject()))
                pose.insert(soldier->begin(), soldier->end());
        });
        session->overlay_ = std::make_unique<HudOverlay>();
        session->ui_ = std::make_unique<UiRenderer>();
    } catch (const std::exception& e) {
        whyNot = e.what();
        return nullptr;
    }
    return session;
}

// Also runs for a session that open() gave up halfway, hence the null checks. The renderers go
// first, with the context made current, because their OpenGL objects can only be deleted through
// it; then the context, then its window.
WindowSession::~WindowSession() {
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    ui_.reset();
    overlay_.reset();
    scene_.reset();
    if (relativeMouse_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

CanvasViewport WindowSession::viewport() const {
    // Mouse events come in window points (on a high-density screen the drawable has more pixels).
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    // On a screen with two pixels per point, a window 800 points wide is fitted to 800 here and to
    // 1600 in draw().
    return CanvasViewport::fit(width, height);
}

bool WindowSession::pumpEvents(engine::App& app) {
    // The events are read in the lock the game's state asks for now.
    followCursorLock(app);
    bool open = true;
    CanvasViewport fitted = viewport();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The loop goes on after a quit, so the events queued behind it are still fed.
        if (event.type == SDL_QUIT) open = false;
        // Window events end here and reach neither the observer nor the input mapping. minimised_
        // lets each change through once: a second minimise event in a row does nothing.
        if (event.type == SDL_WINDOWEVENT) {
            // A minimised window is a game sent to the background.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) setPaused(app, minimised_ = true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED && minimised_) setPaused(app, minimised_ = false);
            continue;
        }
        // The observer hears of an event before the app can react to it.
        if (observer_) observer_->received(event, fitted);
        input_.handle(event, app, fitted);
    }
    return open;
}

void WindowSession::setPaused(engine::App& app, bool paused) {
    if (observer_) observer_->paused(paused);
    app.setPaused(paused);
}

void WindowSession::followCursorLock(engine::App& app) {
    if (observer_) observer_->lockChecked();
    bool locked = input_.followLock(app);
    // SDL is called only when the lock changes; relativeMouse_ holds the mode last asked for, and
    // tells the destructor whether to free the mouse.
    if (locked == relativeMouse_) return;
    relativeMouse_ = locked;
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void WindowSession::draw(engine::App& app, float seconds) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    CanvasViewport fitted = CanvasViewport::fit(width, height);
    engine::Rect area = fitted.area();
    // A clear obeys the scissor rectangle, so the test must be off for the black to reach the
    // whole window, including the bars around the fitted area.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawBegan_ = std::chrono::steady_clock::now();
    soldierPoses_.gather(app);
    bool drawn = false;
    const float scale = renderScale_.scale();
    if (scale < 1) {
        // The world into its own smaller picture, stretched over its place in the window.
        const int w = std::max(1, static_cast<int>(std::lround(area.width * scale)));
        // An area of 1280 by 720 at scale 0.5 is drawn at 640 by 360. Neither side falls below 1,
        // however small the window.
        const int h = std::max(1, static_cast<int>(std::lround(area.height * scale)));
        world_.bind(w, h);
        glViewport(0, 0, w, h);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawn = scene_->draw(app, engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, h, seconds);
        // Back to the window's own framebuffer, for showing the world's picture and for the
        // overlay and interface, which keep full resolution.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (drawn)
            world_.showIn(static_cast<int>(area.x), static_cast<int>(static_cast<float>(height) - area.y - area.height),
                          static_cast<int>(area.width), static_cast<int>(area.height));
    } else {
        drawn = scene_->draw(app, area, height, seconds);
    }
    // With no world drawn, the fitted area is cleared to grey. The scissor confines that to the
    // area, since a clear ignores the viewport, and the bars stay black.
    if (!drawn) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(area.x), static_cast<GLint>(static_cast<float>(height) - area.y - area.height),
                  static_cast<GLsizei>(area.width), static_cast<GLsizei>(area.height));
        glClearColor(SceneRenderer::emptyGrey, SceneRenderer::emptyGrey, SceneRenderer::emptyGrey, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    // The overlay moves in game time: 0.016 seconds at a clock scale of 0.5 counts as 0.008.
    overlay_->draw(app, fitted, width, height, seconds * app.clock().scale);
    // While the cursor is locked it points at nothing, so no widget is shown hovered or pressed.
    PointerLook look = input_.locked() ? PointerLook{} : input_.look();
    ui_->draw(app, fitted, width, height, look);
}

void WindowSession::present() {
    if (renderScale_.automatic()) {
        // OpenGL calls return before the drawing is done; waiting makes the time cover the drawing
        // itself. It is taken before the swap, so that a wait for the screen's refresh is not
        // counted.
        glFinish();
        renderScale_.drawingTook(std::chrono::duration<double>(std::chrono::steady_clock::now() - drawBegan_).count());
    }
    SDL_GL_SwapWindow(window_);
}

std::vector<std::uint8_t> WindowSession::readPixels(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
    std::vector<std::uint8_t> upsideDown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer's contents are undefined after a swap, so this has to run before present().
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    // OpenGL's rows start at the bottom.
    std::vector<std::uint8_t> pixels(upsideDown.size());
    // Rows are copied in reverse order: of three rows, the picture's row 0 comes from row 2 as
    // read.
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(upsideDown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row),
                    row, pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the frame is opaque
    return pixels;
}

std::string WindowSession::capture(const std::filesystem::path& file) const {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels = readPixels(width, height);
    return writePng(file, width, height, pixels);
}

}  // namespace commando::window
