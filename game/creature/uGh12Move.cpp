/*
 * Steers the sentry: patrols along fixed point lists, free travel near its target, dodges, route
 * steps and the formation it keeps round a carrier. The actions are step machines on `mRno3`: step
 * 0 picks a goal or heading, later steps run over successive calls, and the end is told through
 * `mIsActionDone` or `finishAction`. None of them writes the position; they set `mSpd`, with
 * `mMoveVec` kept as the last usable heading. `formationStep` writes the same `mSpd` and so stands
 * aside for the actions that fly their own path.
 */
#include "GameMath.h"
#include "GameShared.h"
#include "ZeAngle.h"
#include "cPlayer.h"
#include "sCollision.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlCamera.h"
#include "uGh12.h"
#include "uRg03.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Stands in the look field of the entry that closes a list. Lists carry no length, so one without
// this entry would be read past its end.
constexpr s32 kGh12End = -1;
constexpr u32 kStaticLists = 0xFFFFFFFF;
constexpr u32 kStaticAttr = 0x3FFFFF00;
constexpr u32 kStatusHigh = 1u << 13;  // a target that stands high
constexpr u32 kGh12ScrAdjContact = 0xF;
// How far ahead along the heading the way is tested for obstacles: before a travel starts, during
// its level flight, and for a dodge.
constexpr f32 kTravelProbe = 800.0f, kFlightProbe = 500.0f, kDodgeProbe = 700.0f;
constexpr f32 kGoalReach = 300.0f, kGh12TargetReach = 400.0f, kPatrolReach = 120.0f;
constexpr f32 kSlotReach = 300.0f;
constexpr u8 kRouteTurn = 0, kRouteRun = 1, kRouteWalk = 2;

