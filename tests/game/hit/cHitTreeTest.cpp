/*
 * Checks the nodes of the hit tree: which parameter block a type gets, what reset clears, and how
 * preUpdate readies a node for the frame. A node needs createParam to make its block and mType to
 * be set as well, because the getters choose by type; the tests do both before using a block. The
 * motion tests call preUpdate repeatedly on one node, since its direction comes from the position
 * left by the call before.
 */
#include "cHitTree.h"
#include "VelderTreeTestSupport.h"
#include "cHitParam.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using HitNode = cHitTree::Node;
using HitNodePtr = std::unique_ptr<HitNode>;

/// A hit node of `type` with its block, made by the hit tree with the shape of `make`.
HitNodePtr makeHitNode(cVelderTree::Node* (cVelderTree::*make)(cUnit*) const, s32 type) {
    // The tree is local and gone on return, so the node must not depend on it; the unique_ptr
    // takes over ownership. `make` has to be a creator whose result really is a HitNode, as the
    // cast is unchecked.
    cHitTree tree;
    HitNodePtr node(static_cast<HitNode*>((tree.*make)(nullptr)));
    EXPECT_TRUE(node->createParam(type));
    node->mType = type;
    return node;
}

}  // namespace

TEST(cHitTreeNode, blocksFollowTheNodeType) {
    const struct {
        s32 mType;
        bool mIsMade;
        bool mIsAttack;
    } kCases[] = {{0, true, true}, {1, true, false}, {2, true, true}, {3, false, false}, {-1, false, false}};
    for (const auto& c : kCases) {
        HitNode node;
        EXPECT_EQ(node.createParam(c.mType), c.mIsMade) << c.mType;
        // Set even when createParam refused the type, so the getters are also tried with types 3
        // and -1 and have to return null.
        node.mType = c.mType;
        EXPECT_EQ(node.getAtckParam() != nullptr, c.mIsMade && c.mIsAttack) << c.mType;
        EXPECT_EQ(node.getDmgParam() != nullptr, c.mIsMade && !c.mIsAttack) << c.mType;
        if (c.mIsMade) {
            // mpAtckParam is read for damage nodes too: one pointer holds either kind of block,
            // and the class record tells which. The cast gives both arms of the conditional a
            // common type.
            EXPECT_EQ(node.mpAtckParam->getClassInfo(),
                      c.mIsAttack ? &cAtckParam::sClassRecord
                                  : static_cast<const ZeClassInfo*>(&cDmgParam::sClassRecord));
        }
    }
    HitNode fresh;
    EXPECT_EQ(fresh.mType, -1);
    EXPECT_EQ(fresh.mUniqueID, 0u);
    EXPECT_EQ(cHitTree::Node::sClassRecord.getAlignment(), 32u);
    EXPECT_STREQ(cHitTree::Node::sClassRecord.getName(), "cHitTree::Node");
}

TEST(cHitTreeNode, resetClearsThePerFrameState) {
    HitNode attack;
    attack.createParam(0);
    attack.mType = 0;
    attack.mResult = true;
    attack.getAtckParam()->mHitUnitIndex = 3;
    attack.getAtckParam()->mParam.Point = 40;
    // Only the outcome of the last hit goes; Point is set-up data and has to survive from frame to
    // frame.
    attack.reset();
    EXPECT_FALSE(attack.mResult);
    EXPECT_EQ(attack.getAtckParam()->mHitUnitIndex, 0u);
    EXPECT_EQ(attack.getAtckParam()->mParam.Point, 40) << "the hit values stay";

    HitNode damage;
    damage.createParam(1);
    damage.mType = 1;
    damage.getDmgParam()->mNum = 2;
    damage.getDmgParam()->mpAtckNode = &attack;
    damage.reset();
    EXPECT_EQ(damage.getDmgParam()->mNum, 0);
    EXPECT_EQ(damage.getDmgParam()->mpAtckNode, nullptr);
}

