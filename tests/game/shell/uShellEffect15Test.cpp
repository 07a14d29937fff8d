/*
 * Checks a blade that hangs on a parent unit and sweeps ten attack nodes between its base and tip.
 * moveShell reads the parent's state, synchro bits and requests, move3 puts a requested style into
 * the nodes, and moveLate records the sweep and lays the nodes along it. A unit is struck once per
 * attack id, and the id lasts until the blade is switched off and made to appear again. Tests that
 * need a known position write the newest sweep entry by hand.
 */
#include "uShellEffect15.h"

#include "ShellTestRig.h"
#include "cHitUniqueID.h"
#include "uRg07.h"
#include "uRg42.h"
#include "uVelderActorModel.h"

#include <memory>
#include <set>

class ShellEffect15Test : public ShellTestRig {
protected:
    void SetUp() override {
        ShellTestRig::SetUp();
        for (const char* path : {"effect\\sl_RG\\rg0720", "effect\\sl_RG\\rg4240"})
            ASSERT_NE(load(path, {element()}), nullptr) << path;
        mParent.setState(cUnit::StateAlive);
    }
    void TearDown() override {
        // The blades refer to mParent, so they go first, and the target's node is taken out before
        // the rig closes down.
        clearLine(kShellLine);
        mTarget.mHit.release();
        ShellTestRig::TearDown();
    }
    /// A blade of `type` on `parent`, holding synchro bits `synchro`.
    uShellEffect15* blade(u8 type, cUnit* parent, u32 synchro = 0) {
        return fire<uShellEffect15>(0, 0, parent, synchro, type);
    }
    /// The blade's newest sweep entry from `base` to `tip`: where it stays without a strip to follow.
    static void holdAt(uShellEffect15& shot, const ZeVector3& base, const ZeVector3& tip) {
        shot.base(0) = ZeVector4(base.x, base.y, base.z, 1.0f);
        shot.tip(0) = ZeVector4(tip.x, tip.y, tip.z, 1.0f);
    }
    static ZeVector3 point(const cHitTree::Node& node, u32 end) {
        return end == 0 ? ZeVector3(node.mX0, node.mY0, node.mZ0) : ZeVector3(node.mX1, node.mY1, node.mZ1);
    }

    ShellTarget mParent;
    ShellTarget mTarget;
};

