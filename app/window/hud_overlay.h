#pragma once

#include <cstdint>
#include <vector>

#include "app/window/canvas_viewport.h"
#include "app/window/gl.h"
#include "app/window/gl_program.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {
class App;
}

namespace commando::window {

// What the window lays over the 3D picture before the interface, from the game's state: the sniper
// scope while the rifle aims (the view dark outside its round glass, a cross-hair across it), a red
// flash each time the player is hurt that settles to a red rim as hurt as the player is, arrows
// round the middle pointing towards whoever shot the player (fading; in a scene without a damage
// overlay), the arrows of the damage overlay's indicators at their turn, and the objective marker's
// pointer. Needs a current OpenGL context.
class HudOverlay {
public:
    HudOverlay();
    ~HudOverlay();
    HudOverlay(const HudOverlay&) = delete;
    HudOverlay& operator=(const HudOverlay&) = delete;

    // seconds: game seconds since the last drawing (the flash and arrows stand still while paused).
    void draw(engine::App& app, const CanvasViewport& viewport, int windowWidth, int windowHeight, float seconds);

    // Whether the scope shows: the player aims the sniper rifle with a zoom.
    static bool scopeShown(engine::App& app);

    // The sources of its shaders (GlProgram puts the dialect's lines in front).
    static const char* vertexBody();
    static const char* fragmentBody();

    static constexpr float scopeRadius = 0.46f;  // of the canvas height
    static constexpr float flashFadePerSecond = 1.6f;
    static constexpr float arrowSeconds = 1.5f;

private:
    struct Vertex {
        float x, y, r, g, b, a;
    };
    struct Arrow {
        engine::Vector3 from;  // the attacker's place
        float left = 0;        // seconds to go
    };

    void watchHealth(engine::App& app, float seconds);
    void takeShots(engine::App& app, float seconds);
    void scope();
    void hurt();
    void arrows(engine::App& app);
    void arrow(float degrees, float alpha);  // 0 up, turning anticlockwise like a widget's rotation
    void objectivePointer(engine::App& app);
    void ring(float inner, float outer, engine::Color inside, engine::Color outside);
    void rect(float x, float y, float w, float h, engine::Color c);
    void triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Color color);

    GlProgram program_;
    GLuint array_ = 0, buffer_ = 0;
    std::vector<Vertex> batch_;
    engine::Rect area_;  // the canvas in window pixels
    float flash_ = 0;
    const void* watched_ = nullptr;  // the player's health the flash and rim belong to
    float lastHitPoints_ = -1;
    float hurtShare_ = 0;  // 0 unhurt .. 1 at death's door
    std::vector<Arrow> arrows_;
    std::uint64_t seenEvents_ = 0;
};

}  // namespace commando::window
