// The human player think's frame: the input handlers, the swing and the rappel.
#include "GameShared.h"
#include "cPlayer.h"
#include "cThinkPlHm.h"
#include "sCollision.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uHuman.h"
#include "uWeapon.h"
#include "uWp64.h"

#include <cmath>

namespace {

constexpr u32 kStatusNoButtons = 1u << 7;
constexpr u32 kStatusReloading = 1u << 12;
constexpr u32 kStatusSpecial = 1u << 15;
constexpr u32 kStatusSideWeapon = 1u << 22;
constexpr u32 kStatusAnchorHooked = 1u << 23;
constexpr u32 kRescueMask = 0x43800;
constexpr f32 kRescueReach = 800.0f;
constexpr f32 kRescueLength = 500.0f;
constexpr s32 kStickMin = 12000;
constexpr s32 kStickMinCrouch = 15000;
constexpr s32 kRunMin = 22000;
constexpr s32 kRunMinCrouch = 25000;
constexpr s32 kRappelStick = 11999;
constexpr s32 kCrouchTurn = 2048;
constexpr u32 kSpecialInput = 86;

u32 motionFlags(const uCharacter* character) { return character->getMotion(0).mSequence[0]; }

/// The fall start's carried speed: the last move in X and Z scaled by `scale`.
void keepFallSpeed(uCharacter* character, f32 scale) {
    const ZeVector3 moved = character->getPos() - character->mOldPos;
    character->mSpd = ZeVector3(moved.x * scale, 0.0f, moved.z * scale);
}

/// A withdrawn shot request of `slot`.
void withdrawShot(uCharacter* character, u32 slot) { character->mShotReq &= u8(~(1u << slot)); }

}  // namespace

bool cThinkPlHm::think(uCharacter* character) {
    if (cThinkPlayer::think(character))
        return true;
    if (!character)
        return false;
    const uCharacter* anchor = character->getAnchorWeapon();
    character->mStatus =
        (character->mStatus & ~kStatusAnchorHooked) | (anchor ? anchor->mStatus & kStatusAnchorHooked : 0u);
    if (character->mStatus & kStatusInactive)
        return true;
    if (character->mStatus & kStatusAnchorHooked) {
        if (character->mUCharFlag0 & uHuman::kFlag0RopeHang)
            runRappel(character);
        else
            runSwing(character);
    } else if ((character->mUCharFlag0 & uHuman::kFlag0RopeHang) &&
               character->mJump.mRno == cJump::PhaseOff) {
        requestAct(character, 0, 10);
        keepFallSpeed(character, 0.1f);
        mFTimer0 = 15.0f;
        return true;
    } else if (const uWeapon* weapon = liveWeapon(character, 0)) {
        runInput(character, weapon->isParamFlag2());
    } else if (!isBusy(character) && startWeaponChange(character, 0, 7)) {
        return true;
    }
    updateLockOn(character);
    return false;
}

// The on-foot frame (`large` with a large weapon in hand), in priority order: the slow-motion button of the
// special character offline, the anchor rescue, a fall start, the action buttons, the shots, the crouch, the
// jump and dodge, and the move; with nothing to do the character stands.
bool cThinkPlHm::runInput(uCharacter* character, bool large) {
    if (mFTimer0 > 0.0f)
        mFTimer0 -= sVelderMain::getStepDelta();
    cPlayer* local = cPlayer::getLocal();
    sVelderMain* main = sVelderMain::getInstance();
    if (!large && !sNetwork::isOnlinePlay() && main && main->isSpChar0(character) && local &&
        local->getChar() == character && !local->isPdaOpen()) {
        const auto* pad = zeCast<sVelderPad>(sPad::spInstance);
        if ((cPlayer::getSlot(0) && (cPlayer::getSlot(0)->mPad.mOn & cPlayer::PlPad::ButtonLeftShoulder)) ||
            (pad && pad->getAssignInput(kSpecialInput) != 0))
            main->mSlowRequest = 2;
    }
    if (runAnchorRescue(character))
        return true;
    // The fall opens a short window (`mFTimer0`) in which the anchor may still catch a wall.
    if (character->isFallStart()) {
        requestAct(character, 0, 10);
        keepFallSpeed(character, large ? 0.05f : 0.1f);
        mFTimer0 = large ? 30.0f : 15.0f;
        return true;
    }
    if (runActionButtons(character))
        return true;
    if (large) {
        const uCharacter* held = local ? local->getChar() : nullptr;
        const auto* egg = held ? zeCast<uWp64>(held->mpWp[0]) : nullptr;
        // A carried egg is put away for the weapon of slot 7.
        if (egg && egg->mId == kEggWeapon && egg->mIsCarried) {
            startWeaponChange(character, 0, 7);
            return true;
        }
        runLargeShots(character);
        runWeaponZoom(character, liveWeapon(character, 0), 0);
    } else if (runShots(character)) {
        return true;
    }
    runCrouch(character);
    if (runJumpDodge(character) || runMove(character))
        return true;
    if (!isBusy(character))
        requestActForce(character, 0, 0);
    return false;
}

