#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

class Transforms : public AppTest {};

void expectAt(const Transform& t, Vector3 expected) {
    Vector3 p = t.position();
    EXPECT_NEAR(p.x, expected.x, 1e-5f);
    EXPECT_NEAR(p.y, expected.y, 1e-5f);
    EXPECT_NEAR(p.z, expected.z, 1e-5f);
}

// Each read comes after the reads before it, so a kept world placement that missed a change
// anywhere in the chain shows as a wrong position.
TEST_F(Transforms, WorldPlacementsFollowEveryChangeInTheChain) {
    GameObject& root = make("root");
    GameObject& child = make("child", &root);
    GameObject& grandchild = make("grandchild", &child);
    root.transform().setLocalPosition({10, 0, 0});
    root.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({1, 0, 0});
    grandchild.transform().setLocalPosition({0, 1, 0});
    Transform& leaf = grandchild.transform();
    expectAt(child.transform(), {12, 0, 0});
    expectAt(leaf, {12, 2, 0});
    expectAt(leaf, {12, 2, 0});

    root.transform().setLocalPosition({0, 0, 0});
    expectAt(leaf, {2, 2, 0});
    child.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    expectAt(leaf, {2, 1, 0});
    EXPECT_NEAR(leaf.lossyScale().y, 1, 1e-6f);
    root.transform().setLocalEulerAngles({0, 180, 0});
    expectAt(child.transform(), {-2, 0, 0});
    expectAt(leaf, {-2, 1, 0});
    root.transform().setLocalEulerAngles({0, 0, 0});

    // Moved to another parent, it keeps its local placement under the new one.
    GameObject& other = make("other");
    other.transform().setLocalPosition({0, 0, 5});
    expectAt(leaf, {2, 1, 0});
    grandchild.setParent(&other);
    expectAt(leaf, {0, 1, 5});
    other.transform().translate({1, 0, 0});
    expectAt(leaf, {1, 1, 5});
    grandchild.setParent(nullptr);
    expectAt(leaf, {0, 1, 0});

    // Setting a world position under a moved parent lands there.
    child.transform().setPosition({3, 3, 3});
    expectAt(child.transform(), {3, 3, 3});
    root.transform().setLocalPosition({1, 0, 0});
    expectAt(child.transform(), {4, 3, 3});
}

}  // namespace
