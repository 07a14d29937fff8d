/*
 * Checks behaviour that members of the uOm86XX family share: the counted resource set, the break
 * into flying pieces, the idle sway and the demo mode. The fixture writes a member's model,
 * collision data and sound banks, places it and runs two frames, after which it is in its update
 * routine. Tests start the break with requestAction, then read piece velocities, joint positions
 * and transparency frame by frame.
 */
#include "../OmTestRig.h"
#include "cResMan.h"
#include "uOm86xx.h"

#include <cmath>

namespace {

constexpr const char* kSoftMetal = "MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL";

}  // namespace

class Om86xxTest : public OmTestRig {
protected:
    /// The files of a member with the 861b banks: a model of `jointNum` loose joints, collision data and
    /// the two sound banks.
    void writeMember(const std::string& digits, u32 jointNum) {
        writeModel("model\\om\\om" + digits + "\\om" + digits, jointNum, false);
        writeCollision("collision\\om\\om" + digits + "\\om" + digits);
        // Written once per test, so that a second member keeps the bank pointer that the sound
        // check compares with.
        if (!mpBank)
            mpBank = writeSound("OM\\om_861b\\om_861b", 13);
        if (!mpMaterial)
            mpMaterial = writeSound(kSoftMetal, 1);
    }
    template <class T>
    T* standing(const std::string& digits, u32 jointNum, const ZeVector3& position = {}) {
        writeMember(digits, jointNum);
        T* prop = place<T>(position);
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        EXPECT_EQ(prop->mRno0, uCharacter::RoutineUpdate);
        return prop;
    }
    static ZeVector3 jointPos(const uOm86xx& prop, u32 joint) {
        return prop.getJoint(joint)->mWorldMat.translation();
    }

    rSoundRequest* mpBank = nullptr;
    rSoundRequest* mpMaterial = nullptr;
};

TEST_F(Om86xxTest, twoMembersOfAClassShareOneSetThatGoesWithTheLastOfThem) {
    uOm861b* first = standing<uOm861b>("861b", 6);
    uOm861b* second = standing<uOm861b>("861b", 6);
    const cResItem* item = uOm861b::sResMan.getItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->mLoadModelNum, 2u);
    EXPECT_EQ(first->getModel(), second->getModel());
    // The unit leaves its line before it is deleted, so the line holds no pointer to a dead
    // object. The set's count goes from 2 to 1, and the second removal frees the item.
    sUnit::spInstance->removeUnit(first);
    delete first;
    ASSERT_EQ(uOm861b::sResMan.getItem(), item);
    EXPECT_EQ(item->mLoadModelNum, 1u) << "the destructor and the base's release it once";
    sUnit::spInstance->removeUnit(second);
    delete second;
    EXPECT_EQ(uOm861b::sResMan.getItem(), nullptr);
}

TEST_F(Om86xxTest, theBreakThrowsEveryPieceUpToTheLastFromTheHitThenDampsAndDrops) {
    uOm861d* prop = standing<uOm861d>("861d", 4, {0.0f, 500.0f, 0.0f});
    EXPECT_EQ(prop->mLastPieceNo, 2u);
    EXPECT_EQ(prop->mLife, 1.0f);
    const ZeVector3 hit(-10.0f, 500.0f, 0.0f);
    prop->mHit.mpDmgInfo->Flag = true;
    prop->mHit.mpDmgInfo->DmgPos = hit;
    ZeVector3 before[4];
    // Start positions are kept because the throw is measured from them: each piece flies along its
    // joint position minus the hit point, at speed 10.
    for (u32 j = 0; j < 4; ++j)
        before[j] = jointPos(*prop, j);
    prop->requestAction(4, 0);
    frame(1);
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{mpBank, 12}}));
    for (u32 j = 0; j < 3; ++j)
        EXPECT_TRUE(nearVec(prop->mPieceVel[j], normalize(before[j] - hit) * 10.0f, 1e-4f)) << j;
    EXPECT_EQ(prop->mPieceVel[3], ZeVector3()) << "past the last piece";

    // Per frame the position moves by the velocity scaled by the step, and the velocity damps and drops
    // by fixed amounts.
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(2.0f);
    const ZeVector3 v = prop->mPieceVel[1];
    const ZeVector3 at = jointPos(*prop, 1);
    frame(1);
    EXPECT_TRUE(nearVec(jointPos(*prop, 1), at + v * 2.0f, 0.01f));
    EXPECT_TRUE(nearVec(prop->mPieceVel[1], ZeVector3(v.x * 0.99f, v.y - 1.9f, v.z * 0.99f), 1e-4f));
    EXPECT_TRUE(nearVec(jointPos(*prop, 3), before[3], 0.01f)) << "joint 3 is no piece";
    mpMain->mIsUseTurbo = true;
}

