// The player think's multi-frame human actions.
#include "GameShared.h"
#include "cPlayer.h"
#include "cThinkPlayer.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCtrlCamera.h"
#include "uHuman.h"
#include "uOm8320.h"
#include "uWeapon.h"

#include <cmath>

namespace {

constexpr u32 kActionAnchorOut = 1u << 23;
constexpr u32 kButtonHold = 0x8;
constexpr f32 kMashTime = 20.0f;
constexpr f32 kUseReach = 120.0f;
constexpr f32 kUseBelow = -20.0f;
constexpr f32 kUseAbove = 250.0f;
constexpr u32 kFlag0NoUse = 1u << 2;
constexpr u32 kStatusNoUse = 1u << 1;
constexpr u32 kWeaponChangeMessage = 0x1F;
constexpr u32 kStatusAnchorShot = 1u << 21;
constexpr u32 kButtonAnchorEnd = 0x4;
constexpr u8 kFireHold = 1;
constexpr u8 kFireCharge = 2;
constexpr u8 kFlameWeapon = 0x0F;

bool isHooked(const uCharacter* anchor) { return isAlive(anchor) && (anchor->mStatus & kActionAnchorOut); }

bool isInAir(const uCharacter* character) {
    return character->mJump.mRno == cJump::PhaseRise || character->mJump.mRno == cJump::PhaseFall;
}

f32 userWordF32(const uCharacter* object, u32 index) { return f32(s32(object->getUserWork(index))); }

}  // namespace

uOm8320* cThinkPlayer::findUseObject(const uCharacter* character) {
    if (!sUnit::spInstance)
        return nullptr;
    for (cUnit* unit = sUnit::spInstance->getLine(uOm8320::kLine).getTop(); unit; unit = unit->getNext()) {
        auto* object = zeCast<uOm8320>(unit);
        if (!isAlive(object))
            continue;
        const ZeVector3 d = object->getPos() - character->getPos();
        if (std::sqrt(d.x * d.x + d.z * d.z) <= kUseReach && d.y > kUseBelow && d.y < kUseAbove)
            return object;
    }
    return nullptr;
}

// A use object in reach takes the human to its stand point and angle (its user words 4 to 7), turns the
// camera to that angle and starts the use action (2, 27), ending any running kind.
bool cThinkPlayer::runUseObject(uCharacter* character) {
    auto* human = zeCast<uHuman>(character);
    if (!human || character->mControlStatus != uCharacter::ControlPlayer)
        return false;
    const uOm8320* object = findUseObject(character);
    if (!object || (character->mUCharFlag0 & kFlag0NoUse) || (character->mStatus & kStatusNoUse))
        return false;
    human->setUsePos(ZeVector3(userWordF32(object, 4), userWordF32(object, 5), userWordF32(object, 6)));
    human->setUseAngle(userWordF32(object, 7));
    if (uCtrlCamera* camera = getLocalCamera())
        camera->setupForChar(character, 255, human->getUseAngle() * kDegree - character->getAngle().y);
    resetZoom(character);
    requestAct(character, 2, 27);
    if (mActFlag)
        resetAction();
    return true;
}

// Once the character is free the spare weapon comes into slot 0; a held weapon without a bullet maximum is
// dropped.
bool cThinkPlayer::runWeaponChange(uCharacter* character) {
    if (isBusy(character))
        return true;
    if (const uWeapon* held = zeCast<uWeapon>(character->mpWp[0]); held && held->mBulletMax == 0)
        mItemPost.addEntry(cItemPost::CodeDrop, character->mpWp[0], character);
    character->changeWeapon(character->mpWp[uWeapon::kSpareSlot], 0, false);
    requestAct(character, 2, 11);
    sendWeaponState(character, kWeaponChangeMessage);
    resetAction();
    return true;
}

bool cThinkPlayer::requestAndEnd(uCharacter* character, u8 mode, u8 action) {
    requestAct(character, mode, action);
    resetAction();
    return true;
}

