/*
 * Drives the area sets one move() at a time over a layout of a single record and checks what
 * reaches the flag words, the event executor's work list and the characters. The fixture stands
 * the local player at the centre of the record's volume, so a test only changes the record, the
 * player or the flags and calls move() again. Flags and requests carry over from one move() to the
 * next within a test, and several expectations depend on that order. The continue fix is called on
 * its own and depends on the stage number and the continue position.
 */
#include "sAreaSet.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "cEventExecute.h"
#include "cPlayer.h"
#include "rAreaSetLayout.h"
#include "sAreaHit.h"
#include "sInfoManager.h"
#include "uCtrlPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace stagetest;

namespace {

// Bit of mSuccess that makes a record act on its object sets. The flag tests overwrite it with
// 0x40, so their records change flags instead.
constexpr u32 kSuccessObjSet = 0x80;

/// The local player standing in the game area's mission, and the area sets over a layout of one record.
class AreaSetTest : public MissionSlotRig {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MissionSlotRig::SetUp());
        // Group 99 keeps the player out of the groups 0, 7 and 8 that the removal test works with.
        mpPlayer = character(12, 99);
        mpSlot->mpCtrlPl->mpChar = mpPlayer;
        mpPlayer->setPos({1000.0f, 0.0f, 0.0f});
        rAreaSetLayout* layout = registerEmpty<rAreaSetLayout>("test\\areaset");
        ASSERT_TRUE(layout->resizeInfo(1));
        mpRecord = layout->getInfo(0);
        mpRecord->mShape = 2;
        // Centre and radius put the player exactly in the middle: x 1000 is inside, and x 1011 is
        // one unit beyond the edge.
        mpRecord->mSetPos[0] = {1000.0f, 0.0f, 0.0f};
        mpRecord->mRadius = 10.0f;
        mpRecord->mSuccess = kSuccessObjSet;
        sAreaSet::spInstance->setLayout(layout);
    }
    void TearDown() override {
        mpSlot->mpCtrlPl->mpChar = nullptr;
        cPlayer::releaseAll();
        sAreaSet::spInstance->cleanup();
        mpMain.reset();
        // The stage number is static, so a value left by the continue test would reach the next
        // test.
        aVelderGame::mMissionStageNo = 0;
    }
    static uCharacter* character(u32 line, s8 areaGroup) {
        auto* made = new uCharacter;
        sUnit::spInstance->addUnit(line, made);
        made->setState(cUnit::StateAlive);
        made->mAreaGroup = areaGroup;
        return made;
    }
    // A -1 leaves an entry unused. The first number is stored as u16, so a -1 there would become
    // 65535.
    void sets(s32 first, s16 second = -1, s16 third = -1, s16 fourth = -1) {
        mpRecord->mObjSetNo = u16(first);
        mpRecord->mObjSetNo2 = second;
        mpRecord->mObjSetNo3 = third;
        mpRecord->mObjSetNo4 = fourth;
    }
    // Set n is bit n % 32, counted from the top, of word n / 32: set 40 is bit 8 of word 1, mask
    // 0x00800000.
    bool isOn(u32 set) const { return (mpMain->mEnemySetFlag[set / 32] & (0x80000000u >> (set % 32))) != 0; }
    const cEventExecute::Work& work(u32 index) const { return mpMission->mpEventExecute->getWork(index); }

    uCharacter* mpPlayer = nullptr;
    rAreaSetLayout::LayoutInfo* mpRecord = nullptr;
};

