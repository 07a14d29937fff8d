/*
 * Drives the core, its arms and the creatures it breeds by hand: a test writes the routine fields
 * (mRno1 the mode, mRno2 the action, mRno3 the step), calls a handler or update, and reads back
 * what changed. The core and arms belong to the test, while bred creatures, shells, remains and
 * debris go on the lines of sUnit and are found by walking them. Core and arms refer to each other
 * by raw pointer, so both ends must be set and cleared together. Flags in sVelderMain, the defeat
 * count in sInfoManager and the current area outlive a test, so tests restore them or compare with
 * a value read beforehand.
 */
#include "uGh1A.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "ZePropertyTable.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cMissionBase.h"
#include "cObjSetControl.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sVelderMain.h"
#include "uGh01.h"
#include "uGh05.h"
#include "uGh18.h"
#include "uOmBossDieIce.h"
#include "uOmRgParts.h"
#include "uShellModelBB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

/// The core and its arms, set up without their first frame and on no line; the creatures they spawn are
/// removed after each test.
class Gh1ATest : public GharlResourceTest {
protected:
    // The arms are owned by the fixture and not by a unit line, so they are dropped here, apart
    // from removeCharacters. A core made in a test body is a local and is already destroyed when
    // this runs.
    void TearDown() override {
        for (auto& arm : mArms)
            arm.reset();
        removeCharacters();
        GharlResourceTest::TearDown();
    }
    /// A live core set up without its first frame; its own arms are not spawned.
    static std::unique_ptr<uGh1A> core() {
        // The caller owns the unit and must call its handlers itself. mpArm stays empty until
        // giveArms or the test fills it.
        auto unit = std::make_unique<uGh1A>();
        unit->setState(cUnit::StateAlive);
        unit->mGroup = uCharacter::GroupCreature;
        unit->mId = 0x1A;
        unit->setControlStatus(uCharacter::ControlEnemy);
        unit->mAreaGroup = 2;
        return unit;
    }
    /// `n` live arms hung on `unit`.
    void giveArms(uGh1A& unit, u32 n) {
        // Walks all the slots, not just the first `n`, so a second call with a smaller `n` also
        // removes the arms left over from the first.
        for (u32 i = 0; i < uGh1A::kArmNum; ++i) {
            mArms[i].reset();
            // The reset above freed the arm this slot may still point to, so the slot is cleared
            // even when a new arm follows.
            unit.mpArm[i] = nullptr;
            if (i >= n)
                continue;
            mArms[i] = std::make_unique<uGh1B>();
            mArms[i]->setState(cUnit::StateAlive);
            // The link is made in both directions: the arm reads its core through mpGh1A, and the
            // core reads its arms through mpArm.
            mArms[i]->mpGh1A = &unit;
            mArms[i]->mKind = u8(i);
            unit.mpArm[i] = mArms[i].get();
        }
        // Lets the core take note of its new arms before the test looks at it. A test that changes
        // an arm later has to call this again itself.
        unit.updateCollision();
    }
    // The arm starts with no core; a test that needs one sets mpGh1A. `kind` is 0 or 1 and decides
    // which motion of a left and right pair the arm plays.
    std::unique_ptr<uGh1B> arm(u8 kind) {
        auto unit = std::make_unique<uGh1B>();
        unit->setState(cUnit::StateAlive);
        unit->mGroup = uCharacter::GroupCreature;
        unit->mId = 0x1B;
        unit->mKind = kind;
        return unit;
    }

    // The core holds plain pointers to these, so a test that resets an entry must also null the
    // matching mpArm before the core runs again.
    std::unique_ptr<uGh1B> mArms[uGh1A::kArmNum];
};

// Pins the values that a newly constructed core and arm carry, before any frame has run. A change
// to the records, tables or property pages shows up here first.
TEST_F(Gh1ATest, theRecordsTablesAndPages) {
    auto unit = core();
    EXPECT_EQ(unit->mLifeMax, 24000.0f);
    EXPECT_EQ(unit->mEnergyMax, 2000.0f);
    EXPECT_EQ(unit->mGenerationGh01MaxNum, 12);
    EXPECT_EQ(unit->mGenerationGh05MaxNum, 3);
    EXPECT_EQ(unit->mActiveGeneratorNum, 2u);
    EXPECT_EQ(unit->mBulletNum, 8u);
    EXPECT_EQ(unit->mBulletRange, 1600.0f);
    EXPECT_EQ(unit->mBodyFade, 1.0f);
    EXPECT_EQ(unit->mGhLightMapScaleNum, 10u);
    EXPECT_EQ(unit->getBlendNum(), 2u);
    EXPECT_EQ(unit->mScrAdj.mRadius, 100.0f);
    EXPECT_EQ(unit->mpAtkParamList[0].Point, 650);
    EXPECT_EQ(unit->mpAtkParamList[1].Point, 50);
    EXPECT_TRUE(unit->mIsDieForceCarbon);
    EXPECT_EQ(unit->getPartsNum(), 2u);
    EXPECT_EQ(unit->getDieFadeValueCarbon(), 3.0f);
    EXPECT_FALSE(unit->acceptsHitBack());
    EXPECT_EQ(uGh1A::sFiles.mOtherNum, 4u);
    EXPECT_EQ(uGh1A::sEffectIds[0], 0xBBu);
    EXPECT_EQ(uGh1A::sEffectIds[19], 0x0500014Du);
    EXPECT_EQ(uGh1A::sArmRecord[1].mPosition[0], 15000.0f);
    EXPECT_EQ(uGh1A::sArmRecord[0].mId, 0x1B);
    EXPECT_EQ(uGh1A::sBreedRecord[uGh1A::BreedGh25].mId, 0x25);
    EXPECT_EQ(uGh1A::sPath[0][22].mOffset.y, 12000.0f);
    EXPECT_EQ(uGh1A::sPath[0][23].mCommand, -1);
    EXPECT_EQ(uGh1A::sPath[4][3].mCommand, 1);

    // The page is compared as one string, so the order of the properties and the empty names
    // between commas matter as much as the names.
    EXPECT_EQ(propertyNamesFrom(*unit, "Gh1A"),
              "Gh1A,Gh1A Param,mGenerationGh01Num,mGenerationGh01MaxNum,mGenerationGh05Num,"
              "mGenerationGh05MaxNum,mActiveGeneratorNum,mpArm,mBulletType,mBulletNum,"
              "mBulletRange,mGh01Type,mIsCore,,mResMan,,");
    auto limb = arm(0);
    EXPECT_EQ(propertyNamesFrom(*limb, "Gh1B"),
              "Gh1B,Gh1B Param,mWaitBlendAdd,mWaitBlendDanger,mDownTime,mpGh1A,mIsCore,"
              "mIsRecoverOK,,mResMan,,");
    // Both calls below fill the same two arrays, so the core's names have to be checked before the
    // arm's overwrite them.
    uCharacter::MotSeqName sequence[uCharacter::kMotSeqNameNum];
    uCharacter::MotSeqName event[uCharacter::kMotSeqNameNum];
    unit->getMotSeqNames(sequence, event);
    EXPECT_STREQ(sequence[0].mpName, "CORE ON");
    limb->getMotSeqNames(sequence, event);
    EXPECT_STREQ(sequence[0].mpName, "ATK HIT");
    EXPECT_EQ(limb->mLifeMax, 3600.0f);
    EXPECT_EQ(limb->getPartsNum(), 1u);
    EXPECT_EQ(limb->getDieFadeValueCarbon(), 2.8f);
    EXPECT_EQ(limb->mpAtkParamList[3].Point, 500);
    EXPECT_TRUE(limb->mUCharFlag0 & (1u << 30));
}

