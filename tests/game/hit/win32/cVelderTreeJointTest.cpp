/*
 * Checks how a cVelderTree node turns its two points into world positions through the joint
 * numbers beside them. A two-joint model is loaded onto a uModel, nodes are pointed at that unit,
 * at a plain uCoord or at nothing, and both ends of a node are tried with the same values. Where
 * no joint or matrix applies, the point has to come back unchanged.
 */
#include "../VelderTreeTestSupport.h"
#include "ModelUnitTestSupport.h"

namespace {

/// Joint 0 at the root; joint 1 turned a quarter about Z and moved to (1, 2, 3).
ModelDesc twoJoints() {
    ModelDesc d;
    d.mJoints = {modelJoint(0, 0xFF, 0xFF, {0, 0, 0}, 1.0f, 1.0f),
                 modelJoint(1, 0, 0xFF, {1, 2, 3}, 1.0f, 1.0f)};
    ZeMatrix turned = ZeMatrix::identity();
    // Points are row vectors, so the rows are the images of the axes: x goes to (0, 1, 0) and y to
    // (-1, 0, 0). The point (1, 0, 0) on joint 1 therefore lands at (0, 1, 0) + (1, 2, 3) = (1, 3,
    // 3).
    turned.setRow(0, ZeVector3(0, 1, 0), 0.0f);
    turned.setRow(1, ZeVector3(-1, 0, 0), 0.0f);
    turned.setRow(3, ZeVector3(1, 2, 3), 1.0f);
    d.mLocal = {ZeMatrix::identity(), turned};
    d.mInverse = {ZeMatrix::identity(), ZeMatrix::identity()};
    d.mJointMap[0] = 0;
    d.mJointMap[1] = 1;
    addPaletteAndPrimitive(d, 0x1234ABCD);
    return d;
}

}  // namespace

using VelderTreeJointTest = ModelUnitTest;

TEST_F(VelderTreeJointTest, pointsFollowTheirJointsOnlyOnAModelOwner) {
    rModel* model = loadModel("chara\\twojoints", twoJoints());
    ASSERT_NE(model, nullptr);
    uModel unit;
    unit.setModel(model);
    model->release();
    ASSERT_EQ(unit.getJointNum(), 2u);
    placeUnit(unit, ZeVector3(5, 0, 0), 1.5707964f, 1.0f);
    uCoord plain;
    placeUnit(plain, ZeVector3(5, 0, 0), 1.5707964f, 1.0f);

    // The units stand at (5, 0, 0) after a quarter turn, which shows only in the -1 case of the
    // model: x turns to -z, giving (5, 0, -1). Joint 1 answers from its own world matrix as it was
    // loaded.
    const struct {
        const char* mName;
        cUnit* mpOwner;
        s8 mJoint;
        ZeVector3 mPoint, mExpected;
    } cases[] = {
        {"no joint: a world position", &unit, -2, {1, 2, 3}, {1, 2, 3}},
        {"the model's own matrix", &unit, -1, {1, 0, 0}, {5, 0, -1}},
        {"joint 1's position", &unit, 1, {0, 0, 0}, {1, 2, 3}},
        {"a point on joint 1", &unit, 1, {1, 0, 0}, {1, 3, 3}},
        {"a joint the model lacks", &unit, 7, {1, 2, 3}, {1, 2, 3}},
        {"another negative byte", &unit, -5, {1, 2, 3}, {1, 2, 3}},
        {"a plain positioned unit's own matrix", &plain, -1, {1, 2, 3}, {1, 2, 3}},
        {"a plain positioned unit's joint", &plain, 0, {1, 2, 3}, {1, 2, 3}},
        {"no owner", nullptr, -1, {1, 2, 3}, {1, 2, 3}},
    };
    TestTree tree;
    for (const auto& c : cases) {
        for (u32 i = 0; i < 2; ++i) {
            SCOPED_TRACE(testing::Message() << c.mName << ", point " << i);
            std::unique_ptr<cVelderTree::Node> node(tree.createNode());
            node->mpUnit = c.mpOwner;
            (i == 0 ? node->mJnt0 : node->mJnt1) = c.mJoint;
            node->setPoint(i, c.mPoint);
            ZeVector3 out;
            EXPECT_TRUE(nearVector(node->getJointPos(i, out), c.mExpected));
        }
    }

    std::unique_ptr<cVelderTree::Node> node(tree.createNode());
    node->mpUnit = &unit;
    node->mJnt1 = -1;
    const ZeMatrix own = node->getJointMatrix(1);
    // Compares bytes, since the matrix has to be the stored one and not a recomputed one. The
    // qualified call picks uCoord's version even where uModel has its own.
    EXPECT_EQ(std::memcmp(&own, unit.uCoord::getWorldMatrix(-1), sizeof(ZeMatrix)), 0);
    node->mJnt1 = 1;
    const ZeMatrix joint = node->getJointMatrix(1);
    EXPECT_EQ(std::memcmp(&joint, &unit.getJoint(1)->mWorldMat, sizeof(ZeMatrix)), 0);
}
