/*
 * Builds event scripts as lists of words, starts a controller on them and steps it with move(),
 * one call per frame, to see what each instruction did. One vector holds the instructions and,
 * behind them, the object records and think scripts that instructions name by word offset from the
 * start. start() checks the whole script first and refuses it as a unit; afterwards the controller
 * and its thinks read the words in place. A script that ends in {1, 0} waits for ever, which keeps
 * the controller alive for inspection, while opcode 0 ends it. The second fixture adds a running
 * mission with an executor and an object set.
 */
#include "uRealEventCtrl.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "cEventExecute.h"
#include "cObjSetControl.h"
#include "cPlayer.h"
#include "cThinkEventScript.h"
#include "sVibMgr.h"
#include "uCtrlPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace stagetest;

namespace {

/// An event script under construction: instructions, then inline records and think scripts.
struct Script {
    // Takes an opcode followed by its operands, all counted in words, and returns the script so
    // that calls can be chained.
    Script& op(std::initializer_list<u32> words) {
        mWords.insert(mWords.end(), words);
        return *this;
    }
    // Offset the next word will get. Operands that point forward are written as 0 and patched once
    // the target has been appended.
    u32 here() const { return u32(mWords.size()); }
    /// Appends the bytes of `record`; its word offset.
    template <class T>
    u32 record(const T& record) {
        // Offsets count whole words, so a record has to fill a multiple of 4 bytes.
        static_assert(sizeof(T) % 4 == 0);
        const u32 at = here();
        // Growing the vector can move its storage, so the position is kept as an offset and the
        // address is taken only after the resize.
        mWords.resize(at + sizeof(T) / 4);
        std::memcpy(&mWords[at], &record, sizeof(T));
        return at;
    }
    std::vector<u32> mWords;
};

/// A record of the test object class.
rObjSet::Record objectRecord(s32 areaGroup = 0) {
    // Fields that are not set below stay zero.
    rObjSet::Record record{};
    record.mGroupNo = areaGroup;
    record.mControlStatus = 3;
    record.mCtrlId = u8(kControlType);
    record.mCharEnable = 1;
    record.mCharGroup = 6;
    record.mCharId = kObjectId;
    record.mCharType = kType;
    return record;
}

class RealEventCtrlTest : public testing::Test {
protected:
    void SetUp() override { mpMain.reset(makeStageMain()); }
    void TearDown() override {
        // Units point into the script and are removed before its words are freed, and the words
        // are freed while the main object still exists.
        sUnit::spInstance->cleanup();
        std::vector<u32>().swap(mScript);  // from the main object's heaps
        mpMain.reset();
    }
    /// A controller on line 3 started on `script`; null when the script was refused.
    uRealEventCtrl* start(const Script& script) {
        // The copy takes the place of the previous script, so a controller started earlier must
        // not be moved after this.
        mScript = script.mWords;
        auto* controller = new uRealEventCtrl;
        sUnit::spInstance->addUnit(uRealEventCtrl::kMoveLine, controller);
        controller->setState(cUnit::StateAlive);
        // A refused controller stays on its line with a kill request, although the caller gets
        // null.
        return controller->start(mScript.data(), u32(mScript.size())) ? controller : nullptr;
    }
    std::unique_ptr<StageMain> mpMain;
    std::vector<u32> mScript;
};

TEST_F(RealEventCtrlTest, aSpawnWithAThinkScriptPutsAnEventThinkOnLineFourForTheUnit) {
    Script script;
    // Operands of 7 are the table slot, the record's offset and the think script's offset. Both
    // offsets are filled in below.
    script.op({7, 5, 0, 0}).op({0});
    // The spawn takes words 0 to 3 and the end word 4, so the think script covers 5 to 7. here()
    // is then 8, and 8 - 3 gives its start, 5.
    const u32 think = script.op({1, 10}).op({0}).here() - 3;
    const u32 record = script.record(objectRecord());
    script.mWords[2] = record;
    script.mWords[3] = think;
    uRealEventCtrl* controller = start(script);
    ASSERT_NE(controller, nullptr);
    controller->move();
    uCharacter* unit = controller->mpUnit[5];
    ASSERT_NE(unit, nullptr);
    // Raised because the spawn names a think script; a spawn without one leaves the flag clear.
    EXPECT_NE(unit->mUCharFlag1 & uCharacter::Flag1SkipThink, 0u);
    const std::vector<cUnit*> thinks = unitsOn(uRealEventCtrl::kThinkLine);
    ASSERT_EQ(thinks.size(), 1u);
    auto* made = zeCast<cThinkEventScript>(thinks[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(controller->mpThink[5], made);
    EXPECT_EQ(made->mpChar, unit);
    EXPECT_EQ(made->mpScript, mScript.data() + think);
    // The think stands on its first word and already holds that word as its operation.
    EXPECT_EQ(made->mpPc, made->mpScript);
    EXPECT_EQ(made->mOp, 1u);
    EXPECT_EQ(controller->getState(), cUnit::StateKillRequested) << "opcode 0 ends the controller";
}

constexpr u32 kKindM0 = 8;  // mission word 0

TEST_F(RealEventCtrlTest, waitsThreadsCallsAndBranchesResumeWhenTheyShould) {
    struct Case {
        const char* mpName;
        std::vector<u32> mWords;
        u32 mClearAfter;  // frames after which the flag is still clear
        u32 mSetAfter;    // frames after which it is set; 0: never within 8
        // Bit of mission word 0 to watch, counted from the top. {10, 1, kKindM0, 0} sets bit 0;
        // the toggle case flips bit 5 three times and so leaves it on.
        u32 mBit = 0;
    };
    // Each script ends in a wait that never resumes, so only the flag tells where it went.
    const Case cases[] = {
        {"a frame wait of 0 never resumes", {1, 0, 10, 1, kKindM0, 0, 1, 0}, 8, 0},
        {"a frame wait of 2 resumes on the third frame", {1, 2, 10, 1, kKindM0, 0, 1, 0}, 2, 3},
        {"a timed wait of 0 resumes on the next frame", {33, 0, 10, 1, kKindM0, 0, 1, 0}, 1, 2},
        {"a timed wait of 3 counts three frame steps", {33, 3, 10, 1, kKindM0, 0, 1, 0}, 3, 4},
        {"a paused thread keeps its timer until it is resumed",
         {15, 1, 13, 1, 1, 17, 1, 1, 3, 18, 1, 1, 0, /*13:*/ 33, 2, 10, 1, kKindM0, 0, 1, 0},
         5,
         6},
        {"four nested calls return",
         {12, 8, 10, 1, kKindM0, 0, 1, 0, /*8:*/ 12, 11, 13, /*11:*/ 12, 14, 13, /*14:*/ 12, 17, 13,
          /*17:*/ 13},
         0,
         1},
        {"a fifth call ends the thread",
         {12, 8, 10, 1, kKindM0, 0, 1, 0, 12, 11, 13, 12, 14, 13, 12, 17, 13, /*17:*/ 12, 20, 13, /*20:*/ 13},
         8,
         0},
        {"a branch in mode 0 jumps to its target",
         {20, 0, kKindM0, 1, 21, 1, 0, 12, 1, 0, 1, 0, /*12:*/ 10, 1, kKindM0, 0, 1, 0},
         0,
         1},
        {"a branch in mode 1 moves by words from itself",
         {20, 0, kKindM0, 1, 21, 1, 1, 8, 1, 0, 1, 0, /*12:*/ 10, 1, kKindM0, 0, 1, 0},
         0,
         1},
        {"a branch that does not match falls through",
         {20, 0, kKindM0, 1, 21, 0, 0, 12, 1, 0, 1, 0, /*12:*/ 10, 1, kKindM0, 0, 1, 0},
         8,
         0},
        {"the AND combine clears the condition",
         {20, 0, kKindM0, 1, 20, 1, kKindM0, 2, 21, 1, 0, 15, 1, 0, 0, /*15:*/ 10, 1, kKindM0, 0, 1, 0},
         8,
         0},
        {"the OR combine sets it",
         {20, 0, kKindM0, 2, 20, 2, kKindM0, 1, 21, 1, 0, 15, 1, 0, 0, /*15:*/ 10, 1, kKindM0, 0, 1, 0},
         0,
         1},
        {"a flag operation toggles",
         {10, 2, kKindM0, 5, 10, 2, kKindM0, 5, 10, 2, kKindM0, 5, 1, 0},
         0,
         1,
         5},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mpName);
        // Removes the previous case's controller before its script is replaced.
        sUnit::spInstance->cleanup();
        mpMain->mMissionEventFlag[0] = 0;
        // Only bit 1 is on, so a condition on bit 1 is true and one on bit 2 false. Combined by
        // AND they come out false, by OR true.
        mpMain->mMissionEventFlag[0] |= 0x40000000;  // bit 1 for the condition tests
        Script script;
        script.mWords = row.mWords;
        uRealEventCtrl* controller = start(script);
        ASSERT_NE(controller, nullptr);
        const u32 mask = 0x80000000u >> row.mBit;
        // Frame 1 already runs up to the first wait. A frame wait of 2 therefore passes over frame
        // 2 and lets the flag operation run in frame 3.
        for (u32 frame = 1; frame <= 8; ++frame) {
            controller->move();
            const bool set = (mpMain->mMissionEventFlag[0] & mask) != 0;
            if (frame <= row.mClearAfter) {
                EXPECT_FALSE(set) << "frame " << frame;
            }
            // A value of 0 skips this check; those rows have a clear count of 8 and so cover every
            // frame.
            if (row.mSetAfter && frame >= row.mSetAfter) {
                EXPECT_TRUE(set) << "frame " << frame;
            }
        }
    }
}

TEST_F(RealEventCtrlTest, theValidationRefusesWhatScriptsNeverUseAndTheControllerKillsItself) {
    struct Case {
        const char* mpName;
        std::vector<u32> mWords;
        s32 mBadOffset;  // -1: accepted
    };
    // The offset reported is that of the faulty instruction, not of its operand. The relative
    // branch at word 2 with -3 aims at word -1 and is reported as 2. A fault inside a think script
    // is reported at the instruction that names the script.
    const Case cases[] = {
        {"every operand in range", {15, 3, 7, 21, 1, 1, 3, 1, 0, 1, 0, 19, 31, 0, 0}, -1},
        {"opcode 34", {1, 1, 34, 0}, 2},
        {"branch mode 2", {21, 1, 2, 0, 0}, 0},
        {"thread 4", {16, 4, 0}, 0},
        {"thread 4 started", {15, 4, 0, 0}, 0},
        {"slot 32", {19, 32, 0, 0}, 0},
        {"a jump outside the script", {11, 3, 0}, 0},
        {"a relative branch before the script", {1, 1, 21, 1, 1, u32(-3), 0}, 2},
        {"an instruction cut at the end", {1, 1, 23, 0, 0}, 2},
        {"running off the end", {1, 1}, 0},
        {"a record running past the end", {8, 0, 3, 0, 0}, 0},
        {"a think script with a bad operation", {19, 0, 4, 0, 1, 1, 16}, 0},
        {"a think script jumping outside the script", {19, 0, 4, 0, 12, 9}, 0},
        {"a thread target checked too", {15, 1, 4, 0, 34}, 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mpName);
        u32 bad = 0;
        EXPECT_EQ(uRealEventCtrl::validate(row.mWords.data(), u32(row.mWords.size()), &bad),
                  row.mBadOffset < 0);
        // The offset starts at 0, which several rows also expect, so it only means something
        // together with a refusal.
        if (row.mBadOffset >= 0) {
            EXPECT_EQ(bad, u32(row.mBadOffset));
        }
    }
    // The same refusal seen through start(): no controller is returned, and the one on the line
    // has asked to be killed.
    Script refused;
    refused.op({16, 4, 0});
    EXPECT_EQ(start(refused), nullptr);
    const std::vector<cUnit*> line = unitsOn(uRealEventCtrl::kMoveLine);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0]->getState(), cUnit::StateKillRequested);
}

