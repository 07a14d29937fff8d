/*
 * Tests the four shell-opening creatures, uGh0f and its variants uGh8f, uGh1d and uGh9d, over
 * small generated files. Most tests load a creature with loaded(), choose an action with request()
 * and call run() once per frame, which goes straight to the mode handler so that motion frames and
 * end flags can be set by hand. Shots are asked for through mShotReq, fired by update() and
 * collected from the shell line, which has to be emptied between bursts. The last test places all
 * four variants at once and follows their resource sets from binding to release.
 */
#include "uGh0f.h"
#include "GharlRig.h"
#include "MotionBuilder.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "uShellModelA4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The family member with its common sounds recorded.
template <class T = uGh0f>
class RecordingGh0f : public T {
public:
    // Records a letter in place of the base class's sound, so a test can compare which sounds were
    // asked for and in what order.
    void playCommonSeA() override { mSounds.push_back("A"); }
    void playCommonSeM() override { mSounds.push_back("M"); }
    std::vector<std::string> mSounds;
};

/// The shell-opening creatures over the rig: their models of 20 joints, 6 hit and push nodes, motions 0-119
/// and the effects of both families.
class Gh0fTest : public GharlResourceTest {
protected:
    // The base set-up comes first, as the files are written into its rig. Each variant has its own
    // model, while one collision and one motion file serve all of them.
    void SetUp() override {
        GharlResourceTest::SetUp();
        for (const GharlModelFiles* files :
             {&uGh0f::sFiles, &uGh8f::sFiles8f, &uGh1d::sFiles1d, &uGh9d::sFiles9d})
            writeModel(files->mpModel, 20);
        writeCollision(uGh0f::sFiles.mpCollision, 6);
        // 120 entries cover the motion numbers the actions ask for, such as 48 and 50. The zero
        // base translation keeps the root at the origin.
        std::vector<motion_file::EntryDesc> motions(120);
        for (motion_file::EntryDesc& motion : motions) {
            motion.mBaseTrans = {0.0f, 0.0f, 0.0f};
            motion.mFrameNum = 60;
        }
        writeFile(uGh0f::sFiles.mpMotion, "lmt", motion_file::buildLmt(motions));
    }
    void TearDown() override {
        // Shots and their effects go before the base tears down, since they sit on a line of their
        // own.
        takeEffects(uGh0f::kShellLine);
        while (cUnit* unit = sUnit::spInstance->getLine(uGh0f::kShellLine).getTop())
            remove(unit);
        GharlResourceTest::TearDown();
    }
    void fixRandom() { mpMain->mSystemFlag |= sVelderMain::SystemBenchmark; }
    template <class T = uGh0f>
    std::unique_ptr<RecordingGh0f<T>> loaded(const GharlModelFiles& files = uGh0f::sFiles) {
        // Stands in for the placement: it sets the living state and the group and loads the files,
        // but does not call initRoutine(). The checks are EXPECT because ASSERT cannot be used in
        // a function that returns a value.
        auto creature = std::make_unique<RecordingGh0f<T>>();
        creature->setState(cUnit::StateAlive);
        creature->mGroup = uCharacter::GroupCreature;
        EXPECT_TRUE(creature->loadModel(files.mpModel));
        EXPECT_TRUE(creature->loadHit(files.mpCollision));
        EXPECT_TRUE(creature->loadObjAdj(files.mpCollision));
        EXPECT_TRUE(creature->loadMotion(files.mpMotion, 0));
        return creature;
    }
    // The pointers hold until the shell line is emptied; a test must call this again after the
    // next burst.
    static std::vector<uShellModelA4*> shots() {
        std::vector<uShellModelA4*> found;
        for (cUnit* u = sUnit::spInstance->getLine(uGh0f::kShellLine).getTop(); u; u = u->getNext()) {
            if (auto* shot = zeCast<uShellModelA4>(u))
                found.push_back(shot);
        }
        return found;
    }
    // Dispatches on mRno1, the mode that request() sets, and skips the rest of update(). A mode
    // without a case here does nothing.
    static void run(uGh0f& creature) {
        switch (creature.mRno1) {
        case 0:
            creature.modeAction();
            break;
        case 1:
            creature.modeHandler1();
            break;
        case 3:
            creature.modeHandler3();
            break;
        case 4:
            creature.modeHandler4();
            break;
        default:
            break;
        }
    }
};

