/*
 * Checks the lava creature uGh15 and the classes built on it, uGh95, uGhA3 and uGh40, mostly one
 * handler at a time. A case usually makes a unit, writes its mode, action and step words by hand,
 * calls a handler or hook, and reads back fields, spawned units or the recorded effects and
 * sounds. The stage number, the stage mesh, the spawn log and the unit lines are shared between
 * units, so cases set or clear them before use. Effects and sounds are read through take calls,
 * which also serve to drop what earlier steps recorded.
 */
#include "uGh15.h"
#include "GharlRig.h"
#include "SbcBuilder.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "aVelderGame.h"
#include "sInfoManager.h"
#include "uGh04.h"
#include "uGh08.h"
#include "uGh09.h"
#include "uGh10.h"
#include "uGh40.h"
#include "uOm.h"
#include "uOm862e.h"
#include "uShellEffectA3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr u32 kCharacterLine = 7;  // where the searches for any character look

/// The lava creatures with hit sets of 30 damage nodes and the stage numbers of the cases.
class Gh15Test : public GharlResourceTest {
protected:
    // The stage number is static and the floor belongs to the stage, so both would outlive the
    // case that set them and change the scale or ground contact of the next one. They are put back
    // before the base class takes its own resources down.
    void TearDown() override {
        aVelderGame::mMissionStageNo = 0;
        dropStageMesh();
        GharlResourceTest::TearDown();
    }
    // Builds a live unit without running its init routine, loading a model or entering it in a
    // unit line; a case that needs one of these does it itself. The caller owns the unit. The 30
    // damage nodes cover the node numbers 21 to 23 that the cases look up.
    template <class T = uGh15>
    static std::unique_ptr<T> creature(u8 kind = 0) {
        auto unit = std::make_unique<T>();
        unit->setState(cUnit::StateAlive);
        unit->mGroup = uCharacter::GroupCreature;
        unit->mKind = kind;
        addDamageNodes(*unit, 30);
        return unit;
    }
    // Puts a unit straight into an action, at its first step. The requested action and the
    // separate step counter mAppearRno are left as they are, so a case that depends on them sets
    // them too.
    static void setAct(uCharacter& unit, u8 mode, u8 action) {
        unit.mRno1 = mode;
        unit.mRno2 = action;
        unit.mRno3 = 0;
        // The mode is the low byte and the action the high byte: mode 2 with action 64 gives
        // 0x4002. Action requests in the cases below are packed the same way.
        unit.mActNo = u16(mode | (action << 8));
    }
    // Walks all 32 unit lines, so the count does not depend on which line the stones are put in.
    // Filtering by generator keeps stones of another creature out of the result.
    static u32 countStones(const cUnit* generator) {
        u32 n = 0;
        for (u32 line = 0; line < 32; ++line) {
            for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
                const auto* stone = zeCast<uOm862e>(u);
                // The cast gives null for units of other classes, so it has to be tested before
                // the generator is read. The whole condition is a bool and adds 0 or 1.
                n += stone && stone->mpGenerator == generator;
            }
        }
        return n;
    }
    /// A floor of 8000 square at y = `y` of face attribute `attribute`.
    void addFloor(f32 y, u32 attribute = 0x400) {
        SbcBuilder b;
        b.addPart();
        b.addQuad({-4000.0f, y, -4000.0f}, {-4000.0f, y, 4000.0f}, {4000.0f, y, 4000.0f},
                  {4000.0f, y, -4000.0f}, attribute);
        // A fatal failure here leaves addFloor only; the calling case goes on without its floor,
        // so later failures there may have this as their cause.
        ASSERT_NO_FATAL_FAILURE(addStageMesh(b, 3));
    }
};

TEST(Gh15, theSpawnTemplatesArePlacedControlledObjectsOfTheirClass) {
    struct Case {
        const cObjSetRecord* mRecord;
        u32 mClassId;
    };
    for (const Case& c :
         {Case{&uGh15::sStoneTemplate, 0x06862E00}, Case{&uGh40::sIceBodyTemplate, 0x06402300}}) {
        const cObjSetRecord& r = *c.mRecord;
        EXPECT_EQ(r.mState, 3) << std::hex << c.mClassId;
        EXPECT_EQ(r.mControlStatus, 5) << std::hex << c.mClassId;
        EXPECT_EQ(r.mHasController, 1) << std::hex << c.mClassId;
        EXPECT_EQ(r.mControllerType, 0x20) << std::hex << c.mClassId;
        EXPECT_EQ(r.mEnabled, 1) << std::hex << c.mClassId;
        // Group, id and type are joined into the class number with the low byte left 0: 6, 0x86
        // and 0x2E give 0x06862E00. A template whose fields name another class fails here.
        EXPECT_EQ((u32(r.mGroup) << 24) | (u32(r.mId) << 16) | (u32(r.mType) << 8), c.mClassId);
    }
}

