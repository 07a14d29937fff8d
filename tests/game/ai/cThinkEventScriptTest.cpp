#include "cThinkEventScript.h"
#include "FighterTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using E = cThinkEventScript;
using Words = std::vector<u32>;

class EventScriptTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        mpChar = running();
        mpChar->mUCharFlag1 |= uCharacter::Flag1SkipThink;
    }
    void TearDown() override {
        mpUnit.reset();
        Words().swap(mWords);
        CharacterTest::TearDown();
    }
    /// A unit driving the test character through `words`; moved by the test, not by the unit manager.
    E* start(const Words& words) {
        mWords = words;
        mpUnit.reset(new E);
        mpUnit->setState(cUnit::StateAlive);
        mpUnit->mpChar = mpChar;
        mpUnit->setScript(mWords.data(), u32(mWords.size()));
        return mpUnit.get();
    }
    bool isEnded() const { return mpUnit->getState() != cUnit::StateAlive; }

    TestFighter* mpChar = nullptr;
    Words mWords;  // in the main object's heaps: released before it
    std::unique_ptr<E> mpUnit;
};

TEST_F(EventScriptTest, aWaitOfThreeLetsThePositionChangeOnTheThirdFrame) {
    E* unit = start({E::EvWait, 3, E::EvSetPos, 10, u32(-20), 30, E::EvWait, 100});
    for (u32 frame = 0; frame < 3; ++frame) {
        unit->move();
        EXPECT_TRUE(nearVec(mpChar->getPos(), ZeVector3(), 0.0f)) << frame;
    }
    unit->move();
    EXPECT_TRUE(nearVec(mpChar->getPos(), ZeVector3(10.0f, -20.0f, 30.0f), 0.0f));
}

TEST_F(EventScriptTest, aScriptOfOnlyEvEndFinishesInItsFirstStep) {
    E* unit = start({E::EvEnd});
    unit->move();
    EXPECT_FALSE(mpChar->mUCharFlag1 & uCharacter::Flag1SkipThink);
    EXPECT_EQ(unit->mIsFinished, 1u);
    EXPECT_TRUE(isEnded());
}

TEST_F(EventScriptTest, waitDemoAfterADemoRequestWaitsForTheDemoActionToEnd) {
    mpChar->mUCharFlag1 |= uCharacter::Flag1DemoDone;
    E* unit = start({E::EvDemo2, 1, 2, 3, E::EvWaitDemo, E::EvSetPos, 5, 5, 5, E::EvEnd});
    unit->move();
    EXPECT_TRUE(nearVec(mpChar->mRtdData, ZeVector3(1.0f, 2.0f, 3.0f), 0.0f));
    EXPECT_EQ(unit->mOp, u32(E::EvWaitDemo));
    unit->move();
    EXPECT_TRUE(nearVec(mpChar->getPos(), ZeVector3(), 0.0f));
    mpChar->mUCharFlag1 |= uCharacter::Flag1DemoDone;
    unit->move();
    EXPECT_TRUE(nearVec(mpChar->getPos(), ZeVector3(5.0f, 5.0f, 5.0f), 0.0f));
    EXPECT_EQ(unit->mIsFinished, 1u);
}

TEST_F(EventScriptTest, landWithANonZeroOperandSkipsBothOperandsAndChangesNothing) {
    for (const u32 a : {0u, 1u}) {
        mpChar->mJump.mRno = 0;
        E* unit = start({E::EvLand, a, E::EvSetPos, E::EvSetPos, 7, 8, 9, E::EvEnd});
        unit->move();
        EXPECT_EQ(mpChar->mJump.mRno, a == 0 ? 4 : 0) << a;
        EXPECT_TRUE(nearVec(mpChar->getPos(), ZeVector3(7.0f, 8.0f, 9.0f), 0.0f)) << a;
    }
}

TEST_F(EventScriptTest, aCharacterKilledFromOutsideEndsTheUnitNextFrameWithoutEvEnd) {
    E* unit = start({E::EvWait, 50, E::EvEnd});
    unit->move();
    mpChar->kill();
    unit->move();
    EXPECT_TRUE(isEnded());
    EXPECT_EQ(unit->mpChar, nullptr);
    EXPECT_EQ(unit->mIsFinished, 0u);
    EXPECT_TRUE(mpChar->mUCharFlag1 & uCharacter::Flag1SkipThink);
}

