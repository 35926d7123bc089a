#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace kit {

// Loads a scene by name behind its own loading screen: a background and a tip picked at random from
// its lists, and a progress bar that fills with the asynchronous load until the new scene replaces
// the current one. The screen is a child object the loader builds when it is created, hidden until
// a load begins (and again once it is done, for a loader kept across loads).
class SceneLoader : public engine::Component {
    ENGINE_COMPONENT(SceneLoader)
public:
    std::vector<std::string> backgrounds;  // picture names
    std::vector<std::string> tips;

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void update() override;

    // Starts loading the scene. A request while a load is under way is ignored (an ordinary line);
    // a name that is not in the build is an error line and loads nothing. Whether a load began.
    bool loadScene(std::string_view name);
    bool loading() const { return operation_ && !operation_->isDone; }
    const std::string& sceneName() const { return sceneName_; }

    // The loader of the loaded scenes; none (with an error line) when there is none.
    static SceneLoader* find();

    // The loading screen's parts, built at creation.
    engine::GameObject* screen() const { return screen_.get(); }
    engine::Image* background() const { return background_.get(); }
    engine::Text* tip() const { return tip_.get(); }
    engine::Image* progressBar() const { return progressBar_.get(); }

private:
    void buildScreen();
    const std::string& pick(const std::vector<std::string>& from);

    std::shared_ptr<engine::LoadOperation> operation_;
    std::string sceneName_;
    engine::Ref<engine::GameObject> screen_;
    engine::Ref<engine::Image> background_;
    engine::Ref<engine::Text> tip_;
    engine::Ref<engine::Image> progressBar_;
};

}  // namespace kit