TEST(Gh15, theFamilysRecordsFilesAndAdjusters) {
    struct Case {
        u32 mId;
        const ZeClassInfo* mRecord;
        const ZeClassInfo* mParent;
    };
    // uGh95, uGhA3 and uGh40 hang directly under uGh15, which itself hangs under uGh09. The
    // parents are compared by address, so each class must point at the one static record of its
    // parent.
    for (const Case& c : {Case{0x03150000, &uGh15::sClassRecord, &uGh09::sClassRecord},
                          Case{0x03950000, &uGh95::sClassRecord, &uGh15::sClassRecord},
                          Case{0x03A30000, &uGhA3::sClassRecord, &uGh15::sClassRecord},
                          Case{0x03400000, &uGh40::sClassRecord, &uGh15::sClassRecord}}) {
        const ZeClassInfo* record = ZeClassInfo::findById(c.mId);
        // Fatal on purpose: a lookup that finds nothing gives a pointer unequal to the record, and
        // the case ends before getParent would go through it.
        ASSERT_EQ(record, c.mRecord) << std::hex << c.mId;
        EXPECT_EQ(record->getParent(), c.mParent) << std::hex << c.mId;
    }
    // Sizes are in bytes, four for each effect id. The 27 entries match the list written in
    // eachVariantBindsItsOwnFiles, and the 35 of uGhA3 are those 27 and the eight written after
    // them.
    EXPECT_EQ(uGh15::sFiles15.mEffectSize, 27u * 4u);
    EXPECT_EQ(uGh95::sFiles95.mEffectSize, 27u * 4u);
    EXPECT_EQ(uGhA3::sFilesA3.mEffectSize, 35u * 4u);
    EXPECT_EQ(uGh40::sFiles40.mEffectSize, 18u * 4u);
    EXPECT_EQ(uGh40::sFiles40.mOtherNum, 1u);
    EXPECT_STREQ(uGh95::sFiles95.mpModel, "model\\gh\\gh15\\gh95");
    EXPECT_STREQ(uGhA3::sFilesA3.mpMotion, "motion\\gh\\gha3\\gha3");
    EXPECT_STREQ(uGhA3::sFilesA3.mpSound, "GH\\GH_1500\\GH_A3");
    const auto plain = std::make_unique<uGh15>();
    const auto other = std::make_unique<uGh95>();
    const auto player = std::make_unique<uGhA3>();
    const auto boss = std::make_unique<uGh40>();
    EXPECT_EQ(plain->getBlendNum(), 3u);
    EXPECT_EQ(plain->mScrAdj.mRadius, 360.0f);
    EXPECT_EQ(other->mScrAdj.mRadius, 360.0f);
    EXPECT_EQ(player->mScrAdj.mRadius, 240.0f);
    EXPECT_EQ(plain->mWaterProbeNum, uGh09::kWaterProbeNum);
    // Each class has to point at its own static resource set. If a derived class kept the set of
    // uGh15, the variants would share one model, motion and sound binding.
    EXPECT_EQ(plain->mpResMan, &uGh15::sResMan15);
    EXPECT_EQ(other->mpResMan, &uGh95::sResMan95);
    EXPECT_EQ(player->mpResMan, &uGhA3::sResManA3);
    EXPECT_EQ(boss->mpResMan, &uGh40::sResMan40);
    EXPECT_EQ(plain->getCollisionMask(), 0x18F400u);
    EXPECT_TRUE(plain->isHeavyForm());
    EXPECT_FALSE(plain->isCockpitChar());
    EXPECT_TRUE(boss->isCockpitChar());
    EXPECT_TRUE(plain->hasBreakableParts());
    EXPECT_FALSE(player->hasBreakableParts()) << "the player's form breaks no parts";
    // The ordinary dissolve wraps by 2.8, the forced (carbon) one by 1.9.
    for (const bool isForced : {false, true}) {
        const auto dying = std::make_unique<uGh15>();
        // The flag has to be set before the fade starts, because startDieFade picks the wrap value
        // from it.
        dying->mIsDieForceCarbon = isForced;
        dying->startDieFade(30.0f, 90.0f);
        EXPECT_EQ(dying->mNormalWrap, isForced ? 1.9f : 2.8f) << isForced;
    }
    EXPECT_EQ(plain->getLavaEffectId(), 0x4000162u);
    EXPECT_EQ(player->getLavaEffectId(), 0x4000196u);
    EXPECT_EQ(player->getPartsNum(), 0u);
    u32 views = 0;
    // The call also writes the number of views through its reference argument, so the count can be
    // compared only after this line.
    EXPECT_NE(player->getCameraViewTable(views), nullptr);
    EXPECT_EQ(views, uGhA3::kCameraViewNum);

    const auto unit = std::make_unique<uGh15>();
    // The comparison takes in the whole string, so adding, renaming or reordering a property of
    // this class changes the result.
    const std::string names = propertyNamesFrom(*unit, "uGh15");
    EXPECT_EQ(names, "uGh15,mResMan,mIsLavaEfc,,");
}

TEST_F(Gh15Test, placementKindsAndTheStagesScale) {
    struct Case {
        u8 mKind;
        u16 mRequest;
        bool mIsDead;
        bool mIsHidden;
    };
    // The kind given at placement decides the first request. Kinds 16 to 18 start dead with mode 4
    // requests, 1 and 7 start with their hit set asleep, 3 asks for the roll and 4 for the
    // surfacing. Kind 200 stands for a value with no special start and must request nothing. As an
    // example, 4 | (131 << 8) is 0x8304.
    for (const Case& c :
         {Case{16, 4 | (131 << 8), true, false}, Case{17, 4 | (132 << 8), true, false},
          Case{18, 4 | (133 << 8), true, false}, Case{1, 0 | (149 << 8), false, true},
          Case{7, 0 | (149 << 8), false, true}, Case{3, 1 | (7 << 8), false, false},
          Case{4, 1 | (67 << 8), false, false}, Case{200, uCharacter::kNoAction, false, false}}) {
        auto unit = creature(c.mKind);
        unit->initRoutine();
        EXPECT_EQ(unit->mActReqNo, c.mRequest) << int(c.mKind);
        EXPECT_EQ(unit->mLife == 0.0f, c.mIsDead) << int(c.mKind);
        // All three bits of 0x2A, that is 0x20, 0x08 and 0x02, must be set for a dead start. A
        // mask test against nonzero would also accept just one of them.
        EXPECT_EQ((unit->mStatus & 0x2A) == 0x2A, c.mIsDead) << int(c.mKind);
        EXPECT_EQ(unit->mHit.mSleep, c.mIsHidden) << int(c.mKind);
    }
    for (const auto& [word, scale] : {std::pair{0x00011100u, 1.2f}, std::pair{0x00041100u, 0.875f}}) {
        // Has to come before initRoutine, which takes the creature's scale from the stage number.
        aVelderGame::mMissionStageNo = word;
        auto unit = creature();
        unit->initRoutine();
        EXPECT_EQ(unit->getScale(), ZeVector3(scale, scale, scale)) << std::hex << word;
    }
}

