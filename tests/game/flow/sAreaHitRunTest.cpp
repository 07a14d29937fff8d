/*
 * Runs the area hit records of a layout against a player who stands in all of them, and checks
 * what each kind of success does. A test picks a stage, fills records through layout(), calls
 * move() and then reads the posted commands and the flag words of the main object. A record that
 * ran is marked in a flag bank chosen by the stage, so a test that wants it to run again clears
 * the bank first. Flag words count from the top bit: number n is 0x80000000 >> n.
 */
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "cEventExecute.h"
#include "cPlayer.h"
#include "sAreaHit.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "uCtrlPlayer.h"
#include "uRealEventCtrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace stagetest;

namespace {

using Record = rAreaHitLayout::LayoutData;

/// The local player in the game area's mission, standing in every record of a layout the tests fill.
class AreaHitRunTest : public MissionSlotRig {
protected:
    void SetUp() override {
        // Stops here if the base rig fails, since the player and the slot used below depend on it.
        ASSERT_NO_FATAL_FAILURE(MissionSlotRig::SetUp());
        mpPlayer = controlledCharacter();
        stage(0x301);
    }
    void TearDown() override {
        // The slot lets go of the character before players and units are cleaned up. The area hits
        // are reset while the main object still exists, which also drops entries that point into a
        // test's own memory.
        mpSlot->mpCtrlPl->mpChar = nullptr;
        cPlayer::releaseAll();
        sAreaHit::spInstance->reset();
        sUnit::spInstance->cleanup();
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    static void stage(u32 stage, u32 chapter = 3) {
        // Packs the mission word: chapter 3, stage 0x301 becomes 0x00300000 | 0x00030100 =
        // 0x00330100.
        aVelderGame::mMissionStageNo = chapter << 20 | stage << 8;
    }
    /// `count` spheres around the player, each with `success`.
    std::vector<Record*> layout(u32 count, u32 success) {
        // The counter gives each layout its own name, so a test can make several without one
        // taking the place of another in the resource system.
        rAreaHitLayout* made =
            registerEmpty<rAreaHitLayout>(("test\\areahit" + std::to_string(mLayouts++)).c_str());
        EXPECT_TRUE(made->resizeInfo(count));
        std::vector<Record*> records;
        for (u32 i = 0; i < count; ++i) {
            Record* record = made->getInfo(i);
            // Position and check keep their defaults, so each sphere contains the player and fires
            // without a button unless the test changes that.
            record->mShape = sAreaHit::ShapeSphere;
            record->mRadius = 10.0f;
            record->mSuccess = success;
            records.push_back(record);
        }
        // The new layout becomes the current one. The returned pointers lead into it, so later
        // changes to a record take effect at the next move.
        sAreaHit::spInstance->setLayout(made);
        return records;
    }
    void move() { sAreaHit::spInstance->move(); }
    /// The class names of the commands posted so far.
    std::vector<std::string> posted() const {
        std::vector<std::string> names;
        for (u32 i = 0; i < cEventExecute::kWorkNum; ++i) {
            const cEventExecute::Work& work = mpMission->mpEventExecute->getWork(i);
            // A serial of -1 marks a free slot. Names come out in slot order, which the tests read
            // as the order of posting.
            if (work.mSerial != -1)
                names.push_back(work.mCommand.mClassName);
        }
        return names;
    }
    // Reads the slot as it is, used or not, so the tests check posted() before they trust a slot's
    // content.
    const EventCommand& command(u32 index) const {
        return mpMission->mpEventExecute->getWork(index).mCommand;
    }
    void clearPosted() {
        // Swapping in a new queue empties every slot, and command(0) is again the first command
        // posted afterwards.
        delete mpMission->mpEventExecute;
        mpMission->mpEventExecute = new cEventExecute;
    }

    uCharacter* mpPlayer = nullptr;
    u32 mLayouts = 0;
};

using Strings = std::vector<std::string>;

TEST_F(AreaHitRunTest, eachListedStageMarksInItsBankAndOthersInBankZero) {
    // The last two stages, 0x100 and 0x301, are the ones that are not listed and fall back to bank
    // 0.
    const std::pair<u32, u32> banks[] = {
        {0x105, 1}, {0x111, 1}, {0x112, 1}, {0x151, 1}, {0x202, 1}, {0x222, 1}, {0x402, 1},
        {0x411, 1}, {0x602, 1}, {0x622, 1}, {0x106, 2}, {0x113, 2}, {0x141, 2}, {0x204, 2},
        {0x224, 2}, {0x412, 2}, {0x501, 2}, {0x603, 2}, {0x121, 3}, {0x205, 3}, {0x502, 3},
        {0x611, 3}, {0x124, 4}, {0x612, 4}, {0x123, 5}, {0x100, 0}, {0x301, 0},
    };
    for (const auto& [stageNo, bank] : banks)
        EXPECT_EQ(sAreaHit::getBank(stageNo), bank) << std::hex << stageNo;
}

TEST_F(AreaHitRunTest, aContinuePointIsStoredSavedAndMarkedAndRecordsThirtyTwoApartShareTheMark) {
    stage(0x123);
    // With 33 records, numbers 0 and 32 both map to bit 0. Record 0 runs first and sets the mark,
    // so record 32 finds it set and its position (7, 8, 9) is never stored.
    std::vector<Record*> records = layout(33, sAreaHit::SuccessContinue);
    records[0]->mContinuePos = {1, 2, 3};
    records[0]->mContinueAngle = {0, 90, 0};
    records[32]->mContinuePos = {7, 8, 9};
    for (u32 i = 1; i < 32; ++i)
        records[i]->mSuccess = 0;
    move();
    EXPECT_EQ(mpMain->mAreaHitFlag[5], 0x80000000u) << "records that ran nothing stay armed";
    sInfoManager* info = mpMain->getInfoManager();
    EXPECT_EQ(info->getContinuePos(), ZeVector3(1, 2, 3)) << "record 32 shares record 0's mark";
    // The record holds degrees and the stored angle is in radians: 90 becomes 1.5707963.
    EXPECT_NEAR(info->getContinueAngle().y, 1.5707963f, 1e-6f);
    EXPECT_EQ(info->mGame.mSaveMark, 1u);
    ZeVector3 position, rotation;
    sAreaHit::spInstance->getContinuePoint(position, rotation);
    EXPECT_EQ(position, ZeVector3(1, 2, 3));
    EXPECT_NEAR(rotation.y, 1.5707963f, 1e-6f);
    // All banks but 5, the one that belongs to stage 0x123.
    for (u32 bank : {0u, 1u, 2u, 3u, 4u, 6u, 7u})
        EXPECT_EQ(mpMain->mAreaHitFlag[bank], 0u) << bank;
}

TEST_F(AreaHitRunTest, messagesFireOncePerMissionOrAtEveryPressAndChapterHooksSwallowTheirs) {
    std::vector<Record*> records = layout(2, sAreaHit::SuccessMessage);
    // The command keeps only the low bits of each field: 0x10007 as 16 bits is 7, and 0x1FF as 8
    // bits is 0xFF.
    records[0]->mMessageNo = 0x10007;
    records[0]->mMessageKind = 0x1FF;
    records[0]->mMessageFlag = 12;
    records[1]->mMessageNo = 8;
    records[1]->mCheck = sAreaHit::CheckAction;
    move();
    EXPECT_EQ(posted(), Strings{"cEventExecMessage"}) << "the action button is not pressed";
    EXPECT_EQ(command(0).read<u16>(cEventExecMessage::ParamNumber), 7u);
    EXPECT_EQ(command(0).read<u8>(cEventExecMessage::ParamByte), 0xFFu);
    EXPECT_EQ(command(0).read<s32>(cEventExecMessage::ParamArgument), 12);
    // The request stays set for both moves, so the action record posts twice. Together with the
    // first message that makes three, as the first record is already marked.
    mpSlot->mActionRequest = 1;
    move();
    move();
    EXPECT_EQ(posted(), (Strings{"cEventExecMessage", "cEventExecMessage", "cEventExecMessage"}))
        << "the first once, the action record at every press";

    clearPosted();
    // The earlier mark and button press would otherwise decide what the next record does.
    mpMain->mAreaHitFlag[0] = 0;
    mpSlot->mActionRequest = 0;
    stage(0x301, 2);
    records = layout(1, sAreaHit::SuccessMessage);
    // In chapter 2 this number posts no message. It sets bits 10, 12, 14 and 16 of mission word 8
    // instead, 0x002A8000 in all.
    records[0]->mMessageNo = 110;
    move();
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(mpMain->mMissionEventFlag[8],
              (0x80000000u >> 10) | (0x80000000u >> 12) | (0x80000000u >> 14) | (0x80000000u >> 16));
    mpMain->mAreaHitFlag[0] = 0;
    mpMain->mMissionEventFlag[8] = 0;
    stage(0x301, 10);
    for (u32 number : {403u, 404u, 407u}) {
        records[0]->mMessageNo = number;
        // Cleared on every pass, or the mark of one number could keep the next from running and
        // the empty queue would prove nothing.
        mpMain->mAreaHitFlag[0] = 0;
        move();
    }
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(mpMain->mMissionEventFlag[8], 0u);
}

TEST_F(AreaHitRunTest, anAreaJumpWaitsForItsArchiveThenPostsOnceAndBlocksLaterJumps) {
    std::vector<Record*> records = layout(2, sAreaHit::SuccessAreaJump);
    for (Record* record : records) {
        record->mAreaJumpNo = 0x302;
        record->mAreaJumpSet = 1;
        record->mAreaJumpPos = {10, 20, 30};
        record->mAreaJumpAngle = {0, 45, 0};
    }
    // The second record has a message besides its jump, which shows when a jump holds back the
    // other successes and when it does not.
    records[1]->mSuccess |= sAreaHit::SuccessMessage;
    move();
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(mpMain->mSystemFlag & 0x3008040u, 0x3008040u);
    EXPECT_EQ(mpMain->mStatusFlag & 0x80600000u, 0x80600000u);
    EXPECT_TRUE(sUnit::spInstance->getLine(12).isPause());
    EXPECT_FALSE(sUnit::spInstance->getLine(27).isPause());
    // Without a mark the record runs again next frame, and that is how the jump gets its second
    // try.
    EXPECT_EQ(mpMain->mAreaHitFlag[0], 0u) << "a waiting jump is not marked";

    sDvdQueue::spInstance->mUseArchive = false;  // every archive is in
    move();
    EXPECT_EQ(posted(), Strings{"cEventExecChangeStage"}) << "the second record stopped";
    EXPECT_EQ(command(0).read<u16>(cEventExecChangeStage::ParamStage), 0x302u);
    // The offsets are in bytes: 8 is the third float, z = 30, and 4 is the second, y = 45. This
    // angle stays in degrees, unlike that of a continue point.
    EXPECT_EQ(command(0).read<f32>(cEventExecChangeStage::ParamPos + 8), 30.0f);
    EXPECT_EQ(command(0).read<f32>(cEventExecChangeStage::ParamRot + 4), 45.0f);
    EXPECT_EQ(command(0).read<u8>(cEventExecChangeStage::ParamMode), 1u);
    EXPECT_EQ(mpMain->mSystemFlag & 0x3008040u, 0u);
    // The waiting bits are gone and 0x20000 is up instead. It records that a jump was posted and
    // holds back further jumps until it is cleared.
    EXPECT_EQ(mpMain->mStatusFlag & 0x80620000u, 0x20000u);
    EXPECT_FALSE(sUnit::spInstance->getLine(12).isPause());

    move();
    EXPECT_EQ(posted(), (Strings{"cEventExecChangeStage", "cEventExecMessage"}))
        << "after the jump a jump record runs its other successes";

    clearPosted();
    // Clearing the status lets jumps through again, and clearing the bank lets both records run
    // once more.
    mpMain->mStatusFlag = 0;
    mpMain->mAreaHitFlag[0] = 0;
    // The first record now has only a message and the second still has a jump and a message. Just
    // the jump may come out, so both messages are held back.
    mpPlayer->mStatus |= 0x2;
    records[0]->mSuccess = sAreaHit::SuccessMessage;
    move();
    EXPECT_EQ(posted(), Strings{"cEventExecChangeStage"}) << "a dying player only jumps";
    mpMain->mStatusFlag = 0;
    // With the status cleared, this system bit is what is left to stop the jump.
    mpMain->mSystemFlag |= 0x80000;
    clearPosted();
    move();
    EXPECT_TRUE(posted().empty()) << "no jump while the system bits forbid it";
}

TEST_F(AreaHitRunTest, benchmarkModeStopsAfterTheFlagAndFilterAndAFilterPostsOncePerBit) {
    std::vector<Record*> records = layout(1, sAreaHit::SuccessFlag | sAreaHit::SuccessFilter |
                                                 sAreaHit::SuccessContinue | sAreaHit::SuccessMessage);
    // Operation 1 sets the flag, kind 9 picks mission word 1 and number 0 is its top bit.
    records[0]->mSuccessFlag1Ctrl = 1;
    records[0]->mSuccessFlag1Kind = 9;
    records[0]->mSuccessFlag1No = 0;
    records[0]->mFilterSet1 = 4;
    // The filter bit comes from the target value, modulo 32: 33 gives bit 1, 0x40000000.
    records[0]->mFilterSet2 = 33;
    // Turns on benchmark mode, in which the record stops after its flag and filter and is not
    // marked.
    mpMain->mSystemFlag |= 0x20;
    move();
    EXPECT_EQ(mpMain->mMissionEventFlag[1], 0x80000000u);
    EXPECT_EQ(posted(), Strings{"cEventExecChangeFilter"});
    EXPECT_EQ(command(0).read<u32>(cEventExecChangeFilter::ParamFrom), 4u);
    EXPECT_EQ(command(0).read<u32>(cEventExecChangeFilter::ParamTo), 33u);
    EXPECT_EQ(mpMain->mFilterSetFlag, 0x40000000u);
    EXPECT_EQ(mpMain->mAreaHitFlag[0], 0u) << "neither the continue point nor the message ran";
    // The unmarked record runs again, so only the filter bit can keep the command from being
    // posted twice.
    move();
    EXPECT_EQ(posted().size(), 1u) << "the filter bit is set already";
}

TEST_F(AreaHitRunTest, aRealTimeEventOfKindOneRunsOncePerBitWithItsTableEntry) {
    static const u32 kScript[] = {1, 0};
    // The table is shared by all tests, so the entry is filled just for one move and emptied right
    // after it.
    uRealEventCtrl::EventScript* entry = uRealEventCtrl::getEventScript(1, 5);
    ASSERT_NE(entry, nullptr);
    *entry = {kScript, 2};
    std::vector<Record*> records = layout(2, sAreaHit::SuccessEvent);
    // The high byte is the kind and the low byte the index, so 0x105 is kind 1, index 5. Both
    // records name the same event.
    records[0]->mEventNo = 0x105;
    records[1]->mEventNo = 0x105;
    move();
    *entry = {};
    // An event of kind 1 takes its bit from its index, here bit 5, and a second request finds it
    // set.
    EXPECT_EQ(mpMain->mBulletSetFlag[0], 0x80000000u >> 5);
    const std::vector<cUnit*> controllers = unitsOn(uRealEventCtrl::kMoveLine);
    ASSERT_EQ(controllers.size(), 1u) << "the second record found the bit set";
    EXPECT_NE(zeCast<uRealEventCtrl>(controllers[0]), nullptr);
    // Lookups past the end of a kind's table return null. Kind 1 ends before index 24, for
    // example.
    EXPECT_EQ(uRealEventCtrl::getEventScript(1, 24), nullptr);
    EXPECT_EQ(uRealEventCtrl::getEventScript(4, 1), nullptr);
    EXPECT_EQ(uRealEventCtrl::getEventScript(5, 0), nullptr);
    EXPECT_EQ(uRealEventCtrl::getEventScript(0, 12, 2), nullptr);
}

TEST_F(AreaHitRunTest, theStageActionsOfTheirStages) {
    layout(1, sAreaHit::SuccessStage);
    stage(0x412);
    // Stage 0x412 uses bank 2, so the mark appears there and has to be cleared before stage 0x603,
    // which shares the bank.
    move();
    EXPECT_EQ(mpMain->mMissionEventFlag[5], 0x40000000u);
    EXPECT_EQ(mpMain->mAreaHitFlag[2], 0x80000000u) << "marked";
    mpMain->mMissionEventFlag[5] = 0;
    mpMain->mAreaHitFlag[2] = 0;
    stage(0x603);
    move();
    EXPECT_EQ(mpMain->mMissionEventFlag[5], 0x40000000u);
    // Stage 0x603 sets bit 6 as well as the record's own bit 0, and stores a fixed continue point
    // that does not come from the record.
    EXPECT_EQ(mpMain->mAreaHitFlag[2], 0x80000000u | 0x2000000u);
    EXPECT_EQ(mpMain->getInfoManager()->getContinuePos(), ZeVector3(16198.0f, -10739.0f, 13026.0f));
    mpMain->mMissionEventFlag[5] = 0;
    stage(0x301);
    // Stage 0x301 uses bank 0, which has no mark yet, so the record is free to run and the
    // unchanged word shows that the stage has no action.
    move();
    EXPECT_EQ(mpMain->mMissionEventFlag[5], 0u) << "other stages do nothing";
}

TEST_F(AreaHitRunTest, dynamicEntriesRunAfterTheLayoutEveryFrameUnmarkedAndAJumpStopsThem) {
    std::vector<Record*> records = layout(1, sAreaHit::SuccessMessage);
    records[0]->mMessageNo = 1;
    // Given its full size at once, so the addresses handed out below stay valid. sAreaHit keeps
    // plain pointers into it.
    std::vector<Record> entries(sAreaHit::kEntryNum);
    for (u32 i = 0; i < sAreaHit::kEntryNum; ++i) {
        entries[i].mShape = sAreaHit::ShapeSphere;
        entries[i].mRadius = 10.0f;
        entries[i].mSuccess = sAreaHit::SuccessFlag;
        entries[i].mSuccessFlag1Ctrl = 2;  // toggle
        entries[i].mSuccessFlag1Kind = 9;  // mission word 1
        // Entry i owns bit i, so the word shows exactly which entries ran.
        entries[i].mSuccessFlag1No = u16(i);
        sAreaHit::spInstance->mpEntry[i] = &entries[i];
    }
    move();
    EXPECT_EQ(posted(), Strings{"cEventExecMessage"});
    EXPECT_EQ(mpMain->mMissionEventFlag[1], 0xFFFFFFFFu) << "all 32 entries";
    EXPECT_EQ(mpMain->mAreaHitFlag[0], 0x80000000u) << "only the layout's record is marked";
    // The layout's record is marked and posts nothing more, but each entry toggles its bit back. A
    // word of 0 therefore means that all of them ran a second time.
    move();
    EXPECT_EQ(posted().size(), 1u);
    EXPECT_EQ(mpMain->mMissionEventFlag[1], 0u) << "the entries ran again";

    EXPECT_TRUE(sAreaHit::spInstance->releaseEntry(3));
    EXPECT_EQ(sAreaHit::spInstance->mpEntry[3], nullptr);
    // Entry 5 turns into a jump, and with no archive to wait for it posts in this very move.
    entries[5].mSuccess = sAreaHit::SuccessAreaJump;
    entries[5].mAreaJumpNo = 0x302;
    sDvdQueue::spInstance->mUseArchive = false;
    move();
    // Shifting by 27 leaves bits 0 to 4, 0xF8000000. Taking out bit 3 gives 0xE8000000, the bits
    // of entries 0, 1, 2 and 4.
    EXPECT_EQ(mpMain->mMissionEventFlag[1], (0xFFFFFFFFu << 27) & ~(0x80000000u >> 3))
        << "entries 0-4 but the released one, then the jump stops";
    EXPECT_EQ(posted(), (Strings{"cEventExecMessage", "cEventExecChangeStage"}));

    mpMain->mMissionEventFlag[1] = 0;
    // The jump posted by entry 5 would otherwise block the one that the layout's record is about
    // to make.
    mpMain->mStatusFlag &= ~0x20000u;
    mpMain->mAreaHitFlag[0] = 0;
    records[0]->mSuccess = sAreaHit::SuccessAreaJump;
    records[0]->mAreaJumpNo = 0x302;
    move();
    EXPECT_EQ(mpMain->mMissionEventFlag[1], 0u) << "a layout jump ends the move before the entries";
    // Drops the pointers before the local entries they refer to go out of scope.
    sAreaHit::spInstance->reset();
    for (const Record* entry : sAreaHit::spInstance->mpEntry)
        EXPECT_EQ(entry, nullptr);
}

TEST_F(AreaHitRunTest, numbersOutsideTheirTablesDoNothing) {
    static const u32 kScript[] = {1, 0};
    // Fills the two entries that the rows marked as running need, so their neighbours fail because
    // of their numbers and not because the table is empty.
    for (const auto& [kind, index] : {std::pair{2u, 1u}, {4u, 0u}})
        *uRealEventCtrl::getEventScript(kind, index) = {kScript, 2};
    // A row names only what differs from a harmless default: flag operation 1 on kind 8, no
    // controller and no posted command.
    struct Case {
        const char* mpName;
        u32 mSuccess;
        u32 mEventNo = 0;
        u32 mPuppetNo = 0;
        u8 mFlagCtrl = 1;
        u8 mFlagKind = 8;
        u32 mControllers = 0;
        u32 mPosted = 0;
    };
    // Valid numbers stand next to the first invalid ones, such as puppet 11 beside 12, to pin down
    // the end of each table. In 0x118 the index is 0x18 = 24, one past the last of kind 1.
    const Case cases[] = {
        {"kind 2 index 1 runs", sAreaHit::SuccessEvent, 0x201, 0, 1, 8, 1},
        {"kind 2 index 2", sAreaHit::SuccessEvent, 0x202},
        {"kind 4 index 0 runs", sAreaHit::SuccessEvent, 0x400, 0, 1, 8, 1},
        {"kind 4 index 1 is empty", sAreaHit::SuccessEvent, 0x401},
        {"kind 5", sAreaHit::SuccessEvent, 0x500},
        {"kind 255", sAreaHit::SuccessEvent, 0xFF01},
        {"kind 0 index 12", sAreaHit::SuccessEvent, 0x00C},
        {"kind 1 index 24", sAreaHit::SuccessEvent, 0x118},
        {"puppet 11 posts", sAreaHit::SuccessPuppet, 0, 11, 1, 8, 0, 1},
        {"puppet 12", sAreaHit::SuccessPuppet, 0, 12},
        {"puppet 255", sAreaHit::SuccessPuppet, 0, 255},
        {"flag kind 36", sAreaHit::SuccessFlag, 0, 0, 1, 36},
        {"flag kind 255", sAreaHit::SuccessFlag, 0, 0, 1, 255},
        {"flag operation 3", sAreaHit::SuccessFlag, 0, 0, 3, 8},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mpName);
        // Removes the controllers of the row before, so the count below belongs to this row alone.
        sUnit::spInstance->cleanup();
        clearPosted();
        std::vector<Record*> records = layout(1, row.mSuccess);
        records[0]->mEventNo = row.mEventNo;
        records[0]->mPuppetNo = row.mPuppetNo;
        records[0]->mSuccessFlag1Ctrl = row.mFlagCtrl;
        records[0]->mSuccessFlag1Kind = row.mFlagKind;
        move();
        EXPECT_EQ(unitsOn(uRealEventCtrl::kMoveLine).size(), row.mControllers);
        EXPECT_EQ(posted().size(), row.mPosted);
        // This holds for the rows that do run as well: their events are of kinds 2 and 4, and
        // neither sets a bit here.
        EXPECT_EQ(mpMain->mBulletSetFlag[0], 0u);
        // A bad flag kind or operation must not spill into any of these words, mission or global.
        for (u32 word = 0; word < 8; ++word) {
            EXPECT_EQ(mpMain->mMissionEventFlag[word], 0u) << word;
            EXPECT_EQ(mpMain->mGlobalEventFlag[word], 0u) << word;
        }
    }
    // Empties the shared table entries again so that later tests do not find these scripts.
    for (const auto& [kind, index] : {std::pair{2u, 1u}, {4u, 0u}})
        *uRealEventCtrl::getEventScript(kind, index) = {};
}

}  // namespace