// The three cases fit a cap of mGenerationGh05MaxNum less the live arms: 3 - 2 = 1, 3 - 1 = 2 and
// 3 - 0 = 3.
TEST_F(Gh1ATest, theWalkersBredAtOnceAreCappedByTheLiveArms) {
    const struct {
        u32 mArms;
        s32 mBred;
    } cases[] = {{2, 1}, {1, 2}, {0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mArms);
        auto unit = core();
        giveArms(*unit, c.mArms);
        EXPECT_EQ(unit->countLiveArms(), c.mArms);
        s32 bred = 0;
        for (u32 i = 0; i < 5; ++i) {
            // Alternates the two walker kinds and the two launchers, because both kinds draw on
            // the single count mGenerationGh05Num. With one arm, tries 0 and 1 succeed and tries 2
            // to 4 return null.
            uCharacter* made = unit->breed(i % 2 ? uGh1A::BreedGh25 : uGh1A::BreedGh05, i % 2);
            if (made) {
                EXPECT_EQ(made->mpGenerator, unit.get());
                ++bred;
            }
        }
        EXPECT_EQ(bred, c.mBred);
        EXPECT_EQ(unit->mGenerationGh05Num, c.mBred);
        // A bred walker that ends gives its place back to the core's own count.
        uGh05* walker = nullptr;
        // The walkers may be on any line, so all are searched. `!walker` in both loop conditions
        // stops the search at the first match.
        for (u32 line = 0; line < sUnit::kLineNum && !walker; ++line) {
            for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u && !walker; u = u->getNext()) {
                // zeCast gives null for a unit of another class, so the generator is read only
                // after `w` is known to be set.
                auto* w = zeCast<uGh05>(u);
                walker = w && w->mpGenerator == unit.get() ? w : nullptr;
            }
        }
        ASSERT_NE(walker, nullptr);
        // The walker handles its own end in updateCollision and lowers the count of the core it
        // finds through mpGenerator, for example from 3 to 2. The winged count must stay at 0.
        walker->mMomentFlag |= uGh05::kMomentEnd;
        walker->updateCollision();
        EXPECT_EQ(unit->mGenerationGh05Num, c.mBred - 1);
        EXPECT_EQ(unit->mGenerationGh01Num, 0);
        // Clears the walkers while the core they point to is still alive; the next case builds a
        // new one.
        removeCharacters();
    }
}

// Mouth index and launcher index are the same number: breaking mouth 0 blocks breeding from
// launcher 0 and leaves launcher 1 working.
TEST_F(Gh1ATest, aBrokenMouthBreedsNothingUntilItHasGrownBackAndShows) {
    mpMain->setDelta(1.0f);
    auto unit = core();
    // breakParts acts on this request and clears it, so one request breaks the mouth once.
    unit->mIsPartsBreakReq[0] = true;
    unit->breakParts();
    EXPECT_EQ(unit->mMouthState[0], uGh1A::MouthBreaking);
    EXPECT_FALSE(unit->mIsPartsBreakReq[0]);
    u32 frames = 0;
    // With the delta at 1, each updateWorldMatrix is one frame of the mouth's recovery. Both
    // conditions are needed, since the mouth may breed only when it is whole again and also
    // visible.
    while (!unit->isMouthShown(0) || unit->mMouthState[0] != uGh1A::MouthWhole) {
        unit->updateWorldMatrix();
        ++frames;
        // Tries to breed once early and once late in the recovery; a creature made at either
        // moment would mean the mouth opened too soon.
        if (frames == 100 || frames == 1500) {
            EXPECT_EQ(unit->breed(uGh1A::BreedGh01, 0), nullptr) << frames;
        }
        // Ends the test if the mouth never recovers, which would otherwise loop for ever.
        ASSERT_LT(frames, 2000u);
    }
    // The recovery has to take between 1500 + 30 = 1530 and 15 + 1500 + 30 + 2 = 1547 frames.
    EXPECT_GE(frames, 1500u + 30u);
    EXPECT_LE(frames, 15u + 1500u + 30u + 2u);
    EXPECT_NE(unit->breed(uGh1A::BreedGh01, 0), nullptr);
    EXPECT_EQ(unit->mGenerationGh01Num, 1);
    EXPECT_EQ(unit->mCharParam.mPartsLife[0], uGh1A::sParam.mPartsLife[0]) << "regrown whole";
    EXPECT_NE(unit->breed(uGh1A::BreedGh01, 1), nullptr) << "the other mouth was never broken";
}