TEST_F(Gh15Test, submergedActionsTakeNoLavaAndTheFiltersFollowTheRoll) {
    auto unit = creature();
    const cHitParam record;
    struct Case {
        u8 mAction;
        bool mIsAppearRolling;
        f32 mLava;
        s32 mArmour;  // filter 162 on a body part's kind
        s32 mOther;
        s16 mShrink;  // filter 163 on a body part's kind
    };
    // Each row sends 1000 through the filters. Idle keeps 600 on a body part and 200 elsewhere; a
    // rolling creature takes 0 damage and shrink of 300. Action 67 is listed twice because it
    // covers both states: lava does nothing in either, but the damage is dropped only while
    // mIsAppearRolling is set. The plain roll, action 7, blocks hits and still takes lava damage.
    for (const Case& c : {Case{0, false, -150.0f, 600, 200, 600}, Case{65, false, 0.0f, 0, 0, 300},
                          Case{66, false, 0.0f, 0, 0, 300}, Case{67, false, 0.0f, 600, 200, 600},
                          Case{67, true, 0.0f, 0, 0, 300}, Case{7, false, -150.0f, 0, 0, 300}}) {
        setAct(*unit, 1, c.mAction);
        unit->mIsAppearRolling = c.mIsAppearRolling;
        EXPECT_EQ(unit->getLavaDamage(), c.mLava) << int(c.mAction);
        EXPECT_EQ(unit->filterDamageByNode(1000, 22, record), c.mArmour) << int(c.mAction);
        EXPECT_EQ(unit->filterDamageByNode(1000, 3, record), c.mOther) << int(c.mAction);
        EXPECT_EQ(unit->filterShrink(1000, 24, record), c.mShrink) << int(c.mAction);
    }
    setAct(*unit, 0, 0);
    // The current action is idle here, so the zero lava damage comes from the request alone.
    // Without that rule the creature would be burnt in the frames between asking for the surfacing
    // and starting it.
    unit->mActReqNo = u16(1 | (67 << 8));
    EXPECT_EQ(unit->getLavaDamage(), 0.0f) << "surfacing requested";
    unit->mActReqNo = uCharacter::kNoAction;
    EXPECT_EQ(unit->filterDamageByNode(1000, 27, record), 1000) << "kinds past 26 pass";
    EXPECT_EQ(unit->filterShrink(1000, 3, record), 500);
    // The boss's entrance takes a further fifth.
    auto boss = creature<uGh40>();
    setAct(*boss, 2, 64);
    // Kind 3 first halves 1000 to 500 as it does for the plain creature, then the entrance action
    // leaves a fifth of that, 100.
    EXPECT_EQ(boss->filterShrink(1000, 3, record), 100);
    setAct(*unit, 2, 64);
    EXPECT_EQ(unit->filterShrink(1000, 3, record), 500) << "not for a creature that is no boss";
}

TEST_F(Gh15Test, breakingPartTwoHidesItsModelPartsAndDropsItsEnergy) {
    auto unit = creature();
    // A life of 100 against a hit of 500 makes sure one hit is enough. Damage kinds 20 to 24 stand
    // for parts 0 to 4, so kind 22 reaches part 2.
    unit->setPartsLife(2, 100);
    EXPECT_TRUE(unit->damagePartHook(22, 500, 0, 0));
    EXPECT_TRUE(unit->isPartsBreak(2));
    // The request is raised by hand so that breakParts can be checked alone. It must clear the
    // request, or the part would be broken and its energy dropped again on the next call.
    unit->mIsPartsBreakReq[2] = true;
    // The spawn log is shared by all units, so it is emptied to make the count below belong to
    // breakParts alone.
    uOm::clearSpawnLog();
    unit->breakParts();
    EXPECT_FALSE(unit->mIsPartsBreakReq[2]);
    // Part 2 owns the model parts 7 and 37. The neighbouring model part 6 and damage node 21 are
    // checked as well, so that hiding too much is noticed.
    EXPECT_FALSE(unit->isPartsDisp(7));
    EXPECT_FALSE(unit->isPartsDisp(37));
    EXPECT_TRUE(unit->isPartsDisp(6));
    EXPECT_FALSE(unit->mHit.getNode(22)->mEntry);
    EXPECT_TRUE(unit->mHit.getNode(21)->mEntry);
    ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
    EXPECT_EQ(uOm::getSpawnCall(0).mAmount, 250u);
    EXPECT_EQ(uOm::getSpawnCall(0).mCount, 16u);
    EXPECT_EQ(uOm::getSpawnCall(0).mVelocity, ZeVector3(0.0f, 20.0f, 0.0f)) << "up without a hit direction";

    // A player's creature never breaks parts; a broken part takes no more damage.
    auto player = creature();
    // The control status alone makes the difference here: the class is still uGh15, and the same
    // request that broke the part above must have no effect.
    player->mControlStatus = uCharacter::ControlPlayer;
    player->mIsPartsBreakReq[2] = true;
    uOm::clearSpawnLog();
    player->breakParts();
    EXPECT_TRUE(player->isPartsDisp(7));
    EXPECT_EQ(uOm::getSpawnLogNum(), 0u);
    // The life is read after the part has broken. A second hit of 500 must leave it exactly there
    // instead of counting further down.
    const s32 life = unit->getPartsLife(2);
    unit->damagePartHook(22, 500, 0, 0);
    EXPECT_EQ(unit->getPartsLife(2), life);
    EXPECT_TRUE(unit->damagePartHook(19, 500, 0, 0)) << "kinds outside 20-24 address no part";
}

TEST(Gh15, theStoneTurnIsAUnitQuaternionForEveryDraw) {
    for (const ZeVector3& d :
         {ZeVector3(0.9f, 0.9f, 0.9f), ZeVector3(0.99f, 0.5f, 0.2f), ZeVector3(0.1f, 0.2f, 0.3f),
          ZeVector3(0.0f, 0.0f, 0.0f), ZeVector3(0.999f, 0.999f, 0.999f)}) {
        const ZeQuaternion q = uGh15::makeStoneQuat(d.x, d.y, d.z);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f) << d.x;
        // The squares of 0.9, 0.9 and 0.9 add up to 2.43, more than a unit quaternion can hold, so
        // the draws have to be scaled down and nothing is left for w. For 0.1, 0.2 and 0.3 the sum
        // is 0.14, and only the unit length is required.
        if (d.x * d.x + d.y * d.y + d.z * d.z > 1.0f) {
            EXPECT_EQ(q.w, 0.0f) << d.x;
        }
    }
}

TEST_F(Gh15Test, onlyABossDropsStonesWhileItSwims) {
    for (bool isBoss : {false, true}) {
        // The two arms have different pointer types, so one is converted to the base pointer by
        // hand; the conditional operator then has a common type.
        std::unique_ptr<uGh15> unit = isBoss ? std::unique_ptr<uGh15>(creature<uGh40>()) : creature();
        setAct(*unit, 1, 66);
        // Thirty-one calls are enough for one stone and too few for a second, so the count shows
        // that stones come at an interval and not on each frame.
        for (u32 frame = 0; frame < 31; ++frame)
            unit->modeHandler1();
        EXPECT_EQ(countStones(unit.get()), isBoss ? 1u : 0u) << isBoss;
    }
}