// The human player's action machine, each frame: a hold ends in the air or without a weapon, a use object
// comes first, then the running kind's step (digging, using, weapon change, the shots, the hold, the anchor);
// true while the action keeps the frame.
bool cThinkPlayer::runHumanAction(uCharacter* character) {
    if (character->mStatus & kStatusHold) {
        if (isInAir(character)) {
            character->mStatus &= ~kStatusHold;
            if (mActFlag)
                resetAction();
        } else if (!liveWeapon(character, 0)) {
            return requestAndEnd(character, 0, 16);
        }
    }
    if (runUseObject(character))
        return true;
    if (!mActFlag || mActKind < ActDig || mActKind > 18)
        return runHoldFallback(character);
    switch (mActKind) {
    case ActDig:
        return runMash(character, 22, 23, character->mpTarget && digCount(character) != 0, ActObjDig);
    case ActObject: {
        const auto* target = zeCast<uCharacter>(character->mpTarget);
        return runMash(character, 25, 26, target && target->canContinueUse(), ActObjUse);
    }
    case ActWeaponChange:
        return runWeaponChange(character);
    // Kinds 9 to 12 wait until the character is free, then throw or fire once and end.
    case 9:
    case 10:
        if (isBusy(character))
            return true;
        if (mActKind == 10)
            requestAct(character, 0, 75);
        requestAct(character, 1, 2);
        mSubWork = 2;
        calcShootTarget(character->mShootTargetPos, character);
        resetAction();
        return true;
    case 11:
        if (isBusy(character))
            return true;
        requestShotClear(character, 0);
        requestAct(character, 1, 4);
        mSubWork = 2;
        resetAction();
        return true;
    case 12: {
        if (isBusy(character))
            return true;
        requestShotClear(character, 0);
        const uWeapon* weapon = liveWeapon(character, 0);
        const bool heavy = weapon && weapon->mReaction >= 2 && weapon->mReaction <= 4;
        requestAct(character, 1, !weapon ? 9 : heavy ? 8 : 7);
        mSubWork = 2;
        resetAction();
        return true;
    }
    // Kinds 13 and 14 follow their opening motion with its second half, or end when it was cut off.
    case 13:
    case 14: {
        const u8 opening = mActKind == 13 ? 16 : 18;
        if (!inAction(character, 1, opening)) {
            resetAction();
            return false;
        }
        if (isBusy(character))
            return true;
        return requestAndEnd(character, 1, u8(opening + 1));
    }
    case 15:
        return runShot15(character);
    case 16:
        return runHold(character);
    case 17:
        return runShot17(character);
    case 18:
        return runAnchor(character);
    default:
        return runHoldFallback(character);
    }
}

s32 cThinkPlayer::digCount(const uCharacter* character) {
    const auto* target = zeCast<uCharacter>(character->mpTarget);
    return target ? target->mItemDigCnt : 0;
}

// An interaction driven by tapping button 0x1: each tap refills the mash timer and counts; the start action
// repeats while the timer runs, `goesOn` holds and the object still offers `flagBit`, then the end action
// plays.
bool cThinkPlayer::runMash(uCharacter* character, u8 start, u8 end, bool goesOn, u32 flagBit) {
    switch (mRno[0]) {
    case 0:
        if (isBusy(character))
            return true;
        mRno[0] = 1;
        character->mMashTimer = kMashTime;
        character->mMashCount = 0.0f;
        requestAct(character, 2, start);
        return true;
    case 1: {
        if (goesOn) {
            if (isTrigger1()) {
                character->mMashTimer = kMashTime;
                character->addMashCount(1.0f);
            }
            character->tickMashTimer(sVelderMain::getStepDelta());
            if (character->mMashTimer > 0.0f && (mActObjFlag & flagBit)) {
                if (!isBusy(character))
                    requestActForce(character, 2, start);
                return true;
            }
        }
        mRno[0] = 2;
        requestAct(character, 2, end);
        character->mMashTimer = 0.0f;
        character->mMashCount = 0.0f;
        return true;
    }
    default:
        if (isBusy(character))
            return true;
        resetAction();
        return false;
    }
}

// Action kind 15: the side weapon's shot (1, 11); when its anchor goes out, anchor kind 18 takes over.
bool cThinkPlayer::runShot15(uCharacter* character) {
    if (mRno[0] == 0) {
        if (isBusy(character))
            return true;
        mRno[0] = 1;
        if (liveWeapon(character, 6))
            requestAct(character, 1, 11);
        requestShotClear(character, 6);
        mSubWork = 2;
        return true;
    }
    const uCharacter* anchor = character->getAnchorWeapon();
    if (isAlive(anchor) && (anchor->mStatus & kActionAnchorOut)) {
        character->mStatus |= kActionAnchorOut;
        return startAction18(character);
    }
    if (!isBusy(character))
        resetAction();
    return true;
}

