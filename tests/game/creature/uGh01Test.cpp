/*
 * Exercises the uGh01 creature: its wing clock, its damage filter, the points it picks to head for
 * and the count it gives back to its generator. Most tests build the creature alone, write the
 * fields a method reads, call that method and look at what it leaves. The resource tests also
 * write data files, place the unit on the rig and let one frame run its start. The stage number
 * and the class resources outlive a single unit, so a test that changes them puts them back.
 */
#include "uGh01.h"
#include "GharlRig.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "cHitParam.h"
#include "uGh0D.h"
#include "uGh1A.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

/// The wing part shown; -1 unless exactly one of parts 2-9 is.
s32 shownWing(const uGh01& creature) {
    s32 shown = -1;
    for (u32 part = uGh01::kWingPartFirst; part < uGh01::kWingPartFirst + uGh01::kWingPartNum; ++part) {
        if (creature.isPartsDisp(part)) {
            // A second visible part ends the search with -1, so a clock that fails to hide the old
            // part cannot pass.
            if (shown >= 0)
                return -1;
            shown = s32(part);
        }
    }
    return shown;
}

/// The winged creature with the main object's random generator.
class Gh01Test : public GharlResourceTest {
protected:
    // OR leaves the other system flags as they are. Call this before constructing a creature whose
    // mIndividualSpeed matters, since the constructor already draws that value.
    void fixRandom() { mpMain->mSystemFlag |= sVelderMain::SystemBenchmark; }
};

TEST(Gh01, theWingClockShowsOneWingPartByItsWholeValue) {
    struct Case {
        f32 mTimer;
        f32 mSpeed;
        s32 mPart;
    };
    for (const Case& c : {Case{6.9f, 1.0f, 9}, Case{7.0f, 1.0f, 2}, Case{0.0f, 1.0f, 3}, Case{14.5f, 2.0f, 2},
                          Case{0.0f, 0.5f, 2}}) {
        const auto creature = std::make_unique<uGh01>();
        creature->setPartsAll(true);
        creature->mWingPatternTimer = c.mTimer;
        creature->mWingPatternSpeed = c.mSpeed;
        creature->updateWingPattern();
        EXPECT_EQ(shownWing(*creature), c.mPart) << c.mTimer << " + " << c.mSpeed;
        EXPECT_TRUE(creature->isPartsDisp(1) && creature->isPartsDisp(10)) << "other parts stay";
    }
    const auto creature = std::make_unique<uGh01>();
    // The timer starts at 0 and keeps the remainder after a wrap: 3, 6, 9 as 1, 4, 7 and 10 as 2
    // are parts 5, 8, 3, 6, 9 and 4. Resetting to 0 instead would show part 2 at the third step.
    creature->mWingPatternSpeed = 3.0f;
    for (s32 part : {5, 8, 3, 6, 9, 4}) {
        creature->updateWingPattern();
        EXPECT_EQ(shownWing(*creature), part);
    }
}

TEST(Gh01, theDamageFilterAndTheFixedAnswers) {
    const auto creature = std::make_unique<uGh01>();
    struct Case {
        u64 mAttribute;
        s32 mDamage;
    };
    // The damage drops to 0 when the top 16 bits of the attribute equal 0x0010. 0x0011 holds the
    // same bit and still lets all 40 through, so the whole field is compared; the value has no
    // effect in the low bits or at bit 32.
    for (const Case& c : {Case{0x0010ull << 48, 0}, Case{0x0011ull << 48, 40}, Case{0x0010, 40},
                          Case{(0x0010ull << 48) | 0xFFFF, 0}, Case{0x0010ull << 32, 40}}) {
        cHitParam record;
        record.mParam.Attribute = c.mAttribute;
        EXPECT_EQ(creature->filterDamageByNode(40, 0, record), c.mDamage) << std::hex << c.mAttribute;
    }
    creature->mLifeMax = 35.0f;
    EXPECT_EQ(creature->getLavaDamage(), -35.0f);
    EXPECT_TRUE(creature->isCoreHit(0));
    EXPECT_TRUE(creature->isCoreHit(31));
    EXPECT_EQ(creature->getFootJointL(), 5u);
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseOff));
    EXPECT_EQ(creature->getBlendNum(), 1u);
    EXPECT_EQ(creature->mScrAdj.mRadius, 125.0f);
    EXPECT_EQ(uGh01::sClassRecord.getId(), 0x03010000u);
}