TEST_F(Gh15Test, theHiddenCreatureHoldsItsRootWhileTheSwimmerFollowsIt) {
    // Both actions play motion 63, so the motion number cannot tell them apart; the attribute that
    // ignores the root movement is what keeps the hidden creature in place.
    for (const auto& [action, isRootHeld] : {std::pair{u8(65), true}, std::pair{u8(66), false}}) {
        auto unit = creature();
        setAct(*unit, 1, action);
        unit->modeHandler1();
        EXPECT_EQ(unit->getMotion(0).mMotionNo, 63) << int(action);
        EXPECT_EQ((unit->getMotion(0).mAttr & uModel::Motion::AttrNoRoot) != 0, isRootHeld) << int(action);
    }
}

TEST_F(Gh15Test, theHiddenRollEndsOnFifteenFramesOfContactElseAfter900) {
    for (bool isBlocked : {true, false}) {
        auto unit = creature();
        setAct(*unit, 1, 16);
        unit->mAppearRno = 0;
        u32 frames = 0;
        // The limit of 2000 stands well above the expected 900, so a roll that does not end fails
        // the frame count instead of hanging the run.
        while (unit->mAppearRno < 2 && frames < 2000) {
            // The contact count is written before every call so that each frame sees the same
            // answer. The roll needs its contact to last, and a single write would not guarantee
            // that.
            unit->mObjAdj.mAdjNum = isBlocked ? 1 : 0;
            unit->actAppearRollA();
            ++frames;
        }
        if (isBlocked) {
            EXPECT_EQ(frames, 15u);
            // Contact sends the roll straight to step 3, past step 2, where the roll that runs out
            // of time ends. The loop leaves at either, as it only asks for step 2 or more.
            EXPECT_EQ(unit->mAppearRno, 3);
        } else {
            EXPECT_EQ(frames, 900u);
            EXPECT_EQ(unit->mAppearRno, 2);
        }
        EXPECT_FALSE(unit->mIsAppearRolling);
    }
}

TEST_F(Gh15Test, crawlingWithoutAHitStraightensAndWalksAtSix) {
    auto unit = creature();
    // These are the sine and cosine of the half angle, so the creature starts pitched by 0.4
    // radians about x.
    const f32 s = std::sin(0.2f), c = std::cos(0.2f);
    unit->setQuat(ZeQuaternion(s, 0.0f, 0.0f, c));
    unit->crawlMove();
    // There is no floor yet, so the probe finds nothing. In that case the pitch must shrink and
    // the jump state must change to falling.
    EXPECT_LT(std::fabs(unit->getQuat().x), s) << "pitched back toward upright";
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseFall));
    const ZeVector3 forward = quatToMatrix(unit->getQuat()).row(2);
    // The speed of 6 runs along the creature's own forward axis, so a pitched creature covers less
    // ground: the horizontal part is 6 times the horizontal length of that axis. The axis is read
    // after crawlMove because the move turns the creature first.
    EXPECT_NEAR(std::hypot(unit->mSpd.x, unit->mSpd.z), 6.0f * std::hypot(forward.x, forward.z), 1e-4f);
    // Ground ahead tilts the creature onto it and clings.
    addFloor(0.0f);
    auto clinging = creature();
    // Standing 50 above the floor and pitched by one radian, the creature has ground within its
    // probe. The jump state then has to be off, as clinging is not falling.
    clinging->setPos(ZeVector3(0.0f, 50.0f, 0.0f));
    clinging->setQuat(ZeQuaternion(std::sin(0.5f), 0.0f, 0.0f, std::cos(0.5f)));
    const ZeQuaternion before = clinging->getQuat();
    clinging->crawlMove();
    EXPECT_EQ(clinging->mJump.mRno, u32(cJump::PhaseOff));
    EXPECT_NE(clinging->getQuat().x, before.x);
}

TEST_F(Gh15Test, theBossRecoversFromAFallAndTakesNoHitsWhileDying) {
    auto boss = creature<uGh40>();
    // The limit is a height of 1150 and is itself still allowed: 1149 sends the boss to the
    // recovery position, while 1150 leaves it alone. The old position is moved along, so no leap
    // remains between the two.
    boss->setPos(ZeVector3(10.0f, 1149.0f, 20.0f));
    boss->update();
    EXPECT_EQ(boss->getPos(), uGh40::kRecoveryPos);
    EXPECT_EQ(boss->mOldPos, uGh40::kRecoveryPos);
    boss->setPos(ZeVector3(10.0f, 1150.0f, 20.0f));
    boss->update();
    EXPECT_EQ(boss->getPos(), ZeVector3(10.0f, 1150.0f, 20.0f));

    setAct(*boss, 4, 64);
    for (u32 frame = 0; frame < 100; ++frame) {
        // Clearing the timer before each call shows that the handler renews it every frame. A
        // value set once at the start of the death would fail on the second frame.
        boss->mMutekiTimer = 0.0f;
        boss->modeHandler4();
        EXPECT_GE(boss->mMutekiTimer, 2.0f) << frame;
    }
    EXPECT_EQ(boss->mFreezeRadius, 1200.0f) << "frozen after 90 frames";
    EXPECT_EQ(boss->mFreezeTimeMax, 210.0f);
    EXPECT_TRUE(boss->mStatus & 0x4);
}

