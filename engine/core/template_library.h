#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/template.h"

namespace engine {

// The templates of one run by name: what a template field set by name (in a scene file, by the
// runner) copies from. Registering a name again replaces its template.
class TemplateLibrary {
public:
    void add(Template from);
    const Template* find(std::string_view name) const;
    const std::vector<Template>& templates() const { return templates_; }

    // The running app's library (a per-run service).
    static TemplateLibrary& current();

private:
    std::vector<Template> templates_;
};

}  // namespace engine
