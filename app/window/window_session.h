#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "app/window/canvas_viewport.h"
#include "app/window/input_mapping.h"
#include "app/window/input_observer.h"
#include "app/window/render_scale.h"
#include "app/window/soldier_pose.h"
#include "app/window/world_framebuffer.h"

namespace engine {
class App;
}

namespace commando::window {

class HudOverlay;
class SceneRenderer;
class UiRenderer;

// One desktop window with its OpenGL 3.3 core context and renderers: feeds its events into an app
// run and draws that run's state. Only one at a time per process (SDL's video is process-wide).
class WindowSession {
public:
    static constexpr const char* title = "Commando";

    // Opens the window; none when no display (or no OpenGL 3.3) is there, with why in whyNot.
    static std::unique_ptr<WindowSession> open(int width, int height, bool vsync, std::string& whyNot);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Feeds the events that came since the last call; false once the window was closed.
    bool pumpEvents(engine::App& app);
    // Locks the cursor to turn the view with the mouse when the game asks for it or a mission shows
    // its touch controls (Left Alt frees it there to use them with the mouse), else frees it.
    void followCursorLock(engine::App& app);
    // Draws the app's state into the back buffer; secondsSinceLastDraw moves the particles.
    void draw(engine::App& app, float secondsSinceLastDraw);
    // Shows what draw() made.
    void present();
    // The share of the window's resolution the 3D world is drawn at: full unless pinned otherwise
    // or made automatic (RenderScale); the interface is always drawn at full resolution. While it is
    // automatic, each present() waits for the drawing to be done, to time it.
    RenderScale& renderScale() { return renderScale_; }
    // The pixels draw() made, rows top first, red, green, blue, alpha.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;
    // Writes them as a PNG; "" on success, else what went wrong.
    std::string capture(const std::filesystem::path& file) const;

    WindowInput& input() { return input_; }
    // Tells observer (none: nobody) of every input fed from now on.
    void observeInput(InputObserver* observer) { observer_ = observer; }
    CanvasViewport viewport() const;
    // The renderer of the 3D world (its counts of the last drawing).
    const SceneRenderer& sceneRenderer() const { return *scene_; }
    SDL_Window* window() const { return window_; }

private:
    WindowSession() = default;
    // Sends the game to the background (true) or back, as the observer is told.
    void setPaused(engine::App& app, bool paused);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    SoldierPoseBook soldierPoses_;  // the enemies' poses of the frame being drawn
    std::unique_ptr<HudOverlay> overlay_;  // scope, hurt flash, damage arrows: over the scene, under the interface
    std::unique_ptr<UiRenderer> ui_;
    WindowInput input_;
    InputObserver* observer_ = nullptr;
    RenderScale renderScale_;
    WorldFramebuffer world_;  // the world's picture while it is drawn below full resolution
    std::chrono::steady_clock::time_point drawBegan_;
    bool minimised_ = false;
    bool relativeMouse_ = false;
};

}  // namespace commando::window