TEST_F(Gh15Test, theVanishCountsOneKillAndEndsAfter120Frames) {
    auto boss = creature<uGh40>();
    sInfoManager* info = sInfoManager::spInstance;
    ASSERT_NE(info, nullptr);
    // The info manager is shared, so the case works with the change in the number of kills and not
    // with its absolute value.
    const u32 kills = info->mKillNum;
    EXPECT_EQ(boss->getIntactMask(), uGh40::kIntactMaskAll);
    boss->setPartsBreak(3, true);
    // Breaking part 3 takes out bit 3, worth 8, and leaves bits 0, 1, 2 and 4, which is 0x17.
    EXPECT_EQ(boss->getIntactMask(), 0x17u);
    setAct(*boss, 4, 65);
    boss->modeHandler4();
    // Two separate flags are involved: the vanish takes the boss out of the one and must leave
    // isDrawEnable true. The object adjuster is put to sleep in the same first call.
    EXPECT_FALSE(boss->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(boss->isDrawEnable());
    EXPECT_TRUE(boss->mObjAdj.mSleep);
    u32 frames = 0;
    // The first call above is the setup step, so the 120 frames are counted from the next one. The
    // loop stops as soon as the number of kills changes.
    while (info->mKillNum == kills && frames < 200) {
        boss->modeHandler4();
        ++frames;
    }
    EXPECT_EQ(frames, 120u);
    EXPECT_EQ(info->mKillNum, kills + 1);
}

TEST_F(Gh15Test, theRoarWaitsForAnyCharacterWithin1300) {
    auto boss = creature<uGh40>();
    setAct(*boss, 2, 64);
    // Step 3 is where theEntranceDropsStonesEvery30FramesUntilItLands leaves the boss after
    // landing; this case starts there without playing the fall.
    boss->mRno3 = 3;
    auto* other = new uGh15;
    // The other creature has to stand in the character line, as that is where the boss searches.
    // It is held by a raw pointer and taken out again at the end, unlike the units made by
    // creature().
    ASSERT_TRUE(sUnit::spInstance->addUnit(kCharacterLine, other));
    other->setState(cUnit::StateAlive);
    other->setPos(ZeVector3(0.0f, 0.0f, 1400.0f));
    boss->modeHandler2();
    EXPECT_EQ(boss->mRno3, 3) << "nobody near";
    // The boss keeps its initial position throughout, so only the distance of the other changes:
    // 1400 lies outside the reach of 1300 and 1200 inside.
    other->setPos(ZeVector3(0.0f, 0.0f, 1200.0f));
    boss->modeHandler2();
    EXPECT_EQ(boss->mRno3, 4);
    remove(other);
}

TEST_F(Gh15Test, theBossSetsItsEventBitOnItsOwnStage) {
    for (const auto& [word, isSet] : {std::pair{0x00011100u, true}, std::pair{0x00022300u, false}}) {
        // Both passes use the same main object. Without clearing the word, the bit set on the
        // first stage would still be there on the second.
        mpMain->mMissionEventFlag[uGh40::kBossEventWord] = 0;
        aVelderGame::mMissionStageNo = word;
        auto boss = creature<uGh40>();
        boss->initRoutine();
        EXPECT_EQ((mpMain->mMissionEventFlag[uGh40::kBossEventWord] & uGh40::kBossEventBit) != 0, isSet);
        // The boss has a scale of 1.2 on both stages, so its size does not depend on the stage
        // number as that of the plain creature does.
        EXPECT_EQ(boss->getScale(), ZeVector3(1.2f, 1.2f, 1.2f));
    }
}

TEST_F(Gh15Test, badStepsAndMissingDataAreSkipped) {
    // No hit set and no model: the part break drops at the position, the shots start there.
    auto bare = std::make_unique<uGh15>();
    bare->setState(cUnit::StateAlive);
    bare->setPos(ZeVector3(5.0f, 6.0f, 7.0f));
    bare->mIsPartsBreakReq[4] = true;
    uOm::clearSpawnLog();
    bare->breakParts();
    ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
    // With no joint to take a place from, the drop has to fall back to the unit's own position.
    EXPECT_EQ(uOm::getSpawnCall(0).mPosition, ZeVector3(5.0f, 6.0f, 7.0f));
    // A null node and a unit without a model have nothing to place effects on. These calls carry
    // no expectation of their own; returning normally is what is checked.
    bare->onHit(nullptr);
    bare->onHitAlt(nullptr);
    bare->spawnShockWave0();
    bare->spawnShockWave1();
    bare->renewRollAttackId();
    EXPECT_TRUE(bare->damagePartHook(0x1FF, 100, 0, 0)) << "a kind's high bits are kept apart";
    // Step words past every routine's steps end nowhere and read no table.
    for (u8 action : {16, 17, 64, 65, 66, 67}) {
        auto unit = creature();
        setAct(*unit, 1, action);
        // Both step counters are set far past the steps used elsewhere in these cases. A handler
        // that indexed a table with them unchecked would read beyond its end, so three frames have
        // to pass without one being used that way.
        unit->mRno3 = 200;
        unit->mAppearRno = 250;
        for (u32 frame = 0; frame < 3; ++frame)
            unit->modeHandler1();
    }
    auto boss = creature<uGh40>();
    for (u8 mode : {2, 4}) {
        setAct(*boss, mode, 64);
        boss->mRno3 = 99;
        // Goes through runMode instead of a handler, so the choice of the handler by mode is
        // covered together with the bad step.
        boss->runMode();
    }
}

TEST_F(Gh15Test, aHitThatBreaksAPartPlaysThatPartsEffectAndSounds) {
    using Plays = std::vector<std::pair<const cResource*, s32>>;
    // The pairs are ordered by resource address, which differs from run to run, so the expected
    // list is sorted in the same way before comparing. The order of playing is therefore not
    // checked.
    const auto sorted = [](Plays plays) {
        std::sort(plays.begin(), plays.end());
        return plays;
    };
    writeEffects({25, 171, 172});
    // The banks are just large enough for the highest number played from them: 91 entries reach
    // number 90, and 113 entries reach 112.
    const rSoundRequest* own = writeSound("GH\\GH_1500\\GH_1500", 91);
    const rSoundRequest* common = writeSound(uGharl::kCommonBank, 113);
    cResMan set;
    ASSERT_TRUE(set.create(0) && set.setSe("GH\\GH_1500\\GH_1500", 0) &&
                set.setSe(uGharl::kCommonBank, uGharl::kCommonSoundSlot));
    auto unit = creature();
    // The unit points at a local resource set that it does not own, which is why the unit is
    // destroyed before the set is released at the end.
    unit->mpResMan = &set;
    ASSERT_NE(unit->mHit.mpDmgInfo, nullptr);
    // onHit reads the place and node of the blow from the hit set's damage record, so the record
    // is filled as a real hit on node 22 would leave it.
    unit->mHit.mpDmgInfo->Flag = true;
    unit->mHit.mpDmgInfo->NodeNo = 22;
    unit->mHit.mpDmgInfo->DmgPos = ZeVector3(10.0f, 20.0f, 30.0f);
    unit->mMomentFlag |= uGh15::kMomentPartBroken;
    takeSounds();
    unit->onHit(unit->mHit.getNode(22));
    EXPECT_TRUE(takeEffects().empty()) << "a node without a joint places nothing";
    EXPECT_TRUE(takeSounds().empty());
    // Joint 0 is the one thing changed between the two calls, so the effects and sounds that now
    // appear depend on the node having a joint.
    unit->mHit.getNode(22)->mJnt0 = 0;
    unit->onHit(unit->mHit.getNode(22));
    auto effects = takeEffects();
    std::sort(effects.begin(), effects.end());
    std::vector<std::string> expected{effectFile(25), effectFile(171)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(effects, expected);
    EXPECT_EQ(takeSounds(), sorted({{own, 90}, {common, 5}, {common, 112}}));
    unit->mMomentFlag &= ~uGh15::kMomentPartBroken;
    unit->onHit(unit->mHit.getNode(23));
    EXPECT_TRUE(takeEffects().empty()) << "no part broke: the plain hit effect";
    // Common sound 112 plays for either kind of hit. The creature's own sound 90 and common sound
    // 5 belong to the broken part, and a plain hit has common sound 13 instead.
    EXPECT_EQ(takeSounds(), sorted({{common, 13}, {common, 112}}));
    unit.reset();
    set.release();
}

TEST_F(Gh15Test, aPlayersFootVibratesThePadAndItsStepsInLavaSplash) {
    writeEffects({0x4000197, 0x400018E});
    const rSoundRequest* magma = writeSound("MT\\MT_MAGMA\\MT_MAGMA", 9);
    auto other = creature();
    // Kind 7 is a foot. The same request goes to a plain creature and to a player's one: the first
    // must fill only the request tied to a place, the second only the direct one.
    other->onEffectRequested(7, ZeVector3(), ZeVector3(0.0f, 1.0f, 0.0f), 0);
    EXPECT_EQ(other->mPadRequest.mActive, 0);
    EXPECT_EQ(other->mPadRequestAt.mActive, 1) << "another's foot shakes from where it lands";
    auto player = creature<uGhA3>();
    player->mControlStatus = uCharacter::ControlPlayer;
    // No resources are bound in this case, so the vibration table is attached by hand; the start
    // value checked below comes from it.
    player->mpGhPadVib = uGharl::getPadVibTable(0xA3);
    player->onEffectRequested(7, ZeVector3(), ZeVector3(0.0f, 1.0f, 0.0f), 0);
    EXPECT_EQ(player->mPadRequestAt.mActive, 0);
    EXPECT_EQ(player->mPadRequest.mActive, 1);
    EXPECT_EQ(player->mPadRequest.mStart, 10000) << "the creature's own FOOT entry";
    takeSounds();
    player->onStepTick();
    EXPECT_TRUE(takeEffects().empty()) << "off the lava a step splashes nothing";
    EXPECT_TRUE(takeSounds().empty());
    // The lava flag is the only change from the silent step before, so the splash and the sound
    // follow from it.
    player->mUCharFlag0 |= uCharacter::Flag0Lava;
    player->onStepTick();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x4000197)});
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{magma, 2}}));
    auto plain = creature();
    plain->mUCharFlag0 |= uCharacter::Flag0Lava;
    plain->onStepTick();
    EXPECT_TRUE(takeEffects().empty()) << "the plain form's steps keep the base's silence";
}

