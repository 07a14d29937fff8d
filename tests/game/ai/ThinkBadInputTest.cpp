/*
 * Hands think objects numbers that lie outside the tables, variables, poses and event sets they
 * index, and checks that the character neither moves nor gets any request but the idle one. The
 * cases are closures over one shared character and three shared think objects, run in order by the
 * loop at the end. The loop resets the request before each case and nothing else, so a kind, event
 * set or script variable written by one case is still set for the next.
 */
#include "CharacterServicesSupport.h"
#include "cThinkEmHm.h"
#include "cThinkNpc.h"
#include "cThinkOm.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "uOm8612.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using C = uCharacter;

class ThinkBadInputTest : public CharacterServicesTest {
protected:
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;
        mpChar = running(ZeVector3(7.0f, 8.0f, 9.0f));
        mpChar->mGroup = C::GroupHuman;
        mpChar->mLife = 100.0f;
    }

    TestFighter* mpChar = nullptr;
};

TEST_F(ThinkBadInputTest, valuesOutsideTheirRangesDoNothing) {
    std::unique_ptr<cThinkEmHm40> soldier(zeCast<cThinkEmHm40>(cThink::createById(0x1a014000)));
    std::unique_ptr<cThinkNpcHm41> ally(zeCast<cThinkNpcHm41>(cThink::createById(0x19014100)));
    std::unique_ptr<cThinkNpcRg08> mech(zeCast<cThinkNpcRg08>(cThink::createById(0x19020800)));
    // The closures below use these pointers without a check of their own, so a failed lookup or
    // cast has to end the test here.
    ASSERT_TRUE(soldier && ally && mech);
    const struct {
        const char* mpWhat;
        std::function<void()> mRun;
    } cases[] = {
        {"an unwired standby kind",
         [&] {
             mpChar->mKind = 0x77;
             soldier->actStandby(mpChar);
         }},
        {"a table row past the end", [&] { ally->execCommand(mpChar, 0, 6); }},
        {"a negative table row", [&] { ally->execCommand(mpChar, 128, -1); }},
        {"a place row past the end", [&] { ally->execCommand(mpChar, 128, 11); }},
        {"a mech row past the end", [&] { mech->execCommand(mpChar, 0, 10); }},
        {"a steering row from a wild variable",
         [&] {
             // The row comes from the variable here, not from the argument. 1e9 still fits a
             // signed 32-bit integer, so converting it is well defined and gives a row far beyond
             // the table.
             mech->mThinkScript.mFree[1] = 1e9f;
             mech->execCommand(mpChar, 11, 0);
         }},
        {"a variable index of 16",
         [&] {
             ally->execCommand(mpChar, 12, 16);
             ally->checkCondition(mpChar, 6, 99);
         }},
        {"the difficulty into variable 16",
         [&] { soldier->execCommand(mpChar, cThinkEnemy::CmdFreeDifficulty, 16); }},
        {"a pose out of range",
         [&] {
             soldier->execCommand(mpChar, 11, 9);
             soldier->execCommand(mpChar, 12, 3);
         }},
        {"an event set above 6",
         [&] {
             mpChar->mKind = 0;
             mpChar->mEventSetNo = 200;
             ally->runProgram(mpChar);
         }},
        {"object data from a peer with words that are not the break",
         [&] {
             sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
             for (const u32 word : {0u, 1u, 3u, 0x80000000u, 0xFFFFFFFFu}) {
                 uOm8612 prop;
                 prop.mNetFlag = 1;
                 prop.mReceiveFlag = 1;
                 // Every word gets the same value, so whichever one the brain reads is the value
                 // being tried.
                 std::fill(std::begin(prop.mReceiveData), std::end(prop.mReceiveData), word);
                 cThinkOm86xx brain;
                 EXPECT_FALSE(brain.think(&prop)) << word;
                 EXPECT_EQ(prop.mActReqNo, 0) << "idle, not broken: " << word;
                 // The flag is cleared even though the words were ignored, so the same data is not
                 // taken again on the next think.
                 EXPECT_EQ(prop.mReceiveFlag, 0) << word;
             }
             // The network object is shared, so the online flag must not outlive this case.
             sNetwork::spInstance->mNetFlags = 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        // Starting from kNoAction tells an untouched request apart from the idle request 0; both
        // are accepted below.
        mpChar->mActReqNo = cThink::kNoAction;
        const ZeVector3 before = mpChar->getPos();
        c.mRun();
        EXPECT_EQ(mpChar->getPos(), before);
        EXPECT_TRUE(mpChar->mActReqNo == cThink::kNoAction || mpChar->mActReqNo == 0) << mpChar->mActReqNo;
    }
    // An index of 16 cut to four bits would be 0, so a wrapped write of the difficulty would show
    // up in variable 0.
    EXPECT_EQ(soldier->mThinkScript.mFree[0], 0.0f);
}

}  // namespace