// Looks each class up by its id and creates it through its record, so the registration is tested
// along with the data.
TEST(Gh0f, theFamilysRecordsNamesParentsAndData) {
    struct Case {
        u32 mId;
        const char* mName;
        const ZeClassInfo* mRecord;
        const ZeClassInfo* mParent;
        const char* mModel;
        bool mIsFamilyB;
    };
    const Case cases[] = {
        {0x030F0000, "uGh0f", &uGh0f::sClassRecord, &uGharl::sClassRecord, "model\\gh\\gh0f\\gh0f", false},
        {0x038F0000, "uGh8f", &uGh8f::sClassRecord, &uGh0f::sClassRecord, "model\\gh\\gh0f\\gh8f", false},
        {0x031D0000, "uGh1d", &uGh1d::sClassRecord, &uGh0f::sClassRecord, "model\\gh\\gh0f\\gh1d", true},
        {0x039D0000, "uGh9d", &uGh9d::sClassRecord, &uGh0f::sClassRecord, "model\\gh\\gh0f\\gh9d", true},
    };
    // Same order as `cases`, because the loop pairs both by index.
    const GharlModelFiles* files[] = {&uGh0f::sFiles, &uGh8f::sFiles8f, &uGh1d::sFiles1d, &uGh9d::sFiles9d};
    for (u32 i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        const ZeClassInfo* record = ZeClassInfo::findById(c.mId);
        ASSERT_EQ(record, c.mRecord) << c.mName;
        EXPECT_STREQ(record->getName(), c.mName);
        EXPECT_EQ(record->getParent(), c.mParent) << c.mName;
        EXPECT_STREQ(files[i]->mpModel, c.mModel);
        EXPECT_EQ(files[i]->mEffectSize, 24u * 4);
        // The first effect id already tells the two families apart, which isFamilyB() must agree
        // with.
        EXPECT_EQ(files[i]->mpEffects[0], c.mIsFamilyB ? 0x7A : 0x7B) << c.mName;
        auto* unit = static_cast<uGh0f*>(record->create());
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->isFamilyB(), c.mIsFamilyB) << c.mName;
        EXPECT_EQ(unit->mLifeMax, 450.0f);
        EXPECT_EQ(unit->mEnergyMax, 200.0f);
        // Compares the pointer: the variants share uGh0f's attack table and have no copies.
        EXPECT_EQ(unit->mpAtkParamList, uGh0f::sAttack);
        EXPECT_EQ(unit->mScrAdj.mRadius, 50.0f);
        EXPECT_EQ(unit->mScrAdj.mHeight, 240.0f);
        EXPECT_EQ(unit->mScrAdj.mCollisionAttr, 0x18F400u);
        EXPECT_EQ(unit->mJump.mRno, cJump::PhaseOff);
        EXPECT_FALSE(unit->acceptsHitBack());
        EXPECT_EQ(unit->getDieFadeValueCarbon(), 1.1f);
        // The record's create() hands the unit over to the caller.
        delete unit;
    }
    EXPECT_EQ(uGh0f::sParam.mDestructionLevel, 0x17677u);
    EXPECT_EQ(uGh0f::sParam.mCoreRatio[1], 150);
    EXPECT_EQ(uGh0f::sAttack[1].BlownPoint, 1000);
    EXPECT_EQ(uGh0f::sAttack[4].Point, 50);
    EXPECT_EQ(uGh0f::sAttack[4].MutekiTimer, 0);
}

TEST(Gh0f, thePagesOfTheFamily) {
    struct Case {
        std::unique_ptr<uGh0f> mUnit;
        std::vector<std::string> mPages;
    };
    // Filled member by member, because a unique_ptr cannot be copied out of an initializer list.
    Case cases[2];
    cases[0].mUnit = std::make_unique<uGh0f>();
    cases[0].mPages = {
        "Gh0f", "Gh0f Param", "mIsSnow", "mIsCharge", "mAttackEfcTimer", "mIsDieWithElectric", "mResMan"};
    cases[1].mUnit = std::make_unique<uGh9d>();
    // A variant shows the base pages first and its own after them, so mResMan appears twice, once
    // for each class.
    cases[1].mPages = {
        "Gh0f",    "Gh0f Param", "mIsSnow",    "mIsCharge", "mAttackEfcTimer", "mIsDieWithElectric",
        "mResMan", "Gh9d",       "Gh9d Param", "mResMan"};
    for (Case& c : cases) {
        EXPECT_EQ(namedPropertiesFrom(*c.mUnit, "Gh0f"), c.mPages);
    }
}