// Types 1 to 4 run from one side of the target to the other, mBulletRange (1600) each way. For
// type 1, x goes from 100 - 1600 = -1500 to 100 + 1600 = 1700; types 3 and 4 are the two
// diagonals.
TEST_F(Gh1ATest, volleysSweepEvenlyAcrossTheRangeByType) {
    auto unit = core();
    unit->mTargetPos = ZeVector3(100.0f, 50.0f, -200.0f);
    const struct {
        u32 mType;
        ZeVector3 mStart, mEnd;
    } cases[] = {{1, {-1500.0f, 50.0f, -200.0f}, {1700.0f, 50.0f, -200.0f}},
                 {2, {100.0f, 50.0f, 1400.0f}, {100.0f, 50.0f, -1800.0f}},
                 {3, {-1500.0f, 50.0f, 1400.0f}, {1700.0f, 50.0f, -1800.0f}},
                 {4, {1700.0f, 50.0f, 1400.0f}, {-1500.0f, 50.0f, -1800.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mType);
        unit->mBulletType = c.mType;
        // The end index is included, so mBulletNum = 8 gives nine shots. For type 1 they are 400
        // apart in x, and shot 4 falls on the target's own x of 100. The height is always the
        // target's.
        for (u32 i = 0; i <= unit->mBulletNum; ++i) {
            unit->mBulletIndex = i;
            const ZeVector3 aim = unit->getVolleyAim();
            const f32 f = f32(i) / 8.0f;
            EXPECT_NEAR(aim.x, c.mStart.x + (c.mEnd.x - c.mStart.x) * f, 0.01f) << i;
            EXPECT_NEAR(aim.z, c.mStart.z + (c.mEnd.z - c.mStart.z) * f, 0.01f) << i;
            EXPECT_EQ(aim.y, 50.0f);
        }
    }
    // Any other type scatters within a square of 1000 about the target.
    for (u32 type : {0u, 5u, 0xFFFFFFFFu}) {
        unit->mBulletType = type;
        const ZeVector3 aim = unit->getVolleyAim();
        EXPECT_LE(std::fabs(aim.x - 100.0f), 500.0f);
        // The target's z is -200, so adding 200 gives the distance from it.
        EXPECT_LE(std::fabs(aim.z + 200.0f), 500.0f);
    }
    unit->mBulletType = 1;
    // mBulletIndex is still 8 from the last sweep. With no steps to divide the range by, the aim
    // must fall back to the start of the sweep.
    unit->mBulletNum = 0;  // a volley of one shot aims at its start
    EXPECT_NEAR(unit->getVolleyAim().x, -1500.0f, 0.01f);
    unit->fireVolleyShot();
    // Looks only at the first unit on the shell line, which relies on no other shell having been
    // put there before.
    EXPECT_NE(zeCast<uShellModelBB>(sUnit::spInstance->getLine(kShellLine).getTop()), nullptr);
}

// mBgmState goes from 0 to 1 when the last arm is lost, and from 1 to 2 when the wait is over.
TEST_F(Gh1ATest, onlyLosingTheSecondArmChangesTheMusicAfterTenFrames) {
    mpMain->setDelta(1.0f);
    auto unit = core();
    giveArms(*unit, 2);
    // An arm in mode 4 counts as lost although the core still points to it; the other arm keeps
    // the music as it was.
    mArms[0]->mRno1 = 4;  // the first arm breaks off
    unit->updateCollision();
    // Thirty frames are three times the wait, so a change started by the first loss would be
    // visible by now.
    for (u32 f = 0; f < 30; ++f)
        unit->update();
    EXPECT_EQ(unit->mBgmState, 0u);
    mArms[1].reset();
    // The arm was freed on the line before, so the core's pointer has to go before updateCollision
    // reads the arms.
    unit->mpArm[1] = nullptr;
    unit->updateCollision();
    unit->update();
    EXPECT_EQ(unit->mBgmState, 1u);
    u32 frames = 0;
    // The update that moved the state to 1 is not counted, so `frames` holds only the wait itself.
    // The limit of 50 stops the loop if the state never moves on.
    while (unit->mBgmState == 1 && frames < 50) {
        unit->update();
        ++frames;
    }
    EXPECT_EQ(unit->mBgmState, 2u);
    EXPECT_EQ(frames, 10u);
}

// damagePartHook returns whether the hit is kept. Kind 17 passes its damage to the body; kinds 14
// and 15 take it from the life of mouth 0 and mouth 1 instead.
TEST_F(Gh1ATest, onlyTheCoreAndTheMouthsTakeDamage) {
    auto unit = core();
    for (u32 kind = 0; kind < 40; ++kind) {
        SCOPED_TRACE(kind);
        // The same core takes all forty hits, so the mouths' lives are read again before each one
        // instead of being compared with their full value.
        const s32 before0 = unit->mCharParam.mPartsLife[0], before1 = unit->mCharParam.mPartsLife[1];
        const bool mouth = kind == 14 || kind == 15;
        const bool kept = unit->damagePartHook(kind, 100, 0, 0);
        EXPECT_EQ(kept, kind == 17u || mouth);
        if (kept) {
            EXPECT_EQ(unit->getBodyDamage(kind, 100), mouth ? 0 : 100) << "a mouth spares the body";
        }
        EXPECT_EQ(unit->mCharParam.mPartsLife[0], before0 - (kind == 14 ? 100 : 0));
        EXPECT_EQ(unit->mCharParam.mPartsLife[1], before1 - (kind == 15 ? 100 : 0));
    }
    const cHitParam record;
    EXPECT_EQ(unit->filterShrink(50, 17, record), 0);
    EXPECT_EQ(unit->filterBlown(50, 17, record), 50);
    EXPECT_EQ(unit->filterBlown(50, 14, record), 0);
    EXPECT_EQ(unit->filterDamageByNode(100, 17, record), 100);
    // A running down timer is what raises the damage: 100 * 1.3 = 130, against 100 with the same
    // hit just above.
    unit->mDownTimer = 10.0f;
    EXPECT_EQ(unit->filterDamageByNode(100, 17, record), 130) << "1.3 times while down";
    // Only mouth 0 is marked as broken, so 27 stops taking hits while 28 still does.
    unit->mCharParam.mIsPartsBreak[0] = true;
    EXPECT_FALSE(unit->isPartHit(27));
    EXPECT_TRUE(unit->isPartHit(28));
}

TEST_F(Gh1ATest, theFlinchMotionFollowsTheNodeTheHitLandedOn) {
    struct Case {
        s32 mNode;  // -1: no hit this frame
        u32 mMotion;
    };
    for (const Case& c : {Case{7, 96}, Case{13, 96}, Case{15, 96}, Case{16, 96}, Case{14, 98}, Case{6, 98},
                          Case{18, 98}, Case{17, 102}, Case{-1, 102}}) {
        // Each case needs a new core, or the node hit in the previous case could still decide the
        // motion.
        auto unit = core();
        addDamageNodes(*unit, 21);
        // applyDamage leaves behind the node that was hit, and modeHandler3 picks the motion from
        // it. Without any hit the core plays 102, the same as for a hit on node 17.
        if (c.mNode >= 0)
            unit->applyDamage(unit->mHit.getNode(u32(c.mNode)), nullptr, 100, false);
        request(*unit, 3, 0);
        unit->modeHandler3();
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), c.mMotion) << c.mNode;
    }
}

