/*
 * Moves a character along the positions received for a remote player. pushPosition stores the
 * newest position and angles and rewinds the frame counters; the next think finds both counters
 * equal, captures the start and end values, and glides between them while mRemainFrames runs down.
 * On the way think blends the aim, picks standing, walking or running from the gap, and last
 * derives the pitch from the blended aim. The base think runs before the glide, and when it
 * returns true the glide is held for that frame.
 */
#include "cThinkNetPuppet.h"
#include "ZeClassInfo.h"
#include "cPlayer.h"
#include "sVelderMain.h"
#include "uFighter.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE_EX(cThinkNetPuppet, cThink, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(cThinkNetPuppetHM, cThinkNetPuppet, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(cThinkNetPuppetRG, cThinkNetPuppet, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(cThinkNetPuppetGH, cThinkNetPuppet, Unit, 0, ZeClassInfo::FlagAbstract)

HV_THINK_NET_PUPPET_LEAVES(HV_THINK_DEFINE)

bool cThinkState::isPuppet(const cThink* think) { return zeCast<cThinkNetPuppet>(think) != nullptr; }

cThinkNetPuppetState* cThinkNetPuppetState::of(cThink* think) { return zeCast<cThinkNetPuppet>(think); }

namespace {

// These are squared distances, compared with a gap scaled to a 10-frame window: above 1000 units
// the character snaps, 92.5 (creatures) or 3.7 counts as arrived, and above 13 action 2 is
// requested instead of 1.
constexpr f32 kSnapDist2 = 1000000.0f;
constexpr f32 kArriveCreature2 = 8556.25f;
constexpr f32 kArrive2 = 13.690001f;
constexpr f32 kRunDist2 = 169.0f;
constexpr s32 kPuppetTurnStep = 910;  // 5 degrees in 65536 a turn
constexpr s32 kShotTurnStep = 3640;   // 20 degrees
constexpr u32 kFlag0ShotState = 1u << 25;
constexpr u32 kPitchJoint = 10;
constexpr f32 kPitchMax = 0.7853982f;

// mActReqNo holds the mode in its low byte and the action above it: 0x0200 is mode 0, action 2.
bool isWalkOrRun(const uCharacter* character) {
    const u32 mode = character->mActReqNo & 0xFF, action = character->mActReqNo >> 8;
    return mode == 0 && (action == 1 || action == 2);
}

s32 toTurnUnits(f32 radians) { return s32(radians * 65536.0f / (2.0f * kZePi)); }

}  // namespace

void cThinkNetPuppet::pushPosition(const ZeVector3& position, const ZeVector3& angles, u32 stamp) {
    mPrevRecvPos = mLastRecvPos;
    mPrevStamp = mLastStamp;
    mLastRecvPos = position;
    mLastStamp = stamp;
    mTargetPos = position;
    mRecvAngle = angles;
    // Equal counters mark the position as fresh for think. A push in the middle of a glide
    // therefore restarts it from wherever the character stands by then.
    mRemainFrames = mTotalFrames = f32(mSmoothWindow);
    ++mPushNum;
}