// In demo mode initRoutine() returns before it changes anything: the creature stays drawn and in
// its first routine.
TEST_F(Gh0fTest, theStartShowsTheClosedShellHidesTheCreatureAndDoesNothingInDemoMode) {
    auto demo = loaded();
    demo->mDemoMode = true;
    demo->initRoutine();
    EXPECT_TRUE(demo->getAttr() & cUnit::AttrTrans);
    EXPECT_EQ(demo->mRno0, uCharacter::RoutineInit);
    EXPECT_EQ(demo->mSynchroFlag, 0u);

    auto creature = loaded();
    creature->initRoutine();
    // Only the creature's own drawing is switched off here; the shell's parts 0 and 1 are
    // displayed.
    EXPECT_FALSE(creature->getAttr() & cUnit::AttrTrans);
    EXPECT_TRUE(creature->isPartsDisp(0) && creature->isPartsDisp(1));
    EXPECT_FALSE(creature->isPartsDisp(2));
    EXPECT_TRUE(creature->mSynchroFlag & 1);
    // These values come from initRoutine(), which overwrites nodes of the loaded collision file.
    // Index 5 is the last of the six that the fixture writes.
    EXPECT_EQ(creature->mHit.getNode(1)->mRadius, 350.0f);
    EXPECT_EQ(creature->mHit.getNode(5)->mJnt0, 7);
    EXPECT_EQ(creature->mObjAdj.getNode(3)->mType, 1);
    // The snow form shows the copies instead.
    creature->mIsSnow = true;
    // showPart2() turns to part 12 when mIsSnow is set, and part 2 stays hidden.
    creature->showPart2(true);
    EXPECT_TRUE(creature->isPartsDisp(12));
    EXPECT_FALSE(creature->isPartsDisp(2));
}

// mShotReq 1 fires sixteen shots in fixed directions and 2 fires five at the target. update()
// clears the request, so one request gives one burst.
TEST_F(Gh0fTest, theGroundBurstFiresSixteenAndTheAimedBurstFiveSlowedShots) {
    fixRandom();
    auto creature = loaded();
    creature->mControlStatus = uCharacter::ControlEnemy;
    creature->mShotReq = 1;
    creature->update();
    std::vector<uShellModelA4*> ground = shots();
    ASSERT_EQ(ground.size(), 16u);
    EXPECT_EQ(creature->mShotReq, 0);
    EXPECT_TRUE(creature->mIsGroundBurst);
    ZeVector3 mouth;
    // Joint 6 is where the shots start; both bursts are checked against it.
    creature->getJointWorldPos(mouth, 6);
    // Looks for exactly one shot per table direction, so neither a doubled nor a lost shot passes,
    // and the firing order is left open.
    for (const ZeVector3& dir : uGh0f::sGroundDirs) {
        u32 found = 0;
        for (const uShellModelA4* shot : ground)
            found += length(shot->mLaunchDir - normalize(dir)) < 1e-5f ? 1 : 0;
        EXPECT_EQ(found, 1u) << dir.x << "," << dir.y << "," << dir.z;
    }
    for (const uShellModelA4* shot : ground) {
        EXPECT_EQ(shot->mShellType, 0);
        EXPECT_EQ(shot->getPos(), mouth);
        EXPECT_EQ(shot->mControlStatus, uCharacter::ControlEnemy);
        EXPECT_TRUE(shot->mStatus & (1u << 31));
    }
    // Without this the aimed burst would be counted together with the sixteen shots before it.
    while (cUnit* unit = sUnit::spInstance->getLine(uGh0f::kShellLine).getTop())
        remove(unit);

    // The target lies straight along +z, which makes the middle shot's yaw 0.
    creature->mTargetPos = ZeVector3(0.0f, 0.0f, 1000.0f);
    creature->mShotReq = 2;
    creature->update();
    std::vector<uShellModelA4*> aimed = shots();
    ASSERT_EQ(aimed.size(), 5u);
    EXPECT_FALSE(creature->mIsGroundBurst);
    // An unfired shot of the same type supplies the normal speed and flying time, so the factor
    // 0.7 is tested without fixed numbers.
    const uShellModelA4 plain(mouth, ZeVector3(0.0f, 0.0f, 1.0f), nullptr, nullptr, 1);
    std::vector<f32> yaws;
    for (const uShellModelA4* shot : aimed) {
        EXPECT_EQ(shot->mShellType, 1);
        EXPECT_NEAR(shot->mLaunchSpeed, plain.mLaunchSpeed * 0.7f, 1e-3f);
        EXPECT_NEAR(shot->mFlyTime, plain.mFlyTime * 0.7f, 1e-3f);
        // Yaw in whole degrees from +z, with 57.29578 degrees to the radian. A direction of x
        // 0.407 and z 0.914 gives 24; rounding takes away the float error.
        yaws.push_back(std::round(std::atan2(shot->mLaunchDir.x, shot->mLaunchDir.z) * 57.29578f));
    }
    // The line's order need not follow the fan, so the yaws are sorted before they are compared.
    std::sort(yaws.begin(), yaws.end());
    EXPECT_EQ(yaws, (std::vector<f32>{-48.0f, -24.0f, 0.0f, 24.0f, 48.0f}));
}