// A stored creature is led point by point along a path: updateCollision writes the next point to
// mTargetPoint and moves the slot's mStep on once the creature has passed it.
TEST_F(Gh1ATest, bredWingedCreaturesFollowLaunchPathOneAndAFullLauncherStoresNoMore) {
    auto unit = core();
    uCharacter* made = unit->breed(uGh1A::BreedGh01, 0);
    auto* flyer = zeCast<uGh01>(made);
    ASSERT_NE(flyer, nullptr);
    EXPECT_EQ(flyer->mpGenerator, unit.get());
    EXPECT_EQ(unit->mGenerationGh01Num, 1);
    // breed does not need a slot to succeed; storing is a separate step that takes the launcher,
    // the creature and the number of the path.
    ASSERT_TRUE(unit->storeBred(0, flyer, 1));
    // Far in front of the path's points, so that none counts as reached yet.
    flyer->setPos(ZeVector3(0.0f, 0.0f, 10000.0f));
    for (u32 p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        unit->updateCollision();
        // The core was never moved from the origin, so the target point can be compared directly
        // with the offset in the table.
        const ZeVector3& point = uGh1A::sPath[1][p].mOffset;
        EXPECT_NEAR(flyer->mTargetPoint.x, point.x, 0.01f);
        EXPECT_NEAR(flyer->mTargetPoint.z, point.z, 0.01f);
        EXPECT_EQ(unit->mBreedSlots[0][0].mStep, p) << "not reached while short of the point";
        // Only z is taken past the point, by 1, while x and y stay 0; passing in z is enough to
        // count as reached.
        flyer->setPos(ZeVector3(0.0f, 0.0f, point.z - 1.0f));
        unit->updateCollision();
        // Moves the creature back out before the next round, so that it does not pass the
        // following point as well.
        flyer->setPos(ZeVector3(0.0f, 0.0f, 10000.0f));
    }
    unit->updateCollision();
    unit->updateCollision();
    EXPECT_EQ(unit->mBreedSlots[0][0].mpUnit, nullptr) << "the path's end frees the slot";

    // The second launcher mirrors x.
    ASSERT_TRUE(unit->storeBred(1, flyer, 1));
    flyer->setPos(ZeVector3(0.0f, 0.0f, 10000.0f));
    unit->updateCollision();
    // The first launcher used the table's x unchanged, so a mirrored 1605.26 means that path 1
    // starts at x = -1605.26.
    EXPECT_NEAR(flyer->mTargetPoint.x, 1605.26f, 0.01f);

    // Four slots already steering: the new creature is bred but stored nowhere.
    for (u32 s = 1; s < uGh1A::kBreedSlotNum; ++s)
        ASSERT_TRUE(unit->storeBred(1, flyer, 2));
    uCharacter* extra = unit->breed(uGh1A::BreedGh01, 1);
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(unit->storeBred(1, extra, 0));
    // A launcher number out of range is refused in the same way as a full launcher, by returning
    // false.
    EXPECT_FALSE(unit->storeBred(5, extra, 0));
    for (const auto& slot : unit->mBreedSlots[1])
        EXPECT_NE(slot.mpUnit, extra);
}

// Each refusal is a null result: the third winged creature over a cap of 2, kBreedNum as one past
// the last kind, and launcher 2 where only 0 and 1 exist.
TEST_F(Gh1ATest, theCapOfWingedCreaturesAndTheSecondCoreAreRefused) {
    auto unit = core();
    unit->mGenerationGh01MaxNum = 2;
    EXPECT_NE(unit->breed(uGh1A::BreedGh01, 0), nullptr);
    EXPECT_NE(unit->breed(uGh1A::BreedGh01, 1), nullptr);
    EXPECT_EQ(unit->breed(uGh1A::BreedGh01, 0), nullptr);
    EXPECT_EQ(unit->breed(uGh1A::kBreedNum, 0), nullptr);
    EXPECT_EQ(unit->breed(uGh1A::BreedGh05, 2), nullptr) << "no third launcher";

    cObjSetRecord record;
    record.mEnabled = 1;
    record.mHasController = 1;
    record.mControllerType = 0x08;
    record.mGroup = uCharacter::GroupCreature;
    record.mId = 0x1A;
    uCharacter* first = nullptr;
    ASSERT_TRUE(spawnControlledFromSetRecord(record, &first));
    // Puts the first core where the second spawn must find it, alive and on kCharLine. It is taken
    // off its old line first, because the lines are chained through the units themselves.
    sUnit::spInstance->removeUnit(first);
    first->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(kCharLine, first);
    uCharacter* second = nullptr;
    EXPECT_FALSE(spawnControlledFromSetRecord(record, &second));
    EXPECT_EQ(second, nullptr);
}

// The answer -1 comes in two forms, told apart by the out pointer: a high target leaves it null,
// while an arm in a state such as mode 2 is still handed back.
TEST_F(Gh1ATest, theTargetsSideArmAnswersByItsState) {
    auto unit = core();
    giveArms(*unit, 2);
    unit->mTargetPos = ZeVector3(0.0f, -10000.0f, 1000.0f);
    uGh1B* arm = nullptr;
    EXPECT_EQ(unit->classifyTargetArm(&arm), -1) << "a high target";
    EXPECT_EQ(arm, nullptr);
    const struct {
        u8 mMode, mAction;
        s32 mAnswer;
    } cases[] = {{4, 0, 2}, {3, 1, 1}, {0, 5, 0}, {0, 0, 3}, {0, 18, 3}, {1, 33, 3}, {1, 32, -1}, {2, 0, -1}};
    // Lower than before: at y = -10000 the target counted as high, at -12000 an arm is chosen.
    unit->mTargetPos = ZeVector3(-1000.0f, -12000.0f, 1000.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mMode) << "," << int(c.mAction));
        // Both arms get the same state, so the answer does not depend on which side the target's x
        // selects.
        for (auto& a : mArms) {
            a->mRno1 = c.mMode;
            a->mRno2 = c.mAction;
        }
        EXPECT_EQ(unit->classifyTargetArm(&arm), c.mAnswer);
        EXPECT_NE(arm, nullptr);
    }
    // An empty side gives 2, the same answer as an arm in mode 4. The units themselves stay alive
    // in mArms.
    unit->mpArm[0] = unit->mpArm[1] = nullptr;
    EXPECT_EQ(unit->classifyTargetArm(&arm), 2) << "no arm on that side";
}

// ---- the arms