TEST_F(ShellEffect15Test, theTypeChoosesStyleAndTheTenNodesShareOneIdAndTypesPastTheTableFail) {
    const struct { u8 mType, mStyle; } cases[] = {{0, 0}, {1, 0}, {2, 3}, {6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect15* shot = blade(c.mType, &mParent);
        ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
        EXPECT_EQ(shot->mBladeType, c.mStyle);
        EXPECT_EQ(shot->mSweepNum, 10);
        EXPECT_EQ(shot->getBladeState(), uShellEffect15::BladeAppearing);
        EXPECT_EQ(shot->getBlurState(), uShellEffect15::BlurOff);
        EXPECT_FLOAT_EQ(shot->getBladeLength(), 500.0f);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(shot->mpSweep) % 32, 0u);
        ASSERT_EQ(shot->mHit.getNum(), 10u);
        // A set collapses equal ids, so a size of 1 shows that the ten nodes share one. That keeps
        // several nodes of the same swing from each striking a unit.
        std::set<u32> ids;
        for (u32 i = 0; i < 10; ++i) {
            ids.insert(shot->mHit.getNode(i)->mUniqueID);
            EXPECT_FLOAT_EQ(shot->mHit.getNode(i)->mRadius, 100.0f);
        }
        EXPECT_EQ(ids.size(), 1u);
        EXPECT_EQ(shot->mpOwner, &mParent) << "a character parent owns the hits";
    }
    // 7 is the first type past the table. The resource request reports success for these types,
    // while the blade itself asks to be killed.
    for (u32 type : {7u, 255u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(blade(u8(type), &mParent)->getState(), u32(cUnit::StateKillRequested));
        EXPECT_TRUE(uShellEffect15::requestResources(u8(type)));
        uShellEffect15::releaseResources(u8(type));
    }
}

TEST_F(ShellEffect15Test, theLengthNeverDropsBelowFiveHundredAndAppearKeepsItsIdUntilTheBladeWasOff) {
    uShellEffect15* shot = blade(0, &mParent);
    // 500 is the lower bound, so 100 and 499 are raised to it while 800 passes unchanged.
    for (const auto& [asked, kept] : {std::pair{100.0f, 500.0f}, {499.0f, 500.0f}, {800.0f, 800.0f}}) {
        shot->setBladeLength(asked);
        EXPECT_FLOAT_EQ(shot->getBladeLength(), kept) << asked;
    }
    // Remembered to show when a new id is drawn. Asking to appear while the blade is appearing or
    // shown leaves the id alone, because a new one would let the same swing strike a unit again.
    const u32 id = shot->getAttackNode()->mUniqueID;
    shot->bladeAppear();  // appearing
    EXPECT_EQ(shot->getAttackNode()->mUniqueID, id);
    for (u32 i = 0; i < 5; ++i)
        ASSERT_TRUE(shot->moveShell());
    EXPECT_EQ(shot->getBladeState(), uShellEffect15::BladeShown) << "five frames of fade-in";
    EXPECT_FLOAT_EQ(shot->mBladeAlpha, 1.0f);
    shot->bladeAppear();
    EXPECT_EQ(shot->getAttackNode()->mUniqueID, id) << "shown";
    shot->bladeOff();
    EXPECT_FALSE(shot->mHit.getNode(9)->mEntry);
    EXPECT_EQ(shot->mBladeAlpha, 0.0f);
    shot->bladeAppear();
    EXPECT_NE(shot->getAttackNode()->mUniqueID, id);
    EXPECT_EQ(shot->getAttackNode()->mUniqueID, shot->mHit.getNode(9)->mUniqueID);
    EXPECT_TRUE(shot->mHit.getNode(9)->mEntry);
    EXPECT_EQ(shot->mSweepCnt, 0) << "the sweep starts afresh";
}

TEST_F(ShellEffect15Test, aStyleAskedForInAFrameReachesAllTenNodesInItsPostMovePass) {
    uRg07 mech;
    mech.setState(cUnit::StateAlive);
    // The mech has to hold the blade's synchro bit, or moveShell would finish the blade.
    mech.mSynchroFlag = 0x20000000;
    uShellEffect15* shot = blade(1, &mech, 0x20000000);
    mech.mBladeParamType = 2;
    ASSERT_TRUE(shot->moveShell());
    // The wish is held apart from the style in use until move3, which changes the ten nodes
    // together.
    EXPECT_EQ(shot->mBladeTypeReq, 2);
    EXPECT_EQ(shot->mBladeType, 0) << "not before the post-move pass";
    shot->move3();
    EXPECT_EQ(shot->mBladeType, 2);
    for (u32 i = 0; i < 10; ++i)
        EXPECT_EQ(shot->mHit.getNode(i)->getAtckParam()->mParam.Point, 60000) << i;
    // A style past the table keeps the one in use.
    mech.mBladeParamType = 9;
    ASSERT_TRUE(shot->moveShell());
    shot->move3();
    EXPECT_EQ(shot->mBladeType, 2);
    // Removed by hand because the mech is local and would be gone before TearDown clears the line.
    sUnit::spInstance->removeUnit(shot);
    delete shot;
}

TEST_F(ShellEffect15Test, theNodesSpreadFromTipToBaseAndTheFirstLateMoveGivesZeroLengthCapsules) {
    // The outer nodes are drawn in by their radius of 100, so a blade of 1000 has them at 900 and
    // 100. A blade of 50 is shorter than that radius, and its nodes reach from the tip itself to
    // the base.
    const struct {
        f32 mLength;
        f32 mNode0, mNode9;  // z of the first and the last node
    } cases[] = {{1000, 900, 100}, {50, 50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mLength);
        uShellEffect15* shot = blade(0, &mParent);
        holdAt(*shot, ZeVector3(), ZeVector3(0, 0, c.mLength));
        // With no earlier entry to join to, the first call copies the newest one into the whole
        // history, so both ends of a capsule coincide.
        ASSERT_TRUE(shot->moveLate());
        EXPECT_EQ(shot->mSweepCnt, 1);
        EXPECT_EQ(shot->tip(9).z, c.mLength) << "the whole history filled";
        for (u32 i = 0; i < 10; ++i) {
            const cHitTree::Node& node = *shot->mHit.getNode(i);
            EXPECT_EQ(point(node, 0), point(node, 1)) << "zero length, node " << i;
        }
        EXPECT_NEAR(point(*shot->mHit.getNode(0), 1).z, c.mNode0, 1e-3f);
        EXPECT_NEAR(point(*shot->mHit.getNode(9), 1).z, c.mNode9, 1e-3f);
        ASSERT_TRUE(shot->moveLate());
        EXPECT_EQ(shot->mSweepCnt, 2);
        EXPECT_EQ(shot->mSweepStart, 9) << "nothing changing";
    }
}

TEST_F(ShellEffect15Test, eachParentKindHandsTheBladeTheRequestsOfItsOwnEntry) {
    uRg07 mech;
    uRg42 large;
    uVelderActorModel actor;
    for (cUnit* unit : {static_cast<cUnit*>(&mech), static_cast<cUnit*>(&large), static_cast<cUnit*>(&actor)})
        unit->setState(cUnit::StateAlive);
    // mEntry is the index of the request flag that a blade of this type takes from this parent. It
    // does not follow the type's order: for model 42 the types 2, 4 and 6 take entries 1, 4 and 2.
    const struct {
        const char* mpName;
        cUnit* mpParent;
        u8 mType;
        u32 mEntry;
    } cases[] = {{"blade mech type 0", &mech, 0, 1}, {"blade mech type 1", &mech, 1, 0},
                 {"model 42 type 2", &large, 2, 1},  {"model 42 type 4", &large, 4, 4},
                 {"model 42 type 6", &large, 6, 2},  {"actor type 0", &actor, 0, 0},
                 {"actor type 3", &actor, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uShellEffect15* shot = blade(c.mType, c.mpParent);
        // Switched off first, so that the appearing state below has to come from the parent's
        // request.
        shot->bladeOff();
        mech.mBladeLength = large.mBladeLength = actor.mBladeLength = 1200.0f;
        // The flags are raised for all entries, so a blade that takes the wrong one, or more than
        // its own, is caught by the checks below.
        for (u32 e = 0; e < 2; ++e) {
            mech.mIsBladeAppearReq[e] = true;
            actor.mIsBladeAppearReq[e] = 1;
        }
        for (u32 e = 0; e < uRg42::kBladeNum; ++e)
            large.mIsBladeAppearReq[e] = true;
        ASSERT_TRUE(shot->moveShell());
        EXPECT_EQ(shot->getBladeState(), uShellEffect15::BladeAppearing);
        EXPECT_FLOAT_EQ(shot->getBladeLength(), 1200.0f);
        for (u32 e = 0; e < 2; ++e) {
            if (c.mpParent == &mech) {
                EXPECT_EQ(mech.mIsBladeAppearReq[e], e != c.mEntry) << e;
            }
            if (c.mpParent == &actor) {
                EXPECT_EQ(actor.mIsBladeAppearReq[e] != 0, e != c.mEntry) << e;
            }
        }
        for (u32 e = 0; c.mpParent == &large && e < uRg42::kBladeNum; ++e) {
            EXPECT_EQ(large.mIsBladeAppearReq[e], e != c.mEntry) << e;
        }
        // The blade goes while its local parent still exists.
        clearLine(kShellLine);
    }
}

TEST_F(ShellEffect15Test, aBladeThroughACharacterStrikesItOncePerAttackId) {
    ASSERT_TRUE(mTarget.place(ZeVector3(0, 0, 600), 80.0f));
    uShellEffect15* shot = blade(0, &mParent);
    holdAt(*shot, ZeVector3(), ZeVector3(0, 0, 1200));
    for (u32 i = 0; i < 6; ++i)
        hitFrame(*shot, {&mTarget});
    EXPECT_EQ(mTarget.mHits, 1u);
    // The six passes above share one id and count as a single hit; going off and on again draws a
    // new id, so the target can be struck once more.
    shot->bladeOff();
    shot->bladeAppear();
    for (u32 i = 0; i < 3; ++i)
        hitFrame(*shot, {&mTarget});
    EXPECT_EQ(mTarget.mHits, 2u) << "struck again with the new id";
}

TEST_F(ShellEffect15Test, aDyingParentOrALostSynchroBitFinishesTheBladeAndAPlainParentGivesNoRequests) {
    const struct {
        const char* mpName;
        u32 mParentBits;
        u32 mParentState;
        bool mFinished;
    } cases[] = {{"alive with the bit", 0x10, cUnit::StateAlive, false},
                 {"bit dropped", 0x1, cUnit::StateAlive, true},
                 {"dying", 0x10, cUnit::StateDying, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // The parent is shared by the cases, so the state left by the one before is undone here.
        mParent.setState(cUnit::StateAlive);
        mParent.mSynchroFlag = 0x10;
        // The blade is fired while the parent still holds bit 0x10. Bits and state change
        // afterwards, so moveShell has to notice the loss.
        uShellEffect15* shot = blade(2, &mParent, 0x10);
        mParent.mSynchroFlag = c.mParentBits;
        mParent.setState(c.mParentState);
        ASSERT_TRUE(shot->moveShell());
        EXPECT_EQ(shot->getBladeState() == uShellEffect15::BladeFinished, c.mFinished);
        EXPECT_EQ(shot->getAttackNode()->mEntry, !c.mFinished);
        clearLine(kShellLine);
    }
    uCoord plain;
    plain.setState(cUnit::StateAlive);
    uShellEffect15* shot = blade(0, &plain);
    ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
    EXPECT_EQ(shot->mpOwner, nullptr) << "only characters own the hits";
    ASSERT_TRUE(shot->moveShell());
    EXPECT_EQ(shot->getBladeState(), uShellEffect15::BladeAppearing);
    holdAt(*shot, ZeVector3(), ZeVector3(0, 0, 700));
    EXPECT_TRUE(shot->moveLate()) << "it still sweeps";
}