// Action kind 16: the hold starts with (0, 15) and lasts while the hold button is down; (0, 16) ends it.
bool cThinkPlayer::runHold(uCharacter* character) {
    switch (mRno[0]) {
    case 0:
        if (isBusy(character))
            return true;
        mRno[0] = 1;
        requestAct(character, 0, 15);
        return true;
    case 1:
        if (isBusy(character))
            return true;
        if (isOn(kButtonHold)) {
            mRno[0] = 2;
            return true;
        }
        return requestAndEnd(character, 0, 16);
    default:
        if (isOn(kButtonHold))
            return true;
        return requestAndEnd(character, 0, 16);
    }
}

// Action kind 17, the rescue anchor: the shot at the wall point, then the hang (0, 71) once the anchor holds,
// or the landing (0, 72) on the ground.
bool cThinkPlayer::runShot17(uCharacter* character) {
    if (mRno[0] == 0) {
        if (isBusy(character))
            return true;
        mRno[0] = 1;
        requestAct(character, 0, 70);
        requestShotClear(character, 6);
        mSubWork = 1;
        character->getSubTargetPos(character->mShootTargetPos);
        return true;
    }
    const uCharacter* anchor = character->getAnchorWeapon();
    if (isAlive(anchor) && (anchor->mStatus & kActionAnchorOut))
        return requestAndEnd(character, 0, 71);
    if (character->mJump.mRno == cJump::PhaseGround)
        return requestAndEnd(character, 0, 72);
    return true;
}

bool cThinkPlayer::runHoldFallback(uCharacter* character) {
    if (!(character->mStatus & kStatusHold))
        return false;
    if (isBusy(character))
        return true;
    if (isOn(kButtonHold))
        return startAction16Late(character);
    requestAct(character, 0, 16);
    return true;
}

// While hanging, input is kept for when the motion ends: a slot-0 shot, a slot-1 shot, a turn gesture and the
// end button.
void cThinkPlayer::collectAnchorInput(uCharacter* character) {
    if (!(character->getMotSeq(0) & kCancelLv3))
        return;
    const uWeapon* weapon = zeCast<uWeapon>(character->mpWp[0]);
    if (weapon && !weapon->isParamFlag2() && !(mAnchorInput & AnchorFire0)) {
        shootWeapon(character, 0, false);
        if (character->mShotReq & 1u) {
            mAnchorInput |= AnchorFire0;
            character->mShotReq &= u8(~1u);
        }
        character->mReloadReq &= u8(~1u);
    }
    if (character->getAnchorWeapon() && shootWeapon(character, 1, false) != kFireNone)
        mAnchorInput |= AnchorFire1;
    if (readGestureDir()) {
        mAnchorInput |= AnchorTurn;
        mAnchorTurnYaw = mPadDir;
        character->mMoveVec = ZeVector3(std::sin(mPadDir), 0.0f, std::cos(mPadDir));
    }
    if (isTrg(kButtonAnchorEnd))
        mAnchorInput |= AnchorTrigger4;
}

// The camera's next target and position kept on the line through its centre at their usual distances.
void cThinkPlayer::aimAnchorView() {
    uCtrlCamera* camera = getLocalCamera();
    if (!camera)
        return;
    uCtrlCamera::ChangePos& change = camera->mChangePos;
    ZeVector3 dir = change.mTgtNew - camera->mCenterPos;
    const f32 length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    if (!(length > 0.0f))
        return;
    dir = dir * (1.0f / length);
    change.mTgtNew = camera->mCenterPos + dir * camera->mTgtDist;
    change.mPosNew = camera->mCenterPos - dir * camera->mPosDist;
}

bool cThinkPlayer::endAnchor(uCharacter* character, u8 mode, u8 action) {
    character->mStatus &= ~kStatusAnchorShot;
    return requestAndEnd(character, mode, action);
}