TEST_F(Gh1ATest, theBodysHitsCannotKillAnArmWhoseArmourShows) {
    auto limb = arm(0);
    limb->mLife = 100.0f;
    // Every hit is kept; only kind 19 without the armour reaches the body through the hit path.
    EXPECT_TRUE(limb->damagePartHook(uGh1B::kCoreKind, 500, 0, 0));
    EXPECT_EQ(limb->mLife, 1.0f);
    EXPECT_TRUE(limb->damagePartHook(uGh1B::kCoreKind, 500, 0, 0));
    EXPECT_EQ(limb->mLife, 1.0f);
    EXPECT_EQ(limb->getBodyDamage(uGh1B::kCoreKind, 500), 0);
    // Whether part 0 is displayed is what decides if the armour counts as on.
    limb->setPartsDisp(0, false);
    EXPECT_TRUE(limb->damagePartHook(uGh1B::kCoreKind, 500, 0, 0)) << "passes once the armour is off";
    EXPECT_EQ(limb->mLife, 1.0f);
    // From here the damage travels through getBodyDamage, and the hook leaves mLife at 1; if both
    // subtracted it, a hit would count twice.
    EXPECT_EQ(limb->getBodyDamage(uGh1B::kCoreKind, 500), 500);
    // These kinds wear down the life of the armour part, 10 a hit, and pass nothing on to the
    // body.
    for (u32 kind : {11u, 14u, 18u}) {
        const s32 before = limb->mCharParam.mPartsLife[0];
        EXPECT_TRUE(limb->damagePartHook(kind, 10, 0, 0));
        EXPECT_EQ(limb->getBodyDamage(kind, 10), 0) << kind;
        EXPECT_EQ(limb->mCharParam.mPartsLife[0], before - 10) << kind;
    }
    // Kinds with no part of their own, even one as high as 200, are still accepted but do no body
    // damage.
    for (u32 kind : {0u, 10u, 20u, 200u}) {
        EXPECT_TRUE(limb->damagePartHook(kind, 10, 0, 0)) << kind;
        EXPECT_EQ(limb->getBodyDamage(kind, 10), 0) << kind;
    }
    const cHitParam record;
    limb->mRno1 = 0;
    // Mode 0 with action 6 is the guard, which lets 30 of 100 through; with action 0 the same hit
    // counts in full.
    limb->mRno2 = 6;
    EXPECT_EQ(limb->filterDamageByNode(100, uGh1B::kCoreKind, record), 30) << "the guard";
    limb->mRno2 = 0;
    EXPECT_EQ(limb->filterDamageByNode(100, uGh1B::kCoreKind, record), 100);
}

// A hit on the arm's body node drops its armour's model part and plays the body flinch; any other node, or
// none, plays the arm's own flinch of the pair.
TEST_F(Gh1ATest, anArmsFlinchFollowsTheNodeTheHitLandedOn) {
    struct Case {
        u8 mKind;
        s32 mNode;  // -1: no hit this frame
        u32 mMotion;
        s32 mRno3;
    };
    // A hit on node 19 gives motion 106 and step 10 for either arm. Otherwise the motion is 96
    // plus the arm's kind, so 96 or 97, and the step is 1.
    for (const Case& c : {Case{0, 19, 106, 10}, Case{1, 19, 106, 10}, Case{0, 12, 96, 1}, Case{1, 12, 97, 1},
                          Case{1, -1, 97, 1}}) {
        SCOPED_TRACE(c.mNode);
        auto limb = arm(c.mKind);
        addDamageNodes(*limb, 33);
        if (c.mNode >= 0)
            limb->applyDamage(limb->mHit.getNode(u32(c.mNode)), nullptr, 100, false);
        request(*limb, 3, 0);
        limb->modeHandler3();
        EXPECT_EQ(limb->getMotion(0).getMotionNo(), c.mMotion) << int(c.mKind);
        EXPECT_EQ(limb->mRno3, c.mRno3);
        EXPECT_EQ(limb->isPartsDisp(0), c.mNode != 19);
    }
}

// The arm stays in step 1 of action 14 until its core has faded, so the two disappear in order.
TEST_F(Gh1ATest, aDissolvingArmWaitsForItsCoresDissolve) {
    auto unit = core();
    auto limb = arm(1);
    limb->mpGh1A = unit.get();
    limb->mRno1 = 4;
    limb->mRno2 = 14;
    for (u32 f = 0; f < 20; ++f)
        limb->modeHandler4();
    EXPECT_EQ(limb->mRno3, 1u);
    EXPECT_TRUE(limb->mStatus & (1u << 8));
    EXPECT_EQ(limb->mMutekiTimer, 2.0f);
    // Bit 2 marks the core's fade as finished. It is set by hand because the core itself is not
    // being updated here.
    unit->mUCharFlag0 |= 1u << 2;
    limb->modeHandler4();
    EXPECT_EQ(limb->mRno3, 2u);

    auto orphan = arm(0);
    orphan->mRno1 = 4;
    orphan->mRno2 = 14;
    for (u32 f = 0; f < 5; ++f)
        orphan->modeHandler4();
    // A missing core does not count as a faded one, so the arm stays in step 1.
    EXPECT_EQ(orphan->mRno3, 1u) << "an arm without a core waits too";
}

/// A game area running a chapter with its mission while in scope, on stage number `stage`.
class RunningMission {
public:
    explicit RunningMission(u32 stage) {
        mpGame->mpChapter = new cChapterBase;
        mpGame->mpChapter->mpMission = new cMissionBase;
        sAreaManager::getInstance()->mpArea = mpGame.get();
        aVelderGame::mMissionStageNo = stage;
        sVelderMain::getInstance()->mMissionEventFlag[kStoryWord] = 0;
    }
    ~RunningMission() {
        // The body of the destructor runs before mpGame is destroyed, so the manager never points
        // to a freed area.
        sAreaManager::getInstance()->mpArea = nullptr;
        aVelderGame::mMissionStageNo = 0;
        sVelderMain::getInstance()->mMissionEventFlag[kStoryWord] = 0;
    }
    cMissionBase& mission() const { return *mpGame->mpChapter->mpMission; }
    static u32 storyBits() { return sVelderMain::getInstance()->mMissionEventFlag[kStoryWord]; }
    // Story bits are numbered from the top: bit(0) is 0x80000000, bit(1) is 0x40000000 and bit(16)
    // is 0x8000.
    static constexpr u32 bit(u32 n) { return 1u << (31 - n); }

    static constexpr u32 kStoryWord = 8;
    static constexpr u32 kChapterTen = 0x00A00100, kChapterThree = 0x00300100;

private:
    std::unique_ptr<aVelderGame> mpGame = std::make_unique<aVelderGame>(0x00230100);
};

