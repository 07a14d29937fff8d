// The flying creatures against values nobody checked: tuning at 0 or below, unknown nodes, patterns and
// kinds, a creature without its generator.
#include "TestGharl.h"
#include "uGh01.h"
#include "uGh08.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Fly = uGh08::Fly;

/// Every kind of flight for 300 frames, with a think that asks for the same point every frame.
void flyEveryWay(const char* name) {
    // Ways 0 and 4 ask for a point every frame, 1 dashes once, 2 homes in and then dashes, and 3
    // recoils once. Each starts from a fresh Fly, so only the shared tuning carries over between
    // them.
    for (u32 way = 0; way < 5; ++way) {
        SCOPED_TRACE(way);
        Fly fly;
        ZeVector3 pos(0.0f, 1000.0f, 0.0f);
        ZeQuaternion quat = ZeQuaternion::identity();
        // Way 4 asks for the very point it starts from, which makes the distance and the direction
        // to it zero.
        const ZeVector3 point(0.0f, 1000.0f, way == 4 ? 0.0f : 3000.0f);
        if (way == 1)
            fly.dashTo(point);
        if (way == 2)
            fly.startHoming(pos, quat, nullptr);
        for (u32 f = 0; f < 300; ++f) {
            if (way == 0 || way == 4)
                fly.moveTo(point);
            // The homing runs for 20 frames first, so the dash starts from the middle of a flight.
            if (way == 2 && f == 20)
                fly.startHomingDash();
            if (way == 3 && f == 0)
                fly.startRecoil();
            fly.move(pos, quat, nullptr);
        }
        EXPECT_TRUE(isFinite(pos)) << name;
        EXPECT_TRUE(isFinite(quat)) << name;
        EXPECT_TRUE(isFinite(fly.mMoveVec)) << name;
        // mRno holds the flight state, and StateDash is the highest value accepted here.
        EXPECT_LE(fly.mRno, u32(Fly::StateDash)) << name;
    }
}