/// The controller inside the game area's mission, with its executor and an object set on the stage.
class RealEventGameTest : public RealEventCtrlTest {
protected:
    void SetUp() override {
        RealEventCtrlTest::SetUp();
        // The mission exists only once the game area has been entered, so its pointer is fetched
        // after this.
        ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
        ASSERT_NE(stageWaterScript(), nullptr);
        mpMission = cMissionBase::getRunning();
        // Handed to the mission; the fixture does not delete it.
        mpMission->mpEventExecute = new cEventExecute;
        // Scripts name these records by index: 0 has the default area group and 1 is put in group
        // 20, which lets a group kill tell the two apart.
        ObjSetImage image;
        image.add(cObjSetRecord::FamilyObject, 6, kObjectId);
        image.add(cObjSetRecord::FamilyObject, 6, kObjectId).mGroupNo = 20;
        mpObjSet = std::make_unique<UncheckedObjSet>(image.build());
        // The control gets a plain pointer, so the object set is a member and stays alive until
        // the units are gone.
        mpMission->mpStage->mpObjSetControl = new cObjSetControl(mpObjSet.get());
    }
    void TearDown() override {
        sUnit::spInstance->cleanup();
        mpObjSet.reset();
        RealEventCtrlTest::TearDown();
    }
    const EventCommand& command(u32 index) const {
        return mpMission->mpEventExecute->getWork(index).mCommand;
    }

