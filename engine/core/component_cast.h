#pragma once

#include <type_traits>
#include <vector>

namespace engine {

// dynamic_cast<T*>(component), remembered per component class. Looking components up by type is
// the engine's commonest question, and the library's cast compares type names as strings at every
// step that does not match; a class's bases never change, so its answer is worked out once.
template <class T, class From>
    requires std::is_base_of_v<std::remove_const_t<From>, std::remove_const_t<T>>
T* componentCast(From* component) {
    if (!component) return nullptr;
    thread_local std::vector<signed char> isT;  // by class id: 0 not asked yet, 1 yes, -1 no
    const unsigned id = component->classId();
    if (id >= isT.size()) isT.resize(id + 1, 0);
    if (isT[id] == 0) isT[id] = dynamic_cast<T*>(component) ? 1 : -1;
    // Component classes derive without virtual inheritance, so the plain cast down is exact.
    return isT[id] > 0 ? static_cast<T*>(component) : nullptr;
}

}  // namespace engine
