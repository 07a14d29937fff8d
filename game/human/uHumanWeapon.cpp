// The on-foot human's weapon use: the requests handed to the primary weapon, the upper-body firing and
// reload layers, the stance reload, the firing and aiming stances and the grenade throws.
#include "GameShared.h"
#include "uHuman.h"

#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>

namespace {

struct UpperTable {
    u16 mRow[8][4];
};

constexpr UpperTable kFire0 = {{{54, 55, 570, 572},
                                {54, 55, 571, 573},
                                {54, 56, 570, 574},
                                {54, 56, 571, 575},
                                {57, 55, 578, 572},
                                {57, 55, 579, 573},
                                {58, 56, 576, 574},
                                {58, 56, 577, 575}}};
constexpr UpperTable kFire2 = {{{81, 82, 590, 592},
                                {81, 82, 591, 593},
                                {81, 83, 590, 594},
                                {81, 83, 591, 595},
                                {84, 82, 596, 592},
                                {84, 82, 597, 593},
                                {85, 83, 598, 594},
                                {85, 83, 599, 595}}};
constexpr UpperTable kFire2Pistol = {{{1818, 1819, 1922, 1924},
                                      {1818, 1819, 1923, 1925},
                                      {1818, 1820, 1922, 1926},
                                      {1818, 1820, 1923, 1927},
                                      {1821, 1819, 1950, 1924},
                                      {1821, 1819, 1951, 1925},
                                      {1822, 1820, 1928, 1926},
                                      {1822, 1820, 1929, 1927}}};
constexpr UpperTable kFire3 = {{{76, 77, 580, 582},
                                {76, 77, 581, 583},
                                {76, 78, 580, 584},
                                {76, 78, 581, 585},
                                {79, 77, 586, 582},
                                {79, 77, 587, 583},
                                {80, 78, 588, 584},
                                {80, 78, 589, 585}}};
constexpr UpperTable kFire3Pistol = {{{1812, 1813, 1932, 1934},
                                      {1812, 1813, 1933, 1935},
                                      {1812, 1814, 1932, 1936},
                                      {1812, 1814, 1933, 1937},
                                      {1815, 1813, 1948, 1934},
                                      {1815, 1813, 1949, 1935},
                                      {1816, 1814, 1938, 1936},
                                      {1816, 1814, 1939, 1937}}};
constexpr UpperTable kFire4 = {{{48, 49, 560, 562},
                                {48, 49, 561, 563},
                                {48, 50, 560, 564},
                                {48, 50, 561, 565},
                                {51, 49, 566, 562},
                                {51, 49, 567, 563},
                                {52, 50, 568, 564},
                                {52, 50, 569, 565}}};
constexpr UpperTable kFire5 = {{{146, 147, 666, 668},
                                {146, 147, 667, 669},
                                {146, 148, 666, 670},
                                {146, 148, 667, 671},
                                {149, 147, 672, 668},
                                {149, 147, 673, 669},
                                {150, 148, 674, 670},
                                {150, 148, 675, 671}}};
constexpr UpperTable kFire6 = {{{145, 151, 656, 658},
                                {145, 151, 657, 659},
                                {145, 152, 656, 660},
                                {145, 152, 657, 661},
                                {153, 151, 662, 658},
                                {153, 151, 663, 659},
                                {154, 152, 664, 660},
                                {154, 152, 665, 661}}};
constexpr u16 kHumanNone = 0xFFFF;
constexpr UpperTable kStanceReload = {{{130, 131, kHumanNone, kHumanNone},
                                       {130, 131, kHumanNone, kHumanNone},
                                       {130, 132, kHumanNone, kHumanNone},
                                       {130, 132, kHumanNone, kHumanNone},
                                       {133, 131, kHumanNone, kHumanNone},
                                       {133, 131, kHumanNone, kHumanNone},
                                       {143, 132, kHumanNone, kHumanNone},
                                       {143, 132, kHumanNone, kHumanNone}}};
constexpr UpperTable kStanceReloadLow = {{{138, 139, kHumanNone, kHumanNone},
                                          {138, 139, kHumanNone, kHumanNone},
                                          {138, 140, kHumanNone, kHumanNone},
                                          {138, 140, kHumanNone, kHumanNone},
                                          {141, 139, kHumanNone, kHumanNone},
                                          {141, 139, kHumanNone, kHumanNone},
                                          {142, 140, kHumanNone, kHumanNone},
                                          {142, 140, kHumanNone, kHumanNone}}};
constexpr UpperTable kShootTurn = {{{65, 66, 702, 704},
                                    {65, 66, 703, 705},
                                    {65, 67, 702, 706},
                                    {65, 67, 703, 707},
                                    {68, kHumanNone, 708, kHumanNone},
                                    {68, kHumanNone, 709, kHumanNone},
                                    {69, kHumanNone, 710, kHumanNone},
                                    {69, kHumanNone, 711, kHumanNone}}};

/// The reload motions of a weapon class: stand, stand crouching, walk, walk crouching, run, other actions.
struct ReloadRow {
    u8 mClass;
    u16 mMotion[6];
};
constexpr ReloadRow kReloadRows[] = {
    {2, {95, 194, 194, 195, 195, 194}},
    {4, {94, 88, 88, 86, 86, 88}},
    {5, {60, 61, 61, 62, 62, 61}},
    {12, {1823, 1824, 1824, 1817, 1817, 1824}},
    {13, {1866, 1868, 1868, 1870, 1870, 1868}},
    {14, {1867, 1869, 1869, 1871, 1871, 1869}},
};
constexpr u16 kReloadOthers[6] = {59, 63, 63, 53, 53, 63};

constexpr f32 kQuarterPi = kPi * 0.25f;
constexpr u32 kMotSeqUpper = 1u << 28;
constexpr u32 kMotSeqRelease = 1u << 0;
constexpr u8 kGrenadeClass = 8;
constexpr u8 kGrenadeKindHeavy = 7;
constexpr u32 kGrenadeSlot = 1;
constexpr u16 kNoGrenades = 0xFFFF;
constexpr const char* kWireBank = "WP\\WP_0000\\WP_0000";
constexpr s32 kWireSound = 14;
constexpr f32 kHumanWeaponFreezeFrame = 11.0f;
constexpr f32 kHumanFadeStep = 0.3f;
constexpr f32 kHoldFadeFrame = 40.0f;

f32 elevationWeight(f32 elevation) { return std::min(std::fabs(elevation) * (4.0f / kPi), 1.0f); }

}  // namespace

