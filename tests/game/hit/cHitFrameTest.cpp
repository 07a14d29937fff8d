/*
 * Runs whole frames of a hit scene and checks what a frame does to its nodes: which ones it lets
 * into the contact search, what it clears, and how it moves shapes. Each test makes owners and
 * nodes, sets their flags or points by hand, calls scene.frame() and reads the nodes and their
 * blocks back. Nodes keep their state between frames, so the order of frames matters in the motion
 * tests: the first frame fixes the starting place and later moves are measured from it.
 */
#include "HitSceneSupport.h"
#include "VelderTreeTestSupport.h"
#include "ZeGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Counts the contacts a test query of mask 8 meets.
void countContacts(void* object, u32 event, sCollision::Node*, sCollision::Node*, ZeContact*, u32) {
    // The callback takes an event code, so anything but a contact is passed over; object is the
    // address of the caller's counter.
    if (event == sCollision::EventContact)
        ++*static_cast<u32*>(object);
}

ZeVector3 sphereCentre(const cVelderTree::Node* node) {
    return zeCast<ZeGeomSphere>(node->mpGeometry)->mSphere.center();
}

// The node must hold a capsule, because the cast result is dereferenced at once. The reference
// points into the node's own shape, not to a copy.
const ZeCapsule& capsuleOf(const cVelderTree::Node* node) {
    return zeCast<ZeGeomCapsule>(node->mpGeometry)->mCapsule;
}

}  // namespace

TEST(HitSetFrame, damageNodesAreMetOnlyWhileEnteredAndAwake) {
    const struct {
        const char* mpName;
        bool mIsEntered;
        bool mIsAsleep;
        u32 mContacts;
    } kCases[] = {
        {"entered and awake", true, false, 1}, {"not entered", false, false, 0}, {"asleep", true, true, 0}};
    for (const auto& c : kCases) {
        HitScene scene;
        auto* owner = scene.make<TestCharacter>(2, 1);
        // The query sphere of radius 5 at x = 10 lies wholly inside this one of radius 20, so the
        // shapes overlap in all three cases and the two flags alone decide.
        cHitTree::Node* damage = scene.sphere(owner, 1, ZeVector3(0, 0, 0), 20.0f);
        damage->mEntry = c.mIsEntered;
        owner->mHit.mSleep = c.mIsAsleep;
        TestTree tree;
        NodePtr query(tree.createSphereNode(nullptr));
        const ZeVector3 at(10, 0, 0);
        query->setShape(5.0f, &at, &at);
        u32 contacts = 0;
        for (u32 frame = 0; frame < 2; ++frame) {
            scene.frame([&] {
                scene.mCollision.addContact(scene.mCollision.getThreadWork(), query.get(), 8, &contacts,
                                            countContacts, 0);
            });
        }
        // The counter runs on over both frames: an entered node whose owner is awake gives 1 + 1 =
        // 2, the other cases give 0.
        EXPECT_EQ(contacts, 2 * c.mContacts) << c.mpName;
        EXPECT_EQ(damage->mActiveOld, c.mContacts != 0) << c.mpName;
    }
}

TEST(HitSetFrame, everyUpdateClearsTheDamageBlocksAndTheRecordFlag) {
    HitScene scene;
    auto* owner = scene.make<TestCharacter>(2, 1);
    cHitTree::Node* entered = scene.sphere(owner, 1, ZeVector3(), 20.0f);
    cHitTree::Node* resting = scene.sphere(owner, 1, ZeVector3(), 20.0f);
    // Left out of the search, yet its block must be cleared like the entered one's, or old damage
    // could be read from it.
    resting->mEntry = false;
    for (cHitTree::Node* node : {entered, resting}) {
        node->getDmgParam()->mNum = 3;
        node->getDmgParam()->mpAtckNode = node;
        node->getDmgParam()->mParam.Point = 40;
        node->mResult = true;
    }
    owner->mHit.mpDmgInfo->Flag = true;
    scene.frame();
    EXPECT_FALSE(owner->mHit.mpDmgInfo->Flag);
    for (cHitTree::Node* node : {entered, resting}) {
        EXPECT_EQ(node->getDmgParam()->mNum, 0);
        EXPECT_FALSE(node->mResult);
    }
    EXPECT_EQ(entered->getDmgParam()->mParam.Point, 0);
    EXPECT_EQ(resting->getDmgParam()->mpAtckNode, nullptr) << "a node left out is reset";
}