TEST_F(Gh1ATest, theStoryBitsGoUpInChapterTenOnlyAndTheArmourBitsOnlyOnce) {
    for (const u32 stage : {RunningMission::kChapterTen, RunningMission::kChapterThree}) {
        SCOPED_TRACE(stage);
        const bool isTen = stage == RunningMission::kChapterTen;
        // Declared before the units, so it is destroyed after them and the mission outlasts
        // everything that uses it.
        RunningMission running(stage);
        auto unit = core();
        unit->mRno1 = 0;
        unit->mRno2 = 5;
        unit->mRno3 = 0;
        // Runs the rise from step 0 until it reaches step 3; 122 calls cover the 120-frame hold
        // and the steps around it.
        for (u32 f = 0; f < 122 && unit->mRno3 < 3; ++f)
            unit->modeAction();
        // Together these are 0x8000 | 0x2000 | 0x800 = 0xA800.
        const u32 rise = RunningMission::bit(16) | RunningMission::bit(18) | RunningMission::bit(20);
        EXPECT_EQ(RunningMission::storyBits(), isTen ? rise : 0u) << "after the 120-frame hold";
        // Pretends that the motion has played out, which is what the last step waits for before it
        // raises bit 0.
        unit->getMotion(0).mState = uModel::Motion::StateEndNear;
        unit->modeAction();
        EXPECT_EQ(RunningMission::storyBits(), isTen ? rise | RunningMission::bit(0) : 0u) << "risen";

        running.mission().mPendingMessage = 141;
        auto first = arm(0);
        first->mIsPartsBreakReq[0] = true;
        first->breakParts();
        const u32 armour = RunningMission::bit(1) | RunningMission::bit(2);
        EXPECT_EQ(RunningMission::storyBits() & armour, isTen ? armour : 0u);
        EXPECT_EQ(running.mission().mPendingMessage, -1) << "bit 1 drops the pending message in any chapter";
        running.mission().mPendingMessage = 141;
        auto second = arm(1);
        second->mIsPartsBreakReq[0] = true;
        second->breakParts();
        // In chapter ten the first arm left the bits up, so the second finds them set and does
        // nothing. In chapter three they were never stored, so the second arm goes through the
        // same path and drops the message again.
        EXPECT_EQ(running.mission().mPendingMessage, isTen ? 141 : -1) << "the second arm raises nothing";
        removeCharacters();
    }
}

// Bit 28 of mStatus marks the counted arm: it goes to RoutineDie in this one call. An arm without
// it leaves the radar and sets a timer of 450 instead.
TEST_F(Gh1ATest, aCountedArmEndsAfterItsFadeWithoutABossDefeat) {
    sInfoManager* info = sInfoManager::spInstance;
    ASSERT_NE(info, nullptr);
    const u32 defeats = info->mBossDefeatNum;
    for (const bool isCounted : {true, false}) {
        SCOPED_TRACE(isCounted);
        auto limb = arm(0);
        limb->mRno1 = 4;
        limb->mRno2 = 14;
        limb->mRno3 = 2;
        limb->mUCharFlag0 |= (1u << 2) | (1u << 31);  // faded out, on the radar
        if (isCounted)
            limb->mStatus |= 1u << 28;
        limb->modeHandler4();
        EXPECT_EQ(limb->mRno0 == uCharacter::RoutineDie, isCounted) << "the counted arm ends at once";
        EXPECT_EQ((limb->mUCharFlag0 & (1u << 31)) != 0, isCounted) << "the other leaves the radar";
        EXPECT_EQ(limb->mFTimer0, isCounted ? 0.0f : 450.0f);
    }
    // Checked after both cases, since neither way of ending may raise the count.
    EXPECT_EQ(info->mBossDefeatNum, defeats) << "an arm is no boss";
}

// Both ends of the core clear the glass sphere at their start, hold the core unhurt, and note the defeat once
// its remains have stood 90 frames (22.5 in a session without saves), 60 frames after the fade.
TEST_F(Gh1ATest, bothEndsOfTheCoreClearTheGlassSphereAndNoteTheDefeatAfterTheirWaits) {
    sInfoManager* info = sInfoManager::spInstance;
    ASSERT_NE(info, nullptr);
    sVelderMain* main = sVelderMain::getInstance();
    constexpr u32 kDefeatWord = 5, kDefeatBit = 0x80000000u;
    const struct {
        u8 mAction;
        bool mIsNoSave;
        u32 mFrames;  // after the start
    } cases[] = {{14, false, 1 + 60 + 90}, {15, false, 1 + 60 + 90}, {15, true, 1 + 60 + 23}};
    // The counts are 1 + 60 + 90 = 151 frames, or 1 + 60 + 23 = 84 without saves, where the wait
    // of 22.5 needs a 23rd whole frame.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mAction) << (c.mIsNoSave ? " without saves" : ""));
        main->mMissionEventFlag[kDefeatWord] = 0;
        if (c.mIsNoSave)
            main->mSystemFlag |= sVelderMain::SystemNoSave;
        // Read again for each case, because every end of the core adds one to the same global
        // count.
        const u32 defeats = info->mBossDefeatNum;
        auto unit = core();
        // Values other than zero, so that the clearing in the first call can be seen.
        unit->mSphereRadius = 40.0f;
        unit->mSphereBandWidth = -1.0f;
        unit->mRno1 = 4;
        unit->mRno2 = c.mAction;
        unit->mRno3 = 0;
        unit->modeHandler4();
        EXPECT_EQ(unit->mSphereRadius, 0.0f);
        EXPECT_EQ(unit->mSphereBandWidth, 0.0f);
        EXPECT_EQ((unit->mStatus & uCharacter::StatusDissolving) != 0, c.mAction == 14) << "only one fades";
        EXPECT_EQ(unit->mSynchroFlag & 0x80u, c.mAction == 14 ? 0x80u : 0u) << "the death effect's bit";
        if (c.mAction == 14) {
            // Action 14 has one step more than action 15: it holds at step 1 until bit 2 reports
            // the fade as finished. After that both are counted alike.
            unit->modeHandler4();
            EXPECT_EQ(unit->mRno3, 1) << "the dissolve waits for its fade";
            unit->mUCharFlag0 |= 1u << 2;
        }
        u32 frames = 0;
        while (!(main->mMissionEventFlag[kDefeatWord] & kDefeatBit) && frames < 400) {
            unit->modeHandler4();
            ++frames;
        }
        EXPECT_EQ(frames, c.mFrames);
        EXPECT_EQ(info->mBossDefeatNum, defeats + 1);
        EXPECT_EQ(unit->mMutekiTimer, 2.0f);
        for (u32 part : {0u, 10u, 12u, 21u, 22u, 23u})
            EXPECT_EQ(unit->isPartsDisp(part), part != 0 && part != 21) << part;
        // The flag belongs to the global main object and would shorten the wait of later tests if
        // it stayed set.
        main->mSystemFlag &= ~u32(sVelderMain::SystemNoSave);
        removeCharacters();
    }
    main->mMissionEventFlag[kDefeatWord] = 0;
}

