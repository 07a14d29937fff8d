/*
 * Steps pillars through their formation moves: lift, glide to a first place, wait for a retreat
 * request, glide to a second place and go idle. Places come from tables indexed by formation,
 * pillar number and first or second place. The tests call update and apply the speed themselves,
 * since full frames would bring in the stage collision. Moving pillars share one claim on the
 * looping sounds, so the order in which they are stepped decides who plays them.
 */
#include "uOmMovePillar.h"
#include "../OmTestRig.h"

class OmMovePillarTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8311\\om8311");
        writeCollision("collision\\om\\om8311\\om8311");
        mpBank = writeSound("OM\\OM_8311\\OM_8311", 17);
        writeEffects({0x600007B, 0x600007C, 0x600007D, 0x600007E});
    }
    /// A pillar past its set-up frame.
    uOmMovePillar* pillar(u32 number) {
        auto* p = place<uOmMovePillar>({});
        // The number must be written before the set-up frame, which uses it to put the pillar on
        // its second place of formation 0.
        p->mUserWork[0] = number;
        frame(1);
        EXPECT_TRUE(isOnLine(p));
        return p;
    }
    /// The pillar's frame without the stage collision: its update, then the move by its speed.
    static void step(uOmMovePillar& p, u32 count = 1) {
        for (u32 i = 0; i < count; ++i) {
            p.update();
            p.setPos(p.getPos() + p.mSpd);
        }
    }
    /// The move request, the 30 frames of the lift and the frame that picks the target.
    static void liftOff(uOmMovePillar* p, u8 formation) {
        p->mFormationNo = formation;
        p->mIsMoveReq = true;
        step(*p, 32);
    }
    s32 loops(uOmMovePillar& p) {
        // The sound system has to run once before its count shows what the pillar has just started
        // or stopped. Both loops are added up, so 2 means that each is playing once.
        sVelderSound::spInstance->move();
        return sVelderSound::spInstance->countSe(mpBank, uOmMovePillar::SoundLoopA, &p, 0) +
               sVelderSound::spInstance->countSe(mpBank, uOmMovePillar::SoundLoopB, &p, 0);
    }

    rSoundRequest* mpBank = nullptr;
};

