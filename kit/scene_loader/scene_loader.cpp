/*
 * Shows a loading screen while another scene loads in the background. onCreated() builds the
 * screen hidden; loadScene() starts the load, fills the screen with random picks and shows it;
 * update() then moves the bar until the operation is done and hides the screen. operation_ ties
 * these together: it is set while a load is being followed and empty otherwise.
 */
#include "kit/scene_loader/scene_loader.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/widget_fields.h"

namespace kit {

namespace {
// The asynchronous load reports this much progress when the scene is ready to replace the old one.
constexpr float readyProgress = 0.9f;
constexpr float width = engine::Camera::screenWidth;
constexpr float height = engine::Camera::screenHeight;
}  // namespace

void SceneLoader::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, backgrounds);
    COMMANDO_FIELD(fields, tips);
    engine::addComputed<bool>(fields, "loading", [this] { return loading(); });
    engine::addComputed<std::string>(fields, "sceneName", [this] { return sceneName_; });
    // Reads the bar's own fill, so it gives 0 when the bar is gone.
    engine::addComputed<float>(fields, "progress", [this] { return progressBar_ ? progressBar_->fillAmount() : 0.0f; });
}

void SceneLoader::onCreated() { buildScreen(); }

void SceneLoader::buildScreen() {
    engine::World& world = gameObject().world();
    engine::GameObject& screen = world.createObject("Loading Screen", &gameObject());
    // Switched off before its parts are added, so none of them shows until loadScene() turns the
    // screen on.
    screen.setActive(false);
    screen_ = screen;

    auto& background = world.createObject("Background", &screen).addComponent<engine::Image>();
    background.rect = {0, 0, width, height};
    background_ = background;

    auto& tip = world.createObject("Tip", &screen).addComponent<engine::Text>();
    tip.rect = {width * 0.1f, height * 0.72f, width * 0.8f, 60};
    tip.alignment = engine::TextAlignment::Center;
    tip.color = engine::Color::white();
    tip.fontSize = 24;
    tip_ = tip;

    auto& bar = world.createObject("Progress Bar", &screen).addComponent<engine::Image>();
    bar.rect = {width * 0.1f, height * 0.88f, width * 0.8f, 24};
    bar.type = engine::ImageType::Filled;
    bar.setFillAmount(0);
    progressBar_ = bar;
}

const std::string& SceneLoader::pick(const std::vector<std::string>& from) {
    // The result is a reference, so an empty list needs a string that outlives the call.
    static const std::string none;
    if (from.empty()) return none;
    return from[static_cast<std::size_t>(engine::Random::current().range(0, static_cast<int>(from.size())))];
}

bool SceneLoader::loadScene(std::string_view name) {
    // loading() turns false as soon as the operation is done, even before update() has cleared it.
    // A request made in between is accepted and replaces the finished operation, and the screen
    // stays up for the new load.
    if (loading()) {
        engine::logInfo("Scene loader: already loading " + sceneName_ + ", request for " + std::string(name) +
                        " ignored");
        return false;
    }
    engine::SceneManager& scenes = gameObject().world().scenes();
    // Checked before anything is changed, so a refused name leaves sceneName_ and the screen as
    // they were.
    if (!scenes.has(name)) {
        engine::logError("Scene loader: scene " + std::string(name) + " is not in the build, nothing loaded");
        return false;
    }
    sceneName_ = std::string(name);
    operation_ = scenes.loadAsync(name);
    // This has to come before the parts are filled in, and the setActive() call below relies on
    // the screen being there. The parts are checked one by one, as each can be destroyed without
    // the screen.
    if (!screen_) buildScreen();  // something destroyed it
    if (background_) background_->sprite = pick(backgrounds);
    if (tip_) tip_->text = pick(tips);
    if (progressBar_) progressBar_->setFillAmount(0);
    screen_->setActive(true);
    return true;
}

void SceneLoader::update() {
    if (!operation_) return;
    // Reached when the loader itself has outlived the load; dropping the operation makes later
    // updates return at once.
    if (operation_->isDone) {
        operation_.reset();
        if (screen_) screen_->setActive(false);
        return;
    }
    // Scaled so that the bar is full when the scene is ready: a progress of 0.45 fills half of it,
    // and 0.9 all of it.
    if (progressBar_) progressBar_->setFillAmount(operation_->progress / readyProgress);
}

SceneLoader* SceneLoader::find() {
    SceneLoader* loader = engine::World::current().findObjectOfType<SceneLoader>();
    if (!loader) engine::logError("There is no active scene loader in the loaded scenes");
    return loader;
}

}  // namespace kit
