/*
 * Steps a pipe that topples and a plate that breaks into numbered pieces through their death
 * sequences, frame by frame. The fixture writes the models, collision data, sounds, layouts and
 * effects for both props before a test places one. A test then starts the fall or the break by
 * writing mRno1 and mRno2 itself, so its frame counts run from that write. The stage materials
 * belong to the sHavok singleton and not to a prop, which is why they are undone after each test.
 */
#include "uOm830d.h"
#include "../OmTestRig.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cPhysicsPack.h"

#include <algorithm>
#include <cstdio>
#include <vector>

class Om830dTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // With a delta of 1 each frame() advances the timers by one, so the frame counts below
        // compare directly with the durations in the expectations.
        mpMain->setDelta(1.0f);
        writeModel("model\\om\\om830d\\om830d");
        // Hit node 1 is the falling pipe's contact attack.
        writeCollision("collision\\om\\om830d\\om830d", 2);
        // Written after writeCollision under the same path, so the prop loads this hit data. The
        // node count has to stay equal to the 2 passed there, and the nodes must exist before
        // getNode can return one to cast.
        rHit hit;
        hit.resizeNodes(2);
        static_cast<rHit::Node*>(hit.getNode(uOm830d::kAttackNode))->mType = cHitTree::Node::TypeContact;
        writeFile("collision\\om\\om830d\\om830d", "hit", saveBytes(hit));
        writeSound("OM\\OM_830D\\OM_830D", 13);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om830d", {20.0f, 150.0f, 20.0f}, 20000.0f);
        writeSound("MT\\MT_HAVOK_PIPE\\MT_HAVOK_PIPE", 1);

        writeModel("model\\om\\om830e\\om830e", 9, false);
        writeCollision("collision\\om\\om830e\\om830e");
        writeSound("OM\\OM_830E\\OM_830E", 13);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om830e", {40.0f, 2.0f, 40.0f}, 5.0f);
        // Piece layouts are numbered from 1 with two digits, as in om830e_01, matching mpBody,
        // where entry 0 belongs to the whole plate.
        for (u32 n = 1; n <= uOm830e::kPieceNum; ++n) {
            char name[48];
            std::snprintf(name, sizeof(name), "tool\\Havok\\LinkCollision\\om830e_%02u", unsigned(n));
            writeBoxLayout(name, {6.0f, 6.0f, 6.0f}, 1000.0f);
        }
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
        writeSound("MT\\MT_MAGMA\\MT_MAGMA", 9);
        writeEffects({uOm830d::kGlowEffect, 0x12D, uOm830d::kToppleEffect, 0x12E, uOm830e::kMagmaEffect,
                      uOm830e::kBreakEffect});
    }

    /// Every triangle of the test stage's floor is magma (material 19).
    static void magmaFloor() { sHavok::spInstance->setStageMaterials(kMagmaTriangles, 4); }
    // The null table with count 0 takes the magma off the floor again, so that it cannot carry
    // over into the next test.
    void TearDown() override {
        sHavok::spInstance->setStageMaterials(nullptr, 0);
        OmTestRig::TearDown();
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    // Four entries, as many as the count magmaFloor() passes along with the pointer. The array is
    // static, so the pointer outlives the call.
    static constexpr u32 kMagmaTriangles[4] = {19, 19, 19, 19};
};

TEST_F(Om830dTest, thePipeStandsFixedThenTopplesAwayFromTheDamageHurtsFor120FramesAndEndsAt540) {
    // Both passes run the same sequence and differ only in the record's Flag, so a difference in
    // the final position comes from that flag.
    for (const bool pushed : {true, false}) {
        SCOPED_TRACE(pushed);
        auto* pipe = place<uOm830d>(kAt);
        frame(2);
        ASSERT_EQ(pipe->getState(), cUnit::StateAlive);
        EXPECT_EQ(pipe->mLifeMax, 300.0f);
        EXPECT_EQ(pipe->mCharMaterial, 34u);
        EXPECT_EQ(pipe->mDestructionLevel, 0x17FFFu);
        EXPECT_NE(pipe->mSynchroFlag & 1u, 0u) << "its glow";
        ASSERT_NE(pipe->mpHavokBody, nullptr);
        // Twenty frames give a movable body, placed at height 300, time to drop visibly.
        frame(20);
        EXPECT_TRUE(nearVec(pipe->getPos(), kAt, 1e-3f)) << "a fixed body";

        cHit::DmgInfo* record = pipe->mHit.mpDmgInfo;
        ASSERT_NE(record, nullptr);
        record->Flag = pushed;
        record->DmgPos = kAt + ZeVector3(1000.0f, 0.0f, 0.0f);
        // Entering the mode at step 0 starts the fall with no hit landed. The frame(1) below is
        // its first frame.
        pipe->mRno1 = uCharacter::ModeDie;
        pipe->mRno2 = 0;
        frame(1);
        cHitTree::Node* attack = pipe->mHit.getNode(uOm830d::kAttackNode);
        EXPECT_TRUE(attack->mEntry);
        ASSERT_NE(attack->mpAtckParam, nullptr);
        EXPECT_EQ(attack->mpAtckParam->mParam.Point, 3500);
        // Cleared by hand, because the entry left from the first frame would otherwise satisfy the
        // next check without any re-entry.
        attack->mEntry = false;
        frame(5);
        EXPECT_TRUE(attack->mEntry) << "re-entered every 5 frames";
        frame(54);
        if (pushed)
            EXPECT_GT(pipe->getPos().x, kAt.x + 1.0f) << "pushed away from the damage point";
        else
            EXPECT_TRUE(nearVec(pipe->getPos(), kAt, 1e-3f)) << "no record, no push";
        // 1 + 5 + 54 + 62 = 122 frames of the fall, just past the 120 for which it hurts.
        frame(62);
        EXPECT_TRUE(pipe->mHit.mSleep) << "the attack ends after 120 frames";
        // 122 + 417 = 539 frames, the last point at which the pipe must still be updating; the two
        // after it cross 540.
        frame(417);
        EXPECT_EQ(pipe->mRno0, uCharacter::RoutineUpdate);
        frame(2);
        EXPECT_EQ(pipe->mRno0, uCharacter::RoutineDie) << "gone 540 frames after the fall began";
        EXPECT_FALSE(pipe->getAttr() & cUnit::AttrTrans) << "the unit's draw bit";
        EXPECT_TRUE(pipe->isDrawEnable()) << "draw-enable is left alone";
        frame(2);
    }
}