uWeapon* uHuman::getUpperWeapon() const { return zeCast<uWeapon>(getPrimaryWeapon()); }

uWeapon* uHuman::getGrenadeWeapon() const {
    auto* weapon = zeCast<uWeapon>(mpWp[kGrenadeSlot]);
    return weapon && weapon->mId == kGrenadeClass ? weapon : nullptr;
}

u16 uHuman::getGrenadeCount() const {
    const uWeapon* grenade = getGrenadeWeapon();
    return grenade ? u16(grenade->mBulletNum) : kNoGrenades;
}

u16 uHuman::reloadGrenades() {
    uWeapon* grenade = getGrenadeWeapon();
    if (!grenade)
        return kNoGrenades;
    grenade->reload();
    return u16(grenade->mBulletNum);
}

bool uHuman::addGrenades(s16 count) {
    uWeapon* grenade = getGrenadeWeapon();
    return grenade && grenade->addBullets(count);
}

// After the mode has run: the human's reload, charge and shot requests of this frame pass on to the
// primary weapon, with the shot target.
void uHuman::afterMode() {
    auto* weapon = zeCast<uWeapon>(mpWp[0]);
    if (!weapon)
        return;
    if (mReloadReq & 1) {
        weapon->mReloadReq |= 1;
        weapon->reload();
    }
    if (mChargeReq & 1) {
        weapon->mStatus |= uWeapon::kStatusCharging;
        weapon->mShotReadyReq = true;
    }
    if (mShotReq & 1) {
        weapon->mShotReq |= 1;
        weapon->saveKeySeed();
        weapon->mTargetPos = mShootTargetPos;
        if (mShotCnt[0] > 0)
            --mShotCnt[0];
    }
}

