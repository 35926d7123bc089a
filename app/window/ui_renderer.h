#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/window/canvas_viewport.h"
#include "app/window/gl.h"
#include "app/window/gl_program.h"
#include "app/window/text_cache.h"
#include "app/window/texture_cache.h"
#include "engine/math/color.h"
#include "engine/ui/rect.h"

namespace engine {
class App;
class GameObject;
class Selectable;
class Text;
}  // namespace engine

namespace kit {
class MiniMap;
}

namespace commando::window {

// Where the pointer is with respect to the interface, for the hover and pressed looks.
struct PointerLook {
    const engine::Selectable* hovered = nullptr;
    const engine::Selectable* pressed = nullptr;  // held down on, and still under the pointer
};

// Draws the interface widgets of the loaded scenes (the active one, then the objects kept across
// loads, depth first, later ones on top) from their canvas rectangles scaled into the window: images
// with their sprites (textures by name), colours and fill amounts, texts, toggles, sliders, buttons with hover and pressed looks,
// canvas groups' alpha, scroll views clipping their content, the mini-map with its markers; then
// the immediate-mode GUI's labels and sliders over them all. Needs a current OpenGL 3.3 core context.
class UiRenderer {
public:
    // Sprites from the game's textures folder.
    UiRenderer();
    // Sprites from this folder (none: every sprite is missing and its image drawn in its colour).
    explicit UiRenderer(std::optional<std::filesystem::path> textureFolder);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The sources of the renderer's program.
    static std::vector<ShaderSources> shaderSources();

    void draw(engine::App& app, const CanvasViewport& viewport, int windowWidth, int windowHeight, PointerLook look);

    // The looks of widgets that bring no picture of their own.
    static constexpr engine::Color buttonFace{0.85f, 0.85f, 0.85f, 1};
    static constexpr engine::Color buttonEdge{0.35f, 0.35f, 0.35f, 1};
    static constexpr engine::Color toggleFrame{0.15f, 0.15f, 0.15f, 1};
    static constexpr engine::Color toggleOff{0.9f, 0.9f, 0.9f, 1};
    static constexpr engine::Color toggleOn{0.2f, 0.75f, 0.3f, 1};
    static constexpr engine::Color sliderTrack{0.25f, 0.25f, 0.25f, 1};
    static constexpr engine::Color sliderFill{0.35f, 0.6f, 0.95f, 1};
    static constexpr engine::Color sliderHandle{0.95f, 0.95f, 0.95f, 1};
    static constexpr engine::Color mapBackground{0.05f, 0.1f, 0.05f, 0.6f};
    static constexpr engine::Color mapMarker{1, 0.3f, 0.2f, 1};
    static constexpr engine::Color mapCentre{1, 1, 1, 1};
    static constexpr engine::Color mapObjective{1, 0.78f, 0.24f, 1};  // the objective guide's marker
    static constexpr float mapMarkerSize = 8;  // canvas pixels
    static constexpr engine::Color guiLabel{1, 1, 1, 1};
    static constexpr int guiFontSize = 14;

    // A widget's colour in the state the pointer leaves it in.
    static engine::Color stateTint(engine::Color color, const engine::Selectable* selectable, PointerLook look);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };

    void walk(const engine::GameObject& object, float alpha, const engine::Rect* clip);
    void drawWidgets(const engine::GameObject& object, float alpha);
    void miniMap(const kit::MiniMap& map, float alpha);
    void immediateGui();
    // A slider's track filled to fraction and its handle in the handle's colour.
    void slider(const engine::Rect& canvasRect, float fraction, engine::Color handle, float alpha);
    // A filled rectangle in canvas coordinates, inside the current clip.
    void fill(const engine::Rect& canvasRect, engine::Color color, float alpha);
    void text(const std::string& text, const engine::Rect& canvasRect, int fontSize, engine::TextAlignment alignment,
              engine::Color color, float alpha);
    // A picture over the rectangle, its left shownWidth (0 to 1) of it, tinted.
    void pictureFill(const engine::Rect& canvasRect, engine::Color color, float alpha, GLuint texture, float shownWidth);
    void quad(const engine::Rect& windowRect, engine::Color color, float u0, float v0, float u1, float v1);
    void setClip(const engine::Rect& clip);
    void flush();

    GlProgram program_;
    GLuint array_ = 0, buffer_ = 0;
    TextCache texts_;
    TextureCache pictures_;
    std::vector<Vertex> batch_;
    GLuint batchTexture_ = 0;  // what the batch draws from; 0: the text atlas
    CanvasViewport viewport_;
    int windowWidth_ = 0, windowHeight_ = 0;
    PointerLook look_;
    engine::Rect clip_;
    bool clipSet_ = false;
};

}  // namespace commando::window