TEST_F(AreaSetTest, placingPostsOneCommandPerSetOnceAndSkipsUnusedAndLargeNumbers) {
    // 3 falls in word 0 and 40 in word 1, so two flag words are covered. 300 would need word 9.
    sets(3, 40, -1, 300);
    sAreaSet::spInstance->move();
    EXPECT_TRUE(isOn(3));
    EXPECT_TRUE(isOn(40));
    EXPECT_STREQ(work(0).mCommand.mClassName, "cEventExecObjSet");
    EXPECT_EQ(work(0).mCommand.read<s32>(cEventExecObjSet::ParamSet), 3);
    EXPECT_EQ(work(1).mCommand.read<s32>(cEventExecObjSet::ParamSet), 40);
    // A serial of -1 marks a work entry that no command was posted to, so exactly two commands
    // have gone out.
    EXPECT_EQ(work(2).mSerial, -1) << "300 is past the banks";
    sAreaSet::spInstance->move();
    EXPECT_EQ(work(2).mSerial, -1) << "a placed set is not placed again";

    mpPlayer->setPos({1011.0f, 0.0f, 0.0f});
    // Set 3 has to be off before the move, or its old flag could not be told from a new placement.
    mpMain->mEnemySetFlag[0] = 0;
    sAreaSet::spInstance->move();
    EXPECT_FALSE(isOn(3)) << "outside the volume";
    mpPlayer->setPos({1000.0f, 0.0f, 0.0f});
    // The player is back at the centre, so only this status bit can still hold the record.
    mpPlayer->mStatus |= 0x2;
    sAreaSet::spInstance->move();
    EXPECT_FALSE(isOn(3)) << "a dying player places nothing";
}

TEST_F(AreaSetTest, removingActsOnTheSetsGroupEveryFrameOrOnceAndNotWhileTheSetIsOff) {
    sets(7);
    // Two characters belong to group 7, one of them with a controller unit pointing at it, and the
    // third belongs to group 8. The removal must reach both members whether driven or not and
    // leave the third alone.
    uCharacter* member = character(12, 7);
    uCharacter* driven = character(13, 7);
    auto* controller = new uControl;
    sUnit::spInstance->addUnit(11, controller);
    controller->setState(cUnit::StateAlive);
    controller->mpChar = driven;
    uCharacter* other = character(12, 8);

    // Controls 1 and 2 remove instead of placing. Control 1 leaves the set's flag on, so the
    // removal repeats; control 2 turns it off and so acts a single time.
    mpRecord->mObjSetCtrl = 1;
    sAreaSet::spInstance->move();
    EXPECT_FALSE(member->mIsDeleteUnitReq) << "the set is off";
    // The mask for set 7 is 0x80000000 >> 7 = 0x01000000, the bit that isOn(7) reads in word 0.
    mpMain->setEnemySetFlag(0x80000000u >> 7, 0);
    // A nonzero value beforehand shows that the request also puts the delete step back to 0.
    member->mDeleteUnitRno = 5;
    sAreaSet::spInstance->move();
    EXPECT_TRUE(member->mIsDeleteUnitReq);
    EXPECT_EQ(member->mDeleteUnitRno, 0u);
    EXPECT_TRUE(driven->mIsDeleteUnitReq);
    EXPECT_FALSE(other->mIsDeleteUnitReq);
    EXPECT_TRUE(isOn(7));
    // Taken back by hand, so that only a fresh request from the next move() can raise it.
    member->mIsDeleteUnitReq = false;
    sAreaSet::spInstance->move();
    EXPECT_TRUE(member->mIsDeleteUnitReq) << "control 1 acts every frame";

    mpRecord->mObjSetCtrl = 2;
    member->mIsDeleteUnitReq = false;
    sAreaSet::spInstance->move();
    EXPECT_FALSE(isOn(7));
    EXPECT_TRUE(member->mIsDeleteUnitReq);
    member->mIsDeleteUnitReq = false;
    sAreaSet::spInstance->move();
    EXPECT_FALSE(member->mIsDeleteUnitReq) << "control 2 acts once";

    // The set number is also the area group acted on. Control 2 is still in force, but members of
    // group 0 get a kill request in place of the delete request.
    sets(0);
    uCharacter* groupZero = character(14, 0);
    mpMain->setEnemySetFlag(0x80000000u, 0);
    sAreaSet::spInstance->move();
    EXPECT_EQ(groupZero->getState(), cUnit::StateKillRequested) << "area group 0 is killed";
    EXPECT_FALSE(groupZero->mIsDeleteUnitReq);
}

