/*
 * Checks the mech class uRg41 by driving single routines and reading its public state back. The
 * plain tests build the mech alone and write its routine bytes by hand, mode in mRno1 and action
 * in mRno2, before calling dispatchAction, modeHandler1 or actWalk once per simulated frame. The
 * first such call starts an action, and endLayer0 ends the motion on layer 0 so that the next call
 * can move on. The weapon tests use a model of loose joints, where a spawn position tells the
 * joint it came from; a bit in mShotReq goes into updateShots and takeShots collects the result.
 * Flags set in the sVelderMain singleton outlive a test, so the tests that set them clear them
 * before they end.
 */
#include "uRg41.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "UnitLineSupport.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlCamera.h"
#include "uOm0002.h"
#include "uOmMovePillar.h"
#include "uOmRgParts.h"
#include "uShellEffect00.h"
#include "uShellModel.h"
#include "uShellModel0A.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using U = uCharacter;

TEST_F(MechTest, LargeMechRecordPagesAndAnswers) {
    std::unique_ptr<uCharacter> unit;
    uRg41* mech = nullptr;
    // An ASSERT inside makeMech returns from the helper alone. The wrapper passes that failure on
    // and ends this test, which would otherwise go on to read through a mech pointer that is still
    // null.
    ASSERT_NO_FATAL_FAILURE(makeMech(uRg41::kClassId, 0x41, unit, mech));
    EXPECT_FLOAT_EQ(mech->mDeathWait, 45.0f);
    EXPECT_FLOAT_EQ(mech->mScrAdj.mHeight, 270.0f);
    EXPECT_EQ(uRg41::files().mEffectSize, 21u * 4u);
    ZePropertyList list;
    mech->registerProperties(list);
    u32 waitTimers = 0;
    const ZeProperty* pillars = nullptr;
    bool pages[4] = {};
    const char* names[4] = {"Rg41 Param", "RouteMove", "OMP", "Weapon"};
    for (u32 i = 0; i < list.count(); ++i) {
        const ZeProperty* entry = list.at(i);
        waitTimers += std::strcmp(entry->getName(), "mWaitTimer") == 0;
        if (std::strcmp(entry->getName(), "mpOMP") == 0)
            pillars = entry;
        // The |= keeps a page once it is found; a plain assignment would set it back to false at
        // the next entry with another name.
        for (u32 n = 0; n < 4; ++n)
            pages[n] |= std::strcmp(entry->getName(), names[n]) == 0;
    }
    for (u32 n = 0; n < 4; ++n)
        EXPECT_TRUE(pages[n]) << names[n];
    // Two entries may carry the same name, so the loop above counts matches over the whole list
    // instead of stopping at the first one.
    EXPECT_EQ(waitTimers, 2u) << "published twice";
    ASSERT_NE(pillars, nullptr);
    EXPECT_EQ(pillars->getType(), u32(ZeProperty::TypeClassRef));
    EXPECT_EQ(pillars->getCount(), 14u);

    // Reading through a const reference also demands that these answers are const methods; one
    // that lost its const would stop the test from compiling.
    const uRg41& m = *mech;
    EXPECT_EQ(m.getWalkMotion(), 37);
    EXPECT_EQ(m.getMoveMotionBack(), 40);
    EXPECT_EQ(m.getMoveMotionSideNeg(), 43);
    EXPECT_EQ(m.getMoveMotionSidePos(), 46);
    EXPECT_EQ(m.getShockEffectId(), 23u);
    EXPECT_EQ(m.getBodyHitNode(), 18);
    EXPECT_EQ(m.getPartsNum(), 8u);
    EXPECT_TRUE(m.isArmourNodeKind(0) && m.isArmourNodeKind(1) && !m.isArmourNodeKind(2));
    // The flag chooses between damage as it comes, 100 to 100, and damage raised by half, 100 to
    // 150.
    EXPECT_EQ(m.scaleArmourDamage(100, true), 100);
    EXPECT_EQ(m.scaleArmourDamage(100, false), 150);
    EXPECT_TRUE(m.hasBossGauge() && m.isBossModel());
    // The directions have length 1 on one axis, so the component read back is the speed itself: 50
    // for a walk and 100 for a run.
    mech->applyWalkSpeed(ZeVector3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(mech->mSpd.x, 50.0f);
    mech->applyRunSpeed(ZeVector3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(mech->mSpd.z, 100.0f);
    mech->requestDrillEnd();
    mech->setDrillEnd();
    // This one call drops both the request and the end flag. It returns false although both were
    // set, so the result does not tell whether there was anything to clear.
    EXPECT_FALSE(mech->clearDrillEnd2());
    EXPECT_FALSE(mech->isDrillEndReq() || mech->isDrillEnd());
    mech->mRno1 = 1;
    // The drill answer covers actions 2 to 4 while mRno1 is 1. The four values lie on both sides
    // of each end: 1 and 5 just outside, 2 and 4 just inside.
    for (u8 action : {u8(1), u8(2), u8(4), u8(5)}) {
        mech->mRno2 = action;
        EXPECT_EQ(mech->isDrillAction(), action >= 2 && action <= 4) << int(action);
    }
    // Weapon readiness: the types without a weapon are never ready.
    for (s32 type : {0, 1, 6, -1})
        EXPECT_FALSE(mech->isWeaponReady(type)) << type;
    EXPECT_TRUE(mech->isWeaponReady(2) && mech->isWeaponReady(5));
    // A burst that still has shells to fire holds type 5 back, though the line above found the
    // same weapon ready.
    mech->mSetValcanNum = 3;
    EXPECT_FALSE(mech->isWeaponReady(5));
}

TEST_F(MechTest, LargeMechCameraFollowsItsOwnViewsWithTheCockpitPairAfterTheOuterPair) {
    std::unique_ptr<U> unit(U::createByClassId(uRg41::kClassId));
    auto* mech = zeCast<uRg41>(unit.get());
    ASSERT_NE(mech, nullptr);
    mech->setState(cUnit::StateAlive);
    u32 count = 0;
    // viewTableOf returns the table and writes its length into count, which must be 4 before the
    // indices up to 3 below may be used.
    const CameraViewParam* views = uCtrlCamera::viewTableOf(mech, count);
    ASSERT_NE(views, nullptr);
    ASSERT_EQ(count, 4u);
    u32 common = 0;
    // The qualified call asks for the base class's table, past the mech's own version, so two
    // different pointers show that the mech brings its own views.
    EXPECT_NE(views, mech->uRigant::getCameraViewTable(common)) << "not the common mech views";
    EXPECT_GT(views[1].PosDist, views[0].PosDist) << "the far view stands farther back";
    // The table holds two outer views and then their cockpit partners, so view 0 pairs with 2 and
    // view 1 with 3. Partners share the check distance and the centre height and differ in
    // PosDist, which is 0 in the cockpit.
    for (u32 view = 0; view < 2; ++view) {
        SCOPED_TRACE(view);
        const CameraViewParam& outer = views[view];
        const CameraViewParam& cockpit = views[view + 2];
        EXPECT_GT(outer.PosDist, 0.0f);
        EXPECT_FLOAT_EQ(cockpit.PosDist, 0.0f);
        EXPECT_FLOAT_EQ(cockpit.CheckDist, outer.CheckDist);
        EXPECT_FLOAT_EQ(cockpit.CenterOfsY, outer.CenterOfsY);
        EXPECT_GT(outer.CenterOfsY, mech->mScrAdj.mHeight) << "the centre sits above the frame";
    }
}

TEST_F(MechTest, LargeMechPartDamageByNodeAndGuardBreaks) {
    uRg41 mech;
    // These nodes belong to no part. The hook still returns true for them, and even 100000 points
    // leave the life of all parts at its maximum.
    for (u32 node : {0u, 1u, 5u, 6u, 7u, 9u, 13u, 14u, 15u, 18u, 40u}) {
        EXPECT_TRUE(mech.damagePartHook(node, 100000, 0, 0)) << node;
        for (u32 part = 0; part < uRg41::kPartNum; ++part)
            EXPECT_EQ(mech.getPartsLife(part), mech.getPartsLifeMax(part)) << node << " part " << part;
    }
    // Maps a hit node to the part it wears down. Nodes 11 and 12, parts 6 and 7, are the arms;
    // breaking one raises the arm flag, breaking any of the other six raises the body flag.
    const struct {
        u32 node, part;
        bool arm;
    } cases[] = {{2, 2, false}, {4, 3, false}, {8, 0, false},  {10, 1, false},
                 {11, 6, true}, {12, 7, true}, {16, 4, false}, {17, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        // A new mech per case, because the guard-break flags and the broken part would carry over
        // into the next case.
        uRg41 fresh;
        const s32 life = fresh.getPartsLife(c.part);
        EXPECT_TRUE(fresh.damagePartHook(c.node, 10, 0, 0));
        EXPECT_EQ(fresh.getPartsLife(c.part), life - 10);
        EXPECT_FALSE(fresh.isGuardBreakReq());
        // The first hit took 10, so life - 10 is left and this hit of life goes 10 too far. The
        // part must count as broken although the damage does not meet its remaining life exactly.
        EXPECT_TRUE(fresh.damagePartHook(c.node, life, 0, 0));
        EXPECT_TRUE(fresh.isPartsBreak(c.part));
        EXPECT_EQ(fresh.mIsGuardBreakArm, c.arm);
        EXPECT_EQ(fresh.mIsGuardBreakBody, !c.arm);
        // A broken part takes no more part damage.
        fresh.mpCharParam->mPartsLife[c.part] = 5;
        EXPECT_TRUE(fresh.damagePartHook(c.node, 1, 0, 0));
        EXPECT_EQ(fresh.getPartsLife(c.part), 5);
        EXPECT_FALSE(fresh.clearGuardBreakReq());
        EXPECT_FALSE(fresh.isGuardBreakReq());
    }
}

TEST_F(MechTest, LargeMechBarrierByGuardRatioAndRoll) {
    sVelderMain* main = sVelderMain::getInstance();
    // The two attackers stand for the two kinds that matter here: a shell, which the barrier may
    // stop, and another mech, which it lets through even at ratio 100.
    uShellEffect00 shell;
    TestRigMech other;
    const struct {
        const char* name;
        s16 ratio;
        bool fixed;
        const cUnit* attacker;
        bool dead;
        bool blocked;
    } cases[] = {{"ratio 0", 0, false, &shell, false, false},
                 {"ratio 100", 100, false, &shell, false, true},
                 {"not a projectile", 100, false, &other, false, false},
                 {"dead", 100, false, &shell, true, false},
                 {"fixed roll 10 under 11", 11, true, &shell, false, true},
                 {"fixed roll 10 against 10", 10, true, &shell, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SystemBenchmark fixes the random draw at 10. A hit is blocked when the draw is below the
        // ratio, so 10 under 11 blocks and 10 against 10 does not. Without the flag the draw
        // varies, and just the ratios 0 and 100 give a certain answer.
        main->mSystemFlag = c.fixed ? u32(sVelderMain::SystemBenchmark) : 0u;
        uRg41 mech;
        mech.mpCharParam->mAutoGuardRatio = c.ratio;
        if (c.dead)
            mech.mStatus |= uRigant::kStatusDead;
        // Twenty calls per case, since a single call with a varying draw could agree with the
        // expectation by luck. The barrier request is a side effect of a blocked hit, so it is
        // read after the loop.
        for (u32 i = 0; i < 20; ++i) {
            EXPECT_EQ(mech.ignoreHitNode(3, c.attacker), c.blocked) << i;
        }
        EXPECT_EQ(mech.mIsBarrierReq != 0, c.blocked);
    }
    main->mSystemFlag = 0;
}

TEST_F(MechTest, LargeMechCountsHitsFromMechsAndForgetsThemAfterFortyFrames) {
    uRg41 mech;
    TestRigMech other;
    other.mGroup = U::GroupMech;
    // filterDamage hands the damage back unchanged and merely counts the hit. Of the 35 hits 30
    // are kept, the cap of the counter, while the second counter is set to 40 again by each mech
    // hit.
    for (u32 i = 0; i < 35; ++i)
        EXPECT_FLOAT_EQ(mech.filterDamage(nullptr, nullptr, &other, 2.5f), 2.5f);
    EXPECT_EQ(mech.mObjHitCnt, 30);
    EXPECT_EQ(mech.mObjNotHitCnt, 40);
    U human;
    human.mGroup = U::GroupHuman;
    mech.filterDamage(nullptr, nullptr, &human, 1.0f);
    EXPECT_EQ(mech.mObjNotHitCnt, 40) << "only mechs count";
    // The updates count the 40 down by one a frame. The hit count does not shrink along with it:
    // it is still 30 after frame 39 and drops to 0 in one go at frame 40.
    for (u32 frame = 1; frame <= 40; ++frame) {
        mech.update();
        EXPECT_EQ(mech.mObjHitCnt, frame < 40 ? 30 : 0) << frame;
    }
}

TEST_F(MechTest, LargeMechOnItsStageWaitsForTheMissionBitAndFiveFramesThenStartsTheMusicOnce) {
    setStage(0x612);
    sVelderMain* main = sVelderMain::getInstance();
    // The word lives in a singleton, so it is cleared first; a top bit left set by another test
    // would end the wait before it is measured.
    main->mMissionEventFlag[7] = 0;
    uRg41 mech;
    mech.mControlStatus = U::ControlEnemy;
    // While the battle is held, each update raises mMutekiTimer to 1 again. Twenty frames are well
    // past the delay of five, so it is the missing bit that holds the mech and not the delay.
    for (u32 frame = 0; frame < 20; ++frame) {
        mech.update();
        EXPECT_FLOAT_EQ(mech.mMutekiTimer, 1.0f) << frame;
    }
    EXPECT_EQ(mech.mIsBgmStarted, 0);
    main->mMissionEventFlag[7] |= 0x80000000u;
    u32 started = 0;
    // The timer serves as a probe. It is zeroed before each update, and a mech that is still
    // waiting puts it back to 1; the first update that leaves it at 0 is the start. Frames 1 to 5
    // are held, so the start is found in frame 6.
    for (u32 frame = 1; frame <= 10 && !started; ++frame) {
        mech.mMutekiTimer = 0.0f;
        mech.update();
        if (mech.mMutekiTimer == 0.0f)
            started = frame;
    }
    EXPECT_EQ(started, 6u) << "five frames of delay";
    EXPECT_EQ(mech.mIsBgmStarted, 1);
    // Away from its stage, and for any mech that is not an enemy, the battle is on at once.
    setStage(0x100);
    uRg41 other;
    other.mControlStatus = U::ControlEnemy;
    main->mSystemFlag = 0x8000000;
    EXPECT_FALSE(other.isBattleStarted()) << "held by the system";
    main->mSystemFlag = 0;
    EXPECT_TRUE(other.isBattleStarted()) << "no delay away from its stage";
    sAreaManager::getInstance()->mGameMode = cGameAreas::GameModeTrialBattle;
    u32 frames = 0;
    // isBattleStarted is asked before each update, so frames counts the updates that were needed.
    // No update has run on this mech yet, which leaves the whole delay to wait. The limit of 10
    // ends the loop if the battle does not start.
    for (; frames < 10 && !other.isBattleStarted(); ++frames)
        other.update();
    EXPECT_EQ(frames, 5u) << "the trial battle waits its delay on any stage";
    uRg41 player;
    // The trial battle mode is still set here, and the player's mech needs no update at all,
    // unlike the enemy above.
    player.mControlStatus = U::ControlPlayer;
    EXPECT_TRUE(player.isBattleStarted());
    main->mMissionEventFlag[7] = 0;
}

TEST_F(MechTest, LargeMechDeathTakesTheLifeOfEveryWholePart) {
    uRg41 mech;
    // Node 11 leads to part 6, and a hit of its full life breaks it. One part is thus broken
    // before the death, so the loop below covers a part already gone together with seven whole
    // ones.
    mech.damagePartHook(11, mech.getPartsLifeMax(6), 0, 0);
    ASSERT_TRUE(mech.isPartsBreak(6));
    mech.mIsPartsBreakEnd[6] = true;
    mech.startDeathMotion();
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 123);
    for (u32 part = 0; part < uRg41::kPartNum; ++part) {
        EXPECT_EQ(mech.getPartsLife(part), 0) << part;
        EXPECT_TRUE(mech.isPartsBreak(part)) << part;
    }
    // The death explosion hides the body.
    mech.requestDeathExplosion();
    EXPECT_TRUE(mech.mIsHidden);
    EXPECT_FALSE(mech.isPartsDisp(3) || mech.isPartsDisp(41));
}

TEST_F(MechTest, PillarSquadSkipsDeadPillarsAndCapsTheFormation) {
    uRg41 mech;
    EXPECT_TRUE(mech.arePillarsArrived() && mech.arePillarsRetreated()) << "no live pillars";
    std::vector<std::unique_ptr<uOmMovePillar>> pillars;
    // The vector owns the pillars and mpOMP holds plain pointers to them. The arrived and
    // retreated flags are forced to false, so an arrival seen later can come from this test alone.
    for (u32 i = 0; i < uRg41::kPillarNum; ++i) {
        pillars.push_back(std::make_unique<uOmMovePillar>());
        pillars.back()->setState(cUnit::StateAlive);
        pillars.back()->mIsArrived = pillars.back()->mIsRetreated = false;
        mech.mpOMP[i] = pillars.back().get();
    }
    for (u32 i : {3u, 9u})
        pillars[i]->setState(cUnit::StateKillRequested);
    // Turns the entries of pillars that are asked to die into null. The later squad calls then
    // pass over the two gaps, and the pillars themselves stay with the vector.
    mech.forgetDeadPillars();
    EXPECT_EQ(mech.mpOMP[3], nullptr);
    EXPECT_EQ(mech.mpOMP[9], nullptr);
    // Formations end at 7, so the 9 asked for becomes 7 in the mech and in the twelve live
    // pillars. Pillars 3 and 9 keep formation 0 and get no move request.
    mech.setPillarFormation(9);
    EXPECT_EQ(mech.mOMPFormationNo, 7u);
    for (u32 i = 0; i < uRg41::kPillarNum; ++i) {
        const bool live = i != 3 && i != 9;
        EXPECT_EQ(pillars[i]->mIsMoveReq, live) << i;
        EXPECT_EQ(pillars[i]->mFormationNo, live ? 7 : 0) << i;
    }
    EXPECT_FALSE(mech.arePillarsArrived());
    // Marks just the live pillars. If the two gaps counted as pillars not yet there, the squad
    // could not be complete.
    for (u32 i = 0; i < uRg41::kPillarNum; ++i) {
        if (i != 3 && i != 9)
            pillars[i]->mIsArrived = true;
    }
    EXPECT_TRUE(mech.arePillarsArrived()) << "the twelve live ones stand";
    // A request does not count as a retreat done: pillar 4 has been asked, yet arePillarsRetreated
    // stays false until the pillars' own mIsRetreated flags are up.
    mech.retreatPillars();
    EXPECT_FALSE(pillars[3]->mIsRetreatReq);
    EXPECT_TRUE(pillars[4]->mIsRetreatReq);
    EXPECT_FALSE(mech.arePillarsRetreated());
}

/// The large mech on its model of 95 loose joints (joint j at x = 10 j), facing +z at the origin.
class LargeMechWeaponTest : public LooseMechTest<Unbound<uRg41>> {
protected:
    void SetUp() override { setUpMech("model\\rg\\rg41\\rg41", 95); }
    // Shots left over go first: takeShots hands back owning pointers, and dropping its result
    // deletes them while the mech still exists. The stage number is shared state and goes back to
    // 0, and the base fixture is torn down last.
    void TearDown() override {
        takeShots();
        mpMech.reset();
        aVelderGame::mMissionStageNo = 0;
        OmTestRig::TearDown();
    }
};

TEST_F(LargeMechWeaponTest, BreakingPartOneSpawnsItsFirstPieceAtJointSeven) {
    mpMech->mIsPartsBreakReq[1] = true;
    mpMech->breakParts();
    EXPECT_FALSE(mpMech->mIsPartsBreakReq[1]);
    EXPECT_FALSE(mpMech->isPartsDisp(28) || mpMech->isPartsDisp(29));
    EXPECT_NE(mpMech->mSynchroFlag & 0x8000u, 0u);
    std::vector<f32> xs;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        // Pieces are looked for on all unit lines, so the test does not depend on the line they
        // are put on. zeCast gives null for units of another type.
        for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext()) {
            if (const auto* piece = zeCast<uOmRgParts>(unit))
                xs.push_back(piece->getPos().x);
        }
    }
    // Joint j stands at x = 10 j, so 70, 890 and 900 name the joints. Comparing whole vectors also
    // fixes the number of pieces and their order.
    EXPECT_EQ(xs, (std::vector<f32>{70.0f, 890.0f, 900.0f})) << "joints 7, 89 and 90";
}

TEST_F(LargeMechWeaponTest, EnemyStartMakesItsSquadAndBarrierAndWithoutRoomGoesOnWithoutThem) {
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room);
        Unbound<uRg41> mech;
        mech.mControlStatus = U::ControlEnemy;
        mech.setState(cUnit::StateAlive);
        const u8 routine = mech.mRno0;
        bool summoned = false;
        {
            // With the Unit heap filled up, the mech cannot create its pillars and its barrier.
            // The optional lives in an inner block, so the shortage ends before the units are
            // counted and the next pass begins.
            std::optional<ZeFullHeap> full;
            if (!room)
                full.emplace(ZeHeapSlot::Unit);
            mech.init();
            // Summoning is tried just in the pass without room, where it has to report false; in
            // the other pass summoned keeps its initial false.
            if (!room)
                summoned = mech.summonCreature();
        }
        EXPECT_EQ(mech.mRno0, routine + 1) << "the start runs on";
        const std::vector<uOmMovePillar*> pillars = unitsOf<uOmMovePillar>();
        const std::vector<uOm0002*> barriers = unitsOf<uOm0002>();
        EXPECT_EQ(pillars.size(), room ? uRg41::kPillarNum : 0u);
        EXPECT_EQ(barriers.size(), room ? 1u : 0u);
        for (u32 i = 0; i < uRg41::kPillarNum; ++i)
            EXPECT_EQ(mech.mpOMP[i] != nullptr, room) << i;
        EXPECT_FALSE(summoned);
        for (uOmMovePillar* pillar : pillars) {
            // The units made by init stand on the unit lines, which do not end with the local
            // mech. Each is taken off its line before it is deleted, or the line would keep a
            // pointer to freed memory and the next pass would count it again.
            sUnit::spInstance->removeUnit(pillar);
            delete pillar;
        }
        for (uOm0002* barrier : barriers) {
            sUnit::spInstance->removeUnit(barrier);
            delete barrier;
        }
    }
}