// The anchor's flight and hang, by step: the flight to a wall, ceiling, object or target; the hang with its
// buffered input (step 1); then the closing motion of a turn, a ceiling or object hook, a shot or a second
// weapon. Losing the hook, or the end button while the vertical motion is off, lets go.
bool cThinkPlayer::runAnchor(uCharacter* character) {
    auto* human = zeCast<uHuman>(character);
    const uCharacter* anchor = character->getAnchorWeapon();
    const bool hooked = isHooked(anchor);
    switch (mRno[0]) {
    case 0:
        if (character->mStatus & kActionAnchorOut) {
            mAnchorInput = 0;
            if ((character->mJump.mRno == cJump::PhaseOff && isTrg(kButtonAnchorEnd)) || !hooked)
                return endAnchor(character, 0, 41);
            if (inAction(character, 0, 37))
                aimAnchorView();
        }
        if (isBusy(character))
            return true;
        switch (human ? human->mAnchorFlyKind : u8(uHuman::kFlyNone)) {
        case uHuman::kFlyWall:
            mRno[0] = 1;
            requestAct(character, 0, 38);
            return true;
        case uHuman::kFlyCeiling:
        case uHuman::kFlyObject:
            mRno[0] = 4;
            requestAct(character, 0, 43);
            return true;
        case uHuman::kFlyTarget:
            mRno[0] = 1;
            requestAct(character, 0, 38);
            character->mStatus |= kStatusAnchorShot;
            return true;
        default:
            return endAnchor(character, 0, 41);
        }
    case 1:
        return runAnchorHold(character, human, hooked);
    case 2:
        return isBusy(character) ? true : endAnchor(character, 0, 40);
    case 3:
        return isBusy(character) ? false : endAnchor(character, 0, 45);
    case 4:
        return isBusy(character) ? true : endAnchor(character, 0, 44);
    case 5: {
        uWeapon* weapon = liveWeapon(character, 0);
        if (weapon && weapon->getParamByte23() == kFireHold && weapon->mId != kFlameWeapon) {
            const u32 fired = shootWeapon(character, 0, true);
            character->mReloadReq &= u8(~1u);
            if (fired == kFireShot)
                character->getAnchorPos(character->mShootTargetPos);
        }
        if (isBusy(character) && hooked)
            return true;
        return endAnchor(character, 1, 13);
    }
    case 6:
        if (isBusy(character) && hooked)
            return true;
        return endAnchor(character, 1, 15);
    default:
        return runHoldFallback(character);
    }
}

// Hanging on the anchor: input pressed while the motion runs is buffered, and once it ends the first of fire,
// second weapon, turn and end decides the next step; with none the character faces its way and turns. A lost
// hook drops the character (a target shot ends with (1, 13)), keeping a charge it started.
bool cThinkPlayer::runAnchorHold(uCharacter* character, uHuman* human, bool hooked) {
    if (!hooked) {
        if (character->mStatus & kStatusAnchorShot) {
            character->mStatus &= ~kStatusAnchorShot;
            requestAct(character, 1, 13);
        } else {
            requestAct(character, 0, 10);
        }
        uWeapon* weapon = liveWeapon(character, 0);
        if ((mAnchorInput & AnchorFire0) && weapon && weapon->getParamByte23() == kFireCharge)
            weapon->mStatus |= uWeapon::kStatusCharging;
        resetAction();
        return true;
    }
    if (isBusy(character)) {
        collectAnchorInput(character);
        return true;
    }
    if (mAnchorInput & AnchorFire0) {
        mRno[0] = 5;
        requestShotClear(character, 0);
        character->getAnchorPos(character->mShootTargetPos);
        if (uWeapon* weapon = liveWeapon(character, 0))
            weapon->mStatus &= ~uWeapon::kStatusCharging;
        mSubWork = 2;
        requestAct(character, 1, 12);
    } else if (mAnchorInput & AnchorFire1) {
        mRno[0] = 6;
        requestAct(character, 1, 14);
    } else if (mAnchorInput & AnchorTurn) {
        mRno[0] = 2;
        if (human)
            human->mAnchorYaw = mAnchorTurnYaw;
        requestAct(character, 0, 39);
    } else if (mAnchorInput & AnchorTrigger4) {
        requestAct(character, 0, 10);
        character->mStatus &= ~kStatusAnchorShot;
        resetAction();
    } else {
        mRno[0] = 2;
        const f32 facing = f32(character->getDirAngle()) * (6.2831853f / 4096.0f);
        if (human)
            human->mAnchorYaw = facing;
        character->mMoveVec = ZeVector3(std::sin(facing), 0.0f, std::cos(facing));
        requestAct(character, 0, 39);
    }
    return true;
}