TEST_F(Gh15Test, footEffectsByFootActionAndControl) {
    struct Case {
        u32 mKind;
        u8 mMode, mAction;
        u16 mRequest;
        s32 mId;
    };
    // Kinds 7 and 29 are feet and kind 8 is not. Modes and actions can silence a foot either when
    // running, as actions 7 and 20 do, or when merely requested. The last two rows are neighbours:
    // request 0x1501 silences the foot, 0x1601 does not.
    for (const Case& c :
         {Case{7, 0, 0, uCharacter::kNoAction, 0x4000096}, Case{29, 0, 0, uCharacter::kNoAction, 0x4000096},
          Case{8, 0, 0, uCharacter::kNoAction, -1}, Case{7, 1, 7, uCharacter::kNoAction, -1},
          Case{7, 1, 20, uCharacter::kNoAction, -1}, Case{7, 0, 0, u16(4 | (14 << 8)), -1},
          Case{7, 0, 0, u16(0 | (149 << 8)), -1}, Case{7, 0, 0, u16(1 | (21 << 8)), -1},
          Case{7, 0, 0, u16(1 | (22 << 8)), 0x4000096}}) {
        auto unit = creature();
        // Foot effects exist only in the update routine. Without this line every row would give
        // -1, as the fresh unit after the loop does.
        unit->mRno0 = uCharacter::RoutineUpdate;
        setAct(*unit, c.mMode, c.mAction);
        unit->mActReqNo = c.mRequest;
        EXPECT_EQ(unit->getEffectId(c.mKind), c.mId) << c.mKind << " " << int(c.mAction) << " " << c.mRequest;
    }
    auto unit = creature();
    EXPECT_EQ(unit->getEffectId(7), -1) << "not before the update routine";
    EXPECT_EQ(unit->getDownEffectId(0), 0x40000FF);
    EXPECT_EQ(unit->getFootEffectScale(), 400.0f);
    EXPECT_EQ(unit->getDownEffectRange(), 1400.0f);
}

