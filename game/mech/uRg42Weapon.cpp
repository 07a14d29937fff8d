// The largest mech's weapons: the arm guns, the spread shot, the missiles, the mines, the homing lasers
// and the carried weapons; the guard and barrier, the cast-off, the target point and the queries and
// commands of its enemy think.
#include "GameShared.h"
#include "RigantModel.h"
#include "uRg42.h"
#include "uShellModel0A.h"

#include "cHitUniqueID.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffect00.h"
#include "uShellEffect09.h"
#include "uShellModel.h"
#include "uShellModel11.h"
#include "uVelderEffectEdit.h"
#include "uWeapon.h"

#include <cmath>

namespace {

constexpr u32 kSynchroGuard = 0x2000000;
constexpr u32 kMissileJoints[3] = {9, 14, 19};
constexpr u32 kHomingJoints[12] = {77, 73, 29, 61, 57, 17, 13, 65, 64, 24, 6, 2};

/// The target points: eight places at seven heights, highest first, ended by tag -1.
struct TargetPoint {
    s32 mTag, mX, mY, mZ;
};
constexpr u32 kTargetPointNum = 56;
struct TargetTable {
    TargetPoint mPoints[kTargetPointNum + 1];
};
constexpr TargetTable kTargetTable = [] {
    constexpr s32 kXZ[8][2] = {{14000, -34000}, {0, -48000},      {-14000, -34000}, {0, -20000},
                               {10000, -44000}, {-10000, -44000}, {-10000, -24000}, {10000, -24000}};
    constexpr s32 kHeights[7] = {44000, 41500, 39000, 36500, 34000, 31500, 29000};
    TargetTable table{};
    for (u32 h = 0; h < 7; ++h) {
        for (u32 p = 0; p < 8; ++p)
            table.mPoints[h * 8 + p] = {0, kXZ[p][0], kHeights[h], kXZ[p][1]};
    }
    table.mPoints[kTargetPointNum] = {-1, 0, 0, 0};
    return table;
}();

u32 nextRg42Random() {
    sVelderMain* main = sVelderMain::getInstance();
    return main ? main->rand() : 10u;
}

f32 randomOffset() { return f32(s32(nextRg42Random() % 200u) - 100); }

}  // namespace

void uRg42::updateShots() {
    const auto take = [&](u32 bit) {
        if (!(mShotReq & (1u << bit)))
            return false;
        mShotReq &= u8(~(1u << bit));
        return true;
    };
    if (take(0))
        fireArmGun(0);
    if (take(1))
        fireArmGun(1);
    if (take(3))
        fireSpread();
    if (take(2))
        fireMissiles();
    updateMissileSeries();
    if (take(7))
        fireMines();
    if (take(6))
        fireHomingLasers();
    if (take(4))
        fireCarried(4);
    if (take(5))
        fireCarried(5);
}

void uRg42::fireScatterShot(const ZeVector3& start, ZeVector3 target) {
    target.x += randomOffset();
    target.y += randomOffset();
    target.z += randomOffset();
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect00))) {
        auto* shell = new (memory) uShellEffect00(start, target, this, this, 24);
        shell->mControlStatus = mControlStatus;
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kShellLine, shell);
    }
    playSe(84);
}

void uRg42::fireArmGun(u32 gun) {
    const ZeVector3 start = jointPos(gun == 0 ? 33 : 38);
    for (u32 i = 0; i < 2; ++i) {
        fireScatterShot(start, mTargetPos);
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind2(i == 0 ? 0x0200006E : 0x0200006D, nullptr, nullptr, this, 0, 0, 0, 0,
                                       kEffectLine, -1);
    }
    mShotInterval[gun] += difficultyValue(4.0f, 2.0f, 2.0f, 2.0f, 2.0f);
}

void uRg42::fireSpread() {
    const f32 psi = f32(getDirAngle()) * 0.0015339808f;
    for (const u32 joint : {23u, 24u, 25u}) {
        const ZeVector3 start = jointPos(joint);
        fireScatterShot(start, start + ZeVector3(15000.0f * std::sin(psi), 0.0f, 15000.0f * std::cos(psi)));
    }
    mSpreadInterval += difficultyValue(4.0f, 3.0f, 3.0f, 2.0f, 3.0f);
}

// In body mode 0 a request sets up the series of missiles by difficulty; in mode 2 a homing missile leaves
// each launcher still whole, the next volley waiting longer on easier difficulties.
void uRg42::fireMissiles() {
    if (mMode == 0) {
        const f32 length = difficultyValue(2.0f, 2.0f, 4.0f, 6.0f, -1.0f);
        if (length >= 0.0f)
            mIntMissileNum = u8(length);
        return;
    }
    if (mMode != 2)
        return;
    const struct { u32 mPart, mJoint; } launchers[] = {{6, 9}, {4, 14}, {5, 19}};
    for (const auto& launcher : launchers) {
        if (mIsPartsBreakEnd[launcher.mPart])
            continue;
        if (auto* missile =
                new uShellModel0A(jointPos(launcher.mJoint), mTargetPos, mpTarget, this, nullptr, 2))
            rigant_model::launch(missile, mControlStatus);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameJoint(kBankName, 88, this, this, -1, this, 0);
    }
    mMissileInterval += difficultyValue(35.0f, 15.0f, 10.0f, 5.0f, 15.0f);
}