    cMissionBase* mpMission = nullptr;
    std::unique_ptr<UncheckedObjSet> mpObjSet;
};

TEST_F(RealEventGameTest, aDemoInstructionPostsThePuppetDemoOfItsTimelineAndOnlyInsideTheTable) {
    Script script;
    // No wait lies between the two demos, so both run in the first frame, and the refused one does
    // not stop the script.
    script.op({2, 9}).op({2, 74}).op({1, 0});
    uRealEventCtrl* controller = start(script);
    ASSERT_NE(controller, nullptr);
    controller->move();
    EXPECT_STREQ(command(0).mClassName, "cEventExecPuppetDemo");
    // The command's parameter bytes begin with the path as a C string.
    EXPECT_STREQ(reinterpret_cast<const char*>(command(0).mParam), "event\\d22x01\\d22x01");
    EXPECT_EQ(mpMission->mpEventExecute->getWork(1).mSerial, -1) << "entry 74 is past the table";
}

TEST_F(RealEventGameTest, spawnsByIdFillTheTablesAndAKillOfAGroupTakesOnlyItsUnits) {
    // Operands of 3 are slot, family, record index and think script offset, where 0 means no
    // think.
    Script script;
    script.op({3, 2, cObjSetRecord::FamilyObject, 0, 0}).op({3, 3, cObjSetRecord::FamilyObject, 1, 0});
    script.op({3, 4, cObjSetRecord::FamilyObject, 9, 0});  // no record 9
    // The wait of 1 ends the first frame after the spawns, so the tables can be read before the
    // group kill runs in the second.
    script.op({1, 1}).op({29, 20}).op({1, 0});
    uRealEventCtrl* controller = start(script);
    ASSERT_NE(controller, nullptr);
    controller->move();
    uCharacter* first = controller->mpUnit[2];
    uCharacter* second = controller->mpUnit[3];
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(controller->mpUnit[4], nullptr);
    EXPECT_EQ(unitsOn(uRealEventCtrl::kThinkLine).size(), 0u) << "no think script, no think";
    EXPECT_EQ(first->mUCharFlag1 & uCharacter::Flag1SkipThink, 0u);
    controller->move();
    EXPECT_TRUE(first->isEnable());
    EXPECT_EQ(second->getState(), cUnit::StateKillRequested);
    // Stands in for the unit system finishing the kill; the next move() then finds the unit dead
    // and empties its slot.
    second->setState(cUnit::StateNone);
    controller->move();
    EXPECT_EQ(controller->mpUnit[3], nullptr) << "dead units leave the tables";
    EXPECT_EQ(controller->mpUnit[2], first);
}

