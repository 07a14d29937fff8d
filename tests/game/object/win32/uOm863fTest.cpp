/*
 * Tests a prop that stays whole until its mission event bit is set, then bursts into pieces driven
 * by physics bodies. The burst starts a timer of 260 frames; joints follow their bodies, contacts
 * request impact effects, and the prop fades over the last 20 frames before it dies. The tests set
 * the event before or after placing the prop and follow mRno2, which goes from 0 to 1 at the
 * burst. The damage filter is tested apart from this, on objects that are never placed.
 */
#include "uOm863f.h"
#include "../OmTestRig.h"
#include "cObjAdj.h"
#include "sHavok.h"
#include "uRgE0.h"

#include <algorithm>
#include <string>
#include <vector>

class Om863fTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om863f\\om863f", 6, false);
        writeCollision("collision\\om\\om863f\\om863f");
        // Joint 0 is the intact prop and gets no layout, so the numbers run from 001 to 005.
        for (u32 i = 1; i <= 5; ++i)
            writeBoxLayout("tool\\Havok\\LinkCollision\\om863f_00" + std::to_string(i), {4.0f, 4.0f, 4.0f},
                           1.0f);
        mpBank = writeSound("OM\\OM_863F\\OM_863F", 13);
        writeEffects({0x040000D7, 0x050001A9, 0x40000B7, 0x40000B8, 0x40000B9});
        // Counted before a prop exists, so the tests can tell the prop's bodies from those already
        // in the world.
        mStageBodies = bodyNum();
    }
    void TearDown() override {
        mpMain->mMissionEventFlag[uOm863f::kEventWord] = 0;
        OmTestRig::TearDown();
    }
    /// The effect files a contact of `steps` steps since the previous one requests.
    std::vector<std::string> contact(uOm863f& prop, s32 steps) {
        // Empties the line first, so the returned list holds only what this one contact requested.
        takeEffects(uOm::kEffectLine);
        sHavok::ContactRecord record;
        record.mStepsSinceReport = steps;
        record.mLinearVelocityA = ZeVector3(10.0f, 0.0f, 0.0f);
        record.mContactKind = 2;
        record.mMeshFlags = 1;
        prop.onPhysicsContact(&record, 0);
        return takeEffects(uOm::kEffectLine);
    }

    rSoundRequest* mpBank = nullptr;
    u32 mStageBodies = 0;
};

TEST_F(Om863fTest, theIntactPropShowsOnlyPartZeroUntilItsEvent) {
    uOm863f* prop = place<uOm863f>({0.0f, 100.0f, 0.0f});
    frame(5);
    ASSERT_TRUE(isOnLine(prop));
    for (u32 part = 0; part < 6; ++part)
        EXPECT_EQ(prop->isPartsDisp(part), part == 0) << part;
    EXPECT_EQ(prop->mRno2, 0);
    EXPECT_EQ(bodyNum(), mStageBodies);
    EXPECT_TRUE(prop->mScrAdj.mSleep);
    EXPECT_EQ(prop->mObjAdj.getNode(0)->mAttr & 8, 8u);
}

TEST_F(Om863fTest, theEventSetBeforeStartBurstsItOnItsFirstUpdate) {
    mpMain->mMissionEventFlag[uOm863f::kEventWord] = uOm863f::kEventBit;
    uOm863f* prop = place<uOm863f>({0.0f, 100.0f, 0.0f});
    frame(1);
    EXPECT_EQ(prop->mRno2, 0) << "set up";
    prop->update();  // its requests are sent and cleared by the frame
    ASSERT_TRUE(isOnLine(prop));
    EXPECT_EQ(prop->mRno2, 1);
    EXPECT_EQ(prop->mFTimer0, 260.0f);
    // Part 5 stays hidden although it gets a body like parts 1 to 4: four parts show, but five
    // bodies are added.
    for (u32 part = 0; part < 6; ++part)
        EXPECT_EQ(prop->isPartsDisp(part), part >= 1 && part <= 4) << part;
    EXPECT_FALSE(prop->mObjAdj.getNode(0)->mEntry);
    EXPECT_EQ(bodyNum(), mStageBodies + 5);
    for (u32 k = 1; k < 6; ++k)
        EXPECT_NE(prop->mpPieceBody[k], nullptr) << k;
    std::vector<std::string> effects = takeEffects(uOm::kEffectLine);
    // Both lists are sorted because the order of the two requests does not matter here.
    std::sort(effects.begin(), effects.end());
    std::vector<std::string> expected = {effectFile(0x040000D7), effectFile(0x050001A9)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(effects, expected);
    const auto sounds = takeSounds();
    // The sound is searched for, not compared with the whole list, so other sounds in the same
    // update are allowed.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), std::make_pair<const cResource*, s32>(mpBank, 12)),
              sounds.end());
    EXPECT_TRUE(prop->mPadRequestAt.mActive);
    EXPECT_EQ(prop->mPadRequestAt.mTime, 15);
}