// Each frame in body mode 0: the missile series set up by `fireMissiles` leaves one missile every 10 frames
// from the three pods in turn; it ends at death, and any other mode drops it.
void uRg42::updateMissileSeries() {
    if (mMode != 0) {
        mIntMissileNum = mIntMissilePod = 0;
        mIntMissileInterval = 0.0f;
        return;
    }
    if (mIntMissileNum == 0 || mIntMissileInterval > 0.0f)
        return;
    const u32 joint = kMissileJoints[mIntMissilePod % 3];
    if (auto* missile = new uShellModel0A(jointPos(joint), mTargetPos, mpTarget, this, nullptr, 2))
        rigant_model::launch(missile, mControlStatus);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameJoint(kBankName, 88, this, this, -1, this, 0);
    mIntMissileInterval += 10.0f;
    mIntMissilePod = u8((mIntMissilePod + 1) % 3);
    --mIntMissileNum;
    if (isDeadState())
        mIntMissileNum = 0;
}

// Nine mines thrown in a row from each arm still whole, toward the target; the next throw waits longer on
// easier difficulties.
void uRg42::fireMines() {
    const ZeMatrix* world = getWorldMatrix(-1);
    const ZeMatrix rotation = world ? *world : ZeMatrix::identity();
    const struct {
        u32 mPart, mJoint;
        f32 mX;
    } arms[] = {{0, 31, -300.0f}, {1, 36, 300.0f}};
    for (const auto& arm : arms) {
        if (mIsPartsBreakEnd[arm.mPart])
            continue;
        const ZeVector3 joint = jointPos(arm.mJoint);
        for (u32 j = 0; j < 9; ++j) {
            const ZeVector3 o =
                transformVector(ZeVector3(arm.mX, 300.0f, f32(j) * 100.0f - 400.0f), rotation);
            if (auto* mine = new uShellModel11(joint + o, mTargetPos, o, this, nullptr))
                rigant_model::launch(mine, mControlStatus);
        }
    }
    mMineInterval += difficultyValue(35.0f, 15.0f, 10.0f, 5.0f, 15.0f);
}

// A spread of homing lasers from both arms, stacked upward, each at a random one of twelve joints of the
// target: three an arm (four once the arm's part is gone or the covers are cast off), two when not a boss.
// The next spread waits longer on easier difficulties.
void uRg42::fireHomingLasers() {
    const ZeMatrix* world = getWorldMatrix(-1);
    const ZeMatrix rotation = world ? *world : ZeMatrix::identity();
    const struct {
        u32 mPart, mJoint;
        f32 mX;
    } arms[] = {{0, 55, -400.0f}, {1, 50, 400.0f}};
    for (const auto& arm : arms) {
        const ZeVector3 v = transformVector(ZeVector3(arm.mX, 100.0f, 0.0f), rotation);
        u32 count = mIsPartsBreakEnd[arm.mPart] || mIsCastOff ? 4 : 3;
        if (!isBossUse())
            count = 2;
        const ZeVector3 joint = jointPos(arm.mJoint);
        for (u32 k = 0; k < count; ++k) {
            const ZeVector3 d(v.x, v.y + f32(k) * 100.0f - 200.0f, v.z);
            const ZeVector3 direction = length(d) < kTiny ? d : normalize(d);
            const s32 target = s32(kHomingJoints[nextRg42Random() % 12u]);
            if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect09))) {
                auto* laser = new (memory)
                    uShellEffect09(joint + d, mTargetPos, direction, mpTarget, target, this, this, 3);
                laser->mControlStatus = mControlStatus;
                if (sUnit* units = sUnit::spInstance)
                    units->addUnit(kShellLine, laser);
            }
        }
    }
    mHomingLaserInterval += difficultyValue(105.0f, 75.0f, 55.0f, 35.0f, 75.0f);
}

void uRg42::fireCarried(u32 slot) {
    auto* weapon = zeCast<uWeapon>(mpWp[slot]);
    if (!weapon)
        return;
    weapon->mShotReq |= 1u;
    weapon->saveKeySeed();
    weapon->mTargetPos = mTargetPos;
}

void uRg42::updateReadyTimers() {
    const f32 step = frameStep();
    for (f32* timer : {&mSpreadInterval, &mShotInterval[0], &mShotInterval[1], &mMissileInterval,
                       &mMineInterval, &mHomingLaserInterval, &mIntMissileInterval, &mIntMineInterval}) {
        if (*timer > 0.0f)
            *timer -= step;
    }
}