// The same action runs in both passes and plays motion 48; mIsGroundBurst alone decides whether
// the shell opens.
TEST_F(Gh0fTest, aChargeOpensTheShellOnlyAfterAGroundBurst) {
    auto creature = loaded();
    for (bool isGround : {false, true}) {
        SCOPED_TRACE(isGround);
        // Each pass starts from a closed shell, since the first pass's state would otherwise carry
        // over.
        creature->mIsCharge = false;
        creature->mIsGroundBurst = isGround;
        creature->showPart1(true);
        creature->showPart2(false);
        request(*creature, 1, 6);
        // The first three calls must leave the shell closed; the fourth opens it.
        for (u32 frame = 0; frame < 3; ++frame) {
            run(*creature);
            EXPECT_FALSE(creature->mIsCharge) << frame;
        }
        run(*creature);
        EXPECT_EQ(creature->mIsCharge, isGround);
        // Node 5 counts as the core exactly when the charge has opened the shell.
        EXPECT_EQ(creature->isCoreHit(5), isGround);
        EXPECT_EQ(creature->isPartsDisp(2), isGround);
        // Part 1 is the closed shell and part 2 the open one, so they swap.
        EXPECT_EQ(creature->isPartsDisp(1), !isGround);
        EXPECT_EQ(creature->getMotion(0).getMotionNo(), 48u);
    }
}

TEST_F(Gh0fTest, theIdleMotionTheClosingShellAndTheHitSounds) {
    fixRandom();
    auto creature = loaded();
    request(*creature, 0, 0);
    run(*creature);
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 1u);
    // The idle starts at a random frame, which is 10 under the fixed values.
    EXPECT_EQ(creature->getMotion(0).mFrame, 10.0f);
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);

    // Builds the state that a charge leaves behind, so the closing action has something to close.
    creature->mIsCharge = true;
    creature->showPart1(false);
    creature->showPart2(true);
    request(*creature, 0, 3);
    run(*creature);
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 50u);
    // The frame is set by hand on both sides of the threshold: 9 changes nothing, 10 shows the
    // closed shell.
    creature->getMotion(0).mFrame = 9.0f;
    run(*creature);
    EXPECT_FALSE(creature->isPartsDisp(1));
    creature->getMotion(0).mFrame = 10.0f;
    run(*creature);
    EXPECT_TRUE(creature->isPartsDisp(1)) << "the closed shell shows at frame 10";
    EXPECT_TRUE(creature->mIsCharge);
    // The open shell stays until the motion ends, so for a while both parts are shown.
    EXPECT_TRUE(creature->isPartsDisp(2));
    // Marks the motion as ending by hand. Two more calls then finish the action, clear the charge
    // and hide the open shell.
    creature->getMotion(0).mState |= uModel::Motion::StateEndNear;
    run(*creature);
    run(*creature);
    EXPECT_FALSE(creature->mIsCharge);
    EXPECT_FALSE(creature->isPartsDisp(2));
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);

    // Node 5 is the core only while open.
    creature->onHit(creature->mHit.getNode(5));
    creature->mIsCharge = true;
    creature->onHit(creature->mHit.getNode(5));
    creature->onHit(creature->mHit.getNode(2));
    creature->onHit(nullptr);
    // Three sounds for four calls: the closed node 5 gives M, the open one A, node 2 gives M, and
    // a null node makes no sound.
    EXPECT_EQ(creature->mSounds, (std::vector<std::string>{"M", "A", "M"}));
}

