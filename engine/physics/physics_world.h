#pragma once

namespace engine {

class World;

// Placeholder until the physics layer lands.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world) : world_(world) {}
    void step(float dt) { (void)dt; (void)world_; }
    static PhysicsWorld& current();

private:
    World& world_;
};

}  // namespace engine
