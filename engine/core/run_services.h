#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

// The per-run services of the layers above the core (render settings, audio state, the kit's SDK
// stand-ins): each is made on first use and freed with the run that owns this registry.
class RunServices {
public:
    RunServices() = default;
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    template <class T>
    T& get() {
        auto found = services_.find(std::type_index(typeid(T)));
        if (found == services_.end())
            found = services_.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
        return *static_cast<T*>(found->second.get());
    }
    void clear() { services_.clear(); }

    // The running app's services. Outside a run (no App is current) it throws NoCurrentRun:
    // there is no stand-in to fall back on.
    static RunServices& current();
    static void setCurrent(RunServices* services);

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