// Both families request a pair of effects on dying. In the second, a core kill leaves out
// 0x700002D and a frozen death swaps the pair for another.
TEST_F(Gh0fTest, theSecondFamilysDyingRequestsItsOwnEffects) {
    writeEffects({0x700002E, 0x700002D, 0x7000011, 0x7000010, 0x9000019, 0x900001A});
    struct Case {
        bool mIsB;
        bool mIsFrozen;
        bool mIsCoreKill;
        std::vector<u32> mIds;
    };
    const Case cases[] = {
        {true, false, false, {0x700002E, 0x700002D}},
        {true, false, true, {0x700002E}},
        {true, true, false, {0x900001A, 0x9000019}},
        {false, false, false, {0x7000011, 0x7000010}},
    };
    for (const Case& c : cases) {
        // Held through the base class, as the two branches build different types.
        std::unique_ptr<uGh0f> creature;
        if (c.mIsB)
            creature = loaded<uGh1d>(uGh1d::sFiles1d);
        else
            creature = loaded<uGh0f>();
        creature->mIsCoreKill = c.mIsCoreKill;
        // Bit 6 of mStatus is what the dying code reads as frozen.
        if (c.mIsFrozen)
            creature->mStatus |= 1u << 6;
        // Throws away anything requested while loading, so only onDieStart() is measured.
        takeEffects();
        creature->onDieStart();
        std::vector<std::string> expected;
        for (u32 id : c.mIds)
            expected.push_back(effectFile(id));
        std::vector<std::string> got = takeEffects();
        // Both lists are sorted because the order of the requests does not matter here.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << c.mIsB << c.mIsFrozen << c.mIsCoreKill;
    }
}

// A core kill keeps both shells for five calls. The sixth hides them, empties the energy and
// enters the death state.
TEST_F(Gh0fTest, theCoreKillHidesBothShellsAndEmptiesTheEnergy) {
    auto creature = loaded();
    creature->showPart1(true);
    creature->showPart2(true);
    creature->mIsCoreKill = true;
    request(*creature, 4, 0);
    for (u32 frame = 0; frame < 5; ++frame)
        run(*creature);
    EXPECT_TRUE(creature->isPartsDisp(1));
    run(*creature);
    EXPECT_FALSE(creature->isPartsDisp(1) || creature->isPartsDisp(2));
    EXPECT_EQ(creature->mEnergy, 0.0f);
    EXPECT_EQ(creature->mRno2, 14) << "the death state";
}

TEST_F(Gh0fTest, everyActionPairOfAnyModeIsSafeAndOnlyTheTablesActionsDoAnything) {
    // A thin model of two joints, two hit and push nodes and two motions.
    const GharlModelFiles thin = {0, "model\\gh\\gh0f\\thin", "motion\\gh\\gh0f\\thin",
                                  "collision\\gh\\gh0f\\thin"};
    // Joint 6 and node 5, which the other tests use, do not exist in this model, so lookups past
    // the end are exercised.
    writeModel(thin.mpModel, 2);
    writeCollision(thin.mpCollision, 2);
    writeFile(thin.mpMotion, "lmt", motion_file::buildLmt(std::vector<motion_file::EntryDesc>(2)));
    // Three set-ups: 0 has no files at all, 1 has the full ones and 2 the thin ones. Each goes
    // through 9 modes with 256 actions.
    for (u32 config = 0; config < 3; ++config) {
        std::unique_ptr<uGh0f> creature;
        if (config == 0) {
            creature = std::make_unique<uGh0f>();
            creature->setState(cUnit::StateAlive);
        } else {
            creature = loaded(config == 1 ? uGh0f::sFiles : thin);
        }
        // 255 is the largest kind a u8 can hold; initRoutine() must get through it with or without
        // a model.
        for (u8 kind : {0, 3, 255}) {
            creature->mKind = kind;
            creature->initRoutine();
        }
        for (u32 mode = 0; mode <= 8; ++mode) {
            for (u32 action = 0; action < 256; ++action) {
                request(*creature, u8(mode), u8(action));
                // A busy bit left by the pair before would be taken for this pair's work.
                creature->mStatus = 0;
                // A request beyond the two known bursts, set again for each pair because update()
                // may consume it.
                creature->mShotReq = 3;
                for (u32 frame = 0; frame < 2; ++frame)
                    creature->update();
                // The actions that do something: 0, 1 and 3 in mode 0, 5 to 7 in mode 1, 1 to 3
                // and 8 in mode 3, and all of mode 4. Mode 2 has none.
                const bool isListed = (mode == 0 && (action <= 1 || action == 3)) ||
                                      (mode == 1 && action >= 5 && action <= 7) ||
                                      (mode == 3 && ((action >= 1 && action <= 3) || action == 8)) ||
                                      mode == 4;
                // Modes 5 to 8 are run but not judged by the busy bit.
                if (!isListed && mode <= 3) {
                    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy) << mode << "," << action;
                }
                // Removes this pair's shots, which would otherwise pile up over thousands of
                // updates.
                while (cUnit* unit = sUnit::spInstance->getLine(uGh0f::kShellLine).getTop())
                    remove(unit);
            }
        }
        // The death hooks are called without a death routine before them, with a null position as
        // well as a real one.
        creature->onDieStart();
        creature->onDieBody(nullptr);
        const ZeVector3 at;
        creature->onDieBody(&at);
        ZeVector3 drop;
        creature->getDropPos(drop);
    }
}

