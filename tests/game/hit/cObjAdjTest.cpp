/*
 * Builds small scenes of overlapping nodes, runs a collision frame over them and compares the
 * pushes with hand-worked values. Nodes are added to units through the scene helper; `collide`
 * finds their contacts, `resolve` turns a unit's contacts into `mAdjVec` and `mAdjNum`, and
 * `applyPush` moves a position by that push. Tests of ordinary pushes run `frame`, while those
 * that look at contacts or call `resolve` themselves stop at `collide`. Single contacts come
 * first, then combined pushes, segment nodes, setup from a resource, and the comparison of one
 * thread with several.
 */
#include "ObjAdjSceneSupport.h"
#include "VelderTreeTestSupport.h"
#include "ZeProperty.h"
#include "rObjAdj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace {

using AdjNode = cObjAdjTree::Node;

/// An object-adjust resource of `n` soft capsules whose types are `type`.
rObjAdj* makeAdjData(u32 n, s8 type = 0) {
    auto* data = new rObjAdj;
    data->resizeNodes(n);
    for (u32 i = 0; i < n; ++i) {
        auto* node = static_cast<rObjAdj::Node*>(data->getNode(i));
        node->mType = type;
        // Weights run 40, 41, 42 and handles 0, 1, 2, so a test can tell which resource node a
        // created node was filled from: node 1 must show 41 and 1.
        node->mWeight = 40.0f + f32(i);
        node->mHandle = s32(i);
    }
    return data;
}

}  // namespace