// Within the fall window, when the ground is far below, the anchor catches the first wall behind, to either
// side or ahead.
bool cThinkPlHm::runAnchorRescue(uCharacter* character) {
    const sCollision* collision = sCollision::spInstance;
    if (character->mJump.mRno != cJump::PhaseFall || !(mFTimer0 > 0.0f) || !collision ||
        !probeReach(character, kRescueReach))
        return false;
    static constexpr f32 kTurns[] = {kPi, kPi * 0.5f, -kPi * 0.5f, 0.0f};
    const ZeVector3 from = character->getPos();
    const f32 yaw = character->getAngle().y;
    for (const f32 turn : kTurns) {
        const ZeVector3 dir(std::sin(yaw + turn), 0.0f, std::cos(yaw + turn));
        ZeVector3 hit;
        if (collision->checkSegment(ZeLineSegment(from, from + dir * kRescueLength), &hit, nullptr, nullptr,
                                    0, kRescueMask)) {
            character->setSubTargetPos(hit);
            mFTimer0 = 0.0f;
            resetZoom(character);
            startAction17(character);
            return true;
        }
    }
    return false;
}

// The throw (0x200), the use, pick-up or boarding of button 0x1 (an unanswered press asks the game for its
// action), and the weapon change (0x2000); throws and changes wait while attacks 17 and 19 hold the motion.
bool cThinkPlHm::runActionButtons(uCharacter* character) {
    if ((character->mUCharFlag0 & kFlag0NoFire) ||
        (character->mStatus & (kStatusNoButtons | kStatusSideWeapon | kStatusReloading)) ||
        !(motionFlags(character) & kCancelLv3))
        return false;
    const bool free =
        !(inAction(character, 1, 17) || inAction(character, 1, 19)) || (motionFlags(character) & kCancelLv4);
    bool started = false;
    if (isTrg(0x200) && character->getThrowCount() > 0 && free) {
        started = startAction9(character);
    } else if (isTrg(0x1)) {
        started = tryActionObject(character) || tryPickUp(character, 0) || tryBoard(character);
        if (!started) {
            if (cPlayer* local = cPlayer::getLocal())
                local->mActionRequest = 1;
        }
    } else if (isTrg(0x2000) && free) {
        started = startWeaponChange(character, 0, 7);
    }
    if (started)
        resetZoom(character);
    return started;
}

// The side weapon (slot 6) fires except while rising or falling (once in the second rise); any answer of it
// keeps slot 0 from firing. A main weapon of reaction 2 to 4 fired on the ground plays its own firing action.
bool cThinkPlHm::runShots(uCharacter* character) {
    if (character->mStatus & kStatusSideWeapon)
        return false;
    cJump& jump = character->mJump;
    bool skip = false;
    if (jump.mRno != cJump::PhaseRise && jump.mRno != cJump::PhaseFall && !jump.mAirShot &&
        !jump.mMomentLand) {
        const u32 side = shootWeapon(character, 6, false);
        if (side == kFireShot) {
            if (jump.mRno == cJump::PhaseRise2)
                jump.mAirShot = 1;
            mSubWork = 1;
            resetZoom(character);
        }
        skip = side != kFireNone;
    }
    if (skip || jump.mMomentLand || shootWeapon(character, 0, false) != kFireShot)
        return false;
    const uWeapon* weapon = liveWeapon(character, 0);
    const bool ground =
        jump.mRno != cJump::PhaseRise && jump.mRno != cJump::PhaseFall && jump.mRno != cJump::PhaseRise2;
    if (ground && weapon && weapon->mReaction >= 2 && weapon->mReaction <= 4) {
        withdrawShot(character, 0);
        startAction11(character);
        mSubWork = 2;
        return true;
    }
    mSubWork = 1;
    return false;
}