TEST_F(Om830dTest, aPlatePastTheTableStandsAtRowZeroAndOnlyItsOddPiecesSinkInMagma) {
    auto* plate = place<uOm830e>(ZeVector3());
    // The row index has to be in place before the first frame, when the plate takes its position.
    // Rows run from 0 to 33, so 40 falls back to row 0, as 34 does.
    plate->mUserWork[1] = 40;
    frame(2);
    ASSERT_EQ(plate->getState(), cUnit::StateAlive);
    const uOm830e::Row& row = uOm830e::getRow(0);
    EXPECT_EQ(&uOm830e::getRow(34), &row) << "the first word past the table";
    EXPECT_EQ(uOm830e::getRow(33).mX, -88147.688f) << "the table's last row";
    EXPECT_EQ(uOm830e::getRow(33).mZ, -69989.469f);
    // The height is the same sum for the row, -13290.103 + 37 = -13253.103; only x and z come from
    // the table.
    EXPECT_TRUE(nearVec(plate->getPos(), ZeVector3(row.mX, -13290.103f + 37.0f, row.mZ), 0.01f));
    EXPECT_EQ(plate->mCharMaterial, 22u);
    EXPECT_NE(plate->mpBody[0], nullptr);
    EXPECT_TRUE(plate->isPartsDisp(8));
    EXPECT_FALSE(plate->isPartsDisp(0));

    // Broken 30 above the test stage's floor, made of magma.
    magmaFloor();
    plate->setPos(ZeVector3(0.0f, 30.0f, 0.0f));
    frame(1);
    // Drains the effects raised so far, so the later count covers the break alone.
    takeEffects(uOm::kEffectLine);
    plate->mRno1 = 3;
    plate->mRno2 = 0;
    frame(1);
    EXPECT_EQ(plate->mpBody[0], nullptr);
    EXPECT_FALSE(plate->isPartsDisp(8));
    for (u32 n = 1; n <= uOm830e::kPieceNum; ++n)
        EXPECT_NE(plate->mpBody[n], nullptr) << n;
    frame(60);
    for (u32 n = 1; n <= uOm830e::kPieceNum; ++n) {
        // An odd piece has lost its body and an even one still has it: n = 3 expects null and mask
        // bit 3 set, n = 4 a body and bit 4 clear.
        EXPECT_EQ(plate->mpBody[n] == nullptr, (n & 1) != 0) << n;
        EXPECT_EQ((plate->mContactMask >> n) & 1, n & 1) << n;
    }
    const std::vector<std::string> effects = takeEffects(uOm::kEffectLine);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), effectFile(uOm830e::kMagmaEffect)), 4);
    // Piece 1 has no body by now, so its joint is moved by the plate itself, 2 units a frame.
    const f32 sunk = plate->getJoint(1)->mWorldMat.translation().y;
    frame(1);
    EXPECT_NEAR(plate->getJoint(1)->mWorldMat.translation().y, sunk - 2.0f, 1e-2f) << "a removed piece sinks";
    // 1 + 60 + 1 + 188 = 250 frames since the break was set, with the plate still updating; the
    // next frame ends it.
    frame(188);
    EXPECT_EQ(plate->mRno0, uCharacter::RoutineUpdate);
    frame(1);
    EXPECT_EQ(plate->mRno0, uCharacter::RoutineDie) << "gone after 250 frames";
}