// Both spheres have radius 10 and stand 10 apart, so the overlap is 20 - 10 = 10 in each row.
// Equal weights split it into 5 and 5, but the split is not proportional: at 100 against 300 the
// lighter side takes the whole 10 and the heavier nothing. A partner of type 1 or with attribute
// 0x2 leaves the whole 10 to A as well.
TEST(PushApart, contactsAreSharedByWeightAndType) {
    const struct {
        const char* mpName;
        f32 mWeightA, mWeightB;
        s32 mTypeB;
        u32 mAttrA, mAttrB;
        bool mIsAUnpushable;
        f32 mPushA, mPushB;  // along x
    } kCases[] = {
        {"equal weights", 100, 100, 0, 0, 0, false, -5, 5},
        {"100 against 300", 100, 300, 0, 0, 0, false, -10, 0},
        {"against a hard node", 100, 100, 1, 0, 0, false, -10, 0},
        {"against an immovable node", 100, 100, 0, 0, 0x2, false, -10, 0},
        {"two immovable nodes", 100, 100, 0, 0x2, 0x2, false, 0, 0},
        {"an owner that takes no push", 100, 100, 0, 0, 0, true, 0, 10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        ObjAdjScene scene;
        auto* a = scene.make();
        auto* b = scene.make();
        a->mIsUnpushable = c.mIsAUnpushable;
        AdjNode* na = scene.sphere(a, 0, ZeVector3(0, 0, 0), 10.0f, c.mAttrA);
        AdjNode* nb = scene.sphere(b, c.mTypeB, ZeVector3(10, 0, 0), 10.0f, c.mAttrB);
        na->mWeight = c.mWeightA;
        nb->mWeight = c.mWeightB;
        scene.frame();
        EXPECT_TRUE(nearVector(a->mObjAdj.mAdjVec, ZeVector3(c.mPushA, 0, 0)));
        EXPECT_TRUE(nearVector(b->mObjAdj.mAdjVec, ZeVector3(c.mPushB, 0, 0)));
        // The count is 1 in each row, also where A's push is zero. It tells how many contacts were
        // handled, not whether the unit moves.
        EXPECT_EQ(a->mObjAdj.mAdjNum, 1u);
    }
}

TEST(PushApart, pushDirectionsFollowThePartnersBits) {
    const struct {
        const char* mpName;
        ZeVector3 mA, mB;  // node centres, radius 10 each
        u32 mAttrB;
        s32 mTypeB;
        // Node centres are world positions here: the partner's owner stands at -100 while its node
        // stays at 10. Judged by the nodes A would go towards -x, judged by the owner it goes
        // towards +x. The overlap of 10 gives a share of 5, doubled to 10.
        ZeVector3 mOwnerB;  // the partner unit's position
        ZeVector3 mPush;
    } kCases[] = {
        // The upward push of A lying on B is dropped: the fallback pushes along +z.
        {"never lifted", {0, 15, 0}, {0, 0, 0}, 0, 0, {}, {0, 0, 2.5f}},
        {"never pressed down by 0x800", {0, -15, 0}, {0, 0, 0}, 0x800, 0, {}, {0, 0, 2.5f}},
        {"pressed down without 0x800", {0, -15, 0}, {0, 0, 0}, 0, 0, {}, {0, -2.5f, 0}},
        // 0x1000: away from B's owner at -100 although the contact pushes A towards -x; depth doubled.
        {"away from the owner", {0, 0, 0}, {10, 0, 0}, 0x1000, 0, {-100, 0, 0}, {10, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        ObjAdjScene scene;
        auto* a = scene.make();
        auto* b = scene.make(2, c.mOwnerB);
        scene.sphere(a, 0, c.mA, 10.0f);
        scene.sphere(b, c.mTypeB, c.mB, 10.0f, c.mAttrB);
        scene.frame();
        EXPECT_TRUE(nearVector(a->mObjAdj.mAdjVec, c.mPush));
    }

    // Straight up off an oriented box: out through its nearest side face by A's radius.
    ObjAdjScene scene;
    auto* a = scene.make();
    auto* box = scene.make();
    // The centre is 5 above the top face at y = 10 and 10 inside the side face at x = 50. The way
    // up would be the shorter one, but upward pushes are dropped, so the expected move is sideways
    // and as long as the radius.
    scene.sphere(a, 0, ZeVector3(40, 15, 0), 10.0f);
    scene.add(box, 1, cVelderTree::Node::ShapeObb, ZeVector3(-50, -10, -50), ZeVector3(50, 10, 50), 0.0f);
    scene.frame();
    EXPECT_TRUE(nearVector(a->mObjAdj.mAdjVec, ZeVector3(10, 0, 0)));
}

namespace {
class TestHuman : public PushedHuman {};
}  // namespace

TEST(PushApart, filtersDecideWhichNodesMeet) {
    const struct {
        const char* mpName;
        u32 mAttrA, mAttrB;
        bool mIsHumanB;
        u8 mStatusB;
        // A's node stays at the origin while its owner is lowered, so the 0x400 rule is seen to
        // compare the heights of the owners. 20 below is refused and 22 below accepted, which puts
        // the limit between the two.
        f32 mHeightA;  // A's owner below B's, which stands at 0
        bool mIsMet;
    } kCases[] = {
        {"0x10 against a human", 0x10, 0, true, 2, 0, true},
        {"0x10 against another character", 0x10, 0, false, 2, 0, false},
        {"0x80 on both", 0x80, 0x80, false, 2, 0, true},
        {"0x80 on one", 0x80, 0, false, 2, 0, false},
        {"0x200 against an enemy", 0x200, 0, false, 3, 0, false},
        {"0x200 against an NPC", 0x200, 0, false, 2, 0, true},
        {"B 0x400 over an owner 20 below", 0, 0x400, false, 2, -20, false},
        {"B 0x400 over an owner 22 below", 0, 0x400, false, 2, -22, true},
        {"0x2000 keeps A from querying", 0x2000, 0, false, 2, 0, false},
        {"B 0x100 keeps out of list 2", 0, 0x100, false, 2, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        ObjAdjScene scene;
        auto* a = scene.make(2, ZeVector3(0, c.mHeightA, 0));
        uCharacter* b = c.mIsHumanB ? static_cast<uCharacter*>(scene.make<TestHuman>(c.mStatusB))
                                    : scene.make(c.mStatusB);
        AdjNode* na = scene.sphere(a, 0, ZeVector3(0, 0, 0), 10.0f, c.mAttrA);
        scene.sphere(b, 1, ZeVector3(10, 0, 0), 10.0f, c.mAttrB);
        scene.collide();
        EXPECT_EQ(na->getContactNum(), c.mIsMet ? 1u : 0u);
    }
}

// A node has eight contact units. Once they are all in use, `allocUnit` gives out the one with the
// smallest depth again and its old contact is lost. The choice is made from the depths already
// stored, so each has to be written as soon as its unit is taken.
TEST(PushApart, aNinthContactReplacesTheShallowest) {
    ObjAdjScene scene;
    auto* owner = scene.make();
    AdjNode* node = scene.sphere(owner, 0, ZeVector3(), 10.0f);
    const f32 depths[] = {5, 3, 7, 3, 9, 4, 6, 8};
    for (const f32 depth : depths)
        node->allocUnit()->mDepth = depth;
    EXPECT_EQ(node->getContactNum(), 8u);
    EXPECT_EQ(node->allocUnit(), &node->mAdjUnit[1]) << "the first of the two shallowest";
    EXPECT_EQ(node->getContact(8), nullptr);

    // Through the frame: nine partners around, the shallowest contact gone.
    ObjAdjScene crowd;
    auto* centre = crowd.make();
    AdjNode* middle = crowd.sphere(centre, 0, ZeVector3(), 10.0f);
    for (u32 i = 0; i < 9; ++i) {
        // The factor is a ninth of a full turn, so the partners stand evenly round the middle.
        // Reaches of 15, 16 and 17 give depths of 5, 4 and 3, while partner 3 at 19.5 overlaps by
        // just 0.5.
        const f32 angle = f32(i) * 0.6981317f;
        const f32 reach = i == 3 ? 19.5f : 15.0f + f32(i % 3);
        crowd.sphere(crowd.make(), 1, ZeVector3(std::cos(angle) * reach, 0, std::sin(angle) * reach), 10.0f);
    }
    crowd.collide();
    // Asserted before the loop reads all eight units: an unused unit holds the largest float as
    // its depth and would pass the check below unnoticed.
    ASSERT_EQ(middle->getContactNum(), 8u);
    for (u32 k = 0; k < 8; ++k)
        EXPECT_GT(middle->mAdjUnit[k].mDepth, 0.6f) << "the 0.5-deep contact was replaced";
}

TEST(PushApart, groupsFollowTheJoinFlagAndTheFirstUpdateOnlyStarts) {
    ObjAdjScene scene;
    auto* a = scene.make();
    auto* b = scene.make();
    AdjNode* na = scene.sphere(a, 0, ZeVector3(0, 0, 0), 10.0f);
    AdjNode* na2 = scene.sphere(a, 0, ZeVector3(5, 0, 0), 10.0f);
    AdjNode* nb = scene.sphere(b, 0, ZeVector3(10, 0, 0), 10.0f);
    scene.collide(true);
    EXPECT_EQ(na->getContactNum(), 1u) << "only b's node; its own second node never";
    EXPECT_EQ(na2->getContactNum(), 1u);
    EXPECT_EQ(na->mGroup, reinterpret_cast<uintptr_t>(a));
    scene.collide(false);
    EXPECT_EQ(na->getContactNum() + nb->getContactNum(), 0u) << "detached nodes have no group";
    EXPECT_TRUE(na->mAttr & 0x4);

    cObjAdj fresh;
    ASSERT_TRUE(fresh.init(a, 1));
    AdjNode* node = fresh.addNode(0, 0);
    node->mEntry = true;
    scene.mCollision.beginFrame();
    fresh.update(true);
    // The first call sets `mInitCalc` and leaves the node out; the second finds the set started
    // and enters it. A new set therefore needs two updates before it can meet anything.
    EXPECT_TRUE(fresh.mInitCalc);
    EXPECT_FALSE(node->mActiveOld) << "the first update enters nothing";
    fresh.update(true);
    EXPECT_TRUE(node->mActiveOld);
}

TEST(PushApart, resolveCombinesThePushesOfEachSide) {
    {
        // Two soft partners on one side: the sum is no longer than the larger push.
        ObjAdjScene scene;
        auto* a = scene.make();
        scene.sphere(a, 0, ZeVector3(0, 0, 0), 10.0f);
        scene.sphere(scene.make(), 1, ZeVector3(12, 0, 0), 10.0f);
        scene.sphere(scene.make(), 1, ZeVector3(12, 0, 6), 10.0f);
        scene.frame();
        // The overlaps are 8 and 20 - 13.42 = 6.58 deep. Added up, they would give a push about
        // 14.2 long; the limit is the larger single push, 8, with a little room for rounding.
        EXPECT_LE(length(a->mObjAdj.mAdjVec), 8.0001f);
        EXPECT_GT(length(a->mObjAdj.mAdjVec), 7.0f);
    }
    {
        // A hard partner pushes -10 along x, a soft one +5: the soft push is reflected and doubled.
        ObjAdjScene scene;
        auto* a = scene.make();
        scene.sphere(a, 0, ZeVector3(0, 0, 0), 10.0f);
        scene.sphere(scene.make(), 1, ZeVector3(10, 0, 0), 10.0f);
        scene.sphere(scene.make(), 0, ZeVector3(-10, 0, 0), 10.0f);  // a takes half of its 10
        scene.frame();
        // Plain addition would give -10 + 5 = -5 and leave A 5 deep in the hard node. With the
        // soft push turned round, the full -10 remains.
        EXPECT_TRUE(nearVector(a->mObjAdj.mAdjVec, ZeVector3(-10, 0, 0)));
    }
    {
        // The contacts of the carrier node are skipped; a segment node stops the pass.
        ObjAdjScene scene;
        auto* a = scene.make();
        AdjNode* na = scene.sphere(a, 0, ZeVector3(0, 0, 0), 10.0f);
        AdjNode* carrier = scene.sphere(scene.make(), 1, ZeVector3(10, 0, 0), 10.0f);
        scene.collide();
        a->mObjAdj.mpOnTarget = carrier;
        a->mObjAdj.resolve();
        EXPECT_EQ(a->mObjAdj.mAdjNum, 0u);
        EXPECT_TRUE(nearVector(a->mObjAdj.mAdjVec, ZeVector3()));
        // The target has to be cleared first. With it still set, the zeros below would come from
        // the carrier rule and say nothing about segment nodes.
        a->mObjAdj.mpOnTarget = nullptr;
        na->mType = AdjNode::TypeSegment;
        a->mObjAdj.resolve();
        EXPECT_EQ(a->mObjAdj.mAdjNum, 0u);
        EXPECT_TRUE(nearVector(a->mObjAdj.mAdjVec, ZeVector3()));
    }
}

// Segment nodes take a path of their own: `collide` alone already leaves their push in `mAdjVec`,
// and `resolve` clears it without making a new one. Code that needs this push has to read it
// before `resolve` runs.
TEST(PushApart, segmentNodesPushTheirOwnerBackAlongTheirAxis) {
    const struct {
        const char* mpName;
        ZeVector3 mObstacle[2];
        u32 mObstacleNum;
        s32 mShape;
        // In the second row the farther sphere is added first. The nearer one is met at 30 - 15 =
        // 15, and 15 - 5 = 10 wins over 40, so distance decides and not the order of adding. The
        // box gives neither a push nor a count.
        f32 mPush;  // along x
    } kCases[] = {
        // The ray from (-10, 0, 0) meets the sphere of radius 15 at 45: 45 less the radius 5.
        {"a sphere", {{60, 0, 0}}, 1, 0, 40},
        {"the nearer of two", {{60, 0, 0}, {30, 0, 0}}, 2, 0, 10},
        {"an axis-aligned box", {{60, 0, 0}}, 1, 2, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        ObjAdjScene scene;
        auto* a = scene.make();
        scene.add(a, 2, cVelderTree::Node::ShapeCapsule, ZeVector3(0, 0, 0), ZeVector3(100, 0, 0), 5.0f);
        for (u32 i = 0; i < c.mObstacleNum; ++i) {
            const ZeVector3& at = c.mObstacle[i];
            if (c.mShape == 0)
                scene.sphere(scene.make(), 1, at, 10.0f, 0x8);
            else
                scene.add(scene.make(), 1, cVelderTree::Node::ShapeAabb, at - ZeVector3(10, 10, 10),
                          at + ZeVector3(10, 10, 10), 0.0f, 0x8);
        }
        scene.collide();
        EXPECT_TRUE(nearVector(a->mObjAdj.mAdjVec, ZeVector3(c.mPush, 0, 0)));
        EXPECT_EQ(a->mObjAdj.mAdjNum, c.mPush != 0 ? 1u : 0u);
        a->mObjAdj.resolve();
        EXPECT_TRUE(nearVector(a->mObjAdj.mAdjVec, ZeVector3())) << "resolve starts afresh";
    }
}

TEST(PushApart, applyPushHalvesReversalsAndBouncesOffWalls) {
    const struct {
        const char* mpName;
        f32 mRadius;
        ZeVector3 mOld;
        // Centres are two radii less 10 apart, so A's share is -5 for either radius. Against a
        // stage correction along +x, the row with radius 10 is sent the other way by 10, while the
        // row with radius 20 keeps its -5. These two rows also differ in `mOld`.
        ZeVector3 mStage;
        ZeVector3 mMove;
    } kCases[] = {
        {"plain", 10, {}, {}, {-5, 0, 0}},
        {"reversing last frame's", 10, {1, 0, 0}, {}, {-2.5f, 0, 0}},
        {"into a wall", 10, {1, 0, 0}, {1, 0, 0}, {10, 0, 0}},
        {"too short to bounce", 20, {}, {1, 0, 0}, {-5, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        ObjAdjScene scene;
        auto* a = scene.make();
        scene.sphere(a, 0, ZeVector3(0, 0, 0), c.mRadius);
        scene.sphere(scene.make(), 0, ZeVector3(c.mRadius * 2 - 10, 0, 0), c.mRadius);
        scene.frame();
        a->mObjAdj.mAdjVecOld = c.mOld;
        ZeVector3 position(100, 0, 0);
        EXPECT_TRUE(a->mObjAdj.applyPush(position, c.mStage));
        EXPECT_TRUE(nearVector(position, ZeVector3(100, 0, 0) + c.mMove));
        EXPECT_TRUE(nearVector(a->mObjAdj.mScrAdjVecOld, c.mStage));
    }
    cObjAdj idle;
    ZeVector3 position;
    EXPECT_FALSE(idle.applyPush(position, ZeVector3()));
}

TEST(PushApart, fightersGetASweptNodeAndSetupsMoveTheReference) {
    const struct {
        const char* mpName;
        std::function<uCharacter*(ObjAdjScene&)> mMake;
        u32 mNodes;
        f32 mHeight;
    } kCases[] = {
        {"a human", [](ObjAdjScene& s) { return s.make<TestHuman>(); }, 3, 100},
        {"another fighter", [](ObjAdjScene& s) { return s.make<Pushed<uFighter>>(); }, 3, 50},
        {"a character", [](ObjAdjScene& s) { return s.make(); }, 2, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        ObjAdjScene scene;
        uCharacter* unit = c.mMake(scene);
        rObjAdj* first = makeAdjData(2, 1);
        rObjAdj* second = makeAdjData(1);
        const s32 refs = first->getRefCount();
        ASSERT_TRUE(unit->mObjAdj.setup(unit, first));
        EXPECT_EQ(first->getRefCount(), refs + 1);
        ASSERT_EQ(unit->mObjAdj.getNum(), c.mNodes);
        EXPECT_EQ(unit->mObjAdj.getNode(1)->mWeight, 41.0f);
        EXPECT_EQ(unit->mObjAdj.getNode(1)->mHandle, 1);
        if (c.mHeight > 0) {
            const AdjNode* swept = unit->mObjAdj.getNode(2);
            EXPECT_EQ(swept->mShape, cVelderTree::Node::ShapeCapsule);
            EXPECT_EQ(swept->mType, 1) << "the type of the last node";
            EXPECT_EQ(swept->mAttr, 0x8000u);
            EXPECT_EQ(swept->mJnt0, -1);
            EXPECT_EQ(swept->mY0, c.mHeight);
            EXPECT_EQ(swept->mY1, c.mHeight);
            EXPECT_EQ(swept->mRadius, 50.0f);
            EXPECT_FALSE(swept->mEntry);
        }
        // A second `setup` on the same unit replaces the first: the old resource gets its
        // reference back, and the nodes are rebuilt from the new one. A fighter then has one
        // resource node and the swept node, a character just the one.
        ASSERT_TRUE(unit->mObjAdj.setup(unit, second));
        EXPECT_EQ(first->getRefCount(), refs);
        EXPECT_EQ(second->getRefCount(), refs + 1);
        EXPECT_EQ(unit->mObjAdj.getNum(), c.mNodes - 1);
        unit->mObjAdj.release();
        EXPECT_EQ(second->getRefCount(), refs);
        first->release();
        second->release();
    }
}

// Each unit walks 10 per frame, so the gap closes by 20 and falls from 200 to 40, two radii, in
// eight frames. The ninth step brings it to 20; the overlap of 20 is halved between equal weights,
// and moving each back by 10 restores 40.
TEST(PushApart, twoCharactersRunningIntoEachOtherStopAtTheirSkins) {
    ObjAdjScene scene;
    auto* a = scene.make(2, ZeVector3(-100, 0, 0));
    auto* b = scene.make(2, ZeVector3(100, 0, 0));
    for (uCharacter* unit : {static_cast<uCharacter*>(a), static_cast<uCharacter*>(b)}) {
        AdjNode* node = scene.add(unit, 0, cVelderTree::Node::ShapeCapsule, ZeVector3(0, 0, 0),
                                  ZeVector3(0, 100, 0), 20.0f);
        node->mJnt0 = cVelderTree::Node::kJointOwner;
        node->mJnt1 = cVelderTree::Node::kJointOwner;
    }
    const auto step = [&](f32 speed) {
        placeUnit(*a, a->getPos() + ZeVector3(speed, 0, 0), 0.0f, 1.0f);
        placeUnit(*b, b->getPos() - ZeVector3(speed, 0, 0), 0.0f, 1.0f);
        scene.frame();
        bool isPushed = false;
        for (uCharacter* unit : {static_cast<uCharacter*>(a), static_cast<uCharacter*>(b)}) {
            ZeVector3 position = unit->getPos();
            // `applyPush` has to stand first. With the operands swapped, a push on `a` would
            // short-circuit the call for `b`, and `b` would stay inside.
            isPushed = unit->mObjAdj.applyPush(position, ZeVector3()) || isPushed;
            placeUnit(*unit, position, 0.0f, 1.0f);
        }
        return isPushed;
    };
    for (u32 frame = 0; frame < 100; ++frame) {
        step(10.0f);
        EXPECT_LT(a->getPos().x, b->getPos().x) << frame;
        if (frame > 0) {
            EXPECT_GE(b->getPos().x - a->getPos().x, 39.0f) << frame;
        }
    }
    step(-5.0f);
    EXPECT_FALSE(step(0.0f)) << "apart and still: no push";
}

// Units in a row are 35 apart and their capsules 40 wide, so contacts are plentiful, with mixed
// types and weights. The nodes keep their world coordinates and no push is applied, so the second
// run starts from the same places as the first.
TEST(PushApart, jobThreadsGiveThePushesOfOneThread) {
    constexpr u32 kCount = 200;
    ObjAdjScene scene;
    std::vector<uCharacter*> units;
    for (u32 i = 0; i < kCount; ++i) {
        auto* unit = scene.make();
        const ZeVector3 at(f32(i % 20) * 35.0f, 0, f32(i / 20) * 35.0f + f32(i % 3));
        scene.add(unit, i % 7 == 0 ? 1 : 0, cVelderTree::Node::ShapeCapsule, at, at + ZeVector3(0, 80, 0),
                  20.0f);
        scene.sphere(unit, 0, at + ZeVector3(0, 120, 0), 15.0f)->mWeight = 50.0f + f32(i % 5) * 20.0f;
        units.push_back(unit);
    }
    const auto run = [&](bool isMultiThreaded) {
        scene.mCollision.mMultiThreaded = isMultiThreaded;
        scene.mMain.setFrameThreads(isMultiThreaded ? 4 : 1);
        scene.frame();
        std::ostringstream out;
        for (uCharacter* unit : units) {
            const ZeVector3& v = unit->mObjAdj.mAdjVec;
            out << unit->mObjAdj.mAdjNum << ' ' << v.x << ',' << v.y << ',' << v.z << '\n';
        }
        return out.str();
    };
    const std::string single = run(false);
    const std::string multi = run(true);
    // Read after the threaded run, this shows that the work was really split; without it, equal
    // strings would prove little.
    EXPECT_GT(scene.mCollision.getRangeNum(), 1u);
    EXPECT_EQ(multi, single);
}

TEST(PushApart, propertiesAndNodeAttributes) {
    ObjAdjScene scene;
    auto* owner = scene.make();
    cObjAdj& set = owner->mObjAdj;
    ZePropertyList list;
    set.registerProperties(list);
    std::string names;
    for (const ZeProperty* entry = list.first(); entry; entry = entry->getNewer())
        names += std::string(entry->getName()) + ",";
    EXPECT_EQ(names, "mInitCalc,mSleep,mNum,mUseNum,Node,mppNode,,mAdjVec,mAdjVecOld,mScrAdjVecOld,mAdjNum,"
                     "mpOnTarget,mpUnit,mpRes,");
    list.find("mNum")->setU32(3);
    ASSERT_EQ(set.getNum(), 3u);
    set.addNode(0, 0);
    set.addNode(1, 1);
    // Slot 2 is still empty while these three calls go over the set. 0x110 less 0x10 leaves 0x100,
    // so clearing takes away just the named bits.
    set.setNodeAttr(0x110);
    set.clearNodeAttr(0x10);
    set.setNodeType(2);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(set.getNode(i)->mAttr, 0x100u);
        EXPECT_EQ(set.getNode(i)->mType, 2);
    }
    EXPECT_EQ(set.getNode(2), nullptr);
    // No node is made for shape 4, yet `mUseNum` goes from 2 to 3. A null return therefore still
    // costs a slot, and the three slots are used up.
    EXPECT_EQ(set.addNode(0, 4), nullptr) << "no such shape";
    EXPECT_EQ(set.mUseNum, 3u) << "the failed creation used its slot";
    set.enterAll();
    EXPECT_TRUE(set.getNode(0)->mEntry);
}

TEST(PushApart, nodesPublishTheirTypeAndWeightFirst) {
    ZeObject* made = cObjAdjTree::Node::sClassRecord.create();
    auto* node = zeCast<AdjNode>(made);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(node) % 32, 0u);
    EXPECT_EQ(node->mType, -1);
    EXPECT_EQ(node->mWeight, 100.0f);
    EXPECT_EQ(node->getContactNum(), 0u);
    EXPECT_EQ(node->mAdjUnit[7].mDepth, kZeFloatMax);
    ZePropertyList list;
    node->registerProperties(list);
    std::string names;
    // Collecting stops at 32 characters because just the first 22 are compared: three whole names
    // and the first letter of the fourth.
    for (const ZeProperty* entry = list.first(); entry && names.size() < 32; entry = entry->getNewer())
        names += std::string(entry->getName()) + ",";
    EXPECT_EQ(names.substr(0, 22), "mType,mWeight,mpUnit,m");
    delete made;
    EXPECT_STREQ(AdjNode::AdjUnit::sClassRecord.getName(), "cObjAdjTree::Node::AdjUnit");
    EXPECT_EQ(AdjNode::AdjUnit::sClassRecord.getParent(), &ZeObject::sClassRecord);
}
