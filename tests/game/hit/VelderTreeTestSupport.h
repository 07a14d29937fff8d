#pragma once
// A tree of the tests' own, whose nodes delete their shapes as the game's node classes do, and vector
// comparisons.
#include "cVelderTree.h"
#include "uCoord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

class TestTreeNode : public cVelderTree::Node {
public:
    TestTreeNode() = default;
    ~TestTreeNode() override { deleteGeometry(); }
};

class TestTree : public cVelderTree {
public:
    Node* createNode() const override { return allocNode<TestTreeNode>(); }
};

using NodePtr = std::unique_ptr<cVelderTree::Node>;

inline testing::AssertionResult nearVector(const ZeVector3& actual, const ZeVector3& expected,
                                           f32 tolerance = 1e-4f) {
    for (u32 i = 0; i < 3; ++i) {
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance)) {
            return testing::AssertionFailure()
                   << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
                   << ", " << expected.y << ", " << expected.z << ")";
        }
    }
    return testing::AssertionSuccess();
}

/// Places a unit by its own matrix: scaled, turned about Y by `yaw` radians, moved to `pos`.
inline void placeUnit(uCoord& unit, const ZeVector3& pos, f32 yaw, f32 scale) {
    unit.setPos(pos);
    unit.setQuat(ZeQuaternion(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)));
    unit.setScale(ZeVector3(scale, scale, scale));
    unit.uCoord::updateLocalMatrix();
    unit.uCoord::updateWorldMatrix();
}