bool uHuman::isLayerDone(u32 layer) const {
    return isLayerEnded(layer) || (getMotion(layer).mState & Motion::StateEndPassed);
}

void uHuman::playLayer(u32 layer, u16 motion, f32 blend, f32 start, u32 flags, bool restart) {
    if (motion == kHumanNone) {
        if (getMotion(layer).mMotionNo != kHumanNone)
            startMotionOnLayer(layer, s32(kHumanNone), kBlend, 0.0f, mBaseMotSpd, 0);
        return;
    }
    if (restart || getMotion(layer).mMotionNo != motion)
        startMotionOnLayer(layer, motion, blend, start, mBaseMotSpd, flags);
}

void uHuman::stopUpperLayers() { stopLayers(4, 7); }

// Each frame of the moves: a shot or reload request plays on the upper layers over whatever the legs do,
// by how the human stands (free, hooked or on the rope); a motion without the upper mark clears them.
// Large weapons are left out.
void uHuman::updateUpperWeapon() {
    const uWeapon* weapon = getUpperWeapon();
    if (!weapon || weapon->isParamFlag2())
        return;
    if (mReloadReq & 1)
        mStatus |= kStatusReloading;
    if (mShotReq & 1) {
        mStatus &= ~kStatusReloading;
        mStatus |= kStatusFiring;
    }
    if (!(getMotSeq(0) & kMotSeqUpper)) {
        mStatus &= ~(kStatusFiring | kStatusReloading);
        mUpperRno = 0;
        stopUpperLayers();
        return;
    }
    const bool hooked = isAnchorLocked();
    const bool onRope = (mUCharFlag0 & kFlag0RopeHang) != 0;
    if (mStatus & kStatusFiring) {
        if (!hooked)
            updateFireLayers();
        else if (onRope)
            updateRopeFireLayers();
        else
            updateHookFireLayers();
    } else if (mStatus & kStatusReloading) {
        if (!hooked)
            updateReloadLayers();
        else if (onRope)
            updateRopeReloadLayers();
        else
            updateHookReloadLayers();
    }
}

// The four aim layers of a firing table, blended by where the aim points; layer 4 always at full weight.
void uHuman::setFireLayers(u32 kind, bool restart, u32 flags) {
    const uCharacter* weapon = mpWp[0];
    if (!weapon)
        return;
    const bool pistol = isPistolClass(weapon);
    const UpperTable* table = nullptr;
    switch (kind) {
    case 0:
        table = &kFire0;
        break;
    case 2:
        table = pistol ? &kFire2Pistol : &kFire2;
        break;
    case 3:
        table = pistol ? &kFire3Pistol : &kFire3;
        break;
    case 4:
        table = &kFire4;
        break;
    case 5:
        table = &kFire5;
        break;
    case 6:
        table = &kFire6;
        break;
    default:
        stopUpperLayers();
        return;
    }
    f32 weights[4];
    const u32 row = getAimBlend(weights);
    for (u32 i = 0; i < 4; ++i) {
        playLayer(4 + i, table->mRow[row][i], 0.0f, 0.0f, flags, restart);
        getMotion(4 + i).mBlend = i == 0 ? 1.0f : weights[i];
    }
}

bool uHuman::finishUpperFire() {
    const uWeapon* weapon = zeCast<uWeapon>(mpWp[0]);
    if (weapon &&
        (!isLayerDone(4) || (mShotReq & 1) || (weapon->mReaction == 0 && weapon->mShootInterval > 0.0f)))
        return false;
    mStatus &= ~kStatusFiring;
    stopUpperLayers();
    return true;
}

// The upper body's shot while free, by reaction and stance (running, crouching); the recoiling reactions
// restart the layers with each shot.
void uHuman::updateFireLayers() {
    const uWeapon* weapon = getUpperWeapon();
    const bool running = mRno1 == ModeMove && mRno2 == 2;
    u32 kind = 0;
    if (weapon->mReaction == 0)
        kind = running ? 1 : isCrouching() ? 4 : 0;
    else
        kind = running ? 3 : 2;
    if (mUpperRno == 0) {
        setFireLayers(kind, weapon->mReaction != 0, 0);
        mUpperRno = 1;
        return;
    }
    setFireLayers(kind, false, 0);
    if (finishUpperFire())
        mUpperRno = 0;
}