TEST_F(OmMovePillarTest, theFormationTablesPlaceEveryPillarOnTheGrid) {
    struct Case {
        u32 mFormation, mPillar, mSecond;
        ZeVector3 mPos;
    };
    // The third number is 0 for the first place and 1 for the second. Pillar 5 of formation 2 has
    // the same place twice, while pillar 0 of formation 4 goes from x 18700 to 17900.
    const Case cases[] = {
        {2, 5, 0, {15300.0f, -13650.0f, 35652.5f}},  {2, 5, 1, {15300.0f, -13650.0f, 35652.5f}},
        {0, 0, 0, {19500.0f, -13650.0f, 38052.5f}},  {1, 13, 1, {14500.0f, -13650.0f, 33252.5f}},
        {4, 0, 0, {18700.0f, -13650.0f, 38052.5f}},  {4, 0, 1, {17900.0f, -13650.0f, 38052.5f}},
        {5, 10, 1, {17000.0f, -13650.0f, 35652.5f}}, {6, 7, 0, {16100.0f, -13650.0f, 35652.5f}},
        {3, 9, 0, {16100.0f, -13650.0f, 34052.5f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(uOmMovePillar::formationPos(c.mFormation, c.mPillar, c.mSecond), c.mPos)
            << c.mFormation << " " << c.mPillar << " " << c.mSecond;
    }
}

TEST_F(OmMovePillarTest, aPillarGlidesAt20ToItsFirstPlaceSnapsWithin10AndReportsOnItsSecond) {
    uOmMovePillar* p = pillar(5);
    EXPECT_EQ(p->getPos(), uOmMovePillar::formationPos(0, 5, 1)) << "placed on formation 0";
    liftOff(p, 4);  // pillar 5 of formation 4 stands on (5, 2) in both places
    const ZeVector3 target = uOmMovePillar::formationPos(4, 5, 0);
    EXPECT_EQ(p->mRno2, uOmMovePillar::ActionToFirst);
    // The speed is 20 at any frame step: the move scales it by the step.
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(0.5f);
    // Only update is called, without the move, so the half step checks the speed and leaves the
    // pillar where it was for the glide below.
    p->update();
    EXPECT_NEAR(length(p->mSpd), 20.0f, 1e-3f);
    mpMain->setDelta(1.0f);
    mpMain->mIsUseTurbo = true;
    ZeVector3 last = p->getPos();
    // The limit ends the loop if the pillar never arrives, and the check after it then fails.
    for (s32 i = 0; i < 100 && !p->mIsRetreated; ++i) {
        step(*p);
        const f32 moved = length(p->getPos() - last);
        // A full step covers 20. The last one also closes a rest of less than 10, so the pillar
        // was less than 30 from its target before it.
        if (!p->mIsRetreated)
            EXPECT_NEAR(moved, 20.0f, 1e-2f) << "frame " << i;
        else
            EXPECT_LT(length(target - last), 10.0f + 20.0f) << "the snap";
        last = p->getPos();
    }
    EXPECT_TRUE(p->mIsRetreated);
    EXPECT_EQ(p->getPos(), target);
    EXPECT_FALSE(p->mIsArrived);
    // The pillar waits on its first place until this request. With no distance left to its second
    // place, one step is enough to report and the next makes it idle.
    p->mIsRetreatReq = true;
    step(*p);
    EXPECT_TRUE(p->mIsArrived) << "its second place is its first";
    step(*p);
    EXPECT_EQ(p->mRno1, uOmMovePillar::ModeIdle);
}

TEST_F(OmMovePillarTest, aPillarOnItsTargetReportsAtOnceAndFormationsPastSixReadAsZero) {
    uOmMovePillar* p = pillar(0);
    // The last formation is 6, so 7 is the first number past the tables.
    liftOff(p, 7);
    EXPECT_EQ(p->mFormationNo, 0) << "stored back as 0";
    EXPECT_TRUE(p->mIsRetreated) << "formation 0's first place of pillar 0 is where it stands";
    EXPECT_EQ(p->mRno2, uOmMovePillar::ActionStand);
}

TEST_F(OmMovePillarTest, onlyTheFirstClaimerStartsTheLoopsAndTheLastReleaseStopsThem) {
    // Both set up in the same frame: a frame of the stage collision would move the first.
    auto* a = place<uOmMovePillar>({});  // formation 0: stands on both its places
    auto* b = place<uOmMovePillar>({});  // formation 4: glides 800 to each
    frame(1);
    a->mFormationNo = 0;
    b->mFormationNo = 4;
    a->mIsMoveReq = b->mIsMoveReq = true;
    // In every round a is stepped before b, so a reaches its target choice first and makes the
    // first claim.
    for (u32 i = 0; i < 32; ++i) {
        step(*a);
        step(*b);
    }
    EXPECT_EQ(loops(*a), 2) << "the first claimer plays 13 and 16";
    EXPECT_EQ(loops(*b), 0);
    // For b the request comes while it is still gliding to its first place, and it must still
    // count once b gets there.
    a->mIsRetreatReq = b->mIsRetreatReq = true;
    step(*a);
    step(*b);
    EXPECT_TRUE(a->mIsArrived);
    EXPECT_EQ(loops(*a), 2) << "b still holds its claim";
    // Two glides of 800 at 20 a step take about 80 steps, so 200 leaves ample room.
    for (s32 i = 0; i < 200 && !b->mIsArrived; ++i)
        step(*b);
    ASSERT_TRUE(b->mIsArrived);
    EXPECT_EQ(loops(*a) + loops(*b), 0) << "the last release stops them for every pillar";
}

TEST_F(OmMovePillarTest, aPillarNumberPastTheTablesStaysIdleWhereItWasPlacedAndNeverReports) {
    // 13 is the last pillar number in the tables. 14 is the first past them, and 0xFFFFFFFF would
    // pass as -1 in a signed comparison.
    for (u32 number : {14u, 200u, 0xFFFFFFFFu}) {
        auto* p = place<uOmMovePillar>({100.0f, 0.0f, 200.0f});
        p->mUserWork[0] = number;
        frame(1);
        liftOff(p, 3);
        step(*p, 100);
        EXPECT_EQ(p->getPos(), ZeVector3(100.0f, 0.0f, 200.0f)) << number;
        EXPECT_FALSE(p->mIsRetreated) << number;
        EXPECT_FALSE(p->mIsArrived) << number;
        // The unit manager must let go of the pillar before the delete, or it would keep a pointer
        // to freed memory.
        sUnit::spInstance->removeUnit(p);
        delete p;
    }
}
