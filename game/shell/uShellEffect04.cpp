#include "uShellEffect04.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellEffect04, uShellEffect, Effect)

namespace {

cResMan sResMan;

constexpr cShell04Param row(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 backSpeed,
                            u64 attribute, u32 destruction, f32 timer, f32 radius, f32 speed, f32 turn,
                            f32 cone, f32 retarget) {
    cShell04Param r = {};
    r.mParam.Point = point;
    r.mParam.ShrinkPoint = shrink;
    r.mParam.BlownPoint = blown;
    r.mParam.HitStopTimer = stop;
    r.mParam.HitBackTimer = back;
    r.mParam.HitBackSpeed = backSpeed;
    r.mParam.Attribute = attribute;
    r.mParam.DestructionLevel = destruction;
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mTurnRate = turn;
    r.mConeAngle = cone;
    r.mRetargetInterval = retarget;
    return r;
}

constexpr cShell04Param kRows[uShellEffect04::kTypeNum] = {
    row(200, 200, 30, 0, 0, 20, 0x40000000001, 2, 180, 15, 80, 60, 90, 3),
    row(80, 60, 30, 0, 0, 20, 0x1, 2, 180, 15, 80, 60, 90, 3),
    row(80, 60, 30, 0, 0, 20, 0x1, 2, 180, 15, 80, 60, 90, 3),
    row(500, 1000, 2500, 3, 3, 40, 0x40000200001, 32, 180, 35, 60, 60, 120, 3),
    row(500, 1000, 2500, 3, 3, 30, 0x200001, 32, 180, 35, 60, 60, 120, 3),
    row(500, 1000, 2500, 3, 3, 30, 0x200001, 32, 180, 35, 80, 60, 120, 3),
    row(600, 1200, 200, 2, 2, 20, 0x42000000001, 32, 150, 15, 500, 10, 150, 2),
    row(450, 630, 200, 0, 0, 20, 0x8002400000001, 32, 150, 20, 500, 10, 150, 2),
    row(300, 250, 200, 0, 0, 20, 0x2000000001, 32, 150, 15, 300, 10, 150, 2),
};

}  // namespace

uShellEffect04::uShellEffect04(const ZeVector3& start, const ZeVector3& end, cUnit* target, s32 targetJoint,
                               cUnit* owner, cUnit* unit, u8 type)
    : mEndPos(end), mpTarget(target), mTargetJntNo(targetJoint), mpUnit(unit) {
    mStartPos = start;
    mShellType = type;
    mpOwner = owner;
    setPos(start);
}

bool uShellEffect04::requestResources(u8 /*type*/) { return sResMan.create(0); }

void uShellEffect04::releaseResources(u8 /*type*/) { sResMan.release(); }

const cShell04Param& uShellEffect04::getRow(u8 type) { return kRows[type < kTypeNum ? type : 0]; }