TEST_F(EventScriptTest, setYaw90TurnsTheCharacterAQuarterAboutY) {
    E* unit = start({E::EvSetYaw, 90, E::EvWait, 10});
    unit->move();
    const ZeVector3 angle = mpChar->getAngle();
    EXPECT_NEAR(angle.y, 1.5707963f, 1e-6f);
    EXPECT_NEAR(angle.x, 0.0f, 1e-6f);
    EXPECT_NEAR(angle.z, 0.0f, 1e-6f);
}

TEST_F(EventScriptTest, callsJumpsAndSkipsFollowTheirWordOffsets) {
    E* unit = start({E::EvJump, 4, E::EvEnd, E::EvEnd, E::EvCall, 9, E::EvWait, 100, E::EvEnd, E::EvSkip,
                     E::EvEnd, E::EvSetPos, 1, 1, 1, E::EvReturn});
    unit->move();
    EXPECT_TRUE(nearVec(mpChar->getPos(), ZeVector3(1.0f, 1.0f, 1.0f), 0.0f));
    EXPECT_EQ(unit->mIsFinished, 0u);
    EXPECT_EQ(unit->mpPc, mWords.data() + 8);  // past the wait
    EXPECT_EQ(unit->mWait, 100);
}

TEST_F(EventScriptTest, scriptErrorsEndTheScriptAndAnUnknownWordHoldsIt) {
    const struct {
        const char* mName;
        Words mWords;  // in the main object's heaps: released before it
    } kCases[] = {
        {"a return with an empty stack", {E::EvReturn}},
        {"a fifth nested call", {E::EvCall, 0}},
        {"a jump outside the script", {E::EvJump, 2}},
        {"a call outside the script", {E::EvCall, 99}},
        {"an operand cut by the end", {E::EvSetPos, 1, 2}},
        {"the end of the words without EvEnd", {E::EvSetPos, 1, 2, 3}},
        {"an empty script", {}},
    };
    for (const auto& row : kCases) {
        E* unit = start(row.mWords);
        mpChar->mUCharFlag1 |= uCharacter::Flag1SkipThink;
        unit->move();
        EXPECT_TRUE(isEnded()) << row.mName;
        EXPECT_EQ(unit->mIsFinished, 1u) << row.mName;
        EXPECT_FALSE(mpChar->mUCharFlag1 & uCharacter::Flag1SkipThink) << row.mName;
    }
    E* unit = start({E::EvSetPos, 3, 3, 3, 16, E::EvEnd});
    for (u32 frame = 0; frame < 3; ++frame)
        unit->move();
    EXPECT_FALSE(isEnded());
    EXPECT_EQ(unit->mOp, 16u);
    EXPECT_EQ(unit->mpPc, mWords.data() + 4);
}

TEST_F(EventScriptTest, cutAndScrambledScriptsRunSixHundredFramesAndEndOrWait) {
    const Words sample = {E::EvSetPos, 1, 2, 3,         E::EvCall, 13,         E::EvDemo, 3,
                          1,           1, 1, E::EvWait, 2,         E::EvDemo4, 9,         E::EvWaitDemo,
                          E::EvLand,   1, 0, E::EvSkip, 77,        E::EvJump,  0};
    std::vector<Words> scripts;
    for (u32 length = 0; length <= sample.size(); ++length)
        scripts.emplace_back(sample.begin(), sample.begin() + length);
    u32 seed = 12345;
    for (u32 n = 0; n < 40; ++n) {
        Words scrambled(24);
        for (u32& word : scrambled) {
            seed = seed * 1664525u + 1013904223u;
            word = (seed >> 24) % 20;
        }
        scripts.push_back(scrambled);
    }
    scripts.push_back({E::EvJump, 0});  // never waits
    scripts.push_back({E::EvCall, 0});
    for (const Words& script : scripts) {
        mpChar->setState(cUnit::StateAlive);  // an EvKill of the last script is undone
        E* unit = start(script);
        for (u32 frame = 0; frame < 600 && !isEnded(); ++frame) {
            mpChar->mUCharFlag1 ^= uCharacter::Flag1DemoDone;
            unit->move();
            ASSERT_TRUE(unit->mpPc >= mWords.data() && unit->mpPc <= mWords.data() + mWords.size());
        }
    }
}

}  // namespace
