/*
 * Checks the break of uOm8637, whose plates come loose as a growing sphere reaches them, and the
 * end of the object. Most tests set mRno1 to 4 and mRno2 to 0 and then call modeHandler4 through
 * step, so that the break timer advances without whole frames. The timer starts at 200 and loses 1
 * a step at normal speed, which ties the step counts to the times named in the checks. Event word,
 * mission stage and speed are shared state that has to be put back afterwards.
 */
#include "uOm8637.h"
#include "../OmTestRig.h"
#include "aVelderGame.h"
#include "cHitUniqueID.h"
#include "cResMan.h"

class Om8637Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeWideModel("scr\\stage2\\s223\\om8637");
        writeCollision("collision\\om\\om8637\\om8637", 7);
        mpBank = writeSound("OM\\om_8637\\om_8637", 13);
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
        writeEffects({uOm8637::kBreakEffect, 0});
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8637_00", {4.0f, 4.0f, 4.0f}, 1.0f);
    }
    void TearDown() override {
        mpMain->mMissionEventFlag[uOm8637::kEventWord] = 0;
        aVelderGame::mMissionStageNo = 0;
        OmTestRig::TearDown();
    }
    /// 21 loose joints: plate p stands at x = 100 p; the model's light group `lightGroup`.
    void writeWideModel(const std::string& name, u32 lightGroup = 0) {
        ModelDesc d;
        d.mLightGroup = lightGroup;
        for (u32 j = 0; j < uOm8637::kPieceNum; ++j) {
            const ZeVector3 offset(100.0f * f32(j), 0.0f, 0.0f);
            d.mJoints.push_back(modelJoint(u8(j), 0xFF, 0xFF, offset, 1.0f, 1.0f));
            // The offset sits in row 3 of the local matrix as well as in the joint, and the two
            // must agree for a plate to stand where the distance checks expect it.
            ZeMatrix local = ZeMatrix::identity();
            local.setRow(3, offset, 1.0f);
            d.mLocal.push_back(local);
            d.mInverse.push_back(ZeMatrix::identity());
            d.mJointMap[j] = u8(j);
        }
        cModelData::Palette palette = {};
        palette.mJointNum = uOm8637::kPieceNum;
        // The palette maps each index to the joint of the same number, so all the pieces are
        // reachable through one palette.
        for (u32 i = 0; i < palette.mJointNum; ++i)
            palette.mJoint[i] = u8(i);
        d.mPalettes.push_back(palette);
        d.mMaterials.push_back(modelMaterial(0x1234ABCD, 0, 0));
        // One strip of four vertices of 32 bytes is enough, since these tests look at parts,
        // joints and bodies and not at a picture.
        d.mPrimitives.push_back(modelPrimitive(0, 0, 0, 4, 0, 3));
        d.mVertex[0].assign(4 * 32, 0x11);
        d.mIndices = {0, 1, 2, 3};
        d.mVertexNum = 4;
        writeFile(name, "mod", buildModel(d));
    }
    uOm8637* structure() {
        auto* s = place<uOm8637>({});
        frame(2);
        EXPECT_TRUE(isOnLine(s));
        return s;
    }
    static u32 bodies(const uOm8637& s) {
        u32 n = 0;
        for (const cPhysicsBody* body : s.mpPieceBody)
            n += body ? 1 : 0;
        return n;
    }
    /// One step of the break as its mode runs it.
    static void step(uOm8637& s, u32 count = 1) {
        for (u32 i = 0; i < count; ++i)
            s.modeHandler4();
    }

    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8637Test, theClassSetHoldsTheBreakEffectThenEffectZero) {
    // Placing one object is what gets the class's shared resources loaded; the object itself is
    // not needed.
    structure();
    const cResItem* item = uOm8637::sResMan.getItem();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->mEffectNum, 2u);
    const u32 ids[] = {uOm8637::kBreakEffect, 0};
    for (u32 i = 0; i < 2; ++i) {
        ASSERT_NE(item->mppEffect[i], nullptr) << i;
        EXPECT_STREQ(item->mppEffect[i]->getPath(), sVelderEffect::getFilePath(ids[i])) << i;
    }
}