TEST_F(RealEventCtrlTest, anEndInAnyThreadEndsEveryThreadAndTheController) {
    Script script;
    // Word 7 is the start of thread 2: it waits one frame and then meets opcode 0 at word 9.
    // Thread 0 sits in a timed wait of 5 meanwhile, so it is stopped while still waiting.
    script.op({15, 2, 7}).op({33, 5}).op({1, 0}).op({1, 1}).op({0});
    uRealEventCtrl* controller = start(script);
    ASSERT_NE(controller, nullptr);
    controller->move();
    EXPECT_EQ(controller->mContext[0].mState, uRealEventCtrl::StateTimed);
    // Thread 2 has run in the very frame that started it, or it would not be in its frame wait
    // yet.
    EXPECT_EQ(controller->mContext[2].mState, uRealEventCtrl::StateFrames);
    controller->move();
    // The end mark is on the thread that met opcode 0, while the stop reaches all of them.
    EXPECT_EQ(controller->mContext[2].mIsEnd, 1);
    for (const uRealEventCtrl::Context& thread : controller->mContext)
        EXPECT_EQ(thread.mState, uRealEventCtrl::StateStop);
    EXPECT_EQ(controller->getState(), cUnit::StateKillRequested);
}

TEST_F(RealEventCtrlTest, theEventCharacterIsMadeByTheRegistryAndGoesToItsUpdateRoutineAtOnce) {
    const ZeClassInfo* record = ZeClassInfo::findByName("uEvent");
    ASSERT_NE(record, nullptr);
    auto* character = zeCast<uCharacter>(record->create());
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->mRno0, uCharacter::RoutineInit);
    character->initRoutine();
    EXPECT_EQ(character->mRno0, uCharacter::RoutineUpdate);
    // Never put on a unit line, so nothing else deletes it.
    delete character;
}