// In the air a large weapon fires its main shot (once only in the second rise, never under a low ceiling); on
// the ground the side weapon goes first and the main one only when the side one did nothing.
void cThinkPlHm::runLargeShots(uCharacter* character) {
    cJump& jump = character->mJump;
    if (jump.mMomentLand)
        return;
    const bool air = jump.mRno == cJump::PhaseRise || jump.mRno == cJump::PhaseFall;
    bool fireMain = false;
    if (air || (jump.mRno == cJump::PhaseRise2 && !jump.mAirShot)) {
        if (mLowCeilingFlag)
            return;
        if (jump.mRno == cJump::PhaseRise2)
            jump.mAirShot = 1;
        fireMain = true;
    } else if (jump.mRno != cJump::PhaseRise2) {
        const u32 side = shootWeapon(character, 6, false);
        if (side == kFireShot && !(character->mStatus & kStatusShooting)) {
            withdrawShot(character, 6);
            startAction15(character);
            mSubWork = 2;
            resetZoom(character);
        }
        fireMain = side == kFireNone;
    }
    if (!fireMain)
        return;
    const u32 answer = shootWeapon(character, 0, false);
    if (answer == kFireShot && !(character->mStatus & kStatusShooting)) {
        withdrawShot(character, 0);
        startAction12(character);
        mSubWork = 2;
    } else if (answer == kFireReload && !(character->mStatus & kStatusReloading)) {
        requestAct(character, 2, 12);
    }
}

// Crouching follows button 0x20 and a low ceiling (not in the special state); each change restarts the stand
// so the motion switches.
void cThinkPlHm::runCrouch(uCharacter* character) {
    if (!(motionFlags(character) & kCancelLv1))
        return;
    const bool crouched = (character->mStatus & uHuman::kStatusCrouch) != 0;
    if ((isOn(0x20) || mLowCeilingFlag) && !(character->mStatus & kStatusSpecial)) {
        if (!crouched)
            requestAct(character, 0, 0);
        character->mStatus |= uHuman::kStatusCrouch;
    } else {
        if (crouched)
            requestAct(character, 0, 0);
        character->mStatus &= ~uHuman::kStatusCrouch;
    }
}

// The dodge gesture: action (0, 81) in the special state, a turn and (0, 13) while crouched, a turn and (0,
// 4) with the stick pushed, else (0, 3); trigger 0x1 instead starts action kind 13, or 14 for a large weapon.
bool cThinkPlHm::runJumpDodge(uCharacter* character) {
    if ((character->mShotReq & (1u << 6)) || (character->mStatus & (kStatusSideWeapon | kStatusReloading)) ||
        (character->mReloadReq & 1u) || !(motionFlags(character) & kCancelLv2))
        return false;
    const cPlayer* local = cPlayer::getLocal();
    const s32 magnitude = local ? local->mPad.mMagnitude[0] : 0;
    if (readGestureDir()) {
        ZeVector3 angles = character->getAngle();
        if (character->mStatus & kStatusSpecial) {
            requestActForce(character, 0, 81);
        } else if (character->mStatus & uHuman::kStatusCrouch) {
            if (magnitude > 0) {
                uCharacter::stepYawToward(angles.y, mPadDir, kCrouchTurn);
                character->setAngle(angles);
                requestActForce(character, 0, 13);
            }
        } else if (magnitude >= kStickMin) {
            uCharacter::stepYawToward(angles.y, mPadDir, kCrouchTurn);
            character->setAngle(angles);
            requestActForce(character, 0, 4);
        } else {
            requestActForce(character, 0, 3);
        }
    } else if (const uWeapon* weapon = liveWeapon(character, 0); weapon && isTrigger1()) {
        if (weapon->isParamFlag2())
            startAction14(character);
        else
            startAction13(character);
    } else {
        return false;
    }
    resetZoom(character);
    return true;
}

