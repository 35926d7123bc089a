#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/bounds_tree.h"

using namespace engine;

namespace {

// Boxes of mixed sizes scattered over a level, one of them a ground far larger than the rest, as
// scenes have them.
struct Boxes {
    std::uint32_t seed = 2024;
    float next(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    BoundsTree::ItemBox make(std::uint32_t item) {
        const Vector3 at{next(-50, 50), next(0, 4), next(-50, 50)};
        const Vector3 half{next(0.2f, 3), next(0.2f, 3), next(0.2f, 3)};
        return {at - half, at + half, item};
    }
};

// The items a test of every box finds, sorted.
std::vector<std::uint32_t> overlapping(const std::vector<BoundsTree::ItemBox>& boxes, float margin, Vector3 min,
                                       Vector3 max) {
    std::vector<std::uint32_t> found;
    for (const auto& b : boxes)
        if (!(b.max.x + margin < min.x || b.min.x - margin > max.x || b.max.y + margin < min.y ||
              b.min.y - margin > max.y || b.max.z + margin < min.z || b.min.z - margin > max.z))
            found.push_back(b.item);
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::uint32_t> queried(const BoundsTree& tree, Vector3 min, Vector3 max) {
    std::vector<std::uint32_t> found;
    tree.query(min, max, [&](std::uint32_t item) { found.push_back(item); });
    std::sort(found.begin(), found.end());
    return found;
}

// The items whose boxes a ray enters within reach, as the tree hands them out (nearer boxes first
// does not promise an order of the items, so sorted).
std::vector<std::uint32_t> rayVisits(const BoundsTree& tree, Vector3 origin, Vector3 direction, float reach) {
    std::vector<std::uint32_t> found;
    tree.raycast(origin, direction, reach, [&](std::uint32_t item, float&) { found.push_back(item); });
    std::sort(found.begin(), found.end());
    return found;
}

// A tree built from all the boxes at once answers like one filled box by box, and like a test of
// every box, before and after boxes are added (one by one and in a batch too small to rebuild) and
// taken out again.
TEST(BoundsTree, BuiltInOnePassAnswersLikeOneFilledBoxByBox) {
    for (const float margin : {0.0f, 0.5f}) {
        SCOPED_TRACE(margin);
        Boxes source;
        std::vector<BoundsTree::ItemBox> boxes;
        boxes.push_back({{-60, -1, -60}, {60, 0, 60}, 0});  // the ground
        for (std::uint32_t i = 1; i < 600; ++i) boxes.push_back(source.make(i));

        BoundsTree bulk, single;
        std::vector<int> leaves;
        bulk.insertAll(boxes, margin, leaves);
        ASSERT_EQ(leaves.size(), boxes.size());
        std::vector<int> singleLeaves;
        for (const auto& b : boxes) singleLeaves.push_back(single.insert(b.min, b.max, margin, b.item));

        auto check = [&](const char* stage) {
            SCOPED_TRACE(stage);
            ASSERT_EQ(bulk.leafCount(), static_cast<int>(boxes.size()));
            ASSERT_EQ(single.leafCount(), static_cast<int>(boxes.size()));
            Boxes probes;
            probes.seed = 7;
            int nonEmpty = 0;
            for (int i = 0; i < 200; ++i) {
                const BoundsTree::ItemBox probe = probes.make(0);
                const auto expected = overlapping(boxes, margin, probe.min, probe.max);
                nonEmpty += expected.size() > 1 ? 1 : 0;
                EXPECT_EQ(queried(bulk, probe.min, probe.max), expected);
                EXPECT_EQ(queried(single, probe.min, probe.max), expected);

                const Vector3 origin{probes.next(-50, 50), probes.next(1, 6), probes.next(-50, 50)};
                const float angle = probes.next(0, 6.3f);
                const Vector3 direction = Vector3{std::cos(angle), probes.next(-0.3f, 0.1f), std::sin(angle)}.normalized();
                EXPECT_EQ(rayVisits(bulk, origin, direction, 80), rayVisits(single, origin, direction, 80));
            }
            EXPECT_GT(nonEmpty, 50);  // the probes do meet boxes
        };
        check("built");

        // Added one at a time, then a batch smaller than the tree, which goes in one by one.
        for (std::uint32_t i = 600; i < 620; ++i) {
            boxes.push_back(source.make(i));
            bulk.insert(boxes.back().min, boxes.back().max, margin, i);
            single.insert(boxes.back().min, boxes.back().max, margin, i);
        }
        std::vector<BoundsTree::ItemBox> batch;
        for (std::uint32_t i = 620; i < 700; ++i) batch.push_back(source.make(i));
        std::vector<int> batchLeaves;
        bulk.insertAll(batch, margin, batchLeaves);
        for (const auto& b : batch) {
            single.insert(b.min, b.max, margin, b.item);
            boxes.push_back(b);
        }
        check("added");

        // Every third of the first boxes taken out, the ground among them.
        std::vector<BoundsTree::ItemBox> kept;
        for (std::size_t i = 0; i < 600; ++i) {
            if (i % 3 == 0) {
                bulk.remove(leaves[i]);
                single.remove(singleLeaves[i]);
            } else {
                kept.push_back(boxes[i]);
            }
        }
        kept.insert(kept.end(), boxes.begin() + 600, boxes.end());
        boxes = kept;
        check("removed");

        // A batch as large as what is left builds the whole tree again; the leaves it had keep
        // their numbers (a leaf taken out afterwards is the right one).
        batch.clear();
        for (std::uint32_t i = 700; i < 1200; ++i) batch.push_back(source.make(i));
        bulk.insertAll(batch, margin, batchLeaves);
        for (const auto& b : batch) {
            single.insert(b.min, b.max, margin, b.item);
            boxes.push_back(b);
        }
        bulk.remove(leaves[1]);
        single.remove(singleLeaves[1]);
        std::erase_if(boxes, [](const BoundsTree::ItemBox& b) { return b.item == 1; });
        check("rebuilt over old and new");
    }
}

// Degenerate input: boxes all in one place, and a single box.
TEST(BoundsTree, BuiltInOnePassFromBoxesInOnePlace) {
    std::vector<BoundsTree::ItemBox> same(100, {{0, 0, 0}, {1, 1, 1}, 0});
    for (std::uint32_t i = 0; i < same.size(); ++i) same[i].item = i;
    BoundsTree tree;
    std::vector<int> leaves;
    tree.insertAll(same, 0, leaves);
    EXPECT_EQ(queried(tree, {0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f}).size(), 100u);
    EXPECT_EQ(rayVisits(tree, {-5, 0.5f, 0.5f}, {1, 0, 0}, 10).size(), 100u);
    EXPECT_TRUE(queried(tree, {2, 2, 2}, {3, 3, 3}).empty());

    BoundsTree one;
    one.insertAll({{{0, 0, 0}, {1, 1, 1}, 7}}, 0, leaves);
    EXPECT_EQ(queried(one, {0, 0, 0}, {1, 1, 1}), std::vector<std::uint32_t>{7});
    one.remove(leaves[0]);
    EXPECT_TRUE(queried(one, {0, 0, 0}, {1, 1, 1}).empty());
    EXPECT_EQ(one.leafCount(), 0);
}

}  // namespace