TEST_F(LargeMechWeaponTest, VulcanBurstInModeOneFiresOneShellAndRests) {
    mpMech->mRno1 = 1;
    // Bit 0x20 is 1 << 5, the request for weapon type 5. In mode 1 the burst is a single shell, so
    // after one call the count is 0 and the rest of 240 frames begins.
    mpMech->mShotReq |= 0x20;
    mpMech->updateShots();
    EXPECT_EQ(takeShots().size(), 1u);
    EXPECT_EQ(mpMech->mSetValcanNum, 0);
    EXPECT_FLOAT_EQ(mpMech->mValcanRestTimer, 240.0f);
    EXPECT_EQ(mpMech->mShotReq & 0x20, 0);
    EXPECT_EQ(mpMech->mValcanSide, 1);
    // Ten frames leave 230 of the 240, so the weapon must stay silent and not ready throughout.
    for (u32 i = 0; i < 10; ++i) {
        mpMech->updateWeaponTimers();
        mpMech->updateShots();
    }
    EXPECT_TRUE(takeShots().empty()) << "resting";
    EXPECT_FALSE(mpMech->isWeaponReady(5));
}

TEST_F(LargeMechWeaponTest, MissileDanceFiresTenFromItsJointsEveryFiveFrames) {
    mpMech->mShotReq |= 0x80;
    // Joints 61, 60, then 40 and 41 by turns with the direction entries' side offsets.
    const f32 expected[10] = {610.0f, 600.0f, 400.0f, 365.0f, 445.0f, 385.0f, 425.0f, 410.0f, 400.0f, 410.0f};
    std::vector<u32> frames;
    std::vector<f32> xs;
    for (u32 frame = 1; frame <= 60; ++frame) {
        // mShotReq2 gathers the bits of the shots fired. Cleared before each frame, its bit 0x80
        // marks exactly the frames with a missile, and slot 7, from 0x80 = 1 << 7, holds that
        // missile's fire position.
        mpMech->mShotReq2 = 0;
        mpMech->updateWeaponTimers();
        mpMech->updateShots();
        if (mpMech->mShotReq2 & 0x80) {
            frames.push_back(frame);
            xs.push_back(mpMech->mShootFirePos[7].x);
        }
    }
    ASSERT_EQ(xs.size(), 10u);
    for (u32 i = 0; i < 10; ++i) {
        EXPECT_NEAR(xs[i], expected[i], 1e-3f) << i;
        // The missiles leave in frames 1, 6, 11 and so on up to 46, well inside the 60 frames run.
        EXPECT_EQ(frames[i], 1 + 5 * i) << i;
    }
    EXPECT_EQ(takeShots().size(), 10u);
    EXPECT_EQ(mpMech->mSetMissileNum, 0);
    // A dance asked for while one runs starts its ten over, from joint 61.
    const auto run = [&](u32 count, bool ask) {
        xs.clear();
        if (ask)
            mpMech->mShotReq |= 0x80;
        for (u32 frame = 1; frame <= count; ++frame) {
            mpMech->mShotReq2 = 0;
            mpMech->updateWeaponTimers();
            mpMech->updateShots();
            if (mpMech->mShotReq2 & 0x80)
                xs.push_back(mpMech->mShootFirePos[7].x);
        }
    };
    // Eleven frames fire in frames 1, 6 and 11. Three of the ten are gone and 7 wait when the
    // second request comes.
    run(11, true);
    EXPECT_EQ(mpMech->mSetMissileNum, 7);
    run(60, true);
    ASSERT_EQ(xs.size(), 10u);
    for (u32 i = 0; i < 10; ++i)
        EXPECT_NEAR(xs[i], expected[i], 1e-3f) << i;
    // The shots of the first dance were taken above, so these are the 3 of the dance that was cut
    // short and the 10 of the new one. A request that added to the running dance would give
    // another number.
    EXPECT_EQ(takeShots().size(), 13u);
}

