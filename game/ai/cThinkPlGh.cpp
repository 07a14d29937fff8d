#include "cThinkPlGh.h"
#include "GameShared.h"
#include "ZeClassInfo.h"
#include "cPlayer.h"
#include "sVelderMain.h"
#include "uCtrlCamera.h"
#include "uGh00.h"

ZE_CLASS_DEFINE_EX(cThinkPlGh, cThinkPlayer, Unit, 0, ZeClassInfo::FlagAbstract)

#define HV_THINK_PL_GH_DEFINE(Name, Id, Kind) HV_THINK_DEFINE(Name, cThinkPlGh, Id)
HV_THINK_PL_GH_LEAVES(HV_THINK_PL_GH_DEFINE)
#undef HV_THINK_PL_GH_DEFINE

namespace {

constexpr s32 kStickMove = 12000;
constexpr s32 kStickRun = 22000;
constexpr f32 kChargeBlockTime = 12.0f;
constexpr u32 kStatusGhFrozen = 1u << 4;
constexpr u32 kStatusCancel = 1u << 16;
constexpr u32 kFlag0GhGuard = 1u << 12;
constexpr u32 kFlag0Heavy = 1u << 5;

bool inAir(const uCharacter* character) {
    const u32 jump = character->mJump.mRno;
    return jump == cJump::PhaseRise || jump == cJump::PhaseFall || jump == cJump::PhaseOff;
}

u32 attrLowBits(const cHit::DmgInfo* record) { return u32(record->Attribute); }
u32 attrHighBits(const cHit::DmgInfo* record) { return u32(record->Attribute >> 32); }

/// The airborne forms of the stagger (3) and the knock (8).
u16 airborne(const uCharacter* character, u16 action) {
    if (!inAir(character))
        return action;
    return action == 3 ? u16(21) : action == 8 ? u16(22) : action;
}

/// One of the repeating attack's actions: (1, 11) or (1, 19) to (1, 22).
bool inRepeatAction(const uCharacter* character) {
    return character->mRno1 == 1 &&
           (character->mRno2 == 11 || (character->mRno2 >= 19 && character->mRno2 <= 22));
}

ZeVector3 ghUnitOrSame(const ZeVector3& v) { return length(v) < kZeEpsilon ? v : normalize(v); }

}  // namespace

u8 cThinkPlGh::getMode(const uCharacter* character) { return character->mRno1; }

u32 cThinkPlGh::getSeqFlags(const uCharacter* character) { return character->getMotion(0).mSequence[0]; }

// Each frame of a player creature: charges are let go while it is inactive, hit or holding button 0x2; then a
// pending (0, 18), the running button action, a new button action once the motion may be cancelled (never
// while rising or falling), and last the movement.
bool cThinkPlGh::think(uCharacter* character) {
    if (cThinkPlayer::think(character))
        return true;
    if (!character)
        return false;
    if (character->mStatus & kStatusInactive) {
        releaseCharges(character);
        return true;
    }
    if (getMode(character) == 3)
        releaseCharges(character);
    updateCombo();
    const Hold hold = updateHold();
    if (mHoldTimer != 0.0f && hold == HoldNone)
        releaseCharges(character);
    mFireAnswer1 = pollFireSlot1(character);
    mFireAnswer0 = pollFireSlot0(character);
    if (character->testFlag1Bit4()) {
        character->mUCharFlag1 &= ~u32(uCharacter::Flag1Bit4);
        requestAct(character, 0, 18);
        return false;
    }
    if (getMode(character) == 1 && continueButtonAction(character))
        return false;
    const u32 jump = character->mJump.mRno;
    if (isBusy(character)) {
        const bool cancel = (getSeqFlags(character) & kCancelLv4) || (character->mStatus & kStatusCancel);
        if (!cancel || jump == cJump::PhaseRise || jump == cJump::PhaseFall)
            return false;
    }
    if (startButtonAction(character)) {
        character->mMoveVec = ZeVector3();
        return false;
    }
    return moveStep(character, hold);
}

