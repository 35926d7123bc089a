#pragma once

namespace engine {

// Placeholder until the input layer lands.
class Input {
public:
    void sampleFrame() {}
    static Input& current();
    static void setCurrent(Input* input);
};

}  // namespace engine
