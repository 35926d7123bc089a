/*
 * Turns the interface of the loaded scenes into textured triangles, gathered in one batch and
 * drawn with one small shader program. draw() sets the frame's state and walks the objects; their
 * widgets end in fill(), pictureFill() or text(), which scale canvas rectangles to window pixels
 * and append quads. flush() sends the batch out before anything that holds for a whole draw call
 * changes: the scissor rectangle, the texture, or the contents of the text atlas. Nothing is
 * sorted and there is no depth test, so the order of appending is the order on screen. The helpers
 * read the viewport, window height and pointer look that draw() stored, so they belong inside it.
 */
#include "app/window/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_cast.h"
#include "engine/run/app.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "damage/damage_arrow.h"
#include "kit/minimap/minimap.h"
#include "kit/widgets/sprite_widget.h"

namespace commando::window {

namespace {

// Window pixels become clip space with y turned over: in a window 800 wide, x 0 gives -1, 400
// gives 0 and 800 gives 1, while y 0 gives 1, the top edge.
const char* uiVertex = R"(layout(location = 0) in vec2 position;  // window pixels, origin top-left
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 windowSize;
out vec2 textureUv;
out vec4 tint;
void main() {
    gl_Position = vec4(position.x / windowSize.x * 2.0 - 1.0, 1.0 - position.y / windowSize.y * 2.0, 0.0, 1.0);
    textureUv = uv;
    tint = color;
}
)";

// Solid rectangles, pictures and words all go through this one product of tint and texel, so they
// can share a program and, where the texture is the same, a batch.
const char* uiFragment = R"(in vec2 textureUv;
in vec4 tint;
uniform sampler2D picture;
out vec4 fragment;
void main() {
    fragment = tint * texture(picture, textureUv);
}
)";