TEST_F(LargeMechWeaponTest, MissilesWithoutATargetLeaveTheFrontJointsAimedUnlifted) {
    mpMech->mTargetPos = ZeVector3(0.0f, 0.0f, 10000.0f);
    mpMech->fireMissiles();
    std::vector<std::unique_ptr<cUnit>> shots = takeShots();
    ASSERT_EQ(shots.size(), 2u);
    // Joint 40 stands at 400 and joint 41 at 410. With 80 to each side that makes 400 - 80 = 320
    // and 410 + 80 = 490.
    const f32 startX[2] = {320.0f, 490.0f};  // joints 40 and 41 with their side offsets
    for (u32 i = 0; i < 2; ++i) {
        auto* missile = zeCast<uShellModel0A>(shots[i].get());
        ASSERT_NE(missile, nullptr);
        EXPECT_TRUE(nearVec(missile->mAimPos, mpMech->mTargetPos, 0.0f)) << i;
        EXPECT_NEAR(missile->getPos().x, startX[i], 1e-3f) << i;
        EXPECT_EQ(missile->mpTrackTarget, nullptr);
    }
    EXPECT_FLOAT_EQ(mpMech->mMissileInterval, 90.0f);
    // A mech behind: the back joints, the aim lifted by 200.
    TestRigMech behind;
    behind.setPos(ZeVector3(0.0f, 0.0f, -5000.0f));
    mpMech->mpTarget = &behind;
    // The height of -200 makes the lift easy to see: raised by 200, the aim ends at exactly 0.
    mpMech->mTargetPos = ZeVector3(610.0f, -200.0f, 10000.0f);
    mpMech->fireMissiles();
    shots = takeShots();
    ASSERT_EQ(shots.size(), 2u);
    auto* back = zeCast<uShellModel0A>(shots[1].get());
    EXPECT_NEAR(back->getPos().x, 610.0f, 1e-3f);
    EXPECT_NEAR(back->getPos().z, -50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(back->mAimPos.y, 0.0f);
    // The other mech is a local that ends with this test body, while the fixture's mech lives on
    // until TearDown, so the pointer must not stay.
    mpMech->mpTarget = nullptr;
}

TEST_F(LargeMechWeaponTest, EveryShotRecordsItsAimPointBesideTheShootTargetItLeavesAlone) {
    // Bit and slot belong together as bit = 1 << slot: 0x04 goes with slot 2 and 0x80 with slot 7.
    const struct {
        const char* name;
        u8 bit;
        u32 slot;
    } cases[] = {{"grenades", 0x04, 2},
                 {"missiles", 0x08, 3},
                 {"mine", 0x10, 4},
                 {"vulcan", 0x20, 5},
                 {"dance", 0x80, 7}};
    const ZeVector3 target(0.0f, 0.0f, 8000.0f);
    const ZeVector3 stale(-1.0f, -2.0f, -3.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mpMech->mTargetPos = mpMech->mShootTargetPos = target;
        // The stale direction and the zeroed fire position are marks. A shot that forgot to write
        // either one would leave its mark in place and fail the checks below.
        mpMech->mShootTargetDir = stale;
        mpMech->mShootFirePos[c.slot] = ZeVector3();
        mpMech->mShotReq2 = 0;
        mpMech->mShotReq |= c.bit;
        mpMech->updateShots();
        EXPECT_NE(mpMech->mShotReq2 & c.bit, 0);
        EXPECT_FALSE(nearVec(mpMech->mShootFirePos[c.slot], ZeVector3(), 0.0f)) << "the fire position";
        EXPECT_TRUE(nearVec(mpMech->mShootTargetPos, target, 0.0f)) << "the shoot target stays";
        EXPECT_FALSE(nearVec(mpMech->mShootTargetDir, stale, 0.0f)) << "the aim point follows it";
        std::vector<std::unique_ptr<cUnit>> shots = takeShots();
        ASSERT_FALSE(shots.empty());
        // Just the missile cases pass this cast. The last missile fired must carry the very aim
        // point that the mech recorded.
        if (const auto* missile = zeCast<uShellModel0A>(shots.back().get())) {
            EXPECT_TRUE(nearVec(mpMech->mShootTargetDir, missile->mAimPos, 1e-3f))
                << "the last missile's aim";
        }
        mpMech->mSetMissileNum = 0;
    }
}

TEST_F(MechTest, LargeMechGlidesInPlaceWithAZeroMoveVectorAndSlowsWithBrokenMoveParts) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken move part" : "whole");
        uRg41 mech;
        mech.mControlStatus = U::ControlEnemy;
        mech.mIsMovePartsBreak = broken;
        mech.mRno2 = 1;
        mech.actWalk();
        // The start of the glide plays 42 on layer 0 and 39 on layer 1. A broken move part slows
        // the motion to 0.7 of its speed.
        EXPECT_EQ(mech.getMotion(0).mMotionNo, 42);
        EXPECT_EQ(mech.getMotion(1).mMotionNo, 39);
        EXPECT_FLOAT_EQ(mech.getMotion(0).mSpeed, broken ? 0.7f : 1.0f);
        endLayer0(mech);
        mech.actWalk();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, 43);
        // The glide speed begins at 50 when the loop motion 43 starts. Twenty more frames take it
        // to 100, where it stops rising.
        EXPECT_FLOAT_EQ(mech.mHoverAcc, 50.0f);
        for (u32 i = 0; i < 20; ++i)
            mech.actWalk();
        EXPECT_FLOAT_EQ(mech.mHoverAcc, 100.0f);
        // The speed is multiplied by the direction, and the move vector here is zero, so even at
        // 100 the mech stays where it is.
        EXPECT_TRUE(nearVec(mech.mSpd, ZeVector3(), 0.0f)) << "no direction, no travel";
        // The aimed drill charge keeps its motion speed.
        uRg41 drill;
        drill.mIsMovePartsBreak = broken;
        drill.mRno1 = 1;
        drill.mRno2 = 4;
        drill.modeHandler1();
        EXPECT_EQ(drill.getMotion(0).mMotionNo, 64);
        EXPECT_FLOAT_EQ(drill.getMotion(0).mSpeed, 1.0f);
    }
    // A glide travels against its move vector in the mech's frame.
    uRg41 mech;
    mech.mRno2 = 144;
    mech.mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f);
    mech.dispatchAction();
    endLayer0(mech);
    mech.dispatchAction();
    // The first call starts the glide, and the second, after the motion's end, gives it the
    // starting speed of 50. The move vector points to +z and the mech faces +z, so the result is
    // -50.
    EXPECT_NEAR(mech.mSpd.z, -50.0f, 1e-3f);
}