TEST_F(Om86xxTest, theBreakLasts30FramesAndFadesFromTheEleventh) {
    uOm861b* prop = standing<uOm861b>("861b", 6);
    prop->requestAction(4, 0);
    // This frame starts the break; the 29 in the loop and one more make its thirty. Index 9 of
    // fade is thus the tenth frame.
    frame(1);
    std::vector<f32> fade;
    for (u32 step = 1; step <= 29; ++step) {
        frame(1);
        fade.push_back(prop->mOmTransparency);
    }
    EXPECT_EQ(fade[9], 1.0f) << "the tenth step-1 frame";
    EXPECT_NEAR(fade[10], 0.9f, 1e-5f) << "the eleventh";
    EXPECT_EQ(prop->mRno0, uCharacter::RoutineUpdate);
    frame(1);
    EXPECT_EQ(prop->mRno0, uCharacter::RoutineDie) << "ended on the thirtieth";
    frame(5);
    EXPECT_FALSE(isOnLine(prop));
}

TEST_F(Om86xxTest, withoutAValidHitThePiecesBurstFromThePositionAndAPieceWithoutAJointStaysStill) {
    // A model of two joints: piece 2 of uOm861d names no joint.
    uOm861d* prop = standing<uOm861d>("861d", 2, {0.0f, 500.0f, 0.0f});
    prop->mHit.mpDmgInfo->Flag = false;
    // The point lies far out along x. If it were used despite the cleared flag, piece 1 would fly
    // towards negative x instead of positive.
    prop->mHit.mpDmgInfo->DmgPos = ZeVector3(1000.0f, 0.0f, 0.0f);
    prop->requestAction(4, 0);
    // The first frame gives the speed of 10, the second damps it once, to 9.9 along x and -1.9
    // down.
    frame(2);
    EXPECT_TRUE(nearVec(prop->mPieceVel[1], ZeVector3(10.0f * 0.99f, -1.9f, 0.0f), 1e-4f))
        << "away from the position, along x";
    EXPECT_EQ(prop->mPieceVel[2], ZeVector3());
    EXPECT_TRUE(isOnLine(prop));
}

TEST_F(Om86xxTest, theIdleSwayRepeatsEvery16Over0Point7FramesWithin0Point28Degrees) {
    uOm861b* prop = standing<uOm861b>("861b", 6);
    f32 largest = 0.0f;
    std::vector<f32> angles;
    // At 0.7 table steps a frame, 16 steps take about 22.9 frames, so 240 frames cover ten full
    // turns and reach the peak.
    for (u32 frameNo = 0; frameNo < 240; ++frameNo) {
        frame(1);
        angles.push_back(prop->getAngle().y);
        largest = std::fmax(largest, std::fabs(prop->getAngle().y - prop->mInitAng.y));
    }
    EXPECT_NEAR(largest * 180.0f / kZePi, 0.28f, 1e-3f);
    // 160 frames are 112 table steps: seven whole turns.
    EXPECT_NEAR(angles[200], angles[40], 1e-5f);
}

TEST_F(Om86xxTest, inDemoModeNoHandlerRuns) {
    uOm861b* prop = standing<uOm861b>("861b", 6);
    prop->mDemoMode = true;
    // The request is made but no handler takes it up, so mRno1 stays 0 and nothing fades.
    prop->requestAction(4, 0);
    frame(3);
    EXPECT_EQ(prop->mRno1, 0);
    EXPECT_EQ(prop->mOmTransparency, 1.0f);
}