// Each frame: the guard's effect and sounds start and stop with `mIsGuard` (kept on while `mGuardTimer`
// runs); the guard or a barrier's time switches on the shield's damage node 12 and contact node 29.
void uRg42::updateGuard() {
    const f32 step = frameStep();
    if (mGuardTimer > 0.0f) {
        mGuardTimer -= step;
        mIsGuard = true;
    }
    bool shield = false;
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = mpResMan && mpResMan->getItem() ? mpResMan->getSound(0) : nullptr;
    if (mIsGuard) {
        if (!mIsGuardEfc) {
            mIsGuardEfc = true;
            requestEffectKind6OnMech(0x0600003A, kSynchroGuard);
            playSe(90);
            if (sound && bank)
                sound->setSeParam14(bank, 90, this, 0.0f, 0);
            playSe(91);
        }
        mSynchroFlag |= kSynchroGuard;
        shield = true;
    } else if (mIsGuardEfc) {
        requestEffectKind6OnMech(0x0600003B, 0);
        stopSeOfMech(91);
        playSe(92);
        mIsGuardEfc = false;
    }
    if (mBarrierTimer > 0.0f) {
        mBarrierTimer -= step;
        shield = true;
    }
    if (cHitTree::Node* node = mHit.getNode(12); node && node->mType == cHitTree::Node::TypeDamage)
        node->mEntry = shield;
    if (cHitTree::Node* node = mHit.getNode(29); node && node->mType == cHitTree::Node::TypeContact)
        setHitNodeState(29, 5, shield, shield, mIsUpdateHit ? cHitUniqueID::newId() : node->mUniqueID);
}

uCharacter* uRg42::findPartner() const {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return nullptr;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
            auto* partner = zeCast<uCharacter>(unit);
            if (partner && partner->isGunGiver() && isLive(partner) && partner->mGroup == GroupCreature &&
                partner->mId == 0x30 && !partner->mDemoMode)
                return partner;
        }
    }
    return nullptr;
}

bool uRg42::isPartnerLive() const {
    const uCharacter* partner = findPartner();
    return partner && partner->isGunGiverLive();
}

bool uRg42::isWeaponReady(u32 kind) const {
    switch (kind) {
    case WeaponGun0:
    case WeaponGun1:
        return mShotInterval[kind] <= 0.0f;
    case WeaponMissile:
        return mMissileInterval <= 0.0f;
    case WeaponSpread:
        return mSpreadInterval <= 0.0f;
    case WeaponSlot4:
    case WeaponSlot5: {
        const auto* weapon = zeCast<uWeapon>(mpWp[kind]);
        return weapon && weapon->mShootInterval <= 0.0f;
    }
    case WeaponHoming:
        return mHomingLaserInterval <= 0.0f;
    case WeaponMine:
        return mMineInterval <= 0.0f;
    default:
        return false;
    }
}

bool uRg42::isHalfBroken() const { return countBrokenParts(0, kPartNum - 1) > 6; }

// Whether another live largest mech is in, or has asked for, one of the special actions 14 and 15; the
// enemy think asks it for a mech with a partner.
bool uRg42::isOtherSpecialActive() const {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return false;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
            const auto* other = zeCast<uRg42>(unit);
            if (!other || other == this || !isLive(other) || other->mGroup != GroupMech || other->mId != 0x42)
                continue;
            const u16 request = other->mActReqNo;
            const bool acting = other->mRno1 == 1 && (other->mRno2 == 14 || other->mRno2 == 15);
            const bool asked = request != kNoAction && (request & 0xFF) == 1 &&
                               ((request >> 8) == 14 || (request >> 8) == 15);
            if (acting || asked)
                return true;
        }
    }
    return false;
}

void uRg42::requestPartnerWeapon(u32 slot) {
    if (slot > 1)
        return;
    if (uCharacter* partner = findPartner())
        partner->requestGunGive(slot);
}

// The cast-off: the five blade covers still on are spent at once, a boss fades out its music for the
// cast-off theme, and the mech guards for 60 frames.
void uRg42::startCastOff() {
    for (const u32 part : {2u, 3u, 7u, 8u, 9u}) {
        if (!mIsPartsBreakEnd[part] && mpCharParam)
            mpCharParam->addPartsLife(u8(part), -getPartsLifeMax(part));
    }
    if (isBossUse() && !mIsCastOffBgmReq && !mIsCastOffBgm) {
        mIsCastOffBgmReq = true;
        mCastOffBgmTimer = 10.0f;
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(-1, 0, 10, 1);
    }
    playSe(120);
    mGuardTimer = 60.0f;
}

// Where the homing weapons aim: the target itself, or for a boss with `mode` 0 the point of the arena's
// table nearest to it.
void uRg42::setHomingTargetPos(s32 mode) {
    const auto* target = zeCast<uCharacter>(mpTarget);
    if (!target) {
        mHomingTargetPos = getPos();
        return;
    }
    const ZeVector3 at = target->getPos();
    if (!isBossUse() || mode != 0) {
        mHomingTargetPos = at;
        return;
    }
    f32 best = -1.0f;
    for (const TargetPoint* point = kTargetTable.mPoints; point->mTag != -1; ++point) {
        const ZeVector3 p(f32(point->mX), f32(point->mY), f32(point->mZ));
        const f32 distance = length(p - at);
        if (best < 0.0f || distance < best) {
            best = distance;
            mHomingTargetPos = p;
        }
    }
}

void uRg42::addIntMineInterval() { mIntMineInterval += difficultyValue(105.0f, 75.0f, 55.0f, 35.0f, 75.0f); }