// The upper body's shot while hooked: the front or back aim on layer 4 and the side on layer 5, blended
// by where the target lies.
void uHuman::updateHookFireLayers() {
    const uWeapon* weapon = getUpperWeapon();
    const f32 a = getAngleYDiff(getAngleToPos(mTargetPos));
    const bool front = std::fabs(a) < kZeHalfPi;
    const bool normal = weapon->mReaction == 0;
    const u16 upper = front ? (normal ? 179 : 186) : a < 0.0f ? (normal ? 184 : 189) : (normal ? 185 : 190);
    const u16 side = a < 0.0f ? (normal ? 180 : 187) : (normal ? 181 : 188);
    const f32 blend = front ? std::fabs(a) / kZeHalfPi : 1.0f - (std::fabs(a) - kZeHalfPi) / kZeHalfPi;
    playLayer(4, upper, kBlend, 0.0f, 0, false);
    playLayer(5, side, kBlend, getMotion(4).mFrame, 0, false);
    getMotion(4).mBlend = 1.0f;
    getMotion(5).mBlend = std::clamp(blend, 0.0f, 1.0f);
    if (mUpperRno == 0) {
        mUpperRno = 1;
        return;
    }
    if (finishUpperFire())
        mUpperRno = 0;
}

// The upper body's shot on the rope: one motion by the weapon's reaction with its elevation layer; the
// recoiling reactions restart them with every shot.
void uHuman::updateRopeFireLayers() {
    const uWeapon* weapon = getUpperWeapon();
    const s16 reaction = weapon->mReaction;
    if (reaction < 0 || reaction > 3) {
        if (finishUpperFire())
            mUpperRno = 0;
        return;
    }
    const u32 index = reaction == 0 ? 0 : reaction == 1 ? 1 : 2;
    static constexpr u16 kUpper[3] = {183, 191, 192};
    const u16 elevation = u16(676 + index * 2 + (mElevationAngle >= 0.0f ? 0 : 1));
    if (mUpperRno == 0) {
        const bool restart = reaction != 0;
        playLayer(4, kUpper[index], restart ? 0.0f : kBlend, 0.0f, 0, restart);
        playLayer(6, elevation, restart ? 0.0f : kBlend, 0.0f, 0, restart);
        getMotion(6).mBlend = elevationWeight(mElevationAngle);
        mUpperRno = 1;
        return;
    }
    playLayer(4, kUpper[index], kBlend, 0.0f, 0, false);
    playLayer(6, elevation, kBlend, 0.0f, 0, false);
    getMotion(6).mBlend = elevationWeight(mElevationAngle);
    if (finishUpperFire())
        mUpperRno = 0;
}

// The reload motion of the primary weapon's class for the stand, walk (each crouched or not) and run; any
// other action takes the class's last motion.
u16 uHuman::getReloadMotion() const {
    const uCharacter* weapon = mpWp[0];
    const u16* motions = kReloadOthers;
    for (const ReloadRow& row : kReloadRows) {
        if (weapon && row.mClass == weapon->mId)
            motions = row.mMotion;
    }
    const bool crouch = isCrouching();
    if (mRno1 != ModeMove || mRno2 > 2)
        return motions[5];
    if (mRno2 == 2)
        return motions[4];
    return motions[mRno2 * 2 + (crouch ? 1 : 0)];
}