void cThinkPlGh::updateCombo() {
    mIsComboBoth = false;
    // A press opens the window as button `first`, or inside the window after the other closes it as both.
    const auto press = [this](u32 button, u8 first, u8 other) {
        if (!isTrg(button))
            return;
        if (mComboWindow > 0.0f) {
            if (mComboFirst == other) {
                mIsComboBoth = true;
                mComboWindow = 0.0f;
            }
        } else {
            mComboWindow = kComboTime;
            mComboFirst = first;
        }
    };
    press(0x200, 1, 2);
    press(0x100, 2, 1);
    if (mComboWindow > 0.0f)
        mComboWindow -= frameStep();
}

// Button 0x2 held to `kLongHold` is a long hold (each frame after); let go earlier it is a short one. Never
// with button 0x20 down.
cThinkPlGh::Hold cThinkPlGh::updateHold() {
    if (isOn(0x20))
        return HoldNone;
    if (isOn(0x2)) {
        mHoldTimer += frameStep();
        return mHoldTimer >= kLongHold ? HoldLong : HoldNone;
    }
    if (mHoldTimer != 0.0f) {
        mHoldTimer = 0.0f;
        return HoldShort;
    }
    return HoldNone;
}

// Falling for `kFallTime` starts the fall action; button 0x20 with 0x2 starts 246; a released or long hold of
// 0x2 leaps short (243) or long (244) along the stick, though not within `kJumpLockTime` of 246. Otherwise
// the stick stands, walks or runs, the walk request renewed every `kWalkRepeat`.
bool cThinkPlGh::moveStep(uCharacter* character, Hold hold) {
    const cPlayer* local = cPlayer::getLocal();
    const ZeVector3 stick = local ? local->mPad.mDir[0] : ZeVector3();
    const s32 magnitude = local ? local->mPad.mMagnitude[0] : 0;
    const u32 jump = character->mJump.mRno;
    if (jump == cJump::PhaseFall)
        mFallTimer += frameStep();
    else
        mFallTimer = 0.0f;
    if (mFallTimer >= kFallTime) {
        requestAct(character, 0, 245);
        return false;
    }
    if (isBusy(character))
        return false;
    if (isOn(0x20) && isTrg(0x2)) {
        requestAct(character, 0, 246);
        character->mMoveVec = magnitude >= kStickMove ? stick : ZeVector3(0.0f, 0.0f, -1.0f);
        mJumpLock = 0.0f;
        return false;
    }
    bool leaps = true;
    if (mJumpLock < kJumpLockTime) {
        mJumpLock += frameStep();
        leaps = false;
    }
    if (leaps && jump != cJump::PhaseRise && hold != HoldNone) {
        requestAct(character, 0, hold == HoldLong ? 244 : 243);
        if (magnitude >= kStickMove) {
            const ZeVector3 v = ghUnitOrSame(ZeVector3(-stick.x, stick.y, -stick.z));
            const ZeVector3 speed = turnY(v, character->getAngle().y) * f32(magnitude / 3000);
            character->setSpd(speed);
            character->mMoveVec = ghUnitOrSame(speed);
        } else {
            character->setSpd(ZeVector3());
            character->mMoveVec = ZeVector3(0.0f, 0.0f, -1.0f);
        }
        if (hold == HoldLong)
            mHoldTimer = 0.0f;
        return false;
    }
    mWalkTimer -= frameStep();
    u8 action = 240;
    if (magnitude >= kStickMove) {
        character->mMoveVec = stick;
        action = magnitude < kStickRun ? 241 : 242;
    } else {
        character->mMoveVec = ZeVector3();
    }
    if (!(inAction(character, 0, action) && mWalkTimer > 0.0f)) {
        requestAct(character, 0, action);
        mWalkTimer = kWalkRepeat;
    }
    return false;
}

