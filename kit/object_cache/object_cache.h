#pragma once

#include <vector>

#include "engine/core/field_list.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace kit {

// Copies of one template made up front and handed out again and again, so that play creates and
// destroys nothing. A record of scene data (a template and a size) that its owner initialises.
class ObjectCache {
public:
    engine::Template objectTemplate;
    int cacheSize = 10;

    // Makes cacheSize inactive copies, children of holder, named after the template and their index.
    // A second call changes nothing.
    void initialize(engine::GameObject& holder);
    bool initialized() const { return initialized_; }

    // The next copy in rotating order, preferring one that is not active; when every copy is active
    // it logs so and hands out the next one anyway (the longest out). None when there are no copies.
    // Handing out allocates nothing (the line for a full cache aside).
    engine::GameObject* next();

    const std::vector<engine::Ref<engine::GameObject>>& copies() const { return copies_; }
    // The index of the copy handed out last (-1 before the first).
    int lastIndex() const { return cursor_; }

    // objectTemplate, cacheSize, copies (their names), lastIndex.
    void listFields(engine::FieldList& fields);

private:
    std::vector<engine::Ref<engine::GameObject>> copies_;
    int cursor_ = -1;
    bool initialized_ = false;
};

}  // namespace kit