TEST_F(MechTest, LargeMechStandingTurnPlaysItsIdleAtTheMoveSpeed) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken move part" : "whole");
        const f32 speed = broken ? 0.7f : 1.0f;
        uRg41 mech;
        mech.mControlStatus = U::ControlEnemy;
        mech.mIsMovePartsBreak = broken;
        mech.mRno2 = 152;
        // A speed is set beforehand, so that the first call has something to stop.
        mech.mSpd = ZeVector3(5.0f, 0.0f, 5.0f);
        mech.dispatchAction();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, 0);
        EXPECT_FLOAT_EQ(mech.getMotion(0).mSpeed, speed);
        EXPECT_TRUE(nearVec(mech.mSpd, ZeVector3(), 0.0f));
        // Another motion on layer 0 gives way to the idle again, at the same speed.
        mech.startMotion(80, 0.0f, 0.0f, 1.0f, uRigant::kAttrPlay);
        mech.dispatchAction();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, 0);
        EXPECT_FLOAT_EQ(mech.getMotion(0).mSpeed, speed);
    }
}

TEST_F(MechTest, LargeMechEnemyTakesANewGlideAnyFrameThePlayerEveryTenFrames) {
    for (const u8 control : {u8(U::ControlEnemy), u8(U::ControlPlayer)}) {
        SCOPED_TRACE(int(control));
        uRg41 mech;
        mech.mControlStatus = control;
        mech.mRno2 = 1;
        std::vector<u32> free;
        for (u32 frame = 1; frame <= 25; ++frame) {
            mech.actWalk();
            if (!(mech.mStatus & uRigant::kStatusLocked))
                free.push_back(frame);
        }
        // The enemy's busy bit is free after each of the 25 frames. The player's is free in frames
        // 10 and 20, so 25 frames show two full periods and the start of a third.
        if (control == U::ControlEnemy)
            EXPECT_EQ(free.size(), 25u);
        else
            EXPECT_EQ(free, (std::vector<u32>{10, 20}));
    }
}