TEST_F(RealEventCtrlTest, theVibrationAndShakeInstructionsRequestTheirLocalEffects) {
    sVibMgr* vib = sVibMgr::spInstance;
    ASSERT_NE(vib, nullptr);
    Script script;
    // The level 0x100 does not fit a byte and is stored as 0. The shake's scale operand is in
    // hundredths, so 200 becomes 2.0.
    script.op({22, 0x100, 50, 5000, 50, 4}).op({23, 2, 5, 2, 100, 200, 4}).op({1, 0});
    uRealEventCtrl* controller = start(script);
    ASSERT_NE(controller, nullptr);
    controller->move();
    EXPECT_TRUE(vib->mPadLocal.isSet);
    EXPECT_EQ(vib->mPadLocal.level, 0u) << "the level is a byte";
    EXPECT_EQ(vib->mPadLocal.startValue, 50u);
    EXPECT_EQ(vib->mPadLocal.endValue, 5000u);
    EXPECT_EQ(vib->mPadLocal.time, 50u);
    EXPECT_EQ(vib->mPadLocal.prio, 4u);
    EXPECT_TRUE(vib->mCamLocal.isSet);
    EXPECT_EQ(vib->mCamLocal.vec, ZeVector3(2.0f, 5.0f, 2.0f));
    EXPECT_EQ(vib->mCamLocal.time, 100);
    EXPECT_FLOAT_EQ(vib->mCamLocal.scale, 2.0f);
    EXPECT_EQ(vib->mCamLocal.prio, 4u);
}