// The upper body's reload motion on layer 4, kept at its frame when the motion changes with the gait.
void uHuman::runReloadLayer(u16 motion) {
    if (mUpperRno == 0) {
        mStatus |= kStatusReloading;
        startMotionOnLayer(4, motion, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        playLayer(5, kHumanNone, kBlend, 0.0f, 0, false);
        mUpperRno = 1;
        return;
    }
    if (getMotion(4).mMotionNo != motion)
        startMotionOnLayer(4, motion, kBlend, getMotion(4).mFrame, mBaseMotSpd, kPlayOnce);
    if (!isLayerEnded(4))
        return;
    mStatus &= ~kStatusReloading;
    mUpperRno = 0;
    stopUpperLayers();
}

void uHuman::updateReloadLayers() { runReloadLayer(getReloadMotion()); }

void uHuman::updateHookReloadLayers() {
    const bool strafing = mRno1 == ModeMove && mRno2 == 34;
    if (isPistolClass(mpWp[0]))
        runReloadLayer(strafing ? 1817 : 1824);
    else
        runReloadLayer(strafing ? 53 : 63);
}

void uHuman::updateRopeReloadLayers() { runReloadLayer(193); }

// A reload asked for during a stance plays on the upper layers until it ends; a motion without the upper
// mark drops it.
void uHuman::updateStanceReload() {
    if (mUCharFlag0 & kFlag0StanceReloadReq) {
        mUpperRno = 0;
        mStatus |= kStatusStanceReload;
        mStatus &= ~(kStatusFiring | kStatusReloading);
    }
    if (!(getMotSeq(0) & kMotSeqUpper)) {
        mStatus &= ~(kStatusStanceReload | kStatusFiring | kStatusReloading);
        mUpperRno = 0;
        stopUpperLayers();
        return;
    }
    if ((mStatus & kStatusStanceReload) && updateStanceReloadLayers())
        mStatus &= ~kStatusStanceReload;
}

// The reload during a shot stance: a large weapon's own motion, else the aim layers of the stand or, running
// or crouched, the low stance; true once layer 4 has ended.
bool uHuman::updateStanceReloadLayers() {
    const uWeapon* weapon = zeCast<uWeapon>(mpWp[0]);
    if (!weapon)
        return true;
    if (mUpperRno == 0) {
        mUCharFlag0 &= ~Flag0Damaged;
        if (weapon->isParamFlag2()) {
            stopUpperLayers();
            startMotionOnLayer(4, 130, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
            getMotion(4).mBlend = 1.0f;
        } else {
            const bool low = (mRno1 == ModeMove && mRno2 == 2) || isCrouching();
            const UpperTable& table = low ? kStanceReloadLow : kStanceReload;
            f32 weights[4];
            const u32 row = getAimBlend(weights);
            for (u32 i = 0; i < 4; ++i) {
                playLayer(4 + i, table.mRow[row][i], kBlend, 0.0f, kPlayOnce, true);
                getMotion(4 + i).mBlend = i == 0 ? 1.0f : weights[i];
            }
        }
        mUpperRno = 1;
        return false;
    }
    if (!isLayerEnded(4))
        return false;
    mStatus &= ~kStatusFiring;
    mUpperRno = 0;
    stopUpperLayers();
    return true;
}

// The stances of mode 1.

bool uHuman::faceTarget(const ZeVector3& target) {
    if (isPuppet())
        return true;
    return turnToward(target, mTurnSpeed, 0);
}

bool uHuman::isShootReady() const {
    const uWeapon* weapon = zeCast<uWeapon>(mpWp[0]);
    return !weapon || weapon->mShootInterval <= 0.0f;
}

s16 uHuman::getUpperReaction() const {
    const uWeapon* weapon = zeCast<uWeapon>(mpWp[0]);
    return weapon ? weapon->mReaction : 0;
}

void uHuman::startStance(s32 motion, f32 start, u32 flags) {
    mSpd = ZeVector3();
    mStatus |= kStatusBusy;
    mRno3 = 1;
    if (motion >= 0)
        startMotion(motion, kBlend, start, mBaseMotSpd, flags);
}

// The weapon mode's shot stance: raises the weapon by its reaction with the elevation layer and turns to the
// target; free once facing it, ready to shoot and the pose has settled. The quick form fires at once and
// stays busy while the trigger is held.
void uHuman::runShootStance(bool quick) {
    const s16 reaction = getUpperReaction();
    const bool crouch = isCrouching();
    const bool class14 = mpWp[0] && mpWp[0]->mId == 14;
    const u16 up = crouch ? 638 : reaction == 2 ? 600 : 602;
    const f32 e = elevationWeight(mElevationAngle);
    if (mRno3 == 0) {
        s32 motion = 89;
        u32 flags = kPlayOnce;
        if (crouch) {
            motion = 345;
        } else if (reaction == 2) {
            motion = 87;
            flags = kHold;
        } else if (class14) {
            motion = 1865;
        }
        f32 start = 0.0f;
        if (quick)
            start = reaction == 2 ? (crouch ? 10.0f : 0.0f) : 12.0f;
        // Weapon 14 standing fires its quick shot without a stance of its own.
        if (quick && class14 && !crouch) {
            startStance(-1, 0.0f, 0);
            mStatus |= kStatusFiring;
            return;
        }
        startStance(motion, start, flags);
        if (!quick)
            releaseAnchor();
        if (crouch || !class14)
            playLayer(2, u16(up + (mElevationAngle >= 0.0f ? 0 : 1)), kBlend, start, flags, true);
        mFTimer0 = 1.0f;
        if (quick)
            mStatus |= kStatusFiring;
    }
    if (quick) {
        getMotion(2).mBlend = e;
        if (!(mShotReq & 1) && isLayerDone(0)) {
            mStatus &= ~(kStatusBusy | kStatusFiring);
        }
        return;
    }
    const bool facing = faceTarget(mTargetPos);
    // The elevation layer fades in as `mFTimer0` runs down.
    mFTimer0 = std::max(mFTimer0 - kHumanFadeStep * frameStep(), 0.0f);
    const bool frozen = reaction == 3 && !class14;
    getMotion(2).mBlend = frozen ? e : e - mFTimer0 * e;
    const f32 frame = getMotion(0).mFrame;
    if (frozen && frame >= kHumanWeaponFreezeFrame) {
        getMotion(0).mAttr |= Motion::AttrHold;
        getMotion(2).mAttr |= Motion::AttrHold;
    }
    bool own = true;
    if (reaction == 2)
        own = mFTimer0 <= 0.0f;
    else if (frozen || class14)
        own = frame >= kHumanWeaponFreezeFrame;
    if (facing && isShootReady() && own)
        mStatus &= ~kStatusBusy;
}

void uHuman::actShootStance() { runShootStance(false); }

void uHuman::actShootStanceQuick() { runShootStance(true); }

void uHuman::runShootEnd(bool lastFrame) {
    if (mRno3 == 0) {
        startStance(232, 0.0f, kPlayOnce);
        mStatus &= ~kStatusFiring;
    }
    if (lastFrame ? isLayerDone(0) : isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

void uHuman::actShootEnd() { runShootEnd(false); }

void uHuman::actShootEndAlt() { runShootEnd(true); }

u16 uHuman::getShootAltElevation(s16 reaction) const {
    const u16 base = reaction == 2 ? 604 : reaction == 3 ? 606 : 640;
    return u16(base + (mElevationAngle >= 0.0f ? 0 : 1));
}

// The alternative standing shot: stops, raises the weapon by its reaction and turns to the shot target;
// free once facing it and ready to shoot.
void uHuman::actShootAlt() {
    const s16 reaction = getUpperReaction();
    if (mRno3 == 0) {
        s32 motion = -1;
        f32 start = 0.0f;
        u32 flags = kHold;
        if (reaction == 2) {
            motion = 234;
            flags = 0;
        } else if (reaction == 3) {
            motion = 235;
            flags = 0;
        } else if (reaction == 4) {
            motion = 74;
        } else if (reaction >= 0 && reaction <= 1) {
            motion = 230;
            start = 19.0f;
        }
        startStance(motion, start, flags);
        releaseAnchor();
        playLayer(2, getShootAltElevation(reaction), kBlend, start, flags, true);
        getMotion(2).mBlend = 0.0f;
        return;
    }
    getMotion(2).mBlend = elevationWeight(mElevationAngle);
    if (faceTarget(mShootTargetPos) && isShootReady())
        mStatus &= ~kStatusBusy;
}

// A held burst on the spot: one motion by reaction, the elevation layer fading out toward the motion's end;
// free once the trigger is let go and the motion is done.
void uHuman::actShootHold() {
    if (!mpWp[0]) {
        mStatus &= ~(kStatusBusy | kStatusFiring);
        return;
    }
    const s16 reaction = getUpperReaction();
    const f32 e = elevationWeight(mElevationAngle);
    if (mRno3 == 0) {
        const s32 motion = reaction == 2 ? 234 : reaction == 3 ? 235 : 74;
        mSpd = ZeVector3();
        mStatus |= kStatusBusy;
        mRno3 = 1;
        startMotion(motion, 0.0f, 0.0f, mBaseMotSpd, kPlayOnce);
        playLayer(2, getShootAltElevation(reaction), 0.0f, 0.0f, kPlayOnce, true);
        getMotion(2).mBlend = e;
    }
    mStatus |= kStatusFiring;
    const Motion& base = getMotion(0);
    if (base.mFrame >= kHoldFadeFrame) {
        f32 left = 0.0f;
        if (const rMotionList::Motion* found = findMotion(base.mMotionNo))
            left = f32(found->getFrameNum()) - base.mFrame;
        const f32 speed = base.mSpeed > 0.0f ? base.mSpeed : 1.0f;
        const f32 frames = left / speed;
        const f32 fall = frames > 0.0f ? base.mBlend / frames : getMotion(2).mBlend;
        getMotion(2).mBlend = std::max(getMotion(2).mBlend - fall, 0.0f);
    }
    if (!(mShotReq & 1) && isLayerDone(0))
        mStatus &= ~(kStatusBusy | kStatusFiring);
}

// Shoots while turning on the spot: four layers by the side and height of the target; past 45 degrees the
// body turns the rest of the way itself, within it the layers blend toward the side.
void uHuman::actShootTurn() {
    if (!mpWp[0]) {
        mStatus &= ~(kStatusBusy | kStatusFiring);
        return;
    }
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        mRno3 = 1;
    }
    mStatus |= kStatusBusy | kStatusFiring;
    const f32 a = getAngleYDiff(getAngleToPos(mShootTargetPos));
    const bool wide = std::fabs(a) >= kQuarterPi;
    const u32 row = (wide ? 4u : 0u) + (a >= 0.0f ? 2u : 0u) + (mElevationAngle < 0.0f ? 1u : 0u);
    for (u32 i = 0; i < 4; ++i)
        playLayer(i, kShootTurn.mRow[row][i], kBlend, 0.0f, kPlayOnce, false);
    const f32 e = elevationWeight(mElevationAngle);
    if (wide) {
        getMotion(0).mBlend = getMotion(1).mBlend = 1.0f;
        getMotion(2).mBlend = getMotion(3).mBlend = e;
        constexpr f32 kAnglePerRadian = 4096.0f / (2.0f * kPi);
        const s32 turn = s32((std::fabs(a) - kQuarterPi) * kAnglePerRadian);
        rotateYRaw(a >= 0.0f ? turn : -turn);
    } else {
        const f32 v = std::fabs(a) * (4.0f / kPi);
        getMotion(0).mBlend = 1.0f - v;
        getMotion(1).mBlend = v;
        getMotion(2).mBlend = (1.0f - v) * e;
        getMotion(3).mBlend = v * e;
    }
    auto* weapon = zeCast<uWeapon>(mpWp[0]);
    const bool ready = !weapon || weapon->mReaction != 0 || weapon->mShootInterval <= 0.0f;
    if (isLayerDone(0) && !(mShotReq & 1) && ready) {
        mStatus &= ~(kStatusBusy | kStatusFiring);
        mUpperRno = 0;
        if (weapon)
            weapon->mIsTriggerHold = false;
    }
}

void uHuman::actFireReady() {
    if (mRno3 == 0)
        startStance(230, 19.0f, 0);
    if (faceTarget(mShootTargetPos) && isShootReady() && isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

// Raises the weapon to aim and turns to the target; free once facing it or after four frames.
void uHuman::runAimEnter(s32 motion, s32 crouchMotion, f32 standStart) {
    if (mRno3 == 0) {
        const bool crouch = isCrouching();
        startStance(crouch ? crouchMotion : motion, crouch ? 0.0f : standStart, kHold);
        mFTimer0 = 4.0f;
    } else {
        mFTimer0 -= frameStep();
    }
    if (faceTarget(mTargetPos) || mFTimer0 <= 0.0f)
        mStatus &= ~kStatusBusy;
}

void uHuman::runAimHold(s32 motion, s32 crouchMotion, f32 start) {
    if (mRno3 == 0)
        startStance(isCrouching() ? crouchMotion : motion, start, kPlayOnce);
    if (isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

void uHuman::actAimEnter() { runAimEnter(136, 392, 0.0f); }

void uHuman::actAimHold() { runAimHold(136, 392, 1.0f); }

void uHuman::actAimEnterAlt() { runAimEnter(123, 379, 1.0f); }

void uHuman::actAimHoldAlt() { runAimHold(123, 379, 0.0f); }

// The grenade throws.

s32 uHuman::getThrowMotion() const {
    const uWeapon* grenade = getGrenadeWeapon();
    const s32 base = grenade && grenade->mKind == kGrenadeKindHeavy ? 91 : 64;
    return base + (isCrouching() ? 256 : 0);
}

// Throws the grenade of `style` at the shot target; a puppet throws nothing here.
void uHuman::releaseGrenade(u8 style) {
    uWeapon* grenade = getGrenadeWeapon();
    if (isPuppet() || !isAlive(grenade))
        return;
    grenade->requestShot(1);
    grenade->mTargetPos = mShootTargetPos;
    grenade->setShellType(style);
    if (mShotCnt[kGrenadeSlot] > 0)
        --mShotCnt[kGrenadeSlot];
}

void uHuman::stopWireSound() {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopSeByName(kWireBank, kWireSound, this);
}

void uHuman::playWireSound(s32 number, bool onAnchor) {
    sVelderSound* sound = sVelderSound::spInstance;
    uCharacter* anchor = getAnchorWeapon();
    if (!sound)
        return;
    if (onAnchor && anchor)
        sound->playSeByNameJoint(kWireBank, number, this, anchor, 0, this, 0);
    else
        sound->playSeByName(kWireBank, number, this, this, 0);
}

void uHuman::actThrowAim() {
    mMomentFlag |= kMomentThrow;
    if (mRno3 == 0)
        startStance(getThrowMotion(), 0.0f, kPlayOnce);
    faceTarget(mTargetPos);
    if ((getMotSeq(0) & kMotSeqRelease) || isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

// The quick throw: the throw motion from a later frame (the heavy grenade's from its own) and the grenade
// at once, a crouching one of style 1.
void uHuman::actThrowQuick() {
    mMomentFlag |= kMomentThrow;
    if (mRno3 == 0) {
        const uWeapon* grenade = getGrenadeWeapon();
        const bool heavy = grenade && grenade->mKind == kGrenadeKindHeavy;
        const f32 start = heavy ? (isCrouching() ? 8.0f : 15.0f) : 10.0f;
        startStance(getThrowMotion(), start, kPlayOnce);
        releaseGrenade(isCrouching() ? 1 : 0);
    }
    if (isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

// The first half of a throw from the rope: faces the target until the motion's release mark.
void uHuman::actAirThrowStart() {
    mMomentFlag |= kMomentThrow;
    if (mRno3 == 0) {
        stopWireSound();
        startStance(173, 0.0f, kPlayOnce);
    }
    faceTarget(mTargetPos);
    if ((getMotSeq(0) & kMotSeqRelease) || isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

// The throw from the rope with grenade style 3: motion 173 from frame 15, or motion 64 carried on where it
// plays.
void uHuman::actAirThrow() {
    mMomentFlag |= kMomentThrow;
    if (mRno3 == 0) {
        stopWireSound();
        const bool playing = getMotion(0).mMotionNo == 64;
        startStance(playing ? -1 : 173, 15.0f, kPlayOnce);
        releaseGrenade(3);
    }
    if (isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}