using Gh12P = uGh12::PatrolPoint;
// A single point: `nextPatrolPoint` steps from 0 to 1, finds the end, goes back to -1 and is held
// at 0, so the sentry stays on this point.
constexpr Gh12P kGh12List0[] = {{0, 0, 0, 0}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kGh12List1[] = {{0, 0, 500, 0},      {0, 500, 500, 0},     {0, 500, 500, 500},
                                {0, -500, 500, 500}, {0, -500, 500, -500}, {0, 500, 500, -500},
                                {kGh12End, 0, 0, 0}};
constexpr Gh12P kGh12List2[] = {
    {0, -42916, -15545, 140020}, {0, -42916, -14825, 140020}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kGh12List3[] = {
    {0, -42532, -15696, 138838}, {0, -42532, -15696, 138838}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kGh12List4[] = {
    {0, -43562, -15769, 139400}, {0, -45577, -15769, 139400}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList5[] = {{0, -43562, -15566, 139400}, {0, -45577, -15566, 139400}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList6[] = {{0, -43562, -15369, 139400}, {0, -45577, -15369, 139400}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList7[] = {{0, -45562, -15738, 138938}, {0, -45562, -13900, 138938}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList8[] = {{0, -47096, -15819, 139300}, {0, -47096, -15159, 139300}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList9[] = {{0, -47006, -15159, 139500}, {0, -47006, -15819, 139500}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList10[] = {{0, -48646, -15650, 138946}, {0, -47584, -15650, 138946}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList11[] = {{0, -41915, -15450, 141801}, {0, -41915, -15450, 139794}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList12[] = {{2, -41534, -14101, 141629},
                             {0, -41634, -14101, 138958},
                             {1, -40214, -14101, 138958},
                             {kGh12End, 0, 0, 0}};
constexpr Gh12P kList13[] = {{0, -43232, -13447, 137045}, {0, -43190, -12776, 136844}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList14[] = {{0, -50313, -14881, 138695}, {0, -49673, -15719, 139258}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList15[] = {{0, -46989, -14019, 138203}, {0, -43340, -14019, 138203}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList16[] = {{0, -42506, -15700, 139800}, {0, -45600, -15700, 139800}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList17[] = {{0, -45579, -15830, 140000}, {0, -47966, -15830, 140000}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList18[] = {{0, -46442, -15700, 138548}, {0, -48800, -15700, 138548}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList19[] = {{0, -42848, -14000, 138435}, {0, -48664, -14000, 138435}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList20[] = {{0, -42183, -14697, 141928}, {0, -49599, -14697, 141928}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList21[] = {{0, -42183, -14697, 143553}, {0, -49599, -14697, 143553}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList22[] = {{0, -42196, -15740, 138545}, {0, -44309, -15740, 138545}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList23[] = {{0, -42196, -15540, 138545}, {0, -44309, -15540, 138545}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList24[] = {{0, -42196, -15340, 138545}, {0, -44309, -15340, 138545}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList25[] = {{0, -45982, -15700, 138137}, {0, -45982, -15700, 138992}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList26[] = {{0, -45982, -15500, 138137}, {0, -45982, -15500, 138992}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList27[] = {{0, -48820, -15830, 140500}, {0, -47167, -15830, 140500}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList28[] = {{0, -42848, -14096, 140435}, {0, -48664, -14096, 140435}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList29[] = {{0, -44057, -14100, 140900}, {0, -48000, -14100, 140900}, {kGh12End, 0, 0, 0}};
constexpr Gh12P kList30[] = {{0, -44057, -14100, 140900}, {0, -48000, -14100, 140900}, {kGh12End, 0, 0, 0}};

ZeVector3 gh12PointOf(const Gh12P& p) { return ZeVector3(f32(p.mX), f32(p.mY), f32(p.mZ)); }

/// Points of a list before its end marker.
s32 countOf(const Gh12P* list) {
    s32 n = 0;
    while (list[n].mLook != kGh12End)
        ++n;
    return n;
}

// Without a collision instance nothing counts as blocked, so movement goes ahead unhindered.
bool isBlocked(const ZeVector3& from, const ZeVector3& to) {
    const sCollision* collision = sCollision::spInstance;
    return collision && collision->isSegmentHit(ZeLineSegment(from, to), nullptr, kStaticLists, kStaticAttr);
}

// Guards the division in `normalize` against a vector of almost no length. Callers pass `mMoveVec`
// to keep the old heading, or a zero vector to get no movement at all.
ZeVector3 gh12UnitOr(const ZeVector3& v, const ZeVector3& fallback) {
    return length(v) > kZeEpsilon ? normalize(v) : fallback;
}

/// Within `low` to `high` - 1.
f32 gh12Between(u32 low, u32 high) { return f32(low + uGharl::nextRandomOr10() % (high - low)); }

}  // namespace

// `mPatrolKind` is the index into this table, so a list put in the middle would shift the patrols
// of the kinds after it.
const uGh12::PatrolPoint* const uGh12::sPatrolList[kPatrolListNum] = {
    kGh12List0, kGh12List1, kGh12List2, kGh12List3, kGh12List4, kList5,  kList6,  kList7,
    kList8,     kList9,     kList10,    kList11,    kList12,    kList13, kList14, kList15,
    kList16,    kList17,    kList18,    kList19,    kList20,    kList21, kList22, kList23,
    kList24,    kList25,    kList26,    kList27,    kList28,    kList29, kList30};
// The order matters: `formationStep` takes the side from the index being below 2 (the two X rows)
// and the facing from its being even or odd (the two Z ends).
const ZeVector3 uGh12::sAnchor[kAnchorNum] = {{-56185.0f, -11251.0f, 138230.0f},
                                              {-56185.0f, -11251.0f, 144515.0f},
                                              {-52575.0f, -11251.0f, 138230.0f},
                                              {-52575.0f, -11251.0f, 144515.0f}};

// ---- Patrol

const uGh12::PatrolPoint* uGh12::getPatrolList() const {
    // A kind past the table gives null, which callers must test; the patrol methods below then
    // leave their state unchanged.
    return mPatrolKind < kPatrolListNum ? sPatrolList[mPatrolKind] : nullptr;
}

// The patrol resumes at the point of its list nearest to the sentry.
void uGh12::findNearestPatrolPoint() {
    const PatrolPoint* list = getPatrolList();
    if (!list)
        return;
    f32 nearest = kZeFloatMax;
    for (s32 i = 0; list[i].mLook != kGh12End; ++i) {
        const f32 d = length(gh12PointOf(list[i]) - getPos());
        // The strict comparison keeps the earlier of two equally near points, as in lists that
        // hold the same point twice. A list with no points leaves `mPatrolCnt` unchanged.
        if (d < nearest) {
            nearest = d;
            mPatrolCnt = s8(i);
        }
    }
}

// The patrol goes back and forth along its list: on to the next point, turning round at either end.
void uGh12::nextPatrolPoint() {
    const PatrolPoint* list = getPatrolList();
    if (!list)
        return;
    const s32 count = countOf(list);
    s32 index = std::clamp<s32>(mPatrolCnt, 0, count);
    if (mPatrolDir == 0) {
        ++index;
        // Past the last point the direction flips and the index goes back two, since it has
        // already been raised by one. With three points, 2 becomes 3, then 1, so the patrol runs
        // 0, 1, 2, 1, 0.
        if (index >= count) {
            mPatrolDir = 1;
            index -= 2;
            if (index < 0) {
                index = 0;
                mPatrolDir = 0;
            }
        }
    } else if (index == 0) {
        // Reached with two points: the turn at the far end lands on 0 with the direction still set
        // to backward, so this step goes forward to 1 again.
        index = 1;
        mPatrolDir = 0;
    } else {
        --index;
        if (index == 0)
            mPatrolDir = 0;
    }
    mPatrolCnt = s8(std::min(index, count));
}

void uGh12::setPatrolTarget() {
    const PatrolPoint* list = getPatrolList();
    // An index outside the list leaves `mTargetPoint` at its earlier value.
    if (list && mPatrolCnt >= 0 && mPatrolCnt < countOf(list))
        mTargetPoint = gh12PointOf(list[mPatrolCnt]);
}

// ---- Travel

void uGh12::actTravel() {
    // Action 2 goes to a spot near the player at 10 a frame, action 3 to one around `mTargetPos`
    // at 20. The steps are: 0 picks the goal, 1 turns to it, 2 climbs or sinks, 3 flies level, 4
    // stops, 5 waits for the end, and 6 does nothing more.
    const bool isNear = mRno2 == 2;
    const f32 speed = isNear ? 10.0f : 20.0f;
    mIsTurnToPlayer = mIsLockOn;
    if (mIsLockOn)
        mTurnStep = 100;
    const uCharacter* player = getLocalPlayerUnit();
    // The added 200 makes the sentry aim to be above the goal: at 200 over it the value is 0, and
    // level with it the value is 200, which calls for a climb.
    const f32 height = mTargetPoint.y - getPos().y + 200.0f;
    if (mRno3 == 0) {
        stopMove();
        if (isNear) {
            const ZeVector3 base = player ? player->getPos() : mTargetPos;
            f32 yaw = 0.0f;
            // The goal lies 300 out from the player along the camera's horizontal view direction,
            // so the sentry comes into view. Without a local camera the yaw stays 0, which is plus
            // Z.
            if (const cPlayer* local = cPlayer::getLocal(); local && local->getCtrlCam()) {
                ZeVector3 eye, at;
                local->getCtrlCam()->getCameraPosTarget(eye, at);
                yaw = std::atan2(at.x - eye.x, at.z - eye.z);
            }
            const f32 lift = player && (player->mStatus & kStatusHigh) ? 600.0f : 300.0f;
            mTargetPoint = base + ZeVector3(std::sin(yaw) * 300.0f, lift, std::cos(yaw) * 300.0f);
        } else {
            const f32 yaw = f32(nextRandomOr10() % 360) * kZeAngleStep;
            mTargetPoint =
                mTargetPos + ZeVector3(std::sin(yaw) * 500.0f, 300.0f + f32(nextRandomOr10() % 100),
                                       std::cos(yaw) * 500.0f);
        }
        // Shifts the goal by -150 to 149 on each horizontal axis, so repeated travels don't end on
        // the same spot.
        mTargetPoint.x += gh12Between(0, 300) - 150.0f;
        mTargetPoint.z += gh12Between(0, 300) - 150.0f;
        mClimbGoalY = mTargetPoint.y;
        mMoveVec = gh12UnitOr(mTargetPoint - getPos(), mMoveVec);
        // With the way blocked the action ends while `mRno3` is still 0, so a further call would
        // pick a fresh goal and not carry on to this one.
        if (isBlocked(getPos(), getPos() + mMoveVec * kTravelProbe)) {
            mIsActionDone = true;
            return;
        }
        mRno3 = 1;
    }
    switch (mRno3) {
    case 1:
        // Replaces the lock-on turn step of 100 set above, since this step must face the goal
        // before moving off.
        mTurnStep = mThinkMode == kPassiveMode ? 80 : 40;
        if (!turnToward(mTargetPoint, mTurnStep, 0))
            break;
        startTravelLoop();
        if (height < -80.0f || height > 80.0f) {
            setMotion(8, kBlend, 0.0f, mBaseMotSpd, 0);
            mRno3 = 2;
        } else {
            startDirectionalMotion(mMoveVec, false);
            mRno3 = 3;
        }
        break;
    case 2: {
        // The vertical speed is 10 or 20 before the clamp, so it is 5 a frame in either action,
        // doubled to 10 while `height` is 2000 or more off. The factor is taken anew each frame,
        // so the approach slows down again.
        const f32 factor = std::fabs(height) >= 2000.0f ? 2.0f : 1.0f;
        mMoveVec = ZeVector3(0.0f, mTargetPoint.y > getPos().y ? 1.0f : -1.0f, 0.0f);
        mSpd = mMoveVec * speed;
        mSpd.y = std::clamp(mSpd.y, -5.0f, 5.0f) * factor;
        // When the player is more than 250 above or below and on the opposite side from the goal,
        // the goal height is moved to 300-399 above the player, so the sentry does not keep
        // climbing away.
        if (player && std::fabs(player->getPos().y - getPos().y) > 250.0f &&
            (player->getPos().y > getPos().y) != (mTargetPoint.y > getPos().y))
            mTargetPoint.y = player->getPos().y + 300.0f + f32(nextRandomOr10() % 100);
        // At a factor of 1 the climb ends between 160 and 320 above the goal: 320 above gives -120
        // and 160 above gives 40. Contact with scenery ends it too, or the sentry would go on
        // pushing against it.
        const bool isDone = (height >= -120.0f * factor && height <= 40.0f * factor) ||
                            (mScrAdj.mHitFlag & kGh12ScrAdjContact) != 0;
        if (isDone) {
            startTravelLoop();
            startDirectionalMotion(gh12UnitOr(mTargetPoint - getPos(), mMoveVec), false);
            mRno3 = 3;
        }
        // Comes after the change to level flight on purpose of order: being close enough overrides
        // step 3 with step 4, and no level leg is flown.
        if (length(mTargetPoint - getPos()) <= kGoalReach ||
            length(mTargetPos - getPos()) <= kGh12TargetReach)
            mRno3 = 4;
        break;
    }
    case 3: {
        // Height is left out, so the flight stays level and a goal straight below still counts as
        // reached. Directly over it the old heading is kept.
        const ZeVector3 flat(mTargetPoint.x - getPos().x, 0.0f, mTargetPoint.z - getPos().z);
        mMoveVec = gh12UnitOr(flat, mMoveVec);
        mSpd = mMoveVec * speed;
        if (isBlocked(getPos(), getPos() + mMoveVec * kFlightProbe) ||
            (mScrAdj.mHitFlag & kGh12ScrAdjContact) || length(flat) <= kGoalReach ||
            length(mTargetPos - getPos()) <= kGh12TargetReach)
            mRno3 = 4;
        break;
    }
    case 4:
        // Only the far travel plays the closing motion, and step 5 waits for it to end; the near
        // one finishes on the next call.
        if (!isNear)
            startDirectionalMotion(mMoveVec, true);
        stopMove();
        mRno3 = 5;
        break;
    case 5:
        if (isNear || isMotionEnded()) {
            endTravelLoop();
            mIsActionDone = true;
            mRno3 = 6;
        }
        break;
    default:
        break;
    }
}

// The travel to the current patrol point, closing one part in user word 7 of the distance a frame (10 a
// frame without it); done within `kPatrolReach`.
void uGh12::actPatrolTravel() {
    if (mRno3 == 0) {
        stopMove();
        setPatrolTarget();
        mMoveVec = gh12UnitOr(mTargetPoint - getPos(), mMoveVec);
        // Already at the point: the action ends before the travel loop is started, so there is no
        // loop to end.
        if (length(mTargetPoint - getPos()) <= kPatrolReach) {
            mIsActionDone = true;
            mRno3 = 2;
            return;
        }
        startTravelLoop();
        mRno3 = 1;
    }
    if (mRno3 != 1)
        return;
    const ZeVector3 d = mTargetPoint - getPos();
    const f32 distance = length(d);
    mMoveVec = gh12UnitOr(d, mMoveVec);
    if (distance <= kPatrolReach) {
        stopMove();
        endTravelLoop();
        mIsActionDone = true;
        mRno3 = 2;
        return;
    }
    // The distance is measured anew each frame, so the speed falls off near the point: with a user
    // word of 20, 1000 away gives 50 a frame and 500 away gives 25. The zero test avoids a
    // division by zero.
    const u32 frames = mUserWork[7];
    mSpd = mMoveVec * (frames != 0 ? distance / f32(frames) : 10.0f);
}

// A new spot around the target (action 19 wide, 26 narrow): at the formation angle plus a slot's quarter
// turn (wide) or a random tenth of a turn, 350-1100 out and 250-600 above (higher over a high target),
// closed by a 23rd of the way a frame; the narrow one ends with a directional motion.
void uGh12::actReposition() {
    const bool isWide = mRno2 == 19;
    if (mRno3 == 0) {
        if (!mpTarget) {
            mIsActionDone = true;
            mRno3 = 3;
            return;
        }
        mStatus |= kStatusBusy;
        const auto* target = zeCast<uCharacter>(mpTarget);
        const ZeVector3 base = target ? target->getPos() : mTargetPos;
        // Angles are in degrees here and turned to radians below. Slots 0 to 3 lie 90 apart, so
        // wide moves spread the sentries around the target.
        const f32 angle = isWide ? mFormationAngle + f32(mUserWork[2] % 4) * 90.0f
                                 : mFormationAngle + f32(nextRandomOr10() % 10) * 36.0f;
        // The X and Z distances are drawn separately, so the spot lies on an ellipse rather than a
        // circle. The upper bounds are exclusive: 700 to 1099 for a wide X.
        const f32 dx = isWide ? gh12Between(700, 1100) : gh12Between(350, 700);
        const f32 dz = isWide ? gh12Between(700, 1000) : gh12Between(350, 700);
        const f32 lift =
            target && (target->mStatus & kStatusHigh) ? gh12Between(350, 600) : gh12Between(250, 400);
        // Fixed once for the whole move; a target that walks on does not drag the goal along.
        mMoveGoal = base + ZeVector3(std::sin(angle * kDegree) * dx, lift, std::cos(angle * kDegree) * dz);
        playTravelSe();
        mMoveFrames = 0;
        mRno3 = 1;
    }
    if (mRno3 == 1) {
        const ZeVector3 d = mMoveGoal - getPos();
        // Slows down on approach: 100 a frame at 2300 away, about 13 at 300. The count of calls
        // below ends the move even when the goal can't be reached.
        mSpd = d * (1.0f / 23.0f);
        ++mMoveFrames;
        const bool isNear = length(d) <= kGoalReach;
        if (isNear || mMoveFrames >= (isWide ? 170 : 130)) {
            stopMove();
            if (isWide) {
                mRno3 = 3;
            } else {
                startDirectionalMotion(gh12UnitOr(d, mMoveVec), true);
                mRno3 = 2;
            }
        }
    }
    // Separate tests, not a switch, let a step reached above finish within the same call.
    if (mRno3 == 2 && isMotionEnded())
        mRno3 = 3;
    if (mRno3 == 3) {
        endTravelLoop();
        finishAction(4);
    }
}

// The dodge: 50 a frame along `mMoveVec`, flipped at random when the way is blocked (and given up when
// still blocked), turning to the player until `mIsDodgeEnd` is set.
void uGh12::actDodge() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        if (isBlocked(getPos(), getPos() + mMoveVec * kDodgeProbe)) {
            // Turns the heading right round or mirrors it on one horizontal axis; its height part
            // is kept. The vector is changed in place, so the second test and the dodge use the
            // new heading.
            switch (nextRandomOr10() % 3) {
            case 0:
                mMoveVec.x = -mMoveVec.x;
                mMoveVec.z = -mMoveVec.z;
                break;
            case 1:
                mMoveVec.z = -mMoveVec.z;
                break;
            default:
                mMoveVec.x = -mMoveVec.x;
                break;
            }
            if (isBlocked(getPos(), getPos() + mMoveVec * kDodgeProbe)) {
                mIsPathBlocked = true;
                return;
            }
        }
        mRno3 = 1;
    }
    switch (mRno3) {
    case 1:
        startTravelLoop();
        startDirectionalMotion(mMoveVec, false);
        // Set once; step 2 leaves the speed alone until it stops the sentry.
        mSpd = mMoveVec * 50.0f;
        mRno3 = 2;
        break;
    case 2:
        // An obstacle met on the way sets the flag and ends the loop, but the step stays at 2:
        // `mIsDodgeEnd` is what moves it on.
        if (isBlocked(getPos(), getPos() + mMoveVec * kDodgeProbe)) {
            mIsPathBlocked = true;
            endTravelLoop();
        }
        mIsTurnToPlayer = true;
        mTurnStep = 90;
        if (mIsDodgeEnd) {
            stopMove();
            startDirectionalMotion(mMoveVec, true);
            mIsTurnToPlayer = false;
            mRno3 = 3;
        }
        break;
    case 3:
        if (isMotionEnded()) {
            endTravelLoop();
            finishAction(4);
        }
        break;
    default:
        break;
    }
}

// One frame of the route step; stuck for `kStuckTime` (moving under a fifth of its speed) it stops at step
// 3. True once facing `target`.
bool uGh12::moveToward(const ZeVector3& target, bool walk, bool restart) {
    const ZeVector3 d = target - getPos();
    // A target more than 512 angle units off is first turned to, without setting a speed; walking
    // or running begins once it is within that.
    const u8 kind = getAngleTo(target) > 512 ? kRouteTurn : walk ? kRouteWalk : kRouteRun;
    // A motion is started afresh when the kind changes or the caller asks; otherwise it goes on,
    // as restarting it each frame would hold it at its beginning.
    const bool isRestart = kind != mRouteKind || restart;
    switch (kind) {
    case kRouteTurn:
        playMotion(getTurnMotion(), 0, !isRestart);
        break;
    case kRouteRun:
        playMotion(getRunMotion(), 0, !isRestart);
        if (hasRunSpeed())
            applyRunSpeed(gh12UnitOr(d, ZeVector3()));
        break;
    default:
        playMotion(getWalkMotion(), 0, !isRestart);
        if (hasWalkSpeed())
            applyWalkSpeed(gh12UnitOr(d, ZeVector3()));
        break;
    }
    mRouteKind = kind;
    const bool isFacing = turnToward(target, 128, 0);
    // Compares the distance covered since the last call with the speed: at 10 a frame, 2 or less
    // counts as stuck. Frames with neither speed nor movement count too. The timer is not refilled
    // by free movement here, so stuck frames add up even when apart.
    if (length(mSpd) * 0.2f >= length(getPos() - mLastPos)) {
        mStuckTimer -= frameStep();
        if (mStuckTimer <= 0.0f) {
            if (!isRestart)
                playMotion(getStopMotion(), 0, false);
            mRno3 = 3;
            stopMove();
            mStuckTimer = kStuckTime;
        }
    }
    // Must follow the test above, which needs the position of the previous call.
    mLastPos = getPos();
    return isFacing;
}

// ---- Formation

s32 uGh12::getCarrierIndex() const {
    // -1 stands for no carrier or a stage index without an anchor; users must test for it before
    // indexing `sAnchor`.
    return mpCtrlChar && mpCtrlChar->mStageIndex < kAnchorNum ? s32(mpCtrlChar->mStageIndex) : -1;
}

// Each frame with a carrier, in mode 0: the sentry closes on its slot of the formation (circling the
// carrier 500 out, in a line across its front, or at its stage anchor), slower while the carrier is busy;
// arriving marks the slot on the carrier.
void uGh12::formationStep() {
    // Actions 24 and 25 set their own speed in `actExit`, which this would overwrite.
    if (!mpCtrlChar || mRno1 != 0 || mRno2 == 24 || mRno2 == 25)
        return;
    const u32 w = mUserWork[2];
    const ZeVector3 carrier = mpCtrlChar->getPos();
    const ZeMatrix frame = quatToMatrix(mpCtrlChar->getQuat());
    ZeVector3 slot;
    f32 cap = 60.0f;
    switch (mFormationMode) {
    case 0: {
        // The carrier's direction is in angle units, the formation angle and slot in degrees, so
        // each has its own factor to radians. Slots are a quarter turn apart and the ring turns
        // one degree a call, a full circle in 360.
        const f32 yaw =
            f32(mpCtrlChar->getDirAngle()) * kZeAngleStep + (mFormationAngle + f32(w) * 90.0f) * kDegree;
        slot = carrier + ZeVector3(std::sin(yaw) * 500.0f, 660.0f, std::cos(yaw) * 500.0f);
        mFormationAngle += 1.0f;
        break;
    }
    case 1:
        // Slots run across the front from one side to the other: 0 at 500, 1 at 167, 2 at -166 and
        // 3 at -499.
        slot = carrier + frame.row(0) * (500.0f - f32(w) * 333.0f) + frame.row(2) * 300.0f +
               ZeVector3(0.0f, 660.0f, 0.0f);
        mFormationAngle += 1.0f;
        break;
    case 3: {
        // An index past the anchor table holds the sentry where it is.
        const s32 index = getCarrierIndex();
        // Leaves the speed to later steps, such as the flight along Z in step 3 of `actCarried`.
        if (mRno3 >= 3)
            return;
        if (index < 0) {
            stopMove();
            return;
        }
        // The slots of the two X rows extend toward each other: slot 2 at anchor 0 is at X -56185
        // + 780 = -55405.
        const f32 side = index < 2 ? 1.0f : -1.0f;
        slot = sAnchor[index] + ZeVector3(side * f32(w) * 390.0f, 0.0f, 0.0f);
        turnToward(getPos() + ZeVector3(0.0f, 0.0f, index % 2 == 0 ? 1.0f : -1.0f), 100, 0);
        cap = 90.0f;
        break;
    }
    default:
        stopMove();
        return;
    }
    mTargetPoint = slot;
    const ZeVector3 d = slot - getPos();
    const f32 distance = length(d);
    // A tenth of the distance a frame, so the sentry settles gently. The cap of 60 applies from
    // 600 away, the anchor cap of 90 from 900, and the travel sound is asked for only at the cap.
    f32 speed = distance * 0.1f;
    if (speed >= cap) {
        speed = cap;
        playTravelSe();
    }
    mSpd = gh12UnitOr(d, ZeVector3()) * speed;
    // Height is slowed more than the horizontal axes. Mode 3 is not slowed.
    if (mpCtrlChar->mStatus & kStatusBusy) {
        if (mFormationMode == 0) {
            mSpd.x *= 1.0f / 7.0f;
            mSpd.y *= 1.0f / 15.0f;
            mSpd.z *= 1.0f / 7.0f;
        } else if (mFormationMode == 1) {
            mSpd.x *= 0.25f;
            mSpd.y *= 0.1f;
            mSpd.z *= 0.25f;
        }
    }
    if (mFormationMode == 0)
        turnTowardPlayer(30, 0);
    else if (mFormationMode == 1)
        setQuat(normalize(ZeQuaternion(0.0f, mpCtrlChar->getQuat().y, 0.0f, mpCtrlChar->getQuat().w)));
    mIsAtSlot = distance <= kSlotReach;
    if (mIsAtSlot) {
        // Protects the carrier's array from a slot number past its end. The mark is only set here,
        // never taken back when the sentry falls behind.
        if (w < uRg13::kSentrySlotNum)
            mpCtrlChar->mSlotArrival[w] = 1;
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopSe(bankOf(*this, 0), 27, this);
        mIsSeLoopOn = false;
    }
}

// Carried by the drill mech until it drops the sentries, then 90 frames still, and along the stage's Z at
// 35 a frame to its line before it is in place.
void uGh12::actCarried() {
    if (!mpCtrlChar) {
        mIsActionDone = true;
        return;
    }
    mIsTurnToPlayer = false;
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        mFTimer0 = 0.0f;
        mRno3 = 1;
        [[fallthrough]];
    case 1:
        // The timer counts up while waiting, then is loaded with the 90 frames of rest at the
        // drop.
        if (!mpCtrlChar->mIsSentryDrop) {
            mFTimer0 += frameStep();
            break;
        }
        stopMove();
        mFTimer0 = 90.0f;
        mRno3 = 2;
        break;
    case 2:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            mIsInPlace = false;
            mRno3 = 3;
        }
        break;
    case 3: {
        const s32 index = getCarrierIndex();
        // Carrier stages 0 and 1 send the sentry toward plus Z until past 144000, the others
        // toward minus Z until below 139000. With an index of -1 there is no flight and the action
        // ends at once.
        const bool isPlus = index >= 0 && index < 2;
        const bool isMoving = index >= 0 && (isPlus ? getPos().z <= 144000.0f : getPos().z >= 139000.0f);
        if (isMoving) {
            mSpd = ZeVector3(0.0f, 0.0f, isPlus ? 35.0f : -35.0f);
            break;
        }
        stopMove();
        mIsCarryHold = false;
        mIsInPlace = true;
        // Hands the sentry back to the circling formation, which steers it from its next step on.
        mFormationMode = 0;
        mpCtrlChar->mIsSentryDrop = 0;
        finishAction(4);
        break;
    }
    default:
        break;
    }
}

// The scripted exits (24, 25): up to a fixed height, across to a fixed X, then down, at most 20 a frame
// on each leg; the first is then in place, the second released with the carrier told of its arrival.
void uGh12::actExit() {
    const bool isFirst = mRno2 == 24;
    const f32 endX = isFirst ? -52940.0f : -51240.0f;
    const f32 endY = isFirst ? -11840.0f : -12240.0f;
    const f32 topY = -11400.0f;
    const ZeVector3 pos = getPos();
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        if (isFirst)
            mIsInPlace = false;
        playTravelSe();
        startTravelLoop();
        mRno3 = 1;
        [[fallthrough]];
    case 1:
        // Each leg falls through to the next once its line is reached, so no frame is lost between
        // them. The speed is cut to what is left, which prevents overshooting: at Y -11410 it is
        // 10, not 20.
        if (pos.y < topY) {
            mSpd = ZeVector3(0.0f, std::min(20.0f, topY - pos.y), 0.0f);
            break;
        }
        mRno3 = 2;
        [[fallthrough]];
    case 2:
        // The first exit flies toward minus X and the second toward plus X; a sentry already past
        // its line skips this leg.
        if (isFirst ? pos.x > endX : pos.x < endX) {
            const f32 left = std::fabs(endX - pos.x);
            mSpd = ZeVector3(isFirst ? -std::min(20.0f, left) : std::min(20.0f, left), 0.0f, 0.0f);
            break;
        }
        mRno3 = 3;
        [[fallthrough]];
    case 3:
        if (pos.y > endY) {
            mSpd = ZeVector3(0.0f, -std::min(20.0f, pos.y - endY), 0.0f);
            break;
        }
        stopMove();
        endTravelLoop();
        if (isFirst) {
            mIsInPlace = true;
        } else {
            // The carrier may be gone by now; the sentry is released either way.
            if (mpCtrlChar)
                mpCtrlChar->mIsSentryArrival = 1;
            mIsReleased = true;
        }
        finishAction(4);
        break;
    default:
        break;
    }
}