TEST(Gh01, thePageHoldsTheFieldsInOrder) {
    const auto creature = std::make_unique<uGh01>();
    const std::string names = propertyNamesFrom(*creature, "uGh01");
    EXPECT_EQ(names, "uGh01,mWingPatternTimer,mWingPatternSpeed,mIsReturn,mIndividualSpeed,mTargetPoint,"
                     "mGeneratorPos,mGeneratorQuat,mIsElectricDown,mResMan,,");
}

TEST_F(Gh01Test, fixedRandomValuesGiveEveryDrawTen) {
    fixRandom();
    auto creature = std::make_unique<uGh01>();
    EXPECT_FLOAT_EQ(creature->mIndividualSpeed, 1.8f);
    creature->mGeneratorPos = ZeVector3(1000.0f, 500.0f, 0.0f);
    struct Case {
        u8 mKind;
        f32 mY;
    };
    // With the draws at ten the offset is -440 on x and z, ten above the low edge of -450. Kinds 1
    // and 2 take the low band, 500 - 100 + 10 = 410; kinds 0 and 16 take the high one, 500 + 300 +
    // 10 = 810.
    for (const Case& c : {Case{0, 810.0f}, Case{1, 410.0f}, Case{2, 410.0f}, Case{16, 810.0f}}) {
        creature->mKind = c.mKind;
        creature->setTargetNearGenerator();
        EXPECT_EQ(creature->mTargetPoint, ZeVector3(560.0f, c.mY, -440.0f)) << int(c.mKind);
    }
    // The generator's orientation turns the box: a half turn about Y mirrors x and z.
    creature->mKind = 0;
    creature->mGeneratorQuat = ZeQuaternion(0.0f, 1.0f, 0.0f, 0.0f);
    creature->setTargetNearGenerator();
    EXPECT_NEAR(creature->mTargetPoint.x, 1440.0f, 1.0e-3f);
    EXPECT_NEAR(creature->mTargetPoint.z, 440.0f, 1.0e-3f);

    creature->mTargetPos = ZeVector3(0.0f, 100.0f, 0.0f);
    creature->setTargetAroundTarget();
    // The draw is an angle in steps of 1/4096 turn, so ten is about 0.0153 radians. The point is
    // on a circle of radius 1000 around the target, shifted by -140 on x and z and raised by 60:
    // about (-124.7, 160, 859.9).
    const f32 theta = 10.0f * 2.0f * kZePi / 4096.0f;
    EXPECT_NEAR(creature->mTargetPoint.x, 1000.0f * std::sin(theta) - 140.0f, 1.0e-3f);
    EXPECT_NEAR(creature->mTargetPoint.y, 160.0f, 1.0e-3f);
    EXPECT_NEAR(creature->mTargetPoint.z, 1000.0f * std::cos(theta) - 140.0f, 1.0e-3f);
    ZeVector3 copy;
    creature->getTargetPoint(copy);
    EXPECT_EQ(copy, creature->mTargetPoint);

    // No local player with a camera: the point stays.
    creature->setTargetNearPlayer();
    EXPECT_EQ(copy, creature->mTargetPoint);
}

TEST_F(Gh01Test, theTargetNearTheGeneratorKeepsItsHeightBandByKind) {
    auto creature = std::make_unique<uGh01>();
    EXPECT_GE(creature->mIndividualSpeed, 0.8f);
    EXPECT_LT(creature->mIndividualSpeed, 1.8f);
    creature->mGeneratorPos = ZeVector3(0.0f, 2000.0f, 0.0f);
    for (u8 kind : {u8(0), u8(2), u8(200)}) {
        creature->mKind = kind;
        for (u32 i = 0; i < 64; ++i) {
            creature->setTargetNearGenerator();
            const ZeVector3 d = creature->mTargetPoint - creature->mGeneratorPos;
            EXPECT_LE(std::fabs(d.x), 450.0f);
            EXPECT_LE(std::fabs(d.z), 450.0f);
            if (kind == 2) {
                EXPECT_LE(std::fabs(d.y), 100.0f);
            } else {
                EXPECT_GE(d.y, 300.0f) << int(kind);
                EXPECT_LT(d.y, 900.0f) << int(kind);
            }
        }
    }
}

