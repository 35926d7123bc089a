/*
 * Keeps templates in a list searched by name, where add erases the old entry before appending, so
 * names stay unique.
 */
#include "engine/core/template_library.h"

#include <algorithm>

#include "engine/core/run_services.h"

namespace engine {

void TemplateLibrary::add(Template from) {
    std::erase_if(templates_, [&](const Template& t) { return t.name == from.name; });
    templates_.push_back(std::move(from));
}

// The pointer leads into templates_, so use it before the next add.
const Template* TemplateLibrary::find(std::string_view name) const {
    for (const Template& t : templates_)
        if (t.name == name) return &t;
    return nullptr;
}

TemplateLibrary& TemplateLibrary::current() { return RunServices::current().get<TemplateLibrary>(); }

}  // namespace engine
