// The player think's fire routine: shots, charges, reloads and the zoom of one weapon slot.
#include "GameShared.h"
#include "cGameAreas.h"
#include "cPlayer.h"
#include "cThinkPlayer.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sVelderNetwork.h"
#include "uNetMessage.h"
#include "uWeapon.h"

#include <cmath>

namespace {

constexpr u32 kStatusNoFire = (1u << 7) | (1u << 12);
constexpr u32 kButtonZoomBlock = 0x80;
constexpr u32 kTriggerZoomIn = 0x100000;
constexpr u32 kTriggerZoomOut = 0x200000;
constexpr u32 kMsgOutOfAmmo = 85;
constexpr u8 kMechAltButtons = 0x07;
constexpr u8 kMissilePod = 0x61;

/// The fire button of each weapon slot; the second row is mech 0x07's.
constexpr u32 kFireButton[2][uCharacter::kWeaponSlotNum] = {
    {0x100, 0x200, 0x800, 0x400, 0x4, 0x4, 0x4, 0x4},
    {0x4, 0x4, 0x800, 0x400, 0x4, 0x4, 0x4, 0x4},
};

bool isFreeFire() {
    const cGameAreas* area = cGameAreas::getInstance();
    return area && area->mGameMode == cGameAreas::GameModeAddictive && !sNetwork::isOnlinePlay();
}

/// The weapon may go on to a reload: not while a shot is pending or its interval runs.
bool isShotSettled(const uCharacter* character, const uWeapon* weapon, u32 slot) {
    return !(character->mStatus & cThinkPlayer::kStatusShooting) ||
           (!(character->mShotReq & (1u << slot)) && !(weapon->mShootInterval > 0.0f));
}

/// `isShotSettled` with the ids that reload at any time and the missile pod that never does while it
/// launches.
bool mayReload(const uCharacter* character, const uWeapon* weapon, u32 slot) {
    if (weapon->mId == kMissilePod && weapon->mIsLaunching)
        return false;
    return weapon->mId == 0x01 || weapon->mId == 0x41 || isShotSettled(character, weapon, slot);
}

}  // namespace

u32 cThinkPlayer::requestReload(uCharacter* character, u32 slot) {
    character->mShotHold = 0;
    character->mReloadReq |= u8(1u << slot);
    return kFireReload;
}

void cThinkPlayer::cancelWeaponCharge(uCharacter* character, uWeapon* weapon, u32 slot) {
    character->mWepChargeLevel[slot] = 0;
    weapon->cancelCharge();
}

// Holding the button charges (once the weapon is idle and ready); the reload button cancels a charge, and
// letting go fires it.
u32 cThinkPlayer::runCharge(uCharacter* character, uWeapon* weapon, u32 slot, u32 mask) {
    if (!(weapon->mStatus & uWeapon::kStatusCharging)) {
        if (isOn(mask) && weapon->mRno3 == uWeapon::StepIdle && !(weapon->mShootInterval > 0.0f))
            character->mChargeReq |= u8(1u << slot);
        return kFireNone;
    }
    if (isOn(mask)) {
        if (isReloadTrigger(slot))
            cancelWeaponCharge(character, weapon, slot);
        return kFireNone;
    }
    requestShotClear(character, slot);
    weapon->mStatus &= ~uWeapon::kStatusCharging;
    return kFireShot;
}

u32 cThinkPlayer::runEmptyMagazine(uCharacter* character, uWeapon* weapon, u32 slot) {
    if (weapon->isAutoReload() && weapon->mBulletMax != 0)
        return requestReload(character, slot);
    if (weapon->mBulletMax == 0 && isMessageLayerUp())
        uNetMessage::postMessage(kMsgOutOfAmmo, s32(mMsgPlNo));
    return kFireNone;
}

