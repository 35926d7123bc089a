#pragma once

#include <functional>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class GameObject;

// A named factory (prefab): fills a fresh object with its components, fields and children.
struct Template {
    std::string name;
    std::function<void(GameObject&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// A copy of a template: a new object named after it, placed in the world (under parent when given,
// keeping the placement as local). The copy keeps the active flag its template gives it, so an object
// cache can hold inactive copies; the caller activates one when it wants to. An empty template gives
// no object and an error line.
GameObject* instantiate(const Template& from, Vector3 position = {}, Quaternion rotation = {},
                        GameObject* parent = nullptr);

}  // namespace engine
