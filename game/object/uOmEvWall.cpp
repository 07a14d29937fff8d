/*
 * Carries a wall round a circle of radius 5000 about its placement point and breaks it on request.
 * `initRoutine` picks the start angle from user word 0, after which `mRotY` alone determines
 * position and facing. A stagger pauses the angle through `mStopTimer`. The break request is
 * checked outside the movement block, so it also works while `mIsMove` is off.
 */
#include "uOmEvWall.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "cResMan.h"
#include "sVelderEffect.h"

#include <cmath>

namespace {

constexpr f32 kStartAngle[uOmEvWall::kStartAngleNum] = {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f};
constexpr s32 kOmEvWallTurnAtOnce = 4096;

}  // namespace

uOmEvWall::uOmEvWall() {
    mpResMan = &sResMan;
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 = (mUCharFlag1 | Flag1AreaOverForceOff) & ~Flag1Alive;
}

uOmEvWall::~uOmEvWall() { releaseHeldSet(sResMan); }

void uOmEvWall::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    beginMemberPages(list, "OmEvWall", "OmEvWall Param");
    list.add(P("mIsMove", P::TypeBool, 0, this, &mIsMove));
    list.add(P("mIsBreakReq", P::TypeBool, 0, this, &mIsBreakReq));
    list.add(P("mRotY", P::TypeF32, 0, this, &mRotY));
    list.add(P("mStopTimer", P::TypeF32, 0, this, &mStopTimer));
    endMemberPages(list, &sResMan);
}

bool uOmEvWall::requestResources() {
    // The id is written as four bytes, lowest first: 330 becomes 74, 1, 0, 0. The upper two are
    // fixed at zero, so the id must fit in 16 bits.
    const u8 list[4] = {u8(kBreakEffect), u8(kBreakEffect >> 8), 0, 0};
    return sResMan.create(0) && sResMan.setModel("model\\om\\om0003\\om0003") &&
           sResMan.setObjAdj("collision\\om\\om830f\\om830f") &&
           sResMan.setHit("collision\\om\\om830f\\om830f") && sResMan.setEffectList(list, sizeof(list));
}

void uOmEvWall::releaseResources() { sResMan.release(); }

bool uOmEvWall::bindResources() { return holdAndApply(sResMan, requestResources, false); }

f32 uOmEvWall::startAngle(u32 word) { return word < kStartAngleNum ? kStartAngle[word] : 0.0f; }

void uOmEvWall::initRoutine() {
    uOm::initRoutine();
    mRotY = startAngle(getUserWork(0));
    mRno0 = RoutineUpdate;
    setJumpRno4();
}

void uOmEvWall::update() {
    if (mDemoMode)
        return;
    if (mIsMove) {
        const f32 step = om86::gameSpeed();
        if (mStopTimer > 0.0f) {
            mStopTimer -= step;
        } else {
            mRotY += step;
            if (mRotY >= 360.0f)
                mRotY -= 360.0f;
        }
        // The stagger is taken: nothing else clears it on a stage object.
        if (mUCharFlag0 & Flag0ShrinkOut) {
            mUCharFlag0 &= ~Flag0ShrinkOut;
            // The timer is set, not added to, so a stagger during a stop restarts the full 60
            // frames. The angle has already advanced this frame, so the pause begins with the next
            // one.
            mStopTimer = kStopFrames;
        }
        const f32 angle = mRotY * kDegree;
        // The position is computed afresh from `mInitPos` each frame, so rounding errors do not
        // build up along the circle.
        setPos(mInitPos + ZeVector3(std::sin(angle), 0.0f, std::cos(angle)) * kRadius);
        turnTowardRaw(mInitPos, kOmEvWallTurnAtOnce, 0);
    }
    if (mIsBreakReq) {
        // The position is copied and the effect requested before `onDie` ends the wall.
        const ZeVector3 at = getPos();
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffect(kBreakEffect, &at, nullptr, this, 0, 0, 0, kEffectLine);
        onDie();
    }
}

void uOmEvWall::onDie() {
    uCharacter::onDie();
    kill();
}

void uOmEvWall::onHit(cHitTree::Node* node) { spawnAttackHitEffect(node, kHitOption, nullptr); }