u16 cThinkPlGh::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !character || getMode(character) == 3)
        return kNoAction;
    u16 action = kNoAction;
    if ((record->Flag && (character->mUCharFlag0 & kFlag0GhGuard)) ||
        (attrLowBits(record) & cHitAttr::LowElectric))
        action = 8;
    if (attrHighBits(record) & 0x400000)
        action = 3;
    return airborne(character, action);
}

u16 cThinkPlGh::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    return plainDown(selectDownBase(character, record));
}

// A held fire button charges slot `slot`; releasing it once charged fires and answers the charge level. After
// a shot, or a let-go (`mIsBlock1`, `mIsBlock0`), the slot rests `kChargeBlockTime` before it charges again.
u8 cThinkPlGh::pollCharge(uCharacter* character, ChargeWork& work, u32 slot) {
    f32& timer = slot == 1 ? work.mTimer1 : work.mTimer0;
    bool& block = slot == 1 ? work.mIsBlock1 : work.mIsBlock0;
    const u32 button = slot == 1 ? 0x200 : 0x100;
    const u8 bit = slot == 1 ? uGh00::ChargeSlot1 : uGh00::ChargeSlot0;
    if (timer > 0.0f) {
        timer -= frameStep();
        return 0;
    }
    if (block) {
        block = false;
        timer = kChargeBlockTime;
        return 0;
    }
    auto* creature = zeCast<uGh00>(character);
    if (!creature || !(creature->mChargeState & bit)) {
        if (isOn(button))
            character->mChargeReq |= u8(1u << slot);
        return 0;
    }
    if (isOn(button))
        return 0;
    creature->mChargeState &= u8(~bit);
    requestShotClear(character, slot);
    mSubWork = 1;
    timer = kChargeBlockTime;
    return character->mWepChargeLevel[slot];
}

// Both slots' charges are fired off as they stand and blocked for a rest.
void cThinkPlGh::releaseChargeWork(uCharacter* character, ChargeWork& work) {
    auto* creature = zeCast<uGh00>(character);
    for (const u32 slot : {1u, 0u}) {
        (slot == 1 ? work.mIsBlock1 : work.mIsBlock0) = true;
        const u8 bit = slot == 1 ? uGh00::ChargeSlot1 : uGh00::ChargeSlot0;
        if (creature && (creature->mChargeState & bit)) {
            creature->mChargeState &= u8(~bit);
            requestShotClear(character, slot);
        }
    }
    mSubWork = 1;
}

// The charge models' attacks: both fire buttons within the combo window start (1, 10) or (1, 11) and turn the
// camera half round, a fire answer starts its attack, and 0x10, 0x4 and 0x1 start theirs; the last one fires
// slot 7.
bool cThinkPlGh::startCharge(uCharacter* character, ChargeWork& work) {
    if (mIsComboBoth) {
        const bool first1 = mComboFirst == 1;
        requestActForce(character, 1, first1 ? 11 : 10);
        uCtrlCamera* camera = cPlayer::getLocalCtrlCam();
        const u32 state = camera ? camera->getState() : 0;
        if (camera && (state == cUnit::StateCreated || state == cUnit::StateAlive))
            camera->startTurn(40.0f, first1 ? kPi : -kPi, false);
        return true;
    }
    if (mFireAnswer1 == 1 || mFireAnswer1 == 2) {
        requestActForce(character, 1, mFireAnswer1 == 1 ? 25 : 31);
        if (mFireAnswer1 == 1)
            work.mPressCount = 0;
        return true;
    }
    if (mFireAnswer0 == 1 || mFireAnswer0 == 2) {
        requestActForce(character, 1, mFireAnswer0 == 1 ? 24 : 30);
        if (mFireAnswer0 == 1)
            work.mPressCount = 0;
        return true;
    }
    if (isTrg(0x10))
        return requestActForce(character, 1, 9);
    if (isTrg(0x4))
        return requestActForce(character, 1, 6);
    if (isTrg(0x1)) {
        requestActForce(character, 1, 12);
        requestShotClear(character, 7);
        mSubWork = 2;
        work.mPressCount = 0;
        return true;
    }
    return false;
}

