/*
 * Checks how a hit set builds, fills and gives up its node table, whether nodes are added one at a
 * time or built from an rHit resource. makeData supplies a valid resource and ForeignEntryHit lets
 * one entry be spoiled; setup must then build the full table or nothing, and the resource's
 * reference count shows which happened. The remaining tests cover the property list, which depends
 * on whether damage information exists, and the conversion of a point into a joint's frame.
 */
#include "cHit.h"
#include "FwTestMain.h"
#include "VelderTreeTestSupport.h"
#include "ZeProperty.h"
#include "rHit.h"
#include "rObjAdj.h"
#include "sVelderCollision.h"
#include "uModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Hit data whose entry can be swapped for a node of another class.
class ForeignEntryHit : public rHit {
public:
    // The old node is deleted first because its slot is overwritten; `index` must lie inside the
    // table made by resizeNodes.
    void putForeign(u32 index) {
        delete mppNode[index];
        mppNode[index] = new rObjAdj::Node;
    }
};

/// A set of `n` nodes: contact, damage and ray in turn, with the shapes in turn.
ForeignEntryHit* makeData(u32 n) {
    // The caller holds the returned reference and drops it with release().
    auto* data = new ForeignEntryHit;
    data->resizeNodes(n);
    for (u32 i = 0; i < n; ++i) {
        auto* node = static_cast<rHit::Node*>(data->getNode(i));
        // With n = 5 the types run 0, 1, 2, 0, 1 and the shapes 0, 1, 2, 3, 0, so nodes 0 and 3
        // share a type but not a shape.
        node->mType = s8(i % 3);
        node->mShape = s8(i % 4);
        node->mRadius = 10.0f + f32(i);
        node->mHandle = s32(i);
    }
    return data;
}

class HitSetTest : public testing::Test {
protected:
    // Declared before mCollision, so it is constructed first and destroyed last.
    FwTestMain mMain;
    sVelderCollision mCollision;
};

TEST_F(HitSetTest, addNodeFillsTheTableAndAFailedCreationUsesItsSlot) {
    cHit set;
    ASSERT_TRUE(set.init(nullptr, 2, false));
    EXPECT_EQ(set.mpDmgInfo, nullptr);
    cHitTree::Node* contact = set.addNode(0, 1);
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->mType, 0);
    EXPECT_NE(contact->getAtckParam(), nullptr);
    // No node is made for type 5, yet slot 1 is consumed and stays null.
    EXPECT_EQ(set.addNode(5, 0), nullptr);
    EXPECT_EQ(set.mUseNum, 2u) << "the failed creation used up its slot";
    // Type 1 with shape 0 is a valid pair, so null here can come only from the full table.
    EXPECT_EQ(set.addNode(1, 0), nullptr) << "full";
    EXPECT_EQ(set.getNode(1), nullptr);
    EXPECT_EQ(set.indexOf(contact), 0);

    cHit other;
    other.init(nullptr, 1, true);
    cHitTree::Node* foreign = other.addNode(1, 0);
    EXPECT_EQ(set.indexOf(foreign), -1);
    EXPECT_EQ(set.indexOf(nullptr), -1);
    // Each call pairs one value just past its range with a valid one: shape 4 after 0 to 3, then
    // type 3 after 0 to 2.
    EXPECT_EQ(other.createNode(1, 4), nullptr);
    EXPECT_EQ(other.createNode(3, 0), nullptr);
    ASSERT_NE(other.mpDmgInfo, nullptr);
    EXPECT_EQ(other.mpDmgInfo->mUnused, 255);
    EXPECT_EQ(other.mpDmgInfo->mHitIdNum, 0);
}