engine::Color scaledRgb(engine::Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

// Rectangles that do not meet give a size of 0, not a negative one, which glScissor would refuse:
// spans 0 to 100 and 150 to 200 give left 150, right 100 and so width 0.
engine::Rect intersect(const engine::Rect& a, const engine::Rect& b) {
    float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

}  // namespace

UiRenderer::UiRenderer() : UiRenderer(TextureCache::findFolder()) {}

UiRenderer::UiRenderer(std::optional<std::filesystem::path> textureFolder)
    : program_(uiVertex, uiFragment), texts_(TextCache::findFont()), pictures_(std::move(textureFolder)) {
    glGenVertexArrays(1, &array_);
    glBindVertexArray(array_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound when each attribute is set, so buffer_ must be
    // bound before these calls. flush() can then refill it without describing the layout again.
    // The indices 0, 1 and 2 match the locations in uiVertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Four floats are read from r onwards and two each from x and u, so the fields of Vertex must
    // keep their order.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

std::vector<ShaderSources> UiRenderer::shaderSources() { return {{"interface", uiVertex, uiFragment}}; }

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &array_);
}

// The first case that fits wins: not interactive, then pressed, then hovered, so a widget held
// under the pointer looks pressed. The button face's 0.85 becomes 0.51 at half alpha when not
// interactive, 0.595 when pressed and 0.895 when hovered.
engine::Color UiRenderer::stateTint(engine::Color color, const engine::Selectable* selectable, PointerLook look) {
    if (!selectable) return color;
    if (!selectable->interactive()) return {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a * 0.5f};
    if (look.pressed == selectable) return scaledRgb(color, 0.7f);
    // The white it moves towards carries the colour's own alpha, so hovering brightens a widget
    // without making it more opaque.
    if (look.hovered == selectable) return lerp(color, engine::Color{1, 1, 1, color.a}, 0.3f);
    return color;
}

void UiRenderer::draw(engine::App& app, const CanvasViewport& viewport, int windowWidth, int windowHeight, PointerLook look) {
    // Stored before the first setClip(), which already needs the viewport and the window height.
    viewport_ = viewport;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    look_ = look;
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("windowSize"), static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    glUniform1i(program_.uniform("picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(array_);
    const engine::Rect canvas{0, 0, engine::Camera::screenWidth, engine::Camera::screenHeight};
    // Makes the next setClip() set the scissor even if the clip equals the last one: the scissor
    // test was switched off after the previous frame, and the same canvas rectangle may now cover
    // other pixels.
    clipSet_ = false;
    setClip(canvas);
    const engine::SceneManager& scenes = app.scenes();
    for (const engine::Scene* scene : {&scenes.active(), &scenes.survivors()})
        for (const engine::GameObject* root : scene->rootObjects()) walk(*root, 1.0f, &canvas);
    // The walk may have ended inside a scroll view; the immediate-mode controls get the whole
    // canvas again.
    setClip(canvas);
    immediateGui();
    // The last batch must go out while its scissor rectangle is still in force, and before the
    // text cache is told that the frame is over.
    flush();
    glDisable(GL_SCISSOR_TEST);
    clipSet_ = false;
    texts_.endFrame();
}

// Alpha is handed down by value, so a group dims its own branch and not its siblings: a group at
// 0.5 inside another at 0.5 draws at 0.25. An inactive object, or an alpha of 0, leaves out the
// whole branch.
void UiRenderer::walk(const engine::GameObject& object, float alpha, const engine::Rect* clip) {
    if (!object.activeInHierarchy()) return;
    for (const engine::CanvasGroup* group : object.getComponents<engine::CanvasGroup>())
        if (group->enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (alpha <= 0) return;
    // Set again for each object, because a sibling walked before may have left a scroll view's
    // narrower clip behind. It costs nothing when the clip is unchanged.
    setClip(*clip);
    drawWidgets(object, alpha);
    // A scroll view shows its branch only inside its own rectangle.
    engine::Rect inner;
    if (const auto* view = object.getComponent<engine::ScrollView>(); view && view->enabled()) {
        // The object's own widgets were drawn above under the outer clip; only the children get
        // the narrower one. They hold a pointer to inner, which lives until their walks return.
        // Intersecting keeps a nested view inside its outer one.
        inner = intersect(*clip, view->rect);
        clip = &inner;
    }
    for (const engine::GameObject* child : object.children()) walk(*child, alpha, clip);
}

void UiRenderer::drawWidgets(const engine::GameObject& object, float alpha) {
    const engine::Selectable* selectable = object.getComponent<engine::Selectable>();
    const engine::Image* image = nullptr;
    // The last enabled image is kept, only as a sign that a button or toggle on this object has a
    // picture and needs no drawn face.
    for (const engine::Image* candidate : object.getComponents<engine::Image>())
        if (candidate->enabled()) image = candidate;
    // Toggle marks wait here until the other components are drawn, since an image later in the
    // list would otherwise cover them.
    std::vector<std::pair<const engine::Toggle*, engine::Rect>> marks;
    for (const auto& component : object.components()) {
        if (!component->alive() || !component->enabled()) continue;
        if (const auto* picture = engine::componentCast<const engine::Image>(component.get())) {
            // The tint comes from the object's selectable, which is how a button or toggle with a
            // picture shows its hovered and pressed looks.
            engine::Color c = stateTint(picture->color, selectable, look_);
            engine::Rect r = picture->rect;
            // Filled pictures show the fill amount of their width, from the left.
            float shown = picture->type == engine::ImageType::Filled ? picture->fillAmount() : 1.0f;
            // At a fill amount of 0.25 a picture 200 wide is drawn 50 wide, and the same 0.25 goes
            // to pictureFill() as the part of the texture to show, so the picture is cut off and
            // not squeezed.
            r.width *= shown;
            // An image naming a sprite shows that picture tinted by its colour; one whose file is
            // missing shows its colour alone.
            if (const TextureCache::Texture* sprite = pictures_.find(picture->sprite)) pictureFill(r, c, alpha, sprite->id, shown);
            else fill(r, c, alpha);
        } else if (const auto* button = engine::componentCast<const engine::Button>(component.get())) {
            if (image) continue;  // the button's picture is its face
            // The edge, then the face inside it: two rectangles rather than a face and four strips.
            const engine::Rect& r = button->rect;
            fill(r, buttonEdge, alpha);
            fill({r.x + 2, r.y + 2, r.width - 4, r.height - 4}, stateTint(buttonFace, button, look_), alpha);
        } else if (const auto* toggle = engine::componentCast<const engine::Toggle>(component.get())) {
            const engine::Rect& r = toggle->rect;
            // A box of 40 by 40 gets a frame 6 wide; one of 10 by 10 would get 1.5, which is
            // raised to 2.
            float inset = std::max(2.0f, std::min(r.width, r.height) * 0.15f);
            engine::Rect inside{r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
            if (image) {
                // The picture is the toggle's box; a mark over it (drawn last) shows it on.
                if (toggle->isOn()) marks.push_back({toggle, inside});
                continue;
            }
            fill(r, toggleFrame, alpha);
            fill(inside, stateTint(toggle->isOn() ? toggleOn : toggleOff, toggle, look_), alpha);
        } else if (const auto* bar = engine::componentCast<const engine::Slider>(component.get())) {
            slider(bar->rect, bar->normalizedValue(), stateTint(sliderHandle, bar, look_), alpha);
        } else if (const auto* label = engine::componentCast<const engine::Text>(component.get())) {
            text(label->text, label->rect, label->fontSize, label->alignment, label->color, alpha);
        } else if (const auto* map = engine::componentCast<const kit::MiniMap>(component.get())) {
            miniMap(*map, alpha);
        } else if (const auto* sprite = engine::componentCast<const kit::SpriteWidget>(component.get())) {
            // The damage overlay's arrows turn, and are drawn by the window's HUD overlay.
            if (!object.getComponent<commando::UIDamageIndicator>()) fill(sprite->rect, sprite->color, alpha);
        }
    }
    for (const auto& [toggle, inside] : marks) fill(inside, stateTint(toggleOn, toggle, look_), alpha);
}

// In a rectangle 120 by 24 at fraction 0.5 the track is 8 high and starts 8 down, its fill is 60
// wide, and the handle is 12 wide from 54 to 66. At fractions 0 and 1 half the handle stands out
// beyond the track.
void UiRenderer::slider(const engine::Rect& r, float fraction, engine::Color handleColor, float alpha) {
    engine::Rect track{r.x, r.y + r.height / 3, r.width, r.height / 3};
    fill(track, sliderTrack, alpha);
    fill({track.x, track.y, track.width * fraction, track.height}, sliderFill, alpha);
    float handle = std::max(r.height * 0.5f, 6.0f);
    fill({r.x + r.width * fraction - handle / 2, r.y, handle, r.height}, handleColor, alpha);
}

void UiRenderer::miniMap(const kit::MiniMap& map, float alpha) {
    const engine::Rect& r = map.rect;
    // An image on the same object takes the place of the plain background.
    if (!map.gameObject().getComponent<engine::Image>()) fill(r, mapBackground, alpha);
    // Markers beyond the map's range are left off (one kept on the map stands at its edge).
    auto dot = [&](engine::Vector2 at, engine::Color color) {
        // The test is on the marker's middle, so a dot near the edge may reach over it by up to
        // half its size.
        if (!r.contains(at)) return;
        fill({at.x - mapMarkerSize / 2, at.y - mapMarkerSize / 2, mapMarkerSize, mapMarkerSize}, color, alpha);
    };
    for (const kit::MiniMap::Entry& marker : map.markers())
        dot(marker.onMap, marker.icon == "objective" ? mapObjective : mapMarker);
    if (map.centre) dot(r.centre(), mapCentre);
}

void UiRenderer::immediateGui() {
    for (const engine::ImmediateGui::Control& control : engine::ImmediateGui::current().controls()) {
        if (control.kind == engine::ImmediateGui::Kind::Label) {
            text(control.text, control.rect, guiFontSize, engine::TextAlignment::Left, guiLabel, 1);
        } else {
            float span = control.maxValue - control.minValue;
            // A range without width would divide by zero and shows as empty. A value of 5 between
            // 0 and 20 gives 0.25, and values outside the range stop at its ends.
            float fraction = span != 0 ? std::clamp((control.value - control.minValue) / span, 0.0f, 1.0f) : 0.0f;
            slider(control.rect, fraction, sliderHandle, 1);
        }
    }
}

void UiRenderer::fill(const engine::Rect& canvasRect, engine::Color color, float alpha) {
    if (canvasRect.width <= 0 || canvasRect.height <= 0) return;
    color.a *= alpha;
    if (color.a <= 0) return;
    // Both corners get the same texture position, so the whole rectangle samples one spot of the
    // atlas and can share a batch with the texts. This relies on batchTexture_ being 0, as
    // pictureFill() leaves it.
    quad(viewport_.toWindow(canvasRect), color, TextCache::whiteU, TextCache::whiteV, TextCache::whiteU, TextCache::whiteV);
}

void UiRenderer::pictureFill(const engine::Rect& canvasRect, engine::Color color, float alpha, GLuint texture, float shownWidth) {
    if (canvasRect.width <= 0 || canvasRect.height <= 0) return;
    color.a *= alpha;
    if (color.a <= 0) return;
    // One draw call has one texture, so quads waiting for the atlas go out before the picture's
    // texture is set.
    if (batchTexture_ != texture) flush();
    batchTexture_ = texture;
    quad(viewport_.toWindow(canvasRect), color, 0, 0, shownWidth, 1);
    // The texts and fills that follow draw from the atlas again.
    flush();
}

void UiRenderer::text(const std::string& words, const engine::Rect& canvasRect, int fontSize, engine::TextAlignment alignment,
                      engine::Color color, float alpha) {
    if (words.empty()) return;
    engine::Rect area = viewport_.toWindow(canvasRect);
    // Text is requested at its size in window pixels, so the glyphs are not stretched: size 14 at
    // scale 1.5 asks for 21.
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * viewport_.scale)));
    int wrap = static_cast<int>(area.width);
    TextCache::Placement placed = texts_.get(words, pixelSize, wrap, alignment);
    // A miss while the atlas is not full has some other cause, which starting over would not help.
    if (!placed.found && texts_.full()) {
        // Draw what uses the atlas now, then make room.
        flush();
        // Waiting quads point into the atlas, so they have to be drawn before it is emptied. There
        // is one retry; words that still find no place are left out.
        texts_.startOver();
        placed = texts_.get(words, pixelSize, wrap, alignment);
    }
    if (!placed.found) return;
    float w = static_cast<float>(placed.width), h = static_cast<float>(placed.height);
    float x = area.x;
    if (alignment == engine::TextAlignment::Center) x += (area.width - w) / 2;
    if (alignment == engine::TextAlignment::Right) x += area.width - w;
    // One line sits in the middle of its rectangle; a wrapped block starts at the top.
    float y = h <= area.height && h < static_cast<float>(pixelSize) * 2 ? area.y + (area.height - h) / 2 : area.y;
    engine::Color c = color;
    c.a *= alpha;
    // Whole-pixel positions line the atlas texels up with the window's pixels, as the quad has the
    // size of the placed text.
    quad({std::round(x), std::round(y), w, h}, c, placed.u0, placed.v0, placed.u1, placed.v1);
}

// The corners run a, b, d, e clockwise from the top left; the two triangles a b d and a d e share
// the diagonal.
void UiRenderer::quad(const engine::Rect& r, engine::Color c, float u0, float v0, float u1, float v1) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
    Vertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    batch_.insert(batch_.end(), {a, b, d, a, d, e});
}

void UiRenderer::setClip(const engine::Rect& clip) {
    if (clipSet_ && clip == clip_) return;
    // The waiting quads belong to the old clip and must be drawn before it is replaced.
    flush();
    clip_ = clip;
    clipSet_ = true;
    engine::Rect r = viewport_.toWindow(clip);
    glEnable(GL_SCISSOR_TEST);
    // OpenGL counts scissor rows from the bottom: in a window 600 high, a clip 200 high starting
    // 100 down begins at row 300.
    glScissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(static_cast<float>(windowHeight_) - r.y - r.height)),
              static_cast<GLsizei>(std::ceil(r.width)), static_cast<GLsizei>(std::ceil(r.height)));
}

void UiRenderer::flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_ : texts_.texture());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
    // Back to the atlas, which fill() and text() take for granted.
    batchTexture_ = 0;
}

}  // namespace commando::window
