#include "engine/core/world.h"
#include "engine/ui/widget.h"
#include "scenes/build_scenes.h"
#include "tests/support/app_fixture.h"

namespace {

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every widget rectangle of an object and its children.
void collect(const engine::GameObject& object, std::vector<std::pair<std::string, engine::Rect>>& into) {
    for (const engine::Widget* widget : object.getComponents<engine::Widget>()) into.emplace_back(object.name(), widget->rect);
    for (int i = 0; i < object.childCount(); ++i) collect(*object.child(i), into);
}

class GunStoreLayout : public AppTest {};

// The gun store's browse arrows stand clear of every item's stat bars, so neither hides the other.
TEST_F(GunStoreLayout, TheArrowsStandClearOfTheStatBars) {
    commando::addBuildScenes(app.scenes(), app.configuration());
    app.scenes().openNow("Store");
    // The store is inactive at the start: it is reached from the canvas, which is not.
    engine::GameObject* canvas = app.world().find("Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::GameObject* store = nullptr;
    for (int i = 0; i < canvas->childCount(); ++i)
        if (canvas->child(i)->name() == "Gun Store") store = canvas->child(i);
    ASSERT_NE(store, nullptr);
    std::vector<std::pair<std::string, engine::Rect>> bars;
    for (int i = 0; i < store->childCount(); ++i)
        if (store->child(i)->name().ends_with("Characteristics")) collect(*store->child(i), bars);
    ASSERT_FALSE(bars.empty());
    for (const char* arrow : {"Left Button", "Right Button"}) {
        std::vector<std::pair<std::string, engine::Rect>> rects;
        engine::GameObject* button = nullptr;
        for (int i = 0; i < store->childCount(); ++i)
            if (store->child(i)->name() == arrow) button = store->child(i);
        ASSERT_NE(button, nullptr) << arrow;
        collect(*button, rects);
        for (const auto& [name, rect] : rects)
            for (const auto& [barName, bar] : bars) EXPECT_FALSE(overlap(rect, bar)) << arrow << " over " << barName;
    }
}

}  // namespace
