/*
 * Fills a given scene with a fixed set of 3D objects and canvas widgets whose places and colours
 * are written out as constants, so what is drawn can be looked up by position. The render settings
 * are changed first, then come the camera, the lights, the primitives and particles, and last the
 * canvas with its widgets. Every object is created through the scene passed in, while the sky and
 * ambient mode go into the shared current render settings and so reach beyond that scene. With no
 * extra rows the content is the same on each call.
 */
#pragma once

#include <string>

#include "engine/run/app.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

// A scene with something of every kind the window draws: a camera over lit primitives with a sky,
// particles, and one widget of each kind at known places on the canvas. extraRows adds rows of boxes
// and of labelled buttons, for the benchmark's busy frame.
namespace showcase {

// Named here so that code including the header can refer to the same values that the scene is
// built with.
inline constexpr engine::Color red{0.8f, 0.1f, 0.1f, 1};
inline constexpr engine::Color green{0.1f, 0.8f, 0.2f, 1};
inline constexpr engine::Color yellow{0.95f, 0.85f, 0.1f, 1};
inline constexpr engine::Color sky{0.25f, 0.45f, 0.9f, 1};

inline engine::MeshRenderer& primitive(engine::Scene& scene, std::string name, engine::MeshRenderer::Shape shape,
                                       engine::Vector3 position, engine::Vector3 size, engine::Color color) {
    engine::GameObject& object = scene.createObject(std::move(name));
    object.transform().setPosition(position);
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.shape = shape;
    renderer.size = size;
    // The name was moved into the object above, so it is read back from there; each primitive gets
    // a material of its own, and recolouring one leaves the others alone.
    renderer.material = engine::Material::create(object.name() + " material", color);
    return renderer;
}

inline void build(engine::Scene& scene, int extraRows = 0) {
    using Shape = engine::MeshRenderer::Shape;
    // A reference to the shared settings, not a copy: the two fields set below change, and the
    // others keep whatever they held before.
    engine::RenderSettings& look = engine::RenderSettings::current();
    look.skybox = engine::Material::create("sky", sky);
    look.ambientMode = engine::AmbientMode::Trilight;

    engine::GameObject& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 2, -8});
    eye.transform().lookAt({0, 1, 0});
    auto& camera = eye.addComponent<engine::Camera>();
    camera.fieldOfView = 60;
    camera.farClipPlane = 200;

    engine::GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    auto& light = sun.addComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.intensity = 1;
    engine::GameObject& lamp = scene.createObject("Lamp");
    lamp.transform().setPosition({-3, 2, -1});
    auto& point = lamp.addComponent<engine::Light>();
    point.color = {1, 0.8f, 0.5f, 1};
    // The reach takes in the crate and the ball, whose centres are about 3.3 and 2.4 away, but not
    // the centre of the guard at about 6.4.
    point.range = 6;

    // The four solid shapes below have a y of half their height, which puts them on the ground at
    // 0: the ball is 1.5 high and sits at 0.75.
    primitive(scene, "Ground", Shape::Plane, {0, 0, 0}, {40, 1, 40}, {0.4f, 0.5f, 0.35f, 1});
    primitive(scene, "Crate", Shape::Box, {0, 1, 0}, {2, 2, 2}, red);
    primitive(scene, "Ball", Shape::Sphere, {-3, 0.75f, 1}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.9f, 0.9f, 1});
    primitive(scene, "Guard", Shape::Capsule, {3, 1, 1}, {1, 2, 1}, {0.3f, 0.3f, 0.8f, 1});
    primitive(scene, "Barrel", Shape::Cylinder, {4.5f, 0.5f, -1}, {0.8f, 1, 0.8f}, {0.6f, 0.4f, 0.2f, 1});
    // Each row runs from x = -10 to 9, one unit further back than the last, with green rising from
    // 0.5 to 0.88 along it. Zero or a negative count adds nothing.
    for (int row = 0; row < extraRows; ++row)
        for (int i = 0; i < 20; ++i)
            primitive(scene, "Row box", Shape::Box, {-10.0f + static_cast<float>(i), 0.5f, 4.0f + static_cast<float>(row)},
                      {0.8f, 0.8f, 0.8f}, {0.5f, 0.5f + 0.02f * static_cast<float>(i), 0.6f, 1});
    engine::GameObject& sparks = scene.createObject("Sparks");
    sparks.transform().setPosition({2, 2, -2});
    sparks.addComponent<engine::ParticleSystem>().emissionRate = 200;

    engine::GameObject& canvas = scene.createObject("Canvas");
    // Rectangles are given in canvas coordinates even for nested widgets; the parent sets the
    // place in the hierarchy and is not added to the numbers.
    auto image = [&](std::string name, engine::Rect rect, engine::Color color, engine::GameObject* parent) -> engine::Image& {
        auto& picture = scene.createObject(std::move(name), parent).addComponent<engine::Image>();
        picture.rect = rect;
        picture.color = color;
        return picture;
    };
    image("Red", {20, 20, 120, 60}, red, &canvas);
    auto& bar = image("Bar", {20, 100, 200, 40}, green, &canvas);
    bar.type = engine::ImageType::Filled;
    bar.setFillAmount(0.25f);

    auto toggle = [&](std::string name, engine::Rect rect, bool on) {
        auto& t = scene.createObject(std::move(name), &canvas).addComponent<engine::Toggle>();
        t.rect = rect;
        t.setIsOn(on);
        return &t;
    };
    toggle("Toggle on", {20, 160, 40, 40}, true);
    toggle("Toggle off", {80, 160, 40, 40}, false);
    // Toggles with a picture of their own, the picture added after the toggle.
    for (bool on : {true, false}) {
        // Continues the row of toggles in steps of 60: x = 20, 80, then 140 and 200, each 40 wide
        // with a gap of 20.
        engine::Toggle* pictured = toggle(on ? "Pictured on" : "Pictured off", {on ? 140.0f : 200.0f, 160, 40, 40}, on);
        auto& box = pictured->gameObject().addComponent<engine::Image>();
        box.rect = pictured->rect;
        box.color = {0.1f, 0.1f, 0.4f, 1};
    }

    auto& slider = scene.createObject("Volume", &canvas).addComponent<engine::Slider>();
    slider.rect = {20, 220, 200, 30};
    slider.setValue(0.75f);

    engine::GameObject& play = scene.createObject("Play", &canvas);
    play.addComponent<engine::Button>().rect = {20, 270, 160, 50};
    auto& label = scene.createObject("Label", &play).addComponent<engine::Text>();
    label.rect = {20, 270, 160, 50};
    label.text = "Play";
    label.fontSize = 24;
    label.alignment = engine::TextAlignment::Center;
    // The label covers the whole button, so it is kept out of raycasts to leave the pointer to the
    // button.
    label.raycastTarget = false;

    image("Shade", {1000, 500, 200, 100}, engine::Color::black(), &canvas);
    engine::GameObject& faded = scene.createObject("Faded", &canvas);
    faded.addComponent<engine::CanvasGroup>().alpha = 0.5f;
    // Opaque white over the black shade at the same rectangle: the half alpha comes only from the
    // group on the parent, so ordinary blending gives a mid grey. Moving either rectangle would
    // lose that known backdrop.
    image("Faded picture", {1000, 500, 200, 100}, engine::Color::white(), &faded);

    engine::GameObject& list = scene.createObject("List", &canvas);
    auto& view = list.addComponent<engine::ScrollView>();
    view.rect = {900, 100, 200, 100};
    engine::GameObject& content = scene.createObject("Content", &list);
    view.content = content;
    // Taller than its view on purpose of scrolling: it spans y = 40 to 340 while the view covers
    // 100 to 200, so parts lie outside both above and below.
    image("Entry", {900, 40, 200, 300}, yellow, &content);

    for (int row = 0; row < extraRows; ++row)
        for (int i = 0; i < 10; ++i) {
            // Ten columns end at x = 896, just short of the list at 900. Rows wrap after twelve to
            // stay on the canvas: row 11 ends at y = 664, and row 12 lands on row 0 again at 380.
            engine::Rect cell{300.0f + 60.0f * static_cast<float>(i), 380.0f + 24.0f * static_cast<float>(row % 12), 56, 20};
            engine::GameObject& entry = scene.createObject("Entry button", &canvas);
            entry.addComponent<engine::Button>().rect = cell;
            auto& text = scene.createObject("Entry label", &entry).addComponent<engine::Text>();
            text.rect = cell;
            // Numbers run on across rows and do not restart at the wrap: row 13, column 4 reads
            // 134.
            text.text = std::to_string(row * 10 + i);
            text.alignment = engine::TextAlignment::Center;
        }
}

}  // namespace showcase