// Online, with 0x80 held, the emote buttons play their emote. The stick walks or runs the character toward
// its direction, with higher thresholds while crouched. With the stick at rest the character stands, though
// an emote plays on unless it shoots or reloads.
bool cThinkPlHm::runMove(uCharacter* character) {
    const cPlayer* local = cPlayer::getLocal();
    if (!local || !(motionFlags(character) & kCancelLv1))
        return false;
    const bool crouched = (character->mStatus & uHuman::kStatusCrouch) != 0;
    if (sNetwork::isOnlinePlay() && !(character->mStatus & kStatusReloading) && isOn(0x80)) {
        const uWeapon* weapon = zeCast<uWeapon>(character->mpWp[0]);
        if (!weapon || !weapon->isParamFlag0()) {
            static constexpr u32 kEmoteButtons[] = {0x400000, 0x800000, 0x1000000, 0x2000000};
            for (u8 i = 0; i < 4; ++i) {
                if (isTrg(kEmoteButtons[i])) {
                    requestActForce(character, 2, u8(17 + i));
                    character->mStatus &= ~uHuman::kStatusCrouch;
                    return true;
                }
            }
        }
    }
    const s32 magnitude = local->mPad.mMagnitude[0];
    if (magnitude >= (crouched ? kStickMinCrouch : kStickMin)) {
        if (character->mStatus & kStatusSpecial) {
            requestActForce(character, 0, 80);
            return true;
        }
        ZeVector3 angles = character->getAngle();
        uCharacter::stepYawToward(angles.y, mPadDir, character->mTurnSpeed);
        character->setAngle(angles);
        const u8 action = magnitude >= (crouched ? kRunMinCrouch : kRunMin) ? 2 : 1;
        const bool busy = isBusy(character);
        if (!(busy && (inAction(character, 0, action) || inAction(character, 0, 21))))
            requestActForce(character, 0, action);
        return true;
    }
    if (!inEmote(character)) {
        if (inAction(character, 0, 0))
            return false;
        requestActForce(character, 0, 0);
        return true;
    }
    if (!character->mShotReq && !character->mReloadReq)
        return false;
    requestActForce(character, 0, 0);
    return true;
}

void cThinkPlHm::runSwing(uCharacter* character) {
    const u32 flags = motionFlags(character);
    if (flags & kCancelLv4)
        shootWeapon(character, 1, false);
    if (flags & kCancelLv2) {
        startAction18(character);
        resetZoom(character);
    }
}

// On the rope: the throw, the weapon in hand, letting go (0x4) or the anchor (0x2); then the
// stick's vertical axis picks the rope motions 68 and 67 (73 once the climb timer allows) or the hang (66),
// and touching the floor lands.
bool cThinkPlHm::runRappel(uCharacter* character) {
    const u32 flags = motionFlags(character);
    const bool reloading = (character->mStatus & kStatusReloading) != 0;
    if ((flags & kCancelLv3) && !reloading && isTrg(0x200) && character->getThrowCount() > 0) {
        startAction10(character);
        resetZoom(character);
        return true;
    }
    if (uWeapon* weapon = liveWeapon(character, 0)) {
        if (!weapon->isParamFlag0()) {
            if (shootWeapon(character, 0, false) == kFireShot)
                mSubWork = 1;
        } else if (weapon->getParamByte23() == cWeaponParam::ShotCharge && weapon->mBulletNum <= 0 &&
                   (weapon->mStatus & uWeapon::kStatusCharging)) {
            cancelWeaponCharge(character, weapon, 0);
        }
    }
    if ((flags & kCancelLv2) && !reloading) {
        if (isTrg(0x4)) {
            requestAct(character, 0, 10);
            resetZoom(character);
            character->mUCharFlag0 &= ~uHuman::kFlag0RopeHang;
            return true;
        }
        if (isTrg(0x2)) {
            startAction18(character);
            resetZoom(character);
            return true;
        }
    }
    if (flags & kCancelLv1) {
        if (character->mScrAdj.mHitFlag & cScrAdj::HitFloor) {
            requestAct(character, 0, 65);
            return true;
        }
        const cPlayer* local = cPlayer::getLocal();
        const s32 vertical = local ? local->mPad.mStick[0][1] : 0;  // up positive
        if (vertical < -kRappelStick) {
            if (!inAction(character, 0, 68))
                requestAct(character, 0, 68);
        } else if (vertical > kRappelStick) {
            const auto* human = zeCast<uHuman>(character);
            if (human && human->mRappelClimbStartTimer >= 6.0f) {
                requestAct(character, 0, 73);
                resetZoom(character);
            } else if (!inAction(character, 0, 67)) {
                requestAct(character, 0, 67);
            }
        } else if (!inAction(character, 0, 66)) {
            requestActForce(character, 0, 66);
        }
        return true;
    }
    if (!isBusy(character))
        requestActForce(character, 0, 66);
    return true;
}