TEST_F(MechTest, LargeMechTurnKeepsItsYawUntilTheStoredTurnArrives) {
    uRg41 mech;
    mech.mRno2 = 17;
    mech.mMoveVec = ZeVector3(1.0f, 0.0f, 0.0f);  // a quarter turn: 1024 steps, 64 frames
    // This call stores the turn and is not counted. The 64 frames after it make up the 1024 steps,
    // 16 a frame, and the yaw is written in one go at the end.
    mech.dispatchAction();
    const f32 yaw = mech.getAngle().y;
    u32 arrived = 0;
    for (u32 frame = 1; frame <= 80 && !arrived; ++frame) {
        mech.dispatchAction();
        if (!(mech.mStatus & uRigant::kStatusLocked))
            arrived = frame;
        else
            EXPECT_FLOAT_EQ(mech.getAngle().y, yaw) << frame;
    }
    EXPECT_EQ(arrived, 64u);
    EXPECT_NEAR(mech.getAngle().y, 1.5707963f, 1e-3f);
}

TEST_F(MechTest, TwoLargeMechsTurningAtOnceEachKeepTheirOwnStoredTurn) {
    uRg41 left;
    uRg41 right;
    for (uRg41* mech : {&left, &right})
        mech->mRno2 = 17;
    left.mMoveVec = ZeVector3(1.0f, 0.0f, 0.0f);    // a quarter turn one way: 64 frames
    right.mMoveVec = ZeVector3(-1.0f, 0.0f, 0.0f);  // and the other way
    // Both turns are stored before either runs on. If the mechs shared one store, the second turn
    // would replace the first, and the two could not end at opposite yaws.
    left.dispatchAction();
    right.dispatchAction();
    // Their frames interleave, as on parallel move lines.
    u32 arrived[2] = {};
    for (u32 frame = 1; frame <= 80; ++frame) {
        for (u32 i = 0; i < 2; ++i) {
            uRg41& mech = i ? right : left;
            // A mech that has arrived is not called again, so the yaw compared below is the one it
            // had on arrival.
            if (arrived[i])
                continue;
            mech.dispatchAction();
            if (!(mech.mStatus & uRigant::kStatusLocked))
                arrived[i] = frame;
        }
    }
    EXPECT_EQ(arrived[0], 64u);
    EXPECT_EQ(arrived[1], 64u);
    EXPECT_NEAR(left.getAngle().y, 1.5707963f, 1e-3f);
    EXPECT_NEAR(right.getAngle().y, -1.5707963f, 1e-3f);
}

