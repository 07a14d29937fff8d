#include "uRg01.h"
#include "MechTestSupport.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"
#include "uShellEffectA3.h"

#include <cmath>
#include <cstring>

namespace {

using P = ZeProperty;
using U = uCharacter;

bool shows(const uRg01& mech, std::initializer_list<u32> bits, bool on) {
    for (u32 bit : bits) {
        if (mech.isPartsDisp(bit) != on)
            return false;
    }
    return true;
}

TEST_F(MechTest, CannonMechIsMadeByIdAndPublishesItsEngineLevel) {
    std::unique_ptr<uCharacter> unit(uCharacter::createByClassId(uRg01::kClassId));
    ASSERT_NE(unit, nullptr);
    auto* cannon = zeCast<uRg01>(unit.get());
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->mId, 0x01);
    EXPECT_EQ(cannon->mpResMan, &uRg01::sResMan);
    EXPECT_FLOAT_EQ(cannon->mScrAdj.mRadius, 150.0f);
    EXPECT_FLOAT_EQ(cannon->mRideCheckRange[1], 240.0f);
    EXPECT_EQ(cannon->mpWepJointTable[1], 47);
    const RigantModelFiles files = uRg01::files();
    EXPECT_STREQ(files.mpModel, "model\\rg\\rg01\\rg01");
    EXPECT_STREQ(files.mpConstraint, "tool\\Havok\\Constraint\\rg01");
    EXPECT_STREQ(files.mpEngineWed, "EG_RG0100");
    EXPECT_EQ(files.mEffectSize, 31u * 4u);