TEST(HitSetFrame, ownerPlacedNodesGoThroughTheCallbackAndKeepTheirShape) {
    HitScene scene;
    auto* owner = scene.make<TestCharacter>(2, 1);
    scene.sphere(owner, 1, ZeVector3(), 20.0f);
    cHitTree::Node* placed = scene.sphere(owner, 1, ZeVector3(1, 2, 3), 20.0f, 0x40);
    const ZeVector3 kept(7, 7, 7);
    // Differs from the (1, 2, 3) the node was made with, so a frame that rebuilt the shape from
    // the node's points would show.
    placed->setShape(20.0f, &kept, &kept);
    struct Call {
        u32 mIndex;
        cHitTree::Node* mpNode;
    };
    std::vector<Call> calls;
    owner->mHit.mpCallbackObject = &calls;
    owner->mHit.mpCallback = [](void* object, u32 index, cHitTree::Node* node) {
        static_cast<std::vector<Call>*>(object)->push_back({index, node});
    };
    scene.frame();
    // Stops the test here if no call came, since calls[0] would then read an empty vector. Index 1
    // below is right because the placed node is the owner's second.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mIndex, 1u);
    EXPECT_EQ(calls[0].mpNode, placed);
    EXPECT_TRUE(nearVector(sphereCentre(placed), kept));
    EXPECT_TRUE(placed->mActiveOld);
}

TEST(HitSetFrame, motionDirectedSpheresWaitForTheirFirstMove) {
    HitScene scene;
    auto* attacker = scene.make<TestCharacter>(2, 1);
    auto* victim = scene.make<TestCharacter>(3, 3);
    cHitTree::Node* attack = scene.sphere(attacker, 0, ZeVector3(0, 0, 0), 10.0f, 0x4 | 0x100);
    const ZeVector3 stale(-50, 0, 0);
    // A shape 50 units away from the node's point. Were the first move measured from it, the
    // sphere would seem to have moved along +X and would hit.
    attack->setShape(10.0f, &stale, &stale);
    cHitTree::Node* damage = scene.sphere(victim, 1, ZeVector3(10, 0, 0), 20.0f);
    cAtckParam* block = attack->getAtckParam();

    scene.frame();
    EXPECT_TRUE(attack->mAttr & 0x8) << "the first frame starts where the node is now";
    EXPECT_FALSE(attack->mActiveOld);
    EXPECT_EQ(block->mHitUnitIndex, 0u);
    EXPECT_EQ(damage->getDmgParam()->mNum, 0);

    // Five units along Y give the direction (0, 1, 0). The spheres overlap before and after the
    // move, so it is the move that lets the hit through.
    attack->setPoint(0, ZeVector3(0, 5, 0));
    scene.frame();
    EXPECT_FALSE(attack->mAttr & 0x8);
    EXPECT_TRUE(attack->mActiveOld);
    EXPECT_TRUE(nearVector(block->mVec, ZeVector3(0, 1, 0)));
    EXPECT_EQ(damage->getDmgParam()->mNum, 1);

    // With the old id the victim would refuse the hit anyway; a fresh id leaves the missing move
    // as the reason for the zero count.
    attack->mUniqueID = cHitUniqueID::newId();
    scene.frame();
    EXPECT_TRUE(attack->mAttr & 0x8) << "it did not move";
    EXPECT_EQ(block->mHitUnitIndex, 0u) << "reset";
    EXPECT_EQ(damage->getDmgParam()->mNum, 0) << "not processed";
}

TEST(HitSetFrame, motionDirectedCapsulesSpanTheLastMove) {
    HitScene scene;
    auto* attacker = scene.make<TestCharacter>(2, 1);
    cHitTree::Node* attack = scene.capsule(attacker, 0, ZeVector3(0, 0, 0), ZeVector3(), 10.0f, 0x4 | 0x100);
    scene.frame();
    EXPECT_TRUE(attack->mAttr & 0x8);
    // The move is 50 long, since 30 * 30 + 40 * 40 = 2500, which gives the unit direction (0.6,
    // 0.8, 0) expected below.
    attack->setPoint(0, ZeVector3(30, 40, 0));
    scene.frame();
    EXPECT_FALSE(attack->mAttr & 0x8);
    EXPECT_TRUE(nearVector(capsuleOf(attack).p0, ZeVector3(0, 0, 0)));
    EXPECT_TRUE(nearVector(capsuleOf(attack).p1, ZeVector3(30, 40, 0)));
    EXPECT_TRUE(nearVector(attack->getAtckParam()->mVec, ZeVector3(0.6f, 0.8f, 0)));
    EXPECT_TRUE(nearVector(attack->getAtckParam()->mStart, ZeVector3(0, 0, 0)));
    EXPECT_TRUE(nearVector(attack->getAtckParam()->mEnd, ZeVector3(30, 40, 0)));
}