// Attacks 6 and 7 run on into 7 and 8. Pressing on during an attack: at least five presses of 0x1 follow
// attack 12 with 19, and five of the fire buttons end attacks 24 and 25 with 28 and 29 instead of 26 and 27.
bool cThinkPlGh::continueCharge(uCharacter* character, ChargeWork& work) {
    if (getMode(character) != 1)
        return false;
    const bool busy = isBusy(character);
    switch (character->mRno2) {
    case 6:
    case 7:
        if (!busy)
            requestAct(character, 1, character->mRno2 == 6 ? 7 : 8);
        return true;
    case 12:
        if (busy) {
            if (isTrg(0x1))
                ++work.mPressCount;
            return true;
        }
        if (work.mPressCount < 5)
            return false;
        requestAct(character, 1, 19);
        requestShotClear(character, 7);
        mSubWork = 2;
        return true;
    case 24:
    case 25:
        if (busy) {
            if (isTrg(0x100 | 0x200))
                ++work.mPressCount;
            return true;
        }
        if (character->mRno2 == 24)
            requestAct(character, 1, work.mPressCount >= 5 ? 28 : 26);
        else
            requestAct(character, 1, work.mPressCount >= 5 ? 29 : 27);
        return true;
    default:
        return busy;
    }
}

u16 cThinkPlGh::selectChargeDown(uCharacter* character, const cHit::DmgInfo* record) {
    u16 action = cThinkPlGh::selectDownAction(character, record);
    if (!character)
        return action;
    if (action != kNoAction && character->mDownTimer > 0.0f)
        action = 0x80;
    if (character->mStatus & kStatusGhFrozen)
        action = 15;
    return character->testActiveHit() ? u16(14) : action;
}

// The repeat models' attack starts: both fire buttons, either fire answer, 0x10 (the repeating one), 0x4, and
// 0x1 on models 0x15 and 0xA3.
bool cThinkPlGh::startRepeat(uCharacter* character, RepeatWork& work) {
    if (mIsComboBoth)
        return requestActForce(character, 1, 25);
    if (mFireAnswer1)
        return requestActForce(character, 1, 23);
    if (mFireAnswer0)
        return requestActForce(character, 1, 24);
    if (isTrg(0x10)) {
        requestActForce(character, 1, 20);
        work.mRepeatTimer = 15.0f;
        work.mIsFollowUp = false;
        return true;
    }
    if (isTrg(0x4)) {
        requestActForce(character, 1, 22);
        work.mIsFollowUp = false;
        return true;
    }
    if ((character->mId == 0x15 || character->mId == 0xA3) && isTrg(0x1))
        return requestActForce(character, 1, 64);
    return false;
}

// The repeat models' chains: a press (0x10 during 19, 0x4 during 21) follows up into 11, else 19 runs on into
// 20 and 21 into 22; 20 repeats every 15 frames, and it (on 0x10) and 22 (on 0x4) go into 11 on the press or
// at their end.
bool cThinkPlGh::continueRepeat(uCharacter* character, RepeatWork& work) {
    if (getMode(character) != 1)
        return false;
    const bool busy = isBusy(character);
    switch (character->mRno2) {
    case 19:
    case 21: {
        const u32 button = character->mRno2 == 19 ? 0x10 : 0x4;
        if (busy) {
            if (isTrg(button))
                work.mIsFollowUp = true;
            return true;
        }
        requestAct(character, 1, work.mIsFollowUp ? 11 : u8(character->mRno2 + 1));
        return true;
    }
    case 20:
        if (!busy || isTrg(0x10)) {
            requestAct(character, 1, 11);
            return true;
        }
        work.mRepeatTimer -= frameStep();
        if (work.mRepeatTimer <= 0.0f) {
            requestAct(character, 1, 20);
            work.mRepeatTimer = 15.0f;
        }
        return true;
    case 22:
        if (!busy || isTrg(0x4))
            requestAct(character, 1, 11);
        return true;
    default:
        return busy;
    }
}