TEST_F(MechTest, LargeMechDrillChargeKeepsDrillingUntilTheThinkEndsIt) {
    uRg41 mech;
    mech.mControlStatus = U::ControlEnemy;
    mech.mRno1 = 1;
    mech.mRno2 = 2;
    mech.mMoveVec = ZeVector3(0.0f, 0.0f, -1.0f);
    mech.modeHandler1();
    endLayer0(mech);
    mech.modeHandler1();
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 65);
    EXPECT_FLOAT_EQ(mech.mHoverAcc, 100.0f);
    // The drill's speed begins at 100 and is held at 150 after these frames. The move vector
    // points to -z, and the mech travels the other way, to +150.
    for (u32 i = 0; i < 20; ++i)
        mech.modeHandler1();
    EXPECT_FLOAT_EQ(mech.mHoverAcc, 150.0f);
    EXPECT_NEAR(mech.mSpd.z, 150.0f, 1e-3f);
    EXPECT_EQ(mech.mRno3, 2);
    // The mask holds two bits, 0x1000000 and 0x100000. Comparing with the whole mask demands both,
    // where a test for non-zero would pass with one.
    EXPECT_EQ(mech.mSynchroFlag & 0x1100000u, 0x1100000u);
    mech.setDrillEnd();
    // The handler uses up the end flag and frees the busy bit but stays in step 2, so the mech
    // drills on until another action is chosen.
    mech.modeHandler1();
    EXPECT_FALSE(mech.isDrillEnd());
    EXPECT_EQ(mech.mStatus & uRigant::kStatusLocked, 0u);
    EXPECT_EQ(mech.mRno3, 2) << "drilling until the next action";
}

