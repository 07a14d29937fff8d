// The player think's multi-frame human actions.
#include "cPlayer.h"
#include "cThinkPlayer.h"
#include "sVelderMain.h"
#include "uWeapon.h"

namespace {

constexpr u32 kStatusHold = 1u << 14;
constexpr u32 kStatusBusy = 1u << 8;
constexpr u32 kStatusAnchorOut = 1u << 23;
constexpr u32 kButtonHold = 0x8;
constexpr f32 kMashTime = 20.0f;

bool isAlive(const cUnit* unit) { return unit && unit->getState() == cUnit::StateAlive; }

bool isBusy(const uCharacter* character) { return (character->mStatus & kStatusBusy) != 0; }

bool inAction(const uCharacter* character, u8 mode, u8 action) {
    return character->mRno1 == mode && character->mRno2 == action;
}

uWeapon* liveWeapon(const uCharacter* character, u32 slot) {
    auto* weapon = zeCast<uWeapon>(character->mpWp[slot]);
    return isAlive(weapon) ? weapon : nullptr;
}

bool isInAir(const uCharacter* character) {
    return character->mJump.mRno == cJump::PhaseRise || character->mJump.mRno == cJump::PhaseFall;
}

}  // namespace

void cThinkPlayer::requestShotClear(uCharacter* character, u32 slot) {
    character->requestShot(slot);
    character->mShotHold = 0;
}

bool cThinkPlayer::requestAndEnd(uCharacter* character, u8 mode, u8 action) {
    requestAct(character, mode, action);
    resetAction();
    return true;
}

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
    if (!mActFlag || mActKind < ActDig || mActKind > 17)
        return runHoldFallback(character);
    switch (mActKind) {
    case ActDig:
        return runMash(character, 22, 23, character->mpTarget && digCount(character) != 0, 1u << 14);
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
    default:
        return runHoldFallback(character);
    }
}

s32 cThinkPlayer::digCount(const uCharacter* character) {
    const auto* target = zeCast<uCharacter>(character->mpTarget);
    return target ? target->mItemDigCnt : 0;
}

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
    if (isAlive(anchor) && (anchor->mStatus & kStatusAnchorOut)) {
        character->mStatus |= kStatusAnchorOut;
        return startAction18(character);
    }
    if (!isBusy(character))
        resetAction();
    return true;
}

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
    if (isAlive(anchor) && (anchor->mStatus & kStatusAnchorOut))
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