TEST_F(Gh1ATest, theCoreNodesAndSharedAnswersOfTheCoreTheArmAndTheRouteFlyer) {
    // These units are never made alive or updated; only constant answers are asked of them,
    // through the shared base class.
    uGh1A core;
    uGh1B limb;
    uGh18 flyer;
    const struct {
        const char* mName;
        const uGharl* mpUnit;
        u32 mCore;
        bool mIsLarge;  // counts as a boss defeat and prefers its core nodes
        bool mHasSizes;
    } cases[] = {
        {"core", &core, 17, true, true}, {"arm", &limb, 19, false, true}, {"flyer", &flyer, 5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // Goes well past the highest core node, 19, to show that exactly one node of each unit
        // answers.
        for (u32 node = 0; node < 40; ++node) {
            EXPECT_EQ(c.mpUnit->isCoreHit(node), node == c.mCore) << node;
            EXPECT_EQ(c.mpUnit->isPriorityNode(node), node == c.mCore) << node;
        }
        EXPECT_EQ(c.mpUnit->countsBossDefeat(), c.mIsLarge);
        EXPECT_EQ(c.mpUnit->prefersPriorityNodes(), c.mIsLarge);
        if (!c.mHasSizes)
            continue;
        EXPECT_EQ(c.mpUnit->getFootJointL(), 8u);
        EXPECT_EQ(c.mpUnit->getFootJointR(), 4u);
        EXPECT_EQ(c.mpUnit->getFootEffectScale(), 100.0f);
        EXPECT_EQ(c.mpUnit->getDownEffectRange(), 200.0f);
    }
}

TEST_F(Gh1ATest, theCoreStartsWithItsFirstNodesHeightsExchanged) {
    auto unit = core();
    // The tree must hold 21 nodes because the setup also touches the last one, index 20, checked
    // at the end.
    ASSERT_TRUE(unit->mHit.init(unit.get(), 21, true));
    for (u32 i = 0; i < 21; ++i)
        ASSERT_NE(unit->mHit.addNode(cHitTree::Node::TypeDamage, 0), nullptr);
    cHitTree::Node* first = unit->mHit.getNode(0);
    first->mX0 = 1.0f, first->mY0 = 2.0f, first->mZ0 = 3.0f;
    first->mX1 = 4.0f, first->mY1 = 5.0f, first->mZ1 = 6.0f;
    unit->mHit.getNode(1)->mY0 = 7.0f;
    // This is the first-frame setup that core() leaves out. It swaps only the two y values of node
    // 0, so 2 and 5 change places while x and z stay.
    unit->initRoutine();
    EXPECT_EQ(first->mY0, 5.0f);
    EXPECT_EQ(first->mY1, 2.0f);
    EXPECT_EQ(first->mX0, 1.0f);
    EXPECT_EQ(first->mZ1, 6.0f);
    EXPECT_EQ(unit->mHit.getNode(1)->mY0, 7.0f) << "only the first node";
    EXPECT_NE(unit->mHit.getNode(20)->mAttr & 0x200u, 0u);
    removeCharacters();
}

TEST_F(Gh1ATest, breakingAMouthOrTheArmourSoundsTheCommonHitAtItsJoint) {
    writeJointModel("model\\gh\\gh1A\\joints", std::vector<u8>(31, 0xFF),
                    std::vector<ZeVector3>(31, ZeVector3(0.0f, 10.0f, 0.0f)));
    const rSoundRequest* common = writeSound(uGharl::kCommonBank, 64);
    const rSoundRequest* own = writeSound("GH\\GH_1B00\\GH_1B00", 8);
    cResMan set;
    ASSERT_TRUE(set.create(0) && set.setSe("GH\\GH_1B00\\GH_1B00", 0) &&
                set.setSe(uGharl::kCommonBank, uGharl::kCommonSoundSlot));
    using Plays = std::vector<std::pair<const cResource*, s32>>;
    auto unit = core();
    unit->mpResMan = &set;
    ASSERT_TRUE(unit->loadModel("model\\gh\\gh1A\\joints"));
    unit->updateWorldMatrix();
    // Discards whatever was recorded during setup, so that the next call returns only the sounds
    // of the break.
    takeSounds();
    unit->mIsPartsBreakReq[1] = true;
    unit->breakParts();
    EXPECT_EQ(takeSounds(), (Plays{{common, 17}, {common, 50}})) << "kind 12, then the mouth's own";

    auto limb = arm(0);
    limb->mpResMan = &set;
    ASSERT_TRUE(limb->loadModel("model\\gh\\gh1A\\joints"));
    limb->updateWorldMatrix();
    limb->mIsPartsBreakReq[0] = true;
    limb->breakParts();
    Plays expected{{common, 17}, {own, 3}};
    // The pairs are compared by the address of the bank first, and that order is not fixed, so the
    // expected list is sorted before it is compared.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(takeSounds(), expected);
    // The first call used up the request, so a second one is silent.
    limb->breakParts();
    EXPECT_EQ(takeSounds(), (Plays{})) << "no request: no sound";
    removeCharacters();
    // Both units point to `set`, which is a local, so they have to go before it is released.
    unit.reset();
    limb.reset();
    set.release();
}

TEST_F(Gh1ATest, theArmsOperationsForItsThink) {
    auto unit = core();
    auto limb = arm(0);
    EXPECT_EQ(limb->countCoreArms(), 0u);
    limb->mpGh1A = unit.get();
    // No arm hangs on this core, yet the count becomes 1, so it is taken from the mIsArmAlive
    // flags and not from the mpArm pointers.
    unit->mIsArmAlive[0] = 1;
    EXPECT_EQ(limb->countCoreArms(), 1u);

    // Each call adds 0.01. Going from 0.495 to 0.505 reports danger and jumps to 1; 0.995 is only
    // capped at 1, because it was already past the middle.
    const struct {
        f32 mBlend;
        bool mIsDanger;
        f32 mAfter;
    } blends[] = {{0.0f, false, 0.01f}, {0.495f, true, 1.0f}, {0.995f, false, 1.0f}, {0.3f, false, 0.31f}};
    for (const auto& c : blends) {
        limb->mWaitBlend = c.mBlend;
        EXPECT_EQ(limb->raiseDangerBlend(), c.mIsDanger) << c.mBlend;
        EXPECT_NEAR(limb->mWaitBlend, c.mAfter, 1e-5f) << c.mBlend;
    }
    limb->mLifeMax = 100.0f;
    // The guard breaks on the life lost since the stored ratio: 0.95 - 0.49 = 0.46 is enough, 0.80
    // - 0.49 = 0.31 is not.
    limb->mGuardLifeRatio = 0.95f;
    limb->mLife = 49.0f;
    EXPECT_TRUE(limb->isGuardBroken());
    limb->mGuardLifeRatio = 0.8f;
    EXPECT_FALSE(limb->isGuardBroken());
    // Kind 0 takes the first motion of the pair and kind 1 the second.
    EXPECT_EQ(limb->pairedMotion(65, 66), 65);
    auto other = arm(1);
    EXPECT_EQ(other->pairedMotion(65, 66), 66);
    EXPECT_EQ(other->sideOfPlayer(), 3u) << "no core";
}

TEST_F(Gh1ATest, theArmourBreaksIntoFourteenPiecesAndRaisesTheStoryBitsOnce) {
    writeJointModel("model\\gh\\gh1B\\joints", std::vector<u8>(18, 0xFF),
                    std::vector<ZeVector3>(18, ZeVector3(0.0f, 10.0f, 0.0f)));
    auto limb = arm(0);
    ASSERT_TRUE(limb->loadModel("model\\gh\\gh1B\\joints"));
    limb->updateWorldMatrix();
    limb->mIsPartsBreakReq[0] = true;
    limb->breakParts();
    EXPECT_FALSE(limb->mIsPartsBreakReq[0]);
    for (u32 p = 1; p <= 7; ++p)
        EXPECT_FALSE(limb->isPartsDisp(p)) << p;
    u32 pieces = 0;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext())
            pieces += zeCast<uOmRgParts3a>(u) != nullptr;
    }
    EXPECT_EQ(pieces, uGh1B::kDebrisNum);
    // Shows parts 1 to 7 again; the pieces already thrown stay on their lines.
    limb->restoreArmour();
    for (u32 p = 1; p <= 7; ++p)
        EXPECT_TRUE(limb->isPartsDisp(p)) << p;

    // Without the model's joints the armour still comes off but no piece is thrown.
    auto bare = arm(1);
    bare->mIsPartsBreakReq[0] = true;
    bare->breakParts();
    EXPECT_FALSE(bare->isPartsDisp(1));
    u32 after = 0;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext())
            after += zeCast<uOmRgParts3a>(u) != nullptr;
    }
    // The first arm's pieces are still there, so an unchanged total means that this arm added
    // none.
    EXPECT_EQ(after, pieces);
}

}  // namespace