TEST_F(Gh0fTest, theVariantsBindTheirModelsAndSnowAndGiveEverySetBackOnce) {
    writeCommon();
    writeSound(uGh0f::sFiles.mpSound, 64);
    // One list for both families, with the shot's own three effects at the end, because all four
    // variants load in the same frame.
    writeEffects({0x400007B,
                  0x40000EE,
                  0x7000010,
                  0x7000011,
                  0x800001B,
                  0x800001C,
                  0x800001D,
                  0x800001E,
                  0x2000047,
                  0x2000067,
                  0x6000050,
                  0x7F,
                  0x80,
                  0x9000017,
                  0x9000018,
                  0xA000027,
                  0xA000029,
                  0xA000028,
                  0xA00002A,
                  0x6000051,
                  0x104,
                  0x4000039,
                  0x400007A,
                  0x40000FC,
                  0x700002D,
                  0x700002E,
                  0x8000047,
                  0x8000049,
                  0x8000048,
                  0x800004A,
                  0x2000068,
                  0x2000069,
                  0x600008B,
                  0x121,
                  0x122,
                  0x9000019,
                  0x900001A,
                  0xA00002B,
                  0xA00002D,
                  0xA00002C,
                  0xA00002E,
                  uShellModelA4::kHitEffect,
                  uShellModelA4::kLook,
                  uShellModelA4::kEndEffect});
    writeModel("model\\sh\\sha4\\sha4");
    writeSound("SH\\SH_A40F\\SH_A40F", 4);
    struct Case {
        uGh0f* mUnit;
        const cResMan* mSet;
        const char* mModel;
        bool mIsSnow;
    };
    // The pointers stay valid until the remove() loop below; place() puts the units into the rig.
    const Case cases[] = {{new uGh0f, &uGh0f::sResMan, uGh0f::sFiles.mpModel, false},
                          {new uGh8f, &uGh8f::sResMan8f, uGh8f::sFiles8f.mpModel, true},
                          {new uGh1d, &uGh1d::sResMan1d, uGh1d::sFiles1d.mpModel, false},
                          {new uGh9d, &uGh9d::sResMan9d, uGh9d::sFiles9d.mpModel, true}};
    for (const Case& c : cases) {
        place(c.mUnit);
        // Set after placing and before frame(), so the first frame already sees kind 0.
        c.mUnit->mKind = 0;
    }
    frame();
    for (const Case& c : cases) {
        ASSERT_EQ(c.mUnit->getState(), cUnit::StateAlive) << c.mModel;
        // Each variant binds a set of its own and not the one of its base class.
        EXPECT_EQ(c.mUnit->mpResMan, c.mSet) << c.mModel;
        EXPECT_EQ(c.mUnit->mIsSnow, c.mIsSnow) << c.mModel;
        EXPECT_NE(c.mSet->getItem(), nullptr) << c.mModel;
        // Skips the 14 characters of the folder path, so "model\\gh\\gh0f\\gh8f" leaves "gh8f" to
        // look for in the unit's name.
        EXPECT_NE(std::string(c.mUnit->getUnitName()).find(std::string(c.mModel).substr(14)),
                  std::string::npos)
            << c.mModel;
    }
    for (const Case& c : cases)
        remove(c.mUnit);
    // Checked after all four are gone, because the common set in uGharl::mResMan is shared and has
    // to last until the final user leaves.
    for (const cResMan* set :
         {&uGh0f::sResMan, &uGh8f::sResMan8f, &uGh1d::sResMan1d, &uGh9d::sResMan9d, &uGharl::mResMan})
        EXPECT_EQ(set->getItem(), nullptr);
}

}  // namespace