TEST_F(AreaSetTest, theContinueFixClearsTheListedSetsWithinFiveHundred) {
    struct Row {
        u32 mStage;
        ZeVector3 mPoint;
        std::vector<u32> mBits;
    };
    // Stage 0x502 is listed with two points far apart, so the position picks the sets as well as
    // the stage. The first row turns off bits 11 and 16, which leaves word 0 at 0xFFEF7FFF.
    const Row rows[] = {
        {0x105, {4858, -17158, -427}, {11, 16}},
        {0x111, {420, 1552, -31761}, {6}},
        {0x112, {7254, 6495, 4425}, {2}},
        {0x113, {20884, -775, 1076}, {10}},
        {0x123, {-16506, -10826, 94088}, {20}},
        {0x124, {-16240, -12247, 78470}, {1, 40}},
        {0x131, {-32171, -14553, 169145}, {99}},
        {0x141, {-54646, -14998, 144251}, {2}},
        {0x204, {-11754, 1023, -16464}, {6, 40}},
        {0x205, {-31798, 17046, -16002}, {10, 50}},
        {0x224, {6881, 89, -41003}, {90}},
        {0x401, {-11096, -781, -10813}, {5}},
        {0x412, {-1766, -17903, -30082}, {70}},
        {0x502, {-47255, -12864, -84977}, {61}},
        {0x502, {-85538, -13273, -79396}, {60, 63}},
        {0x602, {10464, -2542, -6532}, {11, 19}},
        {0x612, {17016, -13651, 30796}, {10}},
    };
    sInfoManager* info = mpMain->getInfoManager();
    for (const Row& row : rows) {
        // The limit is exclusive: 499.9 away clears the sets and exactly 500 does not. The offset
        // is along y alone, so it is the whole distance.
        for (f32 offset : {499.9f, 500.0f}) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << row.mStage << " " << row.mPoint.x << " +" << offset);
            // The table holds the stage without its lowest byte: 0x105 becomes 0x10500.
            aVelderGame::mMissionStageNo = row.mStage << 8;
            info->setContinuePos(row.mPoint + ZeVector3(0.0f, offset, 0.0f));
            // All sets start on, so clearing one that is not listed would show up too.
            for (u32& word : mpMain->mEnemySetFlag)
                word = ~0u;
            sAreaSet::spInstance->fixContinueSets();
            for (u32 set = 0; set < 256; ++set) {
                const bool listed =
                    offset < 500.0f && std::find(row.mBits.begin(), row.mBits.end(), set) != row.mBits.end();
                EXPECT_EQ(isOn(set), !listed) << "set " << std::dec << set;
            }
        }
    }
    aVelderGame::mMissionStageNo = 0x106 << 8;
    info->setContinuePos({4858, -17158, -427});
    mpMain->mEnemySetFlag[0] = ~0u;
    sAreaSet::spInstance->fixContinueSets();
    EXPECT_EQ(mpMain->mEnemySetFlag[0], ~0u) << "another stage";
}