bool cThinkNetPuppet::think(uCharacter* character) {
    if (!character)
        return cThink::think(character);
    // Weapons the messages handed over are put in hand unless another player holds them.
    if (mpPendingWeapon[0] || mpPendingWeapon[1] || mpPendingWeapon[2]) {
        static constexpr u32 kSlot[kPendingWeaponNum] = {0, 1, 7};
        for (u32 i = 0; i < kPendingWeaponNum; ++i) {
            uCharacter* weapon = mpPendingWeapon[i];
            if (!weapon || character->mpWp[kSlot[i]] == weapon)
                continue;
            const s32 owner = cPlayer::findNoByChar(weapon->getParent());
            if (owner < 0 || owner == s32(mMsgPlNo))
                character->changeWeapon(weapon, kSlot[i], false);
        }
        // Refused weapons are dropped too, so each handed-over weapon is tried once.
        std::fill(std::begin(mpPendingWeapon), std::end(mpPendingWeapon), nullptr);
    }
    if (cThink::think(character))
        return true;
    auto* fighter = zeCast<uFighter>(character);
    const bool shooting = character->mShotReq != 0;
    // A shot breaks the remote player's special state back to standing.
    if (fighter && fighter->isExState2() && (shooting || (character->mUCharFlag0 & kFlag0ShotState)))
        character->requestAction(0, 0);
    if (mRemainFrames <= 0.0f) {
        // With the glide over, the last step is cleared so that it does not stay behind as pending
        // movement.
        if (fighter) {
            fighter->mPuppetMovement = ZeVector3();
            fighter->mIsPuppetMoveInCharacter = false;
        }
    } else {
        // A fresh position: the glide starts from where the character stands now, facing the received way.
        if (mRemainFrames == mTotalFrames) {
            mStartPos = character->getPos();
            // The old angle is saved before setAngle because turnToward steps from it. The
            // received angles set below last only if the yaw gap is within about 5 degrees;
            // otherwise turnToward replaces them later in this frame.
            mStartAngle = character->getAngle();
            mStartAim = character->mTargetPos;
            mEndAngle = mRecvAngle;
            mEndAim = mRecvAim;
            character->setAngle(mRecvAngle);
            character->mAdjVec = ZeVector3();
            mEndPos = mTargetPos;
        }
        mRemainFrames = std::max(0.0f, mRemainFrames - sVelderMain::getStepDelta());
        // Equal ends make the blend below constant, so the aim is on the received point at once
        // while shooting.
        if (shooting)
            mStartAim = mEndAim;
        // The aim settles on the received point within ten frames.
        const f32 blend = std::max(0.0f, 1.0f - (mTotalFrames - mRemainFrames) * 0.1f);
        character->mTargetPos = mEndAim + (mStartAim - mEndAim) * blend;
        const ZeVector3 old = character->getPos();
        const ZeVector3 gap = mEndPos - old;
        // A longer window lowers the value: a gap of 20 gives 400 with 10 frames but 200 with 20.
        // The gap is taken from the current position, so it shrinks as the glide goes on.
        const f32 d2 = (gap.x * gap.x + gap.y * gap.y + gap.z * gap.z) * 10.0f / mTotalFrames;
        const f32 arrive2 = character->mGroup == uCharacter::GroupCreature ? kArriveCreature2 : kArrive2;
        ZeVector3 next;
        // Far gaps snap and tiny ones arrive; in between the character glides and walks or runs by the gap.
        if (d2 > kSnapDist2 || d2 <= arrive2) {
            next = mEndPos;
            if (isWalkOrRun(character))
                character->requestActionForce(0, 0);
        } else {
            // The step is computed from the captured start, not from the previous step: with 7 of
            // 10 frames left the character is 30 percent of the way.
            next = mEndPos + (mStartPos - mEndPos) * (mRemainFrames / mTotalFrames);
            // Only a standing request (mode 0, action 0) is replaced, so other actions are not
            // interrupted and a walk already requested is not switched to a run here.
            if (character->mActReqNo == 0)
                character->requestActionForce(0, d2 > kRunDist2 ? 2 : 1);
        }
        const u8 mode = u8(character->mActReqNo), action = u8(character->mActReqNo >> 8);
        // An action that moves the body itself takes the step as its own movement.
        if (fighter && character->isSelfMoveAction(mode, action)) {
            // The height difference is left out, and setPos is not called on this path.
            fighter->mPuppetMovement = ZeVector3(next.x - old.x, 0.0f, next.z - old.z);
            fighter->mIsPuppetMoveInCharacter = true;
        } else {
            character->setPos(next);
            if (fighter)
                fighter->mIsPuppetMoveInCharacter = false;
        }
        turnToward(character);
        if (mRemainFrames <= 0.0f && isWalkOrRun(character))
            character->requestActionForce(0, 0);
    }
    character->mElevationAngle = getAimPitch(character);
    return false;
}

// The puppet turns toward the received facing by a fixed step a frame (four times as large while shooting)
// and stops once within the plain step.
void cThinkNetPuppet::turnToward(uCharacter* character) {
    const s16 current = s16(toTurnUnits(mStartAngle.y));
    // The cast to s16 wraps the difference to the shorter way round: from 170 to -170 degrees,
    // 30947 to -30947 gives -61894, which wraps to 3642, a turn of 20 degrees forward.
    const s16 diff = s16(toTurnUnits(mEndAngle.y) - current);
    if (std::abs(s32(diff)) <= kPuppetTurnStep)
        return;
    const s32 step = character->mShotReq ? kShotTurnStep : kPuppetTurnStep;
    const s16 turned = s16(current + (diff > 0 ? step : -step));
    mStartAngle = ZeVector3(0.0f, f32(turned) * (2.0f * kZePi) / 65536.0f, 0.0f);
    character->setAngle(mStartAngle);
}

f32 cThinkNetPuppet::getAimPitch(uCharacter* character) {
    if (!character)
        return 0.0f;
    ZeVector3 joint;
    character->getJointWorldPos(joint, kPitchJoint);
    const ZeVector3 pos = character->getPos();
    // Height is measured from the joint, while the horizontal part is measured from the
    // character's position.
    const ZeVector3 v(character->mTargetPos.x - pos.x, character->mTargetPos.y - joint.y,
                      character->mTargetPos.z - pos.z);
    const auto unit = [](const ZeVector3& a) {
        const f32 length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
        // A vector of almost no length is returned as it is, which avoids a division by zero.
        return length < 1.1920929e-7f ? a : a * (1.0f / length);
    };
    const ZeVector3 a = unit(v);
    const ZeVector3 b = unit(ZeVector3(v.x, 0.0f, v.z));
    // Rounding can put the product of two unit vectors slightly above 1, where acos would return
    // NaN.
    const f32 cosine = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
    // The angle between the aim and its horizontal part is the pitch: 10 ahead and 5 down gives
    // about 0.46, returned as -0.46. A target straight above gives a quarter turn, which is cut to
    // kPitchMax.
    const f32 angle = std::min(std::acos(cosine), kPitchMax);
    return v.y < 0.0f ? -angle : angle;
}