// The zoom buttons of a human's main weapon; a weapon just changed drops its zoom. Control type 1 zooms only
// with the right stick within `mAnalogTurnRange`, type 0 not while the block button is held.
void cThinkPlayer::runWeaponZoom(uCharacter* character, uWeapon* weapon, u32 slot) {
    if (character->mGroup != uCharacter::GroupHuman || slot != 0) {
        weapon->mIsChange = false;
        return;
    }
    if (weapon->mIsChange) {
        resetZoom(character);
        weapon->mIsChange = false;
    }
    if (!weapon->canZoom())
        return;
    const cPlayer* local = cPlayer::getLocal();
    if (local && ctrlType() == 1) {
        const f32 x = f32(local->mPad.mStick[1][0]), y = f32(local->mPad.mStick[1][1]);
        if (std::sqrt(x * x + y * y) > mAnalogTurnRange)
            return;
    }
    if (ctrlType() == 0 && isOn(kButtonZoomBlock))
        return;
    if (isTrg(kTriggerZoomIn))
        zoomIn(character);
    if (isTrg(kTriggerZoomOut))
        zoomOut(character);
}

// Offline in the addictive mode the ammunition is not checked: shots and charges need only the button and
// the interval. Otherwise a trigger on an empty weapon is reported, an empty magazine reloads once the shot
// has settled (or reports the ammunition out), and a charge weapon with an empty magazine drops its charge.
u32 cThinkPlayer::shootWeapon(uCharacter* character, u32 slot, bool force) {
    if (!character || slot >= uCharacter::kWeaponSlotNum)
        return kFireNone;
    auto* weapon = zeCast<uWeapon>(character->mpWp[slot]);
    if (!weapon || (character->mUCharFlag0 & kFlag0NoFire) || (character->mStatus & kStatusNoFire) ||
        !weapon->isReady())
        return kFireNone;
    if (!(character->getMotSeq(0) & kCancelLv4) && !force)
        return kFireNone;
    const bool altButtons = character->mGroup == uCharacter::GroupMech && character->mId == kMechAltButtons;
    const u32 mask = kFireButton[altButtons ? 1 : 0][slot];

    // The reload button takes the frame before any shot.
    if (weapon->isAutoReload() && mayReload(character, weapon, slot) && isReloadTrigger(slot) &&
        weapon->mBulletMax != 0 && weapon->canReload())
        return requestReload(character, slot);

    runWeaponZoom(character, weapon, slot);

    const u8 kind = weapon->getParamByte23();
    const bool ready = !(weapon->mShootInterval > 0.0f);
    if (isFreeFire()) {
        switch (kind) {
        case cWeaponParam::ShotSingle:
        case cWeaponParam::ShotContinuous:
            if (!ready || !(kind == cWeaponParam::ShotSingle ? isTrg(mask) : isOn(mask)))
                return kFireNone;
            requestShotClear(character, slot);
            return kFireShot;
        case cWeaponParam::ShotCharge:
            character->mWepChargeLevel[slot] = weapon->mChargeLevel;
            return runCharge(character, weapon, slot, mask);
        default:
            return kFireNone;
        }
    }

    // With ammunition counted: an empty weapon reports its empty trigger, and an empty magazine reloads.
    if (weapon->isOutOfAmmo() && isTrg(mask))
        weapon->onEmptyTrigger(slot);
    switch (kind) {
    case cWeaponParam::ShotSingle:
    case cWeaponParam::ShotContinuous: {
        const bool single = kind == cWeaponParam::ShotSingle;
        if (!(single ? isTrg(mask) : isOn(mask)))
            return kFireNone;
        if (!weapon->isMagazineEmpty()) {
            if (!ready)
                return kFireNone;
            requestShotClear(character, slot);
            return kFireShot;
        }
        const bool settled =
            single ? mayReload(character, weapon, slot) : isShotSettled(character, weapon, slot);
        return settled ? runEmptyMagazine(character, weapon, slot) : kFireNone;
    }
    case cWeaponParam::ShotCharge:
        character->mWepChargeLevel[slot] = weapon->mChargeLevel;
        if (weapon->isMagazineEmpty()) {
            if (weapon->mStatus & uWeapon::kStatusCharging)
                cancelWeaponCharge(character, weapon, slot);
            return kFireNone;
        }
        return runCharge(character, weapon, slot, mask);
    default:
        return kFireNone;
    }
}