TEST_F(Om863fTest, thePiecesFlyOutwardAndTheirJointsFollowTheBodies) {
    uOm863f* prop = place<uOm863f>({0.0f, 100.0f, 0.0f});
    frame(1);
    // The rest position has to be read before the event is set, since the joint leaves it once the
    // burst begins.
    const ZeVector3 start = prop->getJoint(5)->mWorldMat.translation();
    mpMain->mMissionEventFlag[uOm863f::kEventWord] = uOm863f::kEventBit;
    frame(10);
    ASSERT_NE(prop->mpPieceBody[5], nullptr);
    // The joint takes the body's pose at the start of the frame, before the world steps.
    ZeVector3 position;
    ZeQuaternion rotation;
    sHavok::spInstance->getBodyTransform(position, rotation, prop->mpPieceBody[5]);
    frame(1);
    const ZeVector3 moved = prop->getJoint(5)->mWorldMat.translation();
    EXPECT_GT(moved.x, start.x) << "joint 5 lies furthest along +x from the centre";
    EXPECT_NEAR(length(moved - position), 0.0f, 1e-2f);
}

TEST_F(Om863fTest, impactEffectsStopInTheFadeAndNeedFiveStepsBetweenContacts) {
    mpMain->mMissionEventFlag[uOm863f::kEventWord] = uOm863f::kEventBit;
    uOm863f* prop = place<uOm863f>({0.0f, 100.0f, 0.0f});
    // The first frame sets the prop up and the second bursts it, which leaves the timer at 260.
    frame(2);
    takeEffects(uOm::kEffectLine);
    EXPECT_EQ(contact(*prop, 10), std::vector<std::string>{effectFile(0x40000B7)});
    EXPECT_TRUE(contact(*prop, 4).empty()) << "fewer than 5 steps after the previous contact";
    // 260 - 240 = 20, the last value at full opacity. The fade and the end of the impact effects
    // both begin below 20, on the next frame.
    frame(240);
    ASSERT_EQ(prop->mFTimer0, 20.0f);
    EXPECT_EQ(prop->mOmTransparency, 1.0f) << "not yet fading";
    EXPECT_EQ(contact(*prop, 10), std::vector<std::string>{effectFile(0x40000B7)}) << "the last full frame";
    frame(1);
    ASSERT_TRUE(isOnLine(prop));
    EXPECT_LT(prop->mFTimer0, 20.0f);
    EXPECT_LT(prop->mOmTransparency, 1.0f) << "fading";
    EXPECT_TRUE(contact(*prop, 10).empty());
    // The timer goes from 19 to 1 here, and the next frame brings it to 0 and ends the prop.
    frame(18);
    EXPECT_EQ(prop->mRno0, uCharacter::RoutineUpdate);
    frame(1);
    EXPECT_EQ(prop->mRno0, uCharacter::RoutineDie) << "it ends after 260 frames";
}

TEST_F(Om863fTest, onlyAMechsAttackCounts) {
    uOm863f prop;
    prop.mKind = 0;
    uRgE0 mech;
    uOm863f other;
    // The result is 1 and not the 50 passed in. Another prop or no attacker at all gives 0.
    EXPECT_EQ(prop.filterDamage(nullptr, nullptr, &mech, 50.0f), 1.0f);
    EXPECT_EQ(prop.filterDamage(nullptr, nullptr, &other, 50.0f), 0.0f);
    EXPECT_EQ(prop.filterDamage(nullptr, nullptr, nullptr, 50.0f), 0.0f);
    // With mKind 1 even the mech's attack, accepted above, gives 0.
    prop.mKind = 1;
    EXPECT_EQ(prop.filterDamage(nullptr, nullptr, &mech, 50.0f), 0.0f);
}