TEST_F(Gh15Test, theFootstepGroundEffectReachesAsFarAsEachCreatureSays) {
    constexpr u32 kEventDown = 1u << 3, kEventDown2 = 1u << 4;
    writeEffects({0x4000039, 0x40000FE, 0x40000FF, 0x4000100});
    addFloor(0.0f, 0x2000);
    const struct {
        const char* mpName;
        std::function<std::unique_ptr<uFighter>()> mMake;
        u32 mBits;
        u32 mJoint;  // the footstep's joint; the others stand high above the floor
        f32 mReach;
        std::vector<u32> mEffects;  // one per effect requested
    } kCases[] = {
        {"the creature's own footstep", [] { return creature<uGh04>(); }, kEventDown, 0, 70.0f, {0x4000039}},
        {"the giant creature's longer reach",
         [] { return creature<uGh10>(); },
         kEventDown,
         0,
         200.0f,
         {0x4000039}},
        {"the rolling creature", [] { return creature<uGh09>(); }, kEventDown, 0, 800.0f, {0x40000FE}},
        {"the lava creature", [] { return creature<uGh15>(); }, kEventDown, 0, 1400.0f, {0x40000FF}},
        {"the flying creature's second footstep",
         [] { return creature<uGh08>(); },
         kEventDown2,
         2,
         70.0f,
         {0x4000100}},
        {"the flying creature's both footsteps",
         [] { return creature<uGh08>(); },
         kEventDown | kEventDown2,
         2,
         70.0f,
         {0x4000100, 0x4000100}},
        {"no footstep bit", [] { return creature<uGh10>(); }, 1u << 5, 0, 200.0f, {}},
    };
    for (const auto& c : kCases) {
        // Each reach is tried from 10 below and 10 above: a reach of 70 is tested at heights 60
        // and 80. That pins the value without depending on how an exact hit on the limit is
        // rounded.
        for (const f32 height : {c.mReach - 10.0f, c.mReach + 10.0f}) {
            SCOPED_TRACE(std::string(c.mpName) + " at " + std::to_string(height));
            // Joint and height are part of the name, so a later pass does not get a model with
            // other offsets under the same path.
            const std::string model =
                "model\\gh\\foot" + std::to_string(c.mJoint) + "_" + std::to_string(int(height));
            // The other joints stand 5000 up, above the longest reach of 1400, so an effect can
            // come only from the joint under test. With 0xFF as parent, each offset counts from
            // the unit itself.
            std::vector<ZeVector3> offsets(3, ZeVector3(0.0f, 5000.0f, 0.0f));
            offsets[c.mJoint] = ZeVector3(0.0f, height, 0.0f);
            writeJointModel(model, std::vector<u8>(3, 0xFF), offsets);
            std::unique_ptr<uFighter> unit = c.mMake();
            ASSERT_TRUE(unit->loadModel(model.c_str()));
            // The footstep is measured from the joint's world position, so the matrices have to be
            // computed before downEffect runs.
            unit->updateWorldMatrix();
            unit->mMotPrevSeqTri[1] = c.mBits;
            unit->downEffect();
            std::vector<std::string> expected;
            if (height < c.mReach) {
                // One effect is expected for each footstep bit, so the case with both bits wants
                // the same file twice. Above the reach the list stays empty, and so it does at
                // both heights for the case whose bit is no footstep.
                for (u32 id : c.mEffects)
                    expected.push_back(effectFile(id));
            }
            EXPECT_EQ(takeEffects(), expected);
        }
    }
}

TEST_F(Gh15Test, thePlayersFormLandsWithTheLavaSplash) {
    writeEffects({0x4000196, 0x4000091});
    struct Case {
        s32 mMaterial;
        u32 mEffect;
    };
    // Material 19 brings the lava splash for uGhA3, and material 3 the ordinary landing. The plain
    // creature, tried on 19 afterwards, shows that the material alone is not enough.
    for (const Case& c : {Case{19, 0x4000196}, Case{3, 0x4000091}}) {
        auto player = creature<uGhA3>();
        // The landing counts as one only in the ground phase, so the jump state is set along with
        // the material.
        player->mJump.mRno = cJump::PhaseGround;
        player->mScrAdj.mFloorMaterial = c.mMaterial;
        player->spawnRollLanding();
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(c.mEffect)}) << c.mMaterial;
    }
    auto plain = creature();
    plain->mJump.mRno = cJump::PhaseGround;
    plain->mScrAdj.mFloorMaterial = 19;
    plain->spawnRollLanding();
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(0x4000091)})
        << "the plain form keeps its landing";
}