namespace {

TEST_F(Gh1ATest, theRisesQuakeLastsTheMotionAnd120FramesMore) {
    for (const f32 length : {0.0f, 200.0f}) {
        SCOPED_TRACE(length);
        auto unit = core();
        unit->mRno1 = 0;
        unit->mRno2 = 5;
        unit->mRno3 = 0;
        unit->modeAction();
        // Set after the first call, which starts the motion, and before the second, which reads
        // its length. The quake then lasts 0 + 120 = 120 or 200 + 120 = 320 frames.
        unit->getMotion(0).mFrameMax = length;
        unit->modeAction();
        EXPECT_EQ(unit->mFTimer0, 120.0f);
        EXPECT_TRUE(unit->mCamRequestAt.mActive);
        EXPECT_EQ(unit->mCamRequestAt.mTime, u16(length + 120.0f));
    }
}

// When their motion ends, these actions of mode 4 lead to action 14 at step 0. mRno0 stays at
// RoutineUpdate, so the unit goes on being updated while it dissolves.
TEST_F(Gh1ATest, theCollapseAndTheBreakOffEndInTheDissolveAction) {
    auto unit = core();
    auto limb = arm(1);
    limb->mpGh1A = unit.get();
    // Needed for the last check: the arm can clear its place on the core only if it was hung
    // there.
    unit->mpArm[1] = limb.get();
    struct Case {
        uCharacter* mUnit;
        u8 mAction;  // mode 4
    };
    for (const Case& c : {Case{unit.get(), 0}, Case{unit.get(), 5}, Case{limb.get(), 0}}) {
        SCOPED_TRACE(c.mUnit == unit.get() ? "core" : "arm");
        c.mUnit->mRno0 = uCharacter::RoutineUpdate;
        c.mUnit->mRno1 = 4;
        c.mUnit->mRno2 = c.mAction;
        c.mUnit->mRno3 = 0;
        c.mUnit->modeHandler4();
        // The first call starts the motion, so its end can only be set now; the second call then
        // sees it finished and changes the action.
        c.mUnit->getMotion(0).mState = uModel::Motion::StateEndNear;
        c.mUnit->modeHandler4();
        EXPECT_EQ(c.mUnit->mRno0, uCharacter::RoutineUpdate);
        EXPECT_EQ(c.mUnit->mRno1, 4);
        EXPECT_EQ(c.mUnit->mRno2, 14);
        EXPECT_EQ(c.mUnit->mRno3, 0);
    }
    EXPECT_EQ(unit->mpArm[1], nullptr) << "the arm that broke off left the core";
}

TEST_F(Gh1ATest, theRemainsTakeTheCoresPlaceAndItsDamagePoint) {
    auto unit = core();
    unit->setPos(ZeVector3(100.0f, 20.0f, 30.0f));
    unit->setScale(1.5f, 1.5f, 1.5f, 1.5f);
    // Leaves exactly one uOm4009 on the lines, which takes over the core's position and gets the
    // core's scale as its damage vector.
    unit->onDieBody(nullptr);
    std::vector<uOm4009*> remains;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
            if (auto* ice = zeCast<uOm4009>(u))
                remains.push_back(ice);
        }
    }
    ASSERT_EQ(remains.size(), 1u);
    EXPECT_EQ(remains[0]->mpGenerator, unit.get());
    EXPECT_EQ(remains[0]->getPos(), unit->getPos());
    EXPECT_TRUE(remains[0]->mIsDamageSet);
    EXPECT_EQ(remains[0]->mDamagePos, unit->getPos()) << "no joint 2: the core's position";
    EXPECT_EQ(remains[0]->mDamageVec, ZeVector3(1.5f, 1.5f, 1.5f));
    removeCharacters();
}

// Two nodes change places: the core node can be hit while bit 0 of mMotSeq[0], named CORE ON, is
// set, and the cover node can be hit while it is not.
TEST_F(Gh1ATest, theCoreNodeIsOpenExactlyWhileTheMotionSaysCoreOn) {
    auto unit = core();
    ASSERT_TRUE(unit->mHit.init(unit.get(), 21, true));
    for (u32 i = 0; i < 21; ++i)
        ASSERT_NE(unit->mHit.addNode(cHitTree::Node::TypeDamage, 0), nullptr);
    // On, off and on again tests the change in both directions and leaves the core node open for
    // the last check.
    for (bool isOn : {true, false, true}) {
        SCOPED_TRACE(isOn);
        unit->mMotSeq[0] = isOn ? 1u : 0u;
        unit->update();
        EXPECT_EQ(unit->mHit.getNode(uGh1A::kCoreNode)->mEntry, isOn);
        EXPECT_EQ(unit->mHit.getNode(uGh1A::kCoverNode)->mEntry, !isOn);
    }
    unit->mRno1 = 4;  // dying: the nodes stay as they are
    // In any other mode this would close the core node, so finding it open shows that mode 4 skips
    // the switch.
    unit->mMotSeq[0] = 0;
    unit->update();
    EXPECT_TRUE(unit->mHit.getNode(uGh1A::kCoreNode)->mEntry);
}

}  // namespace