TEST_F(Om8637Test, platesNearTheHitComeLooseAtOnceAndFartherOnesAsTheSphereReachesThem) {
    uOm8637* s = structure();
    EXPECT_TRUE(s->isPartsDisp(0));
    EXPECT_FALSE(s->isPartsDisp(1));
    EXPECT_FLOAT_EQ(s->mObjAdj.getNode(0)->mY0, -162.0f);
    s->mRno1 = 4;
    s->mRno2 = 0;
    step(*s);
    // 100 and 200 lie within 300; the sphere grows to 350 in the same frame.
    EXPECT_EQ(bodies(*s), 3u);
    EXPECT_FALSE(s->isPartsDisp(0));
    EXPECT_TRUE(s->isPartsDisp(20));
    step(*s);
    EXPECT_EQ(bodies(*s), 3u) << "400 is not inside 400";
    // The radius grows by 50 a step: 350, 400, 450. Plate 4 at x = 400 lies on the edge after the
    // second step and is inside after this one.
    step(*s);
    EXPECT_EQ(bodies(*s), 4u);
    // 63 steps in all leave the timer at 137, and plate 20 at x = 2000 is well within 3000.
    step(*s, 60);
    EXPECT_EQ(bodies(*s), 20u) << "below timer 150 the radius is 3000";
}

TEST_F(Om8637Test, initClearsBit13OfTheModelsLightGroupAndSetsBit15LeavingTheRest) {
    writeWideModel("scr\\stage2\\s223\\om8637", 0x80012001);
    // 0x80012001 without 0x2000 is 0x80010001, and with 0x8000 added it is 0x80018001.
    EXPECT_EQ(structure()->mLightGroup, 0x80018001u);
}

TEST_F(Om8637Test, theAttackNodeStrikesFor20FramesAndTheObjectFreezesSinksAndEnds) {
    uOm8637* s = structure();
    s->mRno1 = 4;
    s->mRno2 = 0;
    const u32 idBefore = cHitUniqueID::newId();  // ids start at 0 with the process
    step(*s);
    cHitTree::Node* attack = s->mHit.getNode(uOm8637::kAttackNode);
    EXPECT_TRUE(attack->mEntry);
    EXPECT_GT(attack->mUniqueID, idBefore) << "a new attack id";
    EXPECT_FALSE(s->mHit.getNode(0)->mEntry);
    EXPECT_FALSE(s->mHit.mSleep);
    step(*s, 19);
    EXPECT_FALSE(s->mHit.mSleep) << "timer 181";
    step(*s, 2);
    EXPECT_TRUE(s->mHit.mSleep) << "below 180 the hit set is off";

    // 1 + 19 + 2 + 157 = 179 steps, and 200 - 179 = 21.
    step(*s, 157);  // timer 21
    EXPECT_EQ(bodies(*s), 0u) << "removed between 22 and 20";
    const f32 before = s->mSpd.y;
    step(*s, 3);
    EXPECT_LT(s->mSpd.y, before) << "it sinks below 20";
    EXPECT_EQ(s->getState(), cUnit::StateAlive);
    step(*s, 20);
    EXPECT_EQ(s->mRno0, uCharacter::RoutineDie);
}

TEST_F(Om8637Test, aSpeedStepOverTheRemovalWindowLeavesTheBodiesUntilTheObjectGoes) {
    uOm8637* s = structure();
    s->mRno1 = 4;
    s->mRno2 = 0;
    step(*s, 178);
    ASSERT_FLOAT_EQ(s->mFTimer0, 22.0f);
    const u32 held = bodies(*s);
    ASSERT_GT(held, 0u);
    mpMain->mIsUseTurbo = false;
    // With a delta of 3 the timer goes from 22 to 19 and never holds a value inside the removal
    // window, so the bodies stay in place.
    mpMain->setDelta(3.0f);
    step(*s);
    EXPECT_FLOAT_EQ(s->mFTimer0, 19.0f);
    EXPECT_EQ(bodies(*s), held) << "from 22 to 19 in one step";
    step(*s);
    EXPECT_EQ(bodies(*s), held);
    // Normal speed returns before whole frames run again, and before another test can inherit the
    // setting.
    mpMain->mIsUseTurbo = true;
    mpMain->setDelta(1.0f);
    // This count still includes the held bodies, so the drop after the kill must equal their
    // number.
    const u32 worldBodies = bodyNum();
    s->kill();
    frame(3);
    EXPECT_EQ(bodyNum(), worldBodies - held) << "the destructor removes them";
}

TEST_F(Om8637Test, theStoryConditionEndsItOnlyInChapterZero) {
    struct Case {
        u32 mChapter;
        bool mEnds;
    };
    for (const Case c : {Case{0, true}, {1, false}}) {
        // The chapter sits from bit 20 upwards, so chapter 1 is stored as 0x100000.
        aVelderGame::mMissionStageNo = c.mChapter << 20;
        uOm8637* s = structure();
        mpMain->mMissionEventFlag[uOm8637::kEventWord] = uOm8637::kEventBit;
        frame(2);
        EXPECT_EQ(s->getState() != cUnit::StateAlive, c.mEnds) << c.mChapter;
        mpMain->mMissionEventFlag[uOm8637::kEventWord] = 0;
        // Taken off its line and deleted at once, because in chapter 1 the object is still alive
        // and would run on into what follows.
        sUnit::spInstance->removeUnit(s);
        delete s;
    }
}