TEST(cHitTreeNode, attackValuesAndDirectionOnlyForContactAttacks) {
    cHitParamRecord record;
    record.Point = 25;
    // Bit 42 is set here, so a copy cut to 32 bits would leave just 0x104 and fail the comparison
    // below.
    record.Attribute = 0x40000000104ull;
    HitNode contact, ray;
    // Types 0 and 2 both get an attack block, so any difference below comes from the type and not
    // from a missing block.
    for (HitNode* node : {&contact, &ray})
        node->createParam(node == &contact ? 0 : 2);
    contact.mType = 0;
    ray.mType = 2;
    contact.setAtckParam(&record);
    ray.setAtckParam(&record);
    // A null record is ignored, which leaves the 25 copied just before.
    contact.setAtckParam(nullptr);
    EXPECT_EQ(contact.mpAtckParam->mParam.Point, 25);
    EXPECT_EQ(contact.mAttr, 0x40000000104ull);
    EXPECT_EQ(ray.mpAtckParam->mParam.Point, 0);
    EXPECT_EQ(ray.mAttr, 0u);

    EXPECT_EQ(ray.setAtckVec(ZeVector3(3, 0, 4)), nullptr);
    ASSERT_EQ(contact.setAtckVec(ZeVector3(3, 0, 4)), contact.getAtckParam());
    // (3, 0, 4) has length 5, which gives (0.6, 0, 0.8).
    EXPECT_TRUE(nearVector(contact.mpAtckParam->mVec, ZeVector3(0.6f, 0, 0.8f)));
    // A vector this short is stored as it is, which avoids dividing by a length near zero.
    contact.setAtckVec(ZeVector3(1e-8f, 0, 0));
    EXPECT_EQ(contact.mpAtckParam->mVec.x, 1e-8f) << "too short to normalise";
}

TEST(cHitTreeNode, preUpdateClearsDamageAndLeavesOwnerPlacedNodes) {
    HitNodePtr damage = makeHitNode(&cVelderTree::createSphereNode, 1);
    damage->getDmgParam()->mNum = 2;
    damage->getDmgParam()->mParam.Point = 30;
    damage->mX0 = 5.0f;
    EXPECT_TRUE(damage->preUpdate());
    EXPECT_EQ(damage->getDmgParam()->mNum, 0);
    EXPECT_EQ(damage->getDmgParam()->mParam.Point, 0);
    ZeVector3 center;
    EXPECT_TRUE(nearVector(damage->getShapeCenter(center), ZeVector3(5, 0, 0)));

    // With this bit set preUpdate returns false and does not move the shape: the centre stays at x
    // = 5 although mX0 is now 9.
    damage->mAttr = 0x40;
    damage->mX0 = 9.0f;
    EXPECT_FALSE(damage->preUpdate());
    EXPECT_TRUE(nearVector(damage->getShapeCenter(center), ZeVector3(5, 0, 0))) << "not positioned";
}

TEST(cHitTreeNode, motionDirectionNodesFollowTheirMotion) {
    HitNodePtr sphere = makeHitNode(&cVelderTree::createSphereNode, 0);
    sphere->mAttr = 0x4;
    sphere->mX0 = 10.0f;
    sphere->preUpdate();
    EXPECT_TRUE(sphere->mAttr & 0x8) << "the first processed frame never counts as moving";
    // Set by hand to mark the node as processed in the frame before; without it the next call
    // would count as a first frame again.
    sphere->mActiveOld = true;
    sphere->preUpdate();
    EXPECT_TRUE(sphere->mAttr & 0x8) << "it did not move";
    // Moving from x = 10 to 13 gives (3, 0, 0), normalised to (1, 0, 0), and clears the 0x8 bit
    // that marks a node without motion.
    sphere->mX0 = 13.0f;
    sphere->preUpdate();
    EXPECT_FALSE(sphere->mAttr & 0x8);
    EXPECT_TRUE(nearVector(sphere->mpAtckParam->mVec, ZeVector3(1, 0, 0)));

    HitNodePtr capsule = makeHitNode(&cVelderTree::createCapsuleNode, 0);
    capsule->mAttr = 0x4;
    capsule->mZ0 = 2.0f;
    capsule->preUpdate();
    capsule->mActiveOld = true;
    // The step from (0, 0, 2) to (8, 0, 8) is (8, 0, 6) with length 10, hence the direction (0.8,
    // 0, 0.6). The capsule spans both positions, covering the path between frames.
    capsule->mX0 = 8.0f;
    capsule->mZ0 = 8.0f;
    // Raised so that the last check proves preUpdate clears it.
    capsule->mResult = true;
    capsule->preUpdate();
    ZeVector3 end0, end1;
    capsule->getShapeEnds(&end0, &end1);
    EXPECT_TRUE(nearVector(end0, ZeVector3(0, 0, 2))) << "last frame's position";
    EXPECT_TRUE(nearVector(end1, ZeVector3(8, 0, 8)));
    EXPECT_TRUE(nearVector(capsule->mpAtckParam->mVec, ZeVector3(0.8f, 0, 0.6f)));
    EXPECT_FALSE(capsule->mResult);
}