TEST_F(AreaSetTest, aFlagRecordChangesItsKindsWordEveryFrameThePlayerStandsInIt) {
    struct Case {
        u32 mKind;
        u32* (*mWord)(StageMain&);  // null: no word
    };
    const Case cases[] = {
        {3, [](StageMain& m) { return &m.mGlobalEventFlag[3]; }},
        {12, [](StageMain& m) { return &m.mMissionEventFlag[4]; }},
        {20, nullptr},
        {25, [](StageMain& m) { return &m.mStatusFlag; }},
        {30, nullptr},
        {35, [](StageMain& m) { return &m.mDataBoxFlag; }},
        {40, nullptr},
    };
    // The kind alone picks the word; the flag number gives only the bit, 38 % 32 = 6, hence mask
    // 0x02000000. That is why kind 3 ends up in word 3 with no step to the next word.
    constexpr u32 kMask = 0x80000000u >> 6;
    mpRecord->mSuccess = 0x40;
    mpRecord->mSuccessFlag1Ctrl = 2;  // toggle
    mpRecord->mSuccessFlag1No = 38;   // bit 6
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mKind);
        mpRecord->mSuccessFlag1Kind = u8(row.mKind);
        const auto word = [&] { return row.mWord ? *row.mWord(*mpMain) & kMask : 0u; };
        // Toggling makes every move visible: on after the first, off after the second. It also
        // leaves the word clear for the next case.
        sAreaSet::spInstance->move();
        EXPECT_EQ(word(), row.mWord ? kMask : 0u);
        sAreaSet::spInstance->move();
        EXPECT_EQ(word(), 0u) << "area sets are never marked";
    }
    mpRecord->mSuccessFlag1Ctrl = 3;
    mpRecord->mSuccessFlag1Kind = 12;
    sAreaSet::spInstance->move();
    EXPECT_EQ(mpMain->mMissionEventFlag[4], 0u) << "operation 3 does nothing";
}

TEST_F(AreaSetTest, theFlagAndActionButtonConditionsHoldARecordAndTheGroupIsNotTested) {
    mpRecord->mSuccess = 0x40;
    mpRecord->mSuccessFlag1Ctrl = 1;
    mpRecord->mSuccessFlag1Kind = 8;
    mpRecord->mSuccessFlag1No = 0;
    // Clears mission word 0, runs one frame and wants exactly bit 0 back, since kind 8 with number
    // 0 sets 0x80000000 there.
    const auto fired = [&] {
        mpMain->mMissionEventFlag[0] = 0;
        sAreaSet::spInstance->move();
        return mpMain->mMissionEventFlag[0] == 0x80000000u;
    };
    mpRecord->mCheck = sAreaHit::CheckGroup;
    mpPlayer->mGroup = 2;
    EXPECT_TRUE(fired()) << "CHECK 0x10 is the area hits' alone";

    // Both conditions must hold. The first wants bit 3 of global word 0 set (0x10000000), the
    // second wants bit 1 of the word of kind 27 clear (0x40000000).
    mpRecord->mCheck = sAreaHit::CheckFlag1 | sAreaHit::CheckFlag2;
    mpRecord->mFlag1Ctrl = 1;  // set
    mpRecord->mFlag1Kind = 0;
    mpRecord->mFlag1No = 3;
    mpRecord->mFlag2Ctrl = 0;  // clear
    mpRecord->mFlag2Kind = 27;
    mpRecord->mFlag2No = 1;
    EXPECT_FALSE(fired());
    mpMain->mGlobalEventFlag[0] = 0x10000000;
    EXPECT_TRUE(fired());
    mpMain->mStopTransFlag[0] |= 0x40000000;
    EXPECT_FALSE(fired()) << "the second condition";
    mpMain->mStopTransFlag[0] &= ~0x40000000u;
    // As a condition kind 35 reads clear even with all bits on, although a record's flag change
    // can write that same word.
    mpRecord->mFlag1Kind = 35;
    mpMain->mDataBoxFlag = 0xFFFFFFFF;
    EXPECT_FALSE(fired()) << "kind 35 reads clear";

    // The check word is replaced, so the flag conditions above no longer count.
    mpRecord->mCheck = sAreaHit::CheckAction;
    mpSlot->mActionRequest = 0;
    EXPECT_FALSE(fired());
    mpSlot->mActionRequest = 1;
    EXPECT_TRUE(fired());
    EXPECT_TRUE(fired()) << "every frame the button is held";
}

}  // namespace