TEST_F(HitSetTest, setupBuildsEveryNodeOrNothing) {
    const struct {
        const char* mpName;
        s32 mForeignIndex;  // -1 none
        s8 mBadShape;       // 0 none
        s8 mBadType;        // 0 none
        bool mIsBuilt;
    } kCases[] = {
        {"good data", -1, 0, 0, true},
        {"entry 3 of another class", 3, 0, 0, false},
        {"a shape of no kind", -1, 7, 0, false},
        {"a type of no kind", -1, 0, 5, false},
    };
    // Each bad case spoils a single entry at index 2, 3 or 4, so valid entries come before it and
    // setup has to undo whatever it already built from them.
    for (const auto& c : kCases) {
        ForeignEntryHit* data = makeData(5);
        data->mDmgInfo = true;
        if (c.mForeignIndex >= 0)
            data->putForeign(u32(c.mForeignIndex));
        if (c.mBadShape)
            data->getNode(2)->mShape = c.mBadShape;
        // The cast holds because only entry 3 is ever swapped for another class, never entry 4.
        if (c.mBadType)
            static_cast<rHit::Node*>(data->getNode(4))->mType = c.mBadType;
        // Read before setup so that the expected change is exact: one more reference when the set
        // keeps the data, none when it refuses it.
        const s32 refs = data->getRefCount();
        cHit set;
        EXPECT_EQ(set.setup(nullptr, data), c.mIsBuilt) << c.mpName;
        EXPECT_EQ(data->getRefCount(), refs + (c.mIsBuilt ? 1 : 0)) << c.mpName;
        if (c.mIsBuilt) {
            EXPECT_EQ(set.mpRes, data);
            ASSERT_EQ(set.getNum(), 5u);
            ASSERT_NE(set.mpDmgInfo, nullptr);
            for (u32 i = 0; i < 5; ++i) {
                const cHitTree::Node* node = set.getNode(i);
                ASSERT_NE(node, nullptr) << i;
                EXPECT_EQ(node->mType, s32(i % 3)) << i;
                EXPECT_EQ(node->mShape, s32(i % 4)) << i;
                EXPECT_EQ(node->mRadius, 10.0f + f32(i)) << i;
                EXPECT_EQ(node->mHandle, s32(i)) << i;
                EXPECT_FALSE(node->mEntry) << i;
            }
            // Nodes 1, 2 and 4 become entered, while 0 and 3, both of type 0, do not.
            set.enterDefaultNodes();
            for (u32 i = 0; i < 5; ++i)
                EXPECT_EQ(set.getNode(i)->mEntry, i % 3 != 0) << "contact attacks stay out, node " << i;
            // Releasing the set by hand lets the count be read while the test's own reference
            // still keeps the data alive.
            set.release();
            EXPECT_EQ(data->getRefCount(), refs);
        } else {
            EXPECT_EQ(set.getNum(), 0u) << c.mpName;
            EXPECT_EQ(set.mppNode, nullptr) << c.mpName;
            EXPECT_EQ(set.mpRes, nullptr) << c.mpName;
        }
        data->release();
    }
}

TEST_F(HitSetTest, propertiesFollowTheDamageInformation) {
    cHit set;
    set.init(nullptr, 1, true);
    ZePropertyList list;
    set.registerProperties(list);
    std::string names;
    // The names are joined in list order, so the comparison below pins the order of registration
    // as well as the spelling.
    for (const ZeProperty* entry = list.first(); entry; entry = entry->getNewer())
        names += std::string(entry->getName()) + ",";
    EXPECT_EQ(names, "mInitCalc,mSleep,mpRes,mpUnit,mUseNum,DmgInfo,DmgVec,DmgPos,DmgPoint,ShrinkPoint,"
                     "BlownPoint,DrPoint,HitBackSpeed,HitBackTimer,HitStopTimer,MutekiTimer,CriticalRatio,"
                     "AtckDestructionLevel,Attribute,Flag,NodeNo,,mNum,Node,mppNode,,");

    // Without init there is no damage information and no table, so the damage entries are missing
    // and mNum can still create the table.
    cHit bare;
    ZePropertyList bareList;
    bare.registerProperties(bareList);
    EXPECT_EQ(bareList.find("DmgInfo"), nullptr);
    ZeProperty* num = bareList.find("mNum");
    num->setU32(3);
    EXPECT_EQ(bare.getNum(), 3u) << "the setter builds a table";
    num->setU32(5);
    EXPECT_EQ(bare.getNum(), 3u) << "only when there is none";
}

TEST_F(HitSetTest, toJointLocalInvertsTheJointFrame) {
    const struct {
        f32 mScale;
        bool mIsInvertible;
    } kCases[] = {{2.0f, true}, {0.0f, false}};
    for (const auto& c : kCases) {
        uModel owner;
        // Scale 0 flattens the joint matrix so that it has no inverse; the point must then come
        // back unchanged.
        placeUnit(owner, ZeVector3(1, 2, 3), 0.5235988f, c.mScale);
        cHit set;
        set.init(&owner, 1, false);
        cHitTree::Node* node = set.addNode(1, 0);
        ASSERT_NE(node, nullptr);
        node->mJnt0 = cVelderTree::Node::kJointOwner;
        const ZeVector3 point(4, -5, 6);
        s8 joint = 0;
        ZeVector3 local;
        cHit::toJointLocal(node, point, joint, local);
        EXPECT_EQ(joint, cVelderTree::Node::kJointOwner);
        // Checked as a round trip: the local point sent back through the joint matrix has to land
        // on the starting point.
        if (c.mIsInvertible)
            EXPECT_TRUE(nearVector(transformPoint(local, node->getJointMatrix(0)), point));
        else
            EXPECT_TRUE(nearVector(local, point)) << "the identity";
    }
    // A null node must leave the joint output alone, so it starts from a recognisable value.
    s8 joint = 7;
    ZeVector3 local(1, 1, 1);
    cHit::toJointLocal(nullptr, ZeVector3(), joint, local);
    EXPECT_EQ(joint, 7);
}

}  // namespace