/// A large mech that notes the special-state groups it clears.
struct GroupLog : uRg41 {
    // Stands in for the real clearing and notes the group as one digit, so group 2 appears as the
    // character '2'.
    void clearSpecialGroup(u32 group) override { mCleared += char('0' + group); }
    std::string mCleared;
};

TEST_F(MechTest, LargeMechKeepsTheDrillGroupThroughAttacksTwoToFour) {
    for (u8 action = 1; action <= 5; ++action) {
        GroupLog mech;
        mech.mRno1 = 1;
        mech.mRno2 = action;
        mech.clearSpecialStates();
        // A missing '2' means that group 2 was left alone, which has to hold exactly for attacks 2
        // to 4. Attacks 1 and 5 check both ends of the range.
        EXPECT_EQ(mech.mCleared.find('2') == std::string::npos, action >= 2 && action <= 4) << int(action);
    }
}

TEST_F(LargeMechWeaponTest, APlayersLargeMechStopsItsLoopsInThePlayerVariantToo) {
    constexpr const char* kBank = "RG\\RG41\\RG_4100";
    // The player's sounds have bit 0x80 set in their number: 64 becomes 192 and 95 becomes 223,
    // still below the 256 given to the bank.
    constexpr s32 kPlayerVariant = 0x80;
    const rSoundRequest* bank = writeSound(kBank, 256);
    uRg41& mech = *mpMech;
    mech.mGroup = U::GroupMech;
    mech.mControlStatus = U::ControlPlayer;
    sVelderSound* sound = sVelderSound::spInstance;

    // The stun gun's loop ends with its 60 frames.
    mech.mRno1 = 1;
    mech.mRno2 = 5;
    mech.modeHandler1();
    endLayer0(mech);
    mech.modeHandler1();
    ASSERT_EQ(voicesOf(bank, 64 | kPlayerVariant).size(), 1u);
    // The loop began with the call after the motion's end, and sixty further calls run out its
    // time.
    for (u32 i = 0; i < 60; ++i)
        mech.modeHandler1();
    EXPECT_TRUE(voicesOf(bank, 64 | kPlayerVariant).empty());

    // Standing, the route turn, glide, stun-gun and drill loops all stop.
    mech.mRno1 = 0;
    mech.mRno2 = 0;
    mech.mIsRouteTurnSe = mech.mIsRouteMoveSe = true;
    // The loops are started by their plain numbers, and the checks find them with the player bit
    // added, so the change of number happens inside the play call.
    for (s32 loop : {0, 87, 64, 95})
        sound->playSeByNameJoint(kBank, loop, &mech, &mech, -1, &mech, 1);
    // Shows that the four loops really sound. Without this, finding them silent after
    // updateEngineSe would prove nothing.
    for (s32 loop : {0, 87, 64, 95})
        ASSERT_FALSE(voicesOf(bank, loop | kPlayerVariant).empty()) << loop;
    mech.updateEngineSe();
    for (s32 loop : {0, 87, 64, 95})
        EXPECT_TRUE(voicesOf(bank, loop | kPlayerVariant).empty()) << loop;
}

}  // namespace