TEST(GhFlyerBadInput, unknownValuesAreSkippedAndNothingLeavesTheCreature) {
    // The class-wide tuning at 0 and below, one value at a time.
    struct Tuning {
        const char* mName;
        f32* mpValue;
    };
    // The pointers lead to static members, so a value written through one applies to every Fly at
    // once. A new tuning member is covered only if it is added here.
    const Tuning tunings[] = {
        {"mSpdMax", &Fly::mSpdMax},
        {"mSpdMin", &Fly::mSpdMin},
        {"mSpdStop", &Fly::mSpdStop},
        {"mSpdTimeOver", &Fly::mSpdTimeOver},
        {"mSpdAdd", &Fly::mSpdAdd},
        {"mSpdSubSlow", &Fly::mSpdSubSlow},
        {"mSpdSubStop", &Fly::mSpdSubStop},
        {"mLenSlowDown", &Fly::mLenSlowDown},
        {"mLenWait", &Fly::mLenWait},
        {"mAdjustRadiusMax", &Fly::mAdjustRadiusMax},
        {"mAdjustRadiusAdd", &Fly::mAdjustRadiusAdd},
        {"mWaitTimeMax", &Fly::mWaitTimeMax},
        {"mWaitMoveHeight", &Fly::mWaitMoveHeight},
        {"mMoveTimerMax", &Fly::mMoveTimerMax},
        {"mMoveToWaitRotSpd", &Fly::mMoveToWaitRotSpd},
        {"mMoveToWaitSubSpd", &Fly::mMoveToWaitSubSpd},
        {"mHighSpdMax", &Fly::mHighSpdMax},
        {"mHighSpdMin", &Fly::mHighSpdMin},
        {"mHighAccel", &Fly::mHighAccel},
        {"mHighSlow", &Fly::mHighSlow},
        {"mHighLenSlow", &Fly::mHighLenSlow},
        {"mHighLenWait", &Fly::mHighLenWait},
        {"mHomingMax", &Fly::mHomingMax},
        {"mHomingRot", &Fly::mHomingRot},
        {"mHomingInterval", &Fly::mHomingInterval},
        {"mHomingDist", &Fly::mHomingDist},
        {"mHomingAccel", &Fly::mHomingAccel},
        {"mHomingSpdStart", &Fly::mHomingSpdStart},
        {"mHomingSpdMax", &Fly::mHomingSpdMax},
        {"mReturnMoveDir", &Fly::mReturnMoveDir},
        {"mTackleEndSpd", &Fly::mTackleEndSpd},
        {"mTackleEndTimerMax", &Fly::mTackleEndTimerMax},
    };
    // 32 values at 3 settings, 5 ways and 300 frames come to 144,000 flight steps.
    for (const Tuning& t : tunings) {
        // The tuning is shared by the whole program, so the old value must go back before the next
        // entry and for later tests. flyEveryWay uses only EXPECT checks, which do not return
        // early, so a failed check does not skip the restore.
        const f32 saved = *t.mpValue;
        for (f32 value : {0.0f, -1.0f, -1000.0f}) {
            SCOPED_TRACE(value);
            *t.mpValue = value;
            flyEveryWay(t.mName);
        }
        *t.mpValue = saved;
    }

    // Hit nodes outside the wings and the core, patterns and volley types past the table.
    const auto flyer = std::make_unique<uGh08>();
    flyer->setState(cUnit::StateAlive);
    flyer->mGroup = uCharacter::GroupCreature;
    // The lives are copied before the hits, because the array itself is what a wrong hit would
    // change.
    const std::vector<s32> lives(std::begin(flyer->mWingLife), std::end(flyer->mWingLife));
    for (u32 node : {3u, 19u, 36u, 40u, 63u, 255u, 1000u, 0xFFFFFFFFu}) {
        // The flag is cleared before each hit, so no node is judged with a flag left by the one
        // before.
        flyer->mMomentFlag = 0;
        EXPECT_FALSE(flyer->damagePartHook(node, 500, 0, 0)) << node;
    }
    EXPECT_EQ(std::vector<s32>(std::begin(flyer->mWingLife), std::end(flyer->mWingLife)), lives);
    for (u32 type : {13u, 100u, 0xFFFFFFFFu}) {
        flyer->mBulletType = type;
        // The counter starts at 0 for each type, so a count still at 0 shows that no shot was
        // counted for it.
        flyer->mBulletNo = 0;
        flyer->firePattern(type);
        EXPECT_EQ(flyer->mBulletNo, 0u) << type;
    }

    // The small flyer: kinds past its target tables, no generator, wing clocks run backwards.
    for (u8 kind : {3, 15, 18, 200, 255}) {
        const auto small = std::make_unique<uGh01>();
        small->setState(cUnit::StateAlive);
        small->mGroup = uCharacter::GroupCreature;
        small->mKind = kind;
        // The height of 200 is the base of the target check below: the high band begins 300 above
        // it, at 500.
        small->mGeneratorPos = ZeVector3(100.0f, 200.0f, 300.0f);
        small->setTargetNearGenerator();
        EXPECT_TRUE(isFinite(small->mTargetPoint)) << u32(kind);
        EXPECT_GE(small->mTargetPoint.y, 200.0f + 300.0f) << "an unknown kind takes the high band";
        small->mMomentFlag = 1u << 24;  // gone, with no generator to tell
        small->updateCollision();
        // With no generator to read from, the stored position has to stay exactly as it was set.
        EXPECT_EQ(small->mGeneratorPos, ZeVector3(100.0f, 200.0f, 300.0f));
        // A negative speed moves the wing clock backwards, so ten updates take it below its start
        // unless it wraps.
        small->mWingPatternSpeed = -3.0f;
        for (u32 f = 0; f < 10; ++f) {
            small->updateWingPattern();
            u32 shown = 0;
            // Parts 2 to 9 are the eight wing shapes. Adding up the shown ones catches both no
            // wing and two at once.
            for (u32 part = 2; part <= 9; ++part)
                shown += small->isPartsDisp(part);
            EXPECT_EQ(shown, 1u) << "one wing part, even backwards";
        }
    }
}

}  // namespace
