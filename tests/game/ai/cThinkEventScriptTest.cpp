/*
 * Drives small event scripts, written as arrays of 32-bit words, one frame at a time and checks
 * what they leave on the character and on the unit that runs them. `start` copies the words into
 * the fixture and points a fresh unit at them; the test then calls `move()` by hand for each
 * frame. A script's end shows in three places: the unit's state, `mIsFinished`, and the
 * character's Flag1SkipThink, which the fixture raises beforehand so that its clearing can be
 * seen. The last tests feed broken and scrambled words to check the error paths and the bounds of
 * the program counter.
 */
#include "cThinkEventScript.h"
#include "FighterTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Script = cThinkEventScript;
using Words = std::vector<u32>;

class EventScriptTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        mpChar = running();
        mpChar->mUCharFlag1 |= uCharacter::Flag1SkipThink;
    }
    // The unit goes first because it holds pointers into `mWords`. Swapping with an empty vector
    // frees the buffer at once, whereas `clear()` would keep its capacity allocated into the base
    // teardown.
    void TearDown() override {
        mpUnit.reset();
        Words().swap(mWords);
        CharacterTest::TearDown();
    }
    /// A unit driving the test character through `words`; moved by the test, not by the unit manager.
    Script* start(const Words& words) {
        // The caller's list is a temporary, so the unit is given the fixture's copy instead. A
        // second `start` replaces both the copy and the unit, which leaves pointers from the
        // earlier call stale.
        mWords = words;
        mpUnit.reset(new Script);
        mpUnit->setState(cUnit::StateAlive);
        mpUnit->mpChar = mpChar;
        mpUnit->setScript(mWords.data(), u32(mWords.size()));
        return mpUnit.get();
    }
    // Reads the unit's state, which can differ from `mIsFinished`: a killed character ends the
    // unit while `mIsFinished` is still 0.
    bool isEnded() const { return mpUnit->getState() != cUnit::StateAlive; }

    TestFighter* mpChar = nullptr;
    Words mWords;  // in the main object's heaps: released before it
    std::unique_ptr<Script> mpUnit;
};

// Three moves leave the character at the origin and the fourth gets past the wait and sets the
// position. `u32(-20)` wraps to a large word that must be read back as signed to give -20. The
// closing wait of 100 keeps the script from reaching its end in that same step.
TEST_F(EventScriptTest, aWaitOfThreeLetsThePositionChangeOnTheThirdFrame) {
    Script* unit = start({Script::EvWait, 3, Script::EvSetPos, 10, u32(-20), 30, Script::EvWait, 100});
    for (u32 frame = 0; frame < 3; ++frame) {
        unit->move();
        EXPECT_TRUE(nearVec(mpChar->getPos(), ZeVector3(), 0.0f)) << frame;
    }
    unit->move();
    EXPECT_TRUE(nearVec(mpChar->getPos(), ZeVector3(10.0f, -20.0f, 30.0f), 0.0f));
}

TEST_F(EventScriptTest, aScriptOfOnlyEvEndFinishesInItsFirstStep) {
    Script* unit = start({Script::EvEnd});
    unit->move();
    EXPECT_FALSE(mpChar->mUCharFlag1 & uCharacter::Flag1SkipThink);
    EXPECT_EQ(unit->mIsFinished, 1u);
    EXPECT_TRUE(isEnded());
}

TEST_F(EventScriptTest, waitDemoAfterADemoRequestWaitsForTheDemoActionToEnd) {
    // The done flag is already up before the request. If it counted, the position would have
    // changed by the second move; only the flag raised again below releases the wait, and EvSetPos
    // and EvEnd then run in one step.
    mpChar->mUCharFlag1 |= uCharacter::Flag1DemoDone;
    Script* unit =
        start({Script::EvDemo2, 1, 2, 3, Script::EvWaitDemo, Script::EvSetPos, 5, 5, 5, Script::EvEnd});
    unit->move();
    EXPECT_TRUE(nearVec(mpChar->mRtdData, ZeVector3(1.0f, 2.0f, 3.0f), 0.0f));
    EXPECT_EQ(unit->mOp, u32(Script::EvWaitDemo));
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
        // The first EvSetPos here is EvLand's second operand. Were it run as an operation, it
        // would take wrong coordinates, so arriving at 7, 8, 9 shows that both operands were
        // consumed.
        Script* unit = start({Script::EvLand, a, Script::EvSetPos, Script::EvSetPos, 7, 8, 9, Script::EvEnd});
        unit->move();
        EXPECT_EQ(mpChar->mJump.mRno, a == 0 ? 4 : 0) << a;
        EXPECT_TRUE(nearVec(mpChar->getPos(), ZeVector3(7.0f, 8.0f, 9.0f), 0.0f)) << a;
    }
}

// The unit ends on the move after the kill although most of the 50-frame wait is left. It drops
// its character pointer and, unlike an end through EvEnd, leaves Flag1SkipThink set.
TEST_F(EventScriptTest, aCharacterKilledFromOutsideEndsTheUnitNextFrameWithoutEvEnd) {
    Script* unit = start({Script::EvWait, 50, Script::EvEnd});
    unit->move();
    mpChar->kill();
    unit->move();
    EXPECT_TRUE(isEnded());
    EXPECT_EQ(unit->mpChar, nullptr);
    EXPECT_EQ(unit->mIsFinished, 0u);
    EXPECT_TRUE(mpChar->mUCharFlag1 & uCharacter::Flag1SkipThink);
}

