#include "uVelderEffectBlur.h"

#include "EffectUnitSupport.h"
#include "uCharacter.h"

class VelderEffectBlurTest : public EffectUnitTest {
protected:
    void SetUp() override {
        EffectUnitTest::SetUp();
        write(uVelderEffectBlur::kSetPath, {element(), element(), element(), element()}, {0, 1, 2, 3});
    }
    /// The blur of `type` on `owner`, moved until it is on.
    std::unique_ptr<uVelderEffectBlur> blur(uCoord* owner, u32 type = 0) {
        auto unit = std::make_unique<uVelderEffectBlur>(owner, 0x40000000, type);
        EXPECT_TRUE(unit->isReady());
        return unit;
    }
    static void moveOn(uVelderEffectBlur& unit, u32 frames) {
        for (u32 i = 0; i < frames; ++i)
            unit.move();
    }
};

TEST_F(VelderEffectBlurTest, theTypeTableSetsGroupOrientationAndPointPairAndBadTypesFailTheSetUp) {
    const struct {
        u32 mType;
        s32 mGroup;
        u32 mOrientation, mPointPair;
    } cases[] = {{0, 0, 3, 1}, {1, 1, 3, 1}, {2, 2, 0, 2}, {3, 3, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mType);
        uVelderEffectBlur unit(nullptr, 0, c.mType);
        EXPECT_TRUE(unit.isReady());
        EXPECT_EQ(unit.mGroupNo, c.mGroup);
        EXPECT_EQ(unit.mOrientation, c.mOrientation);
        EXPECT_EQ(unit.mPointPair, c.mPointPair);
        EXPECT_EQ(unit.mHistoryNum, 3);
        EXPECT_EQ(unit.mBlurState, uVelderEffectBlur::BlurAppearing);
        EXPECT_EQ(unit.mIsActive, 1);
        ASSERT_NE(unit.mpHistory, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(unit.mpHistory) % 32, 0u);
    }
    for (u32 type : {4u, 255u, 0xFFFFFFFFu}) {
        uVelderEffectBlur bad(nullptr, 0, type);
        EXPECT_FALSE(bad.isReady()) << type;
        EXPECT_EQ(bad.getState(), u32(cUnit::StateKillRequested));
        EXPECT_EQ(bad.mpHistory, nullptr);
    }
}

TEST_F(VelderEffectBlurTest, theFadeRisesAndFallsAFifthAFrameAndTheCommandsMoveTheState) {
    auto unit = blur(nullptr);
    for (u32 frame = 1; frame <= 5; ++frame) {
        unit->move();
        EXPECT_EQ(unit->mBlurState, frame < 5 ? uVelderEffectBlur::BlurAppearing : uVelderEffectBlur::BlurOn);
    }
    EXPECT_EQ(unit->mFade, 1.0f);

    // After "Blur Vanish" the ribbon stays for the five frames the fade needs.
    unit->vanish();
    for (u32 frame = 1; frame <= 5; ++frame) {
        unit->move();
        EXPECT_EQ(unit->mBlurState, frame < 5 ? uVelderEffectBlur::BlurVanishing : uVelderEffectBlur::BlurOff)
            << frame;
        EXPECT_EQ(unit->mFade > 0.0f, frame < 5) << frame;
    }

    // "Blur Appear" while vanishing keeps the history; from off it refills it.
    moveOn(*unit, 1);
    EXPECT_EQ(unit->appear(), uVelderEffectBlur::BlurOff);
    EXPECT_EQ(unit->mFillState, 0);
    moveOn(*unit, 7);
    unit->vanish();
    moveOn(*unit, 2);
    const u8 filled = unit->mFillState;
    ASSERT_NE(filled, 0);
    EXPECT_EQ(unit->appear(), uVelderEffectBlur::BlurVanishing);
    EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurAppearing);
    EXPECT_EQ(unit->mFillState, filled);

    // "Blur Off" drops the fade at once; "Blur Vanish" from off does nothing.
    unit->off();
    EXPECT_EQ(unit->mFade, 0.0f);
    EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurOff);
    unit->vanish();
    EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurOff);

    // "Blur Finish" finishes at the next move, for good.
    unit->finishBlur();
    unit->move();
    EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurFinished);
    EXPECT_EQ(unit->appear(), uVelderEffectBlur::BlurFinished);
    unit->off();
    EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurFinished);
}

TEST_F(VelderEffectBlurTest, aBladeThatDidNotMoveSpansNothingAndOneMoveSpansOneSegment) {
    auto unit = blur(nullptr);
    moveOn(*unit, 3);
    EXPECT_EQ(unit->mFirst, 2);
    EXPECT_EQ(unit->mLast, 2) << "all entries equal";
    // The newest entry moves: the step after it spans entries 1 and 2 once.
    unit->mpHistory[0] = ZeVector4(5, 0, 0, 0);
    unit->move();
    EXPECT_EQ(unit->mFirst, 1);
    EXPECT_EQ(unit->mLast, 2);
    EXPECT_EQ(unit->getInner(1).x, 5.0f);
    EXPECT_EQ(unit->getInner(2).x, 0.0f);
    unit->move();
    EXPECT_EQ(unit->mFirst, 2);
    EXPECT_EQ(unit->mLast, 2);
}

TEST_F(VelderEffectBlurTest, losingTheOwnerOrItsSynchroBitFinishesTheBlur) {
    for (bool dies : {true, false}) {
        SCOPED_TRACE(dies);
        uCharacter owner;
        owner.mSynchroFlag = 0x40000000;
        auto unit = blur(&owner);
        unit->move();
        EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurAppearing);
        if (dies)
            owner.setState(cUnit::StateKillRequested);
        else
            owner.mSynchroFlag = 0x1;
        unit->move();
        EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurFinished);
        EXPECT_EQ(unit->mIsActive, 0);
    }
}