u16 cThinkPlGh::selectRepeatDownBase(uCharacter* character, const cHit::DmgInfo* record) {
    const u16 action = cThink::selectDamageAction(character, record);
    return action != kNoAction && character && (character->mUCharFlag0 & kFlag0Heavy) ? u16(3) : action;
}

// During a damage reaction only 0x82, 0x83, 0x86 and 0x87 answer a new hit, with 0x89. A guard or electric
// hit gives 8, or 0x86 during a repeat attack; high attribute bit 0x400000 gives 3, and it, the destruction
// bits 0x44 or high attribute bit 0x800000 during a repeat attack give 0x82 (both by the motion's flags).
u16 cThinkPlGh::selectRepeatDamage(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !character)
        return kNoAction;
    const u32 seq = getSeqFlags(character);
    if (getMode(character) == 3) {
        switch (character->mRno2) {
        case 0x82:
        case 0x83:
        case 0x86:
        case 0x87:
            return seq == 0x20 ? kNoAction : u16(0x89);
        default:
            return kNoAction;
        }
    }
    u16 action = kNoAction;
    if ((record->Flag && (character->mUCharFlag0 & kFlag0GhGuard)) ||
        (attrLowBits(record) & cHitAttr::LowElectric)) {
        action = 8;
        if (inRepeatAction(character) && (seq & 0x101))
            action = 0x86;
    }
    bool check82 = false;
    if (attrHighBits(record) & 0x400000) {
        action = 3;
        check82 = true;
    } else {
        check82 = (record->AtckDestructionLevel & 0x44) || (attrHighBits(record) & 0x800000);
    }
    if (check82 && inRepeatAction(character) && (seq & 0x100))
        action = 0x82;
    return airborne(character, action);
}

// Levels 0, 1, 9 and 10 give 0 and levels 2 and 3 give 3; a down during the repeating attack 20 is 0x80,
// and a frozen creature's 15.
u16 cThinkPlGh::selectRepeatDown(uCharacter* character, const cHit::DmgInfo* record) {
    const u16 base = selectDownBase(character, record);
    u16 action = base;
    if (base == 0 || base == 1 || base == 9 || base == 10)
        action = 0;
    else if (base == 2 || base == 3)
        action = 3;
    if (!character)
        return action;
    if (base != kNoAction && inAction(character, 1, 20))
        action = 0x80;
    if (character->mStatus & kStatusGhFrozen)
        action = 15;
    return action;
}

// Model A4's attack starts: both fire buttons, either fire answer, 0x10 (which fires) and 0x4.
bool cThinkPlGh::startA4(uCharacter* character) {
    if (mIsComboBoth)
        return requestActForce(character, 1, 39);
    if (mFireAnswer1)
        return requestActForce(character, 1, 36);
    if (mFireAnswer0)
        return requestActForce(character, 1, 37);
    if (isTrg(0x10)) {
        requestActForce(character, 1, 35);
        mSubWork = 2;
        return true;
    }
    if (isTrg(0x4))
        return requestActForce(character, 1, 38);
    return false;
}

// Attack 10 runs on into 11.
bool cThinkPlGh::continueA4(uCharacter* character) {
    if (getMode(character) != 1)
        return false;
    const bool busy = isBusy(character);
    if (character->mRno2 == 10) {
        if (!busy)
            requestAct(character, 1, 11);
        return true;
    }
    return busy;
}

// Model A4 gives 3, 0 when its down timer runs, 0x20 in the air, 15 frozen and 14 for an active hit.
u16 cThinkPlGh::selectA4Down(uCharacter* character) {
    if (!character)
        return kNoAction;
    u16 action = 3;
    if (character->mDownTimer > 0.0f)
        action = 0;
    if (inAir(character))
        action = 0x20;
    if (character->mStatus & kStatusGhFrozen)
        action = 15;
    return character->testActiveHit() ? u16(14) : action;
}