TEST_F(Gh15Test, withoutRoomForItsBlastsTheCreatureFiresNothingAndGoesOn) {
    auto unit = creature();
    const struct {
        const char* mName;
        // A member pointer lets both ways of firing run through the same steps; the number beside
        // it is how many blasts one call makes when there is room.
        void (uGh15::*mFire)();
        size_t mBlasts;
    } cases[] = {{"shock wave", &uGh15::spawnShockWave0, 1}, {"roll", &uGh15::spawnRollHitShells, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        {
            // The effect heap stays full only as long as this object lives. The inner block ends
            // it before the second shot, which has to succeed on the same unit.
            ZeFullHeap full(ZeHeapSlot::Effect);
            (unit.get()->*c.mFire)();
        }
        EXPECT_TRUE(unitsOf<uShellEffectA3>(kShellLine).empty());
        (unit.get()->*c.mFire)();
        EXPECT_EQ(unitsOf<uShellEffectA3>(kShellLine).size(), c.mBlasts) << "with room";
        // Empties the shell line, so the next row counts its own blasts and not these.
        takeEffects(kShellLine);
    }
}

TEST_F(Gh15Test, eachVariantBindsItsOwnFiles) {
    // These are the 27 effect ids counted in sFiles15. The eight written after them bring the
    // total to the 35 of uGhA3.
    const std::initializer_list<u32> ids15 = {
        0x4000096, 0x40000FF, 0x75,      0x76,      0x2,       0x73,      0x400013A, 0x111,     0x112,
        0x19,      0xA9,      0xAA,      0xAB,      0xAC,      0xAD,      0x5000081, 0x4000094, 0x4000095,
        0x4000093, 0x4000091, 0x9000009, 0x7000017, 0xA000010, 0x8000028, 0xA000011, 0x8000029, 0x113};
    writeCommon();
    writeEffects(ids15);
    writeEffects({0x400011C, 0x400018A, 0x4000192, 0x4000193, 0x4000194, 0x4000195, 0x4000196, 0x4000197});
    writeSound("GH\\GH_1500\\GH_1500", 4);
    writeSound("GH\\GH_1500\\GH_A3", 4);
    // Only the variant model of 95 and the player's own motion and collision.
    writeModel("model\\gh\\gh15\\gh95", 30);
    writeMotion("motion\\gh\\gh15\\gh15");
    writeCollision("collision\\gh\\gh15\\gh15", 30);
    {
        // uGh95 has a model of its own but uses the motion and collision written under gh15, so it
        // can bind while uGh15 itself cannot.
        auto other = std::make_unique<uGh95>();
        EXPECT_TRUE(other->bindResources());
        auto plain = std::make_unique<uGh15>();
        EXPECT_FALSE(plain->bindResources()) << "no gh15 model";
        auto player = std::make_unique<uGhA3>();
        EXPECT_FALSE(player->bindResources()) << "no gha3 motion";
    }
    writeModel("model\\gh\\gh15\\gh15", 30);
    writeMotion("motion\\gh\\gha3\\gha3");
    writeCollision("collision\\gh\\gha3\\gha3", 30);
    {
        // The same class that was refused above must bind now, so the earlier failure may not
        // leave anything behind that blocks a second try.
        auto player = std::make_unique<uGhA3>();
        EXPECT_TRUE(player->bindResources());
    }
    // The units are destroyed at the end of their blocks, before these checks. A set that still
    // held an item here would have been bound more often than it was given back.
    EXPECT_EQ(uGh95::sResMan95.getItem(), nullptr) << "given back once";
    EXPECT_EQ(uGhA3::sResManA3.getItem(), nullptr);
}

TEST_F(Gh15Test, theEntranceDropsStonesEvery30FramesUntilItLands) {
    auto boss = creature<uGh40>();
    setAct(*boss, 2, 64);
    // The first call does the launch: it switches the hits off and starts the motion with the root
    // ignored. The frames counted below come after it.
    boss->modeHandler2();
    EXPECT_TRUE(boss->mHit.mSleep);
    EXPECT_EQ(boss->mJump.mRno, u32(cJump::PhaseOff));
    EXPECT_EQ(boss->getMotion(0).mMotionNo, 63);
    EXPECT_TRUE(boss->getMotion(0).mAttr & uModel::Motion::AttrNoRoot) << "the launch ignores the root";
    // The stones at 30 and 60 frames fix the two counts: 45 frames give one, and 30 more, 75 in
    // all, give two.
    for (u32 frame = 0; frame < 45; ++frame)
        boss->modeHandler2();
    EXPECT_EQ(boss->mRno3, 2) << "45 frames in the air";
    EXPECT_FALSE(boss->getMotion(0).mAttr & uModel::Motion::AttrNoRoot) << "the flight follows the root";
    EXPECT_EQ(countStones(boss.get()), 1u);
    for (u32 frame = 0; frame < 30; ++frame)
        boss->modeHandler2();
    EXPECT_EQ(countStones(boss.get()), 2u);
    // Stands in for the floor contact that the stage adjuster would report, as there is no stage
    // in this case.
    boss->mScrAdj.mHitFlag = 1;
    boss->modeHandler2();
    EXPECT_EQ(boss->mRno3, 3) << "landed";
    EXPECT_EQ(boss->mJump.mRno, u32(cJump::PhaseFall));
}

TEST_F(Gh15Test, theFrontAndBackJointsStandOnTheStageUnlessRolling) {
    addFloor(0.0f);
    // No joint has a parent, so moving joint 2 or 3 cannot carry others along, and each height can
    // be worked out from its own offset.
    std::vector<u8> parents(30, 0xFF);
    std::vector<ZeVector3> offsets(30, ZeVector3(0.0f, 500.0f, 0.0f));
    offsets[2] = ZeVector3(0.0f, -20.0f, 0.0f);
    offsets[3] = ZeVector3(0.0f, 30.0f, 300.0f);
    writeJointModel("model\\gh\\gh15\\feet", parents, offsets);
    for (bool isRolling : {false, true}) {
        auto unit = creature();
        ASSERT_TRUE(unit->loadModel("model\\gh\\gh15\\feet"));
        if (isRolling)
            setAct(*unit, 1, 7);
        // The order matters: afterTransform corrects matrices that are already built, and building
        // them again afterwards would lose the correction.
        unit->updateWorldMatrix();
        unit->afterTransform();
        ZeVector3 front, back;
        unit->getJointWorldPos(front, 2);
        unit->getJointWorldPos(back, 3);
        // From 100 below joint 2 to the floor is 120, limited to 100; from 160 below joint 3 it is 130.
        EXPECT_NEAR(front.y, isRolling ? -20.0f : 80.0f, 1e-3f) << isRolling;
        // Joint 3 goes from 30 up by 130 to 160, so the limit of 100 that stops joint 2 at -20 +
        // 100 = 80 does not hold for it. While rolling, both stay where the model puts them.
        EXPECT_NEAR(back.y, isRolling ? 30.0f : 160.0f, 1e-3f) << isRolling;
        EXPECT_NEAR(back.z, 300.0f, 1e-3f);
    }
    // A model without joint 3 keeps its joints.
    writeModel("model\\gh\\gh15\\one", 3);
    // Three joints are numbered 0 to 2, so the front joint exists and the back one does not. Joint
    // 2 has to stay put as well; the two are corrected together or not at all.
    auto unit = creature();
    ASSERT_TRUE(unit->loadModel("model\\gh\\gh15\\one"));
    unit->updateWorldMatrix();
    ZeVector3 before;
    unit->getJointWorldPos(before, 2);
    unit->afterTransform();
    ZeVector3 after;
    unit->getJointWorldPos(after, 2);
    EXPECT_EQ(after, before);
}

TEST_F(Gh15Test, theHomingRollAndTheSurfacingKeepTheirTimes) {
    auto homing = creature();
    setAct(*homing, 1, 17);
    u32 frames = 0;
    // Contact is not set here, so the homing roll runs for its full time of 600 frames, against
    // 900 for the other roll.
    while (homing->mAppearRno < 2 && frames < 1000) {
        homing->actAppearRollB();
        ++frames;
    }
    EXPECT_EQ(frames, 600u);
    EXPECT_FALSE(homing->mIsAppearRolling);

    auto surfacing = creature();
    setAct(*surfacing, 1, 67);
    // Counts the frames to a given step from wherever the creature now is, so each result is the
    // length of one phase. The limit of 1000 ends a phase that would not finish.
    const auto runUntil = [&](u8 step) {
        u32 n = 0;
        while (surfacing->mAppearRno < step && n < 1000) {
            surfacing->modeHandler1();
            ++n;
        }
        return n;
    };
    EXPECT_EQ(runUntil(2), 90u) << "hidden";
    EXPECT_TRUE(surfacing->mIsAppearRolling);
    EXPECT_EQ(surfacing->getLavaDamage(), 0.0f);
    EXPECT_EQ(runUntil(3), 300u) << "swimming";
    // Coming up ends the rolling state, which the damage filters depend on, and the creature is
    // marked busy in the same step.
    EXPECT_FALSE(surfacing->mIsAppearRolling);
    EXPECT_TRUE(surfacing->mStatus & uGharl::kStatusBusy);
}

}  // namespace