TEST_F(EventScriptTest, setYaw90TurnsTheCharacterAQuarterAboutY) {
    Script* unit = start({Script::EvSetYaw, 90, Script::EvWait, 10});
    unit->move();
    const ZeVector3 angle = mpChar->getAngle();
    EXPECT_NEAR(angle.y, 1.5707963f, 1e-6f);
    EXPECT_NEAR(angle.x, 0.0f, 1e-6f);
    EXPECT_NEAR(angle.z, 0.0f, 1e-6f);
}

// Offsets count from the first word of the script. The jump goes to word 4, the call there goes to
// word 9, EvSkip passes over the EvEnd in word 10, and EvReturn resumes at word 6, the wait. All
// of this happens in a single move.
TEST_F(EventScriptTest, callsJumpsAndSkipsFollowTheirWordOffsets) {
    Script* unit =
        start({Script::EvJump, 4, Script::EvEnd, Script::EvEnd, Script::EvCall, 9, Script::EvWait, 100,
               Script::EvEnd, Script::EvSkip, Script::EvEnd, Script::EvSetPos, 1, 1, 1, Script::EvReturn});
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
        {"a return with an empty stack", {Script::EvReturn}},
        {"a fifth nested call", {Script::EvCall, 0}},
        {"a jump outside the script", {Script::EvJump, 2}},
        {"a call outside the script", {Script::EvCall, 99}},
        {"an operand cut by the end", {Script::EvSetPos, 1, 2}},
        {"the end of the words without EvEnd", {Script::EvSetPos, 1, 2, 3}},
        {"an empty script", {}},
    };
    for (const auto& row : kCases) {
        Script* unit = start(row.mWords);
        // The previous row's end cleared this flag, so it is raised again for the check below to
        // mean anything.
        mpChar->mUCharFlag1 |= uCharacter::Flag1SkipThink;
        unit->move();
        EXPECT_TRUE(isEnded()) << row.mName;
        EXPECT_EQ(unit->mIsFinished, 1u) << row.mName;
        EXPECT_FALSE(mpChar->mUCharFlag1 & uCharacter::Flag1SkipThink) << row.mName;
    }
    // Word 16 is no known operation: the counter stays on it, at index 4, and the unit remains
    // alive frame after frame.
    Script* unit = start({Script::EvSetPos, 3, 3, 3, 16, Script::EvEnd});
    for (u32 frame = 0; frame < 3; ++frame)
        unit->move();
    EXPECT_FALSE(isEnded());
    EXPECT_EQ(unit->mOp, 16u);
    EXPECT_EQ(unit->mpPc, mWords.data() + 4);
}

TEST_F(EventScriptTest, cutAndScrambledScriptsRunSixHundredFramesAndEndOrWait) {
    const Words sample = {Script::EvSetPos,
                          1,
                          2,
                          3,
                          Script::EvCall,
                          13,
                          Script::EvDemo,
                          3,
                          1,
                          1,
                          1,
                          Script::EvWait,
                          2,
                          Script::EvDemo4,
                          9,
                          Script::EvWaitDemo,
                          Script::EvLand,
                          1,
                          0,
                          Script::EvSkip,
                          77,
                          Script::EvJump,
                          0};
    std::vector<Words> scripts;
    // Cuts the sample at every length from 0 to all 23 words, so operands are missing at each
    // possible place.
    for (u32 length = 0; length <= sample.size(); ++length)
        scripts.emplace_back(sample.begin(), sample.begin() + length);
    // A fixed seed makes the scrambled scripts the same on each run. Words come from the high
    // byte, as the low bits of such a generator repeat quickly, and are reduced to 0 to 19, which
    // includes the unknown word 16.
    u32 seed = 12345;
    for (u32 n = 0; n < 40; ++n) {
        Words scrambled(24);
        for (u32& word : scrambled) {
            seed = seed * 1664525u + 1013904223u;
            word = (seed >> 24) % 20;
        }
        scripts.push_back(scrambled);
    }
    scripts.push_back({Script::EvJump, 0});  // never waits
    scripts.push_back({Script::EvCall, 0});
    for (const Words& script : scripts) {
        mpChar->setState(cUnit::StateAlive);  // an EvKill of the last script is undone
        Script* unit = start(script);
        for (u32 frame = 0; frame < 600 && !isEnded(); ++frame) {
            // Toggled each frame so that a script standing at EvWaitDemo gets to see the flag
            // raised.
            mpChar->mUCharFlag1 ^= uCharacter::Flag1DemoDone;
            unit->move();
            // One past the last word is a legal resting place for the counter, hence `<=` at the
            // upper end.
            ASSERT_TRUE(unit->mpPc >= mWords.data() && unit->mpPc <= mWords.data() + mWords.size());
        }
    }
}

}  // namespace