TEST_F(RealEventGameTest, thePlayerInstructionsTakeItsCharacterTestItAndPlaceItOrContinueAfterARefusal) {
    sAreaManager::getInstance()->move();  // the player slots
    cPlayer::resetAll();
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    slot->createControllers(0);
    auto* character = new uCharacter;
    sUnit::spInstance->addUnit(12, character);
    character->setState(cUnit::StateAlive);
    slot->mpCtrlPl->mpChar = character;
    // The status that instruction 32 is run against.
    character->mStatus = 0x2;

    Script script;
    // The branch at word 5 jumps to word 11 when the test comes out true; otherwise the script
    // would stay in the wait at word 9.
    script.op({9, 6, 0, 0}).op({32}).op({21, 1, 0, 11}).op({1, 0});
    // Coordinates are read as signed words, hence the cast of -54500, and the last operand is the
    // heading in degrees. The second placement overwrites the first, so ending at 1, 2, 3 proves
    // that both ran.
    script.op({25, 14400, 56, u32(-54500), 180}).op({25, 1, 2, 3, 0}).op({10, 1, kKindM0, 0}).op({1, 0});
    uRealEventCtrl* controller = start(script);
    ASSERT_NE(controller, nullptr);
    mpMain->mSystemFlag &= ~sVelderMain::SystemStartPosSkip;
    controller->move();
    EXPECT_EQ(controller->mpUnit[6], character);
    EXPECT_EQ(controller->mpCtrl[6], nullptr);
    EXPECT_EQ(character->getPos(), ZeVector3(1.0f, 2.0f, 3.0f)) << "both placements ran in one frame";
    EXPECT_NE(mpMain->mMissionEventFlag[0] & 0x80000000u, 0u);

    mpMain->mMissionEventFlag[0] = 0;
    // With this flag up the placement is refused and the thread gives up the rest of its frame, so
    // the flag operation behind it waits for the next move().
    mpMain->mSystemFlag |= sVelderMain::SystemStartPosSkip;
    Script refused;
    refused.op({25, 14400, 56, u32(-54500), 180}).op({10, 1, kKindM0, 0}).op({1, 0});
    controller = start(refused);
    ASSERT_NE(controller, nullptr);
    controller->move();
    EXPECT_EQ(mpMain->mMissionEventFlag[0], 0u) << "a refused placement yields";
    controller->move();
    EXPECT_NE(mpMain->mMissionEventFlag[0] & 0x80000000u, 0u) << "and goes on with the next instruction";
    EXPECT_EQ(character->getPos(), ZeVector3(1.0f, 2.0f, 3.0f));

    mpMain->mMissionEventFlag[0] = 0;
    // The skip flag was not cleared by the test, so this placement succeeds only because the
    // refusal has used it up.
    Script placed;
    placed.op({25, 14400, 56, u32(-54500), 180}).op({1, 0});
    controller = start(placed);
    ASSERT_NE(controller, nullptr);
    controller->move();
    EXPECT_EQ(character->getPos(), ZeVector3(14400.0f, 56.0f, -54500.0f));
    // Half a turn may come out as plus or minus pi, so the sign is dropped.
    EXPECT_NEAR(std::fabs(character->getAngle().y), 3.1415927f, 1e-5f) << "facing 180 degrees";
    // The character belongs to the unit system, so it is taken off the player before the slots are
    // released.
    slot->mpCtrlPl->mpChar = nullptr;
    cPlayer::releaseAll();
}

TEST_F(RealEventCtrlTest, aThinkInstructionRestartsTheSlotsEventThinkAndSkipsAnEmptySlot) {
    Script script;
    script.op({7, 5, 0, 0}).op({1, 1}).op({19, 5, 0}).op({19, 6, 0}).op({1, 0});
    // The instructions fill words 0 to 13, so the first think script starts at 17 - 3 = 14 and the
    // second at 19 - 2 = 17.
    const u32 first = script.op({1, 10}).op({0}).here() - 3;
    const u32 second = script.op({3}).op({0}).here() - 2;
    // Words 2 and 3 complete the spawn, word 8 gives slot 5 its second script, and word 11 gives a
    // valid script to slot 6, which has no unit. Only the empty slot can then be the reason that
    // nothing is made there.
    script.mWords[2] = script.record(objectRecord());
    script.mWords[3] = first;
    script.mWords[8] = second;
    script.mWords[11] = first;
    uRealEventCtrl* controller = start(script);
    ASSERT_NE(controller, nullptr);
    controller->move();
    // The same object is looked at again after the second frame: the instruction points the
    // existing think at the new script and starts it from the beginning.
    cThinkEventScript* think = controller->mpThink[5];
    ASSERT_NE(think, nullptr);
    EXPECT_EQ(think->mpScript, mScript.data() + first);
    controller->move();
    EXPECT_EQ(think->mpScript, mScript.data() + second);
    EXPECT_EQ(think->mpPc, think->mpScript);
    EXPECT_EQ(think->mOp, 3u);
    EXPECT_EQ(controller->mpThink[6], nullptr) << "slot 6 has no think";
}

TEST_F(RealEventGameTest, theModeResetInstructionResetsTheFirstPlayersEquipment) {
    sAreaManager::getInstance()->move();  // the player slots
    cPlayer::resetAll();
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    // A known value that differs from the one the reset must write.
    slot->mInfo.mClassWord = 0x01000000;
    Script script;
    script.op({26, 4}).op({1, 0});
    uRealEventCtrl* controller = start(script);
    ASSERT_NE(controller, nullptr);
    controller->move();
    EXPECT_EQ(slot->mInfo.mClassWord, 0x02000000u) << "on a mech for mode 4";
    cPlayer::releaseAll();
}

}  // namespace