    ZePropertyList list;
    cannon->registerProperties(list);
    ZePropertyList base;
    cannon->uRigant::registerProperties(base);
    struct Row {
        const char* mName;
        u16 mType;
        u16 mFlags;
    };
    const Row rows[] = {{"Rg01", P::TypePageBegin, P::FlagNoWrite | P::FlagSection},
                        {"Rg01 Param", P::TypePageBegin, P::FlagNoWrite},
                        {"mAccele", P::TypeS32, 0},
                        {"", P::TypePageEnd, P::FlagNoWrite},
                        {"mResMan", P::TypeClass, 0},
                        {"", P::TypePageEnd, P::FlagNoWrite}};
    ASSERT_EQ(list.count(), base.count() + 6);
    for (u32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].mName);
        EXPECT_STREQ(list.at(base.count() + i)->getName(), rows[i].mName);
        EXPECT_EQ(list.at(base.count() + i)->getType(), rows[i].mType);
        EXPECT_EQ(list.at(base.count() + i)->getFlags(), rows[i].mFlags);
    }
    cannon->mEngine.mLevel = 777;
    ZeMemoryStream out;
    ZeSerializer writer;
    ASSERT_TRUE(writer.saveXml(out, "Mech", cannon)) << writer.getError();
    std::string bytes(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
    uRg01 copy;
    ZeMemoryStream in(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    ZeSerializer reader;
    ASSERT_EQ(reader.loadXml(in, "Mech", &copy), &copy) << reader.getError();
    EXPECT_EQ(copy.mEngine.mLevel, 777);
}

TEST_F(MechTest, CannonWalksBackwardFromMoreThanThreeQuartersOfAHalfTurn) {
    struct Case {
        f32 units;  // the stick's angle from the facing, 4096 a turn
        bool run;
        u16 motion;
    };
    const Case cases[] = {
        {1537.3f, false, 17}, {1536.3f, false, 16}, {1537.3f, true, 21}, {100.0f, true, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        uRg01 mech;
        mech.mTargetPos = {0.0f, 0.0f, -1000.0f};  // the stick's forward is +z
        const f32 a = c.units * 6.2831855f / 4096.0f;
        mech.mMoveVec = {std::sin(a), 0.0f, std::cos(a)};
        mech.mRno3 = 0;
        if (c.run)
            mech.actRun();
        else
            mech.actWalk();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, c.motion);
        EXPECT_EQ(mech.mActionCategory, c.run ? 9 : 2);
        EXPECT_NEAR(mech.getMotion(0).mBlend, std::fabs(std::sin(a) + std::cos(a)), 1e-5f);
        EXPECT_EQ(mech.mRno3, 1);
    }
}

TEST_F(MechTest, CannonArmourShowsThirdsAndTheOptionBodyHalves) {
    struct Case {
        u8 model;
        s32 life;
        bool intact;
        bool damaged;
        bool torn;
    };
    const Case cases[] = {{0x01, 20, true, false, false}, {0x01, 19, false, true, false},
                          {0x01, 10, false, true, false}, {0x01, 9, false, false, true},
                          {0x34, 15, true, false, false}, {0x34, 14, false, true, false},
                          {0x34, 1, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " at " << c.life);
        uRg01 mech;
        mech.mId = c.model;
        mech.setPartsLife(2, 30);
        EXPECT_TRUE(mech.damagePartHook(3, 30 - c.life, 0, 0));
        EXPECT_EQ(mech.isPartsDisp(53), c.intact);
        EXPECT_EQ(mech.isPartsDisp(54), c.damaged);
        EXPECT_EQ(mech.isPartsDisp(55), c.torn);
        EXPECT_TRUE(shows(mech, {3, 6, 7, 8}, true));
    }
    // The break: the whole armour goes, bit 66 stays; the option body keeps state 2.
    for (const u8 model : {u8(0x01), u8(0x34)}) {
        SCOPED_TRACE(int(model));
        uRg01 mech;
        mech.mId = model;
        mech.setPartsLife(2, 30);
        EXPECT_TRUE(mech.damagePartHook(3, 30, 0, 0));
        EXPECT_EQ(mech.mMomentFlag & 0x4000000u, 0x4000000u);
        mech.mIsPartsBreakReq[2] = true;
        mech.breakParts();
        const bool option = model == 0x34;
        EXPECT_EQ(mech.isPartsDisp(66), !option);
        EXPECT_EQ(mech.isPartsDisp(55), option);
        EXPECT_EQ(shows(mech, {3, 6, 7, 8}, true), option);
        EXPECT_EQ(mech.mSynchroFlag & 0x400u, 0x400u);
    }
}

TEST_F(MechTest, CannonPartsBreakFlagsAndCore) {
    uRg01 mech;
    for (u32 part : {0u, 1u})
        mech.mIsPartsBreakEnd[part] = true;
    mech.checkMovePartsBreak();
    EXPECT_FALSE(mech.mIsMovePartsBreak) << "two of the four";
    mech.mIsPartsBreakEnd[4] = true;
    mech.checkMovePartsBreak();
    mech.checkJumpPartsBreak();
    mech.checkDurabilityPartsBreak();
    EXPECT_TRUE(mech.mIsMovePartsBreak && mech.mIsJumpPartsBreak);
    EXPECT_FALSE(mech.mIsDurabilityPartsBreak);
    // The core behind the armour.
    mech.setPartsLife(5, 100);
    EXPECT_TRUE(mech.damagePartHook(11, 30, 0, 0));
    EXPECT_EQ(mech.getPartsLife(5), 100);
    mech.mIsPartsBreakEnd[2] = true;
    mech.checkDurabilityPartsBreak();
    EXPECT_TRUE(mech.mIsDurabilityPartsBreak);
    EXPECT_FALSE(mech.damagePartHook(11, 30, 0, 0));
    EXPECT_TRUE(mech.damagePartHook(11, 30, 2, 0));
    EXPECT_EQ(mech.getPartsLife(5), 40);
    // A leg part below half shows its damaged look.
    mech.setPartsLife(3, 10);
    EXPECT_TRUE(mech.damagePartHook(4, 6, 0, 0));
    EXPECT_TRUE(shows(mech, {20, 41, 42, 50}, false) && shows(mech, {57, 58, 59}, true));
    EXPECT_TRUE(mech.damagePartHook(40, 6, 0, 0));  // no part of its own
}

TEST_F(MechTest, BeamRequestsAddTheirIntervalAndTheBeamEndsAtItsRange) {
    uRg01 mech;
    EXPECT_TRUE(mech.canFireBeam());
    mech.requestBeam();
    mech.requestBeam();
    EXPECT_FLOAT_EQ(mech.mBeamInterval, 240.0f);
    EXPECT_TRUE(mech.hasSubAction1());
    EXPECT_FALSE(mech.canFireBeam());
    for (u32 i = 0; i < 239; ++i)
        mech.updateModelTimer1();
    EXPECT_FALSE(mech.canFireBeam());
    mech.updateModelTimer1();
    EXPECT_TRUE(mech.canFireBeam());
    mech.clearSubAction1();
    EXPECT_FALSE(mech.hasSubAction1());

    mech.mTargetPos = {0.0f, 0.0f, 3000.0f};
    mech.runSubAction1();  // over open ground, from the origin without a model
    EXPECT_NEAR(mech.mBeamEnd.z, 1500.0f, 1e-3f);
    EXPECT_NEAR(mech.mBeamEnd.x, 0.0f, 1e-3f);
    EXPECT_EQ(mech.mShotReq2 & 0x80, 0x80);
    cUnit* shellUnit = sUnit::spInstance->getLine(17).getTop();
    ASSERT_NE(shellUnit, nullptr);
    auto* shell = zeCast<uShellEffectA3>(shellUnit);
    ASSERT_NE(shell, nullptr);
    EXPECT_NEAR(shell->getPos().z, 1700.0f, 1e-3f) << "200 beyond the end";
    sUnit::spInstance->removeUnit(shellUnit);
    delete shellUnit;
}

TEST_F(MechTest, CannonAnswersAndFlinches) {
    uRg01 mech;
    EXPECT_EQ(mech.getPartsNum(), 6u);
    EXPECT_EQ(mech.getCockpitJoint(), 67);
    EXPECT_EQ(mech.getRunMotion(), 16);
    EXPECT_FLOAT_EQ(mech.getFootEffectScale(), 100.0f);
    u16 motion = 0;
    ZeVector3 offset;
    mech.getBoardingMotion(motion, offset, 0x8000);
    EXPECT_EQ(motion, 2129);
    mech.getBoardingMotion(motion, offset, 0);
    EXPECT_EQ(motion, 2131);
    EXPECT_FLOAT_EQ(offset.x, 75.36f);
    mech.mRideWaitType = 2;
    mech.getBoardingMotion(motion, offset, 0x8000);
    EXPECT_EQ(motion, 2132);
    EXPECT_EQ(mech.getStandUpMotion(), 127);
    struct Flinch {
        f32 angle;
        u16 first;
        u16 second;
        f32 weight;
    };
    for (const Flinch& f : {Flinch{-0.7853982f, 138, 139, 0.5f}, Flinch{2.3561945f, 143, 142, 0.5f},
                            Flinch{3.1415927f, 143, 142, 0.0f}}) {
        SCOPED_TRACE(f.angle);
        EXPECT_TRUE(mech.startDirectionalFlinch(f.angle));
        EXPECT_EQ(mech.getMotion(0).mMotionNo, f.first);
        EXPECT_EQ(mech.getMotion(1).mMotionNo, f.second);
        EXPECT_NEAR(mech.getMotion(1).mBlend, f.weight, 1e-5f);
    }
}

}  // namespace