// updateCollision copies the generator's position into mGeneratorPos and, with kMomentGone raised,
// takes one from the generator's counter. The two generator classes keep that counter under
// different names, so both are tried.
TEST_F(Gh01Test, theGeneratorLosesOneReleasedCreatureOnTheFrameItIsGone) {
    auto gh0D = std::make_unique<uGh0D>();
    auto gh1A = std::make_unique<uGh1A>();
    gh0D->mGenerationNum = 3;
    gh1A->mGenerationGh01Num = 3;
    gh0D->setPos(ZeVector3(1.0f, 2.0f, 3.0f));
    auto fromGh0D = std::make_unique<uGh01>();
    auto fromGh1A = std::make_unique<uGh01>();
    fromGh0D->mpGenerator = gh0D.get();
    fromGh1A->mpGenerator = gh1A.get();
    for (uGh01* creature : {fromGh0D.get(), fromGh1A.get()}) {
        // The first update runs without the flag and must not count; the second one does, so 3
        // ends at 2 and not at 1.
        creature->updateCollision();
        creature->mMomentFlag |= uGh01::kMomentGone;
        creature->updateCollision();
    }
    EXPECT_EQ(fromGh0D->mGeneratorPos, ZeVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(gh0D->mGenerationNum, 2);
    EXPECT_EQ(gh1A->mGenerationGh01Num, 2);

    // Without a generator, or with one that is no generator, nothing is counted and nothing breaks.
    auto alone = std::make_unique<uGh01>();
    alone->mMomentFlag |= uGh01::kMomentGone;
    alone->updateCollision();
    EXPECT_EQ(alone->mGeneratorPos, ZeVector3());
    auto stray = std::make_unique<uGh01>();
    auto plain = std::make_unique<uGh01>();
    plain->setPos(ZeVector3(5.0f, 0.0f, 0.0f));
    // Here another uGh01 is the generator. Its position is still copied, but it has no counter, so
    // its class must be checked before counting.
    stray->mpGenerator = plain.get();
    stray->mMomentFlag |= uGh01::kMomentGone;
    stray->updateCollision();
    EXPECT_EQ(stray->mGeneratorPos.x, 5.0f);
}

TEST(Gh01, theConstructionTakesTheRecordAndTheAttack) {
    const auto creature = std::make_unique<uGh01>();
    EXPECT_EQ(creature->mLifeMax, 35.0f);
    EXPECT_EQ(creature->mEnergyMax, 10.0f);
    EXPECT_EQ(creature->mCharParam.mWeight, 1);
    EXPECT_EQ(creature->mCharParam.mTerritory, 20000);
    EXPECT_EQ(uGh01::sParam.mDestructionLevel, 0x04017F77u);
    EXPECT_EQ(uGh01::sParam.mViewAngle, 0x600);
    EXPECT_EQ(uGh01::sParam.mFearLimit, 100);
    EXPECT_EQ(uGh01::sParam.mCoreRatio[2], 150);
    EXPECT_EQ(uGh01::sParam.mSecondScore, 5);
    ASSERT_EQ(creature->mpAtkParamList, uGh01::sAttack);
    EXPECT_EQ(creature->mAtkParamNum, 2u);
    for (const cHitParamRecord& r : uGh01::sAttack) {
        EXPECT_EQ(r.Point, 80);
        EXPECT_EQ(r.BlownPoint, 50);
        EXPECT_EQ(r.HitBackSpeed, 3.0f);
        EXPECT_EQ(r.Attribute, 0x800u);
        EXPECT_EQ(r.DestructionLevel, 0x10u);
    }
    EXPECT_EQ(creature->mpResMan, &uGh01::sResMan);
    EXPECT_EQ(creature->getRenderInfo().mMotionBlurLimite, 50.0f);
}

/// The winged creature's own files in the data folder, all effects but the last `missing`.
class Gh01ResourceTest : public Gh01Test {
protected:
    void writeGh01(u32 missing = 0) {
        writeCommon();
        writeModel("model\\gh\\gh01\\gh01", 10);
        writeMotion("motion\\gh\\gh01\\gh01");
        writeCollision("collision\\gh\\gh01\\gh01");
        writeSound("GH\\GH_0100\\GH_0100", 72);
        const u32 ids[] = {0x500000D, 0x40000FD, 0x2,       0x0,       0x38,      0x39,
                           0x3A,      0x4000138, 0x400013B, 0x400004E, 0x400004C, 0x400004F,
                           0x400004D, 0x9000000, 0x7000006, 0x9000001, 0x7000007, 0x800000C,
                           0xA000000, 0xA000001, 0x800000D, 0xA000002, 0x800000E};
        // `missing` cuts files from the end of the list, so 1 leaves out 0x800000E. Adding it to
        // the index avoids a subtraction that would wrap round if it were larger than the list.
        for (size_t i = 0; i + missing < std::size(ids); ++i) {
            const char* path = sVelderEffect::getFilePath(ids[i]);
            ASSERT_NE(path, nullptr) << std::hex << ids[i];
            writeFile(path, "esl", lineTrailEffectList());
        }
    }
};

TEST_F(Gh01ResourceTest, aReleasedCreatureStartsHiddenAsleepAndGlowing) {
    writeGh01();
    ASSERT_TRUE(uGh01::requestResources());  // the generator's load
    EXPECT_EQ(uGh01::sResMan.getItem()->mEffectNum, 23u);
    struct Case {
        u8 mKind;
        f32 mLife;
    };
    // The kind must be set before the first frame, which picks the life from it: kinds 16 and 17
    // begin with 1, kinds 0 and 2 with the full 35.
    for (const Case& c : {Case{0, 35.0f}, Case{16, 1.0f}, Case{17, 1.0f}, Case{2, 35.0f}}) {
        auto* unit = static_cast<uGh01*>(place(new uGh01));
        unit->mKind = c.mKind;
        frame();
        ASSERT_EQ(unit->getState(), cUnit::StateAlive) << int(c.mKind);
        EXPECT_EQ(unit->mLife, c.mLife) << int(c.mKind);
        EXPECT_FALSE(unit->getAttr() & cUnit::AttrTrans) << "the draw flag";
        EXPECT_TRUE(unit->isDrawEnable());
        EXPECT_TRUE(unit->mHit.mSleep && unit->mScrAdj.mSleep && unit->mObjAdj.mSleep);
        EXPECT_EQ(unit->getMotion(0).getMotionNo(), 0u);
        EXPECT_FLOAT_EQ(unit->getMotion(0).mSpeed, unit->mIndividualSpeed * unit->mBaseMotSpd);
        EXPECT_EQ(unit->mDrawPassReq & 0x4, 0);
        remove(unit);
    }
    // The units are gone, yet the item remains because the request made before them still holds it
    // until releaseResources.
    ASSERT_NE(uGh01::sResMan.getItem(), nullptr);
    uGh01::releaseResources();
    EXPECT_EQ(uGh01::sResMan.getItem(), nullptr);
}

TEST_F(Gh01ResourceTest, theBenchmarkStageWithFixedRandomValuesKillsIt) {
    writeGh01();
    fixRandom();
    for (u32 stage : {0x10400u, 0x10500u}) {
        aVelderGame::mMissionStageNo = stage;
        auto* unit = static_cast<uGh01*>(place(new uGh01));
        frame();
        EXPECT_EQ(unit->getState() == cUnit::StateAlive, stage != 0x10400u) << std::hex << stage;
        remove(unit);
    }
    // mMissionStageNo is static and would carry its value into later tests.
    aVelderGame::mMissionStageNo = 0;
}

TEST_F(Gh01ResourceTest, aMissingEffectKillsItOnItsFirstFrame) {
    writeGh01(1);
    auto* unit = static_cast<uGh01*>(place(new uGh01));
    frame();
    EXPECT_NE(unit->getState(), cUnit::StateAlive);
    remove(unit);
    EXPECT_EQ(uGh01::sResMan.getItem(), nullptr);
}

}  // namespace
