// The large mech's launchers: the grenade salvo, the missile pair and dance and the vulcan burst; the
// pillar squad, the barrier object and the summoned creatures.
#include "GameShared.h"
#include "RigantModel.h"
#include "uRg41.h"
#include "uShellModel0A.h"

#include "GameMath.h"
#include "cMissionStage.h"
#include "cObjSetSpawner.h"
#include "cPlayer.h"
#include "sUnit.h"
#include "sVelderSound.h"
#include "uOm0002.h"
#include "uOmMovePillar.h"
#include "uShellEffect00.h"
#include "uShellModel.h"
#include "uShellModel06.h"
#include "uShellModel10.h"
#include "uVelderEffectEdit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kPlayerStage = 0x612;
constexpr u8 kShotGrenade = 0x04;
constexpr u8 kShotMissile = 0x08;
constexpr u8 kShotMine = 0x10;
constexpr u8 kShotValcan = 0x20;
constexpr u8 kShotDance = 0x80;
constexpr f32 kAimCone = 0.99f;
constexpr f32 kFar = 10000.0f;
constexpr u8 kRg41ValcanShell = 23;
constexpr s8 kValcanBurst = 60;
constexpr s8 kDanceMissiles = 10;
constexpr u32 kSummonKind = 9;

cObjSetRecord setRg41Record(u8 group, u8 id, u8 type, s32 control) {
    cObjSetRecord record;
    record.mEnabled = 1;
    record.mGroup = group;
    record.mId = id;
    record.mType = type;
    record.mControlStatus = control;
    return record;
}

const cObjSetRecord kPillarRecord = setRg41Record(0x06, 0x83, 0x11, 5);
const cObjSetRecord kBarrierRecord = setRg41Record(0x06, 0x00, 0x02, 5);
const cObjSetRecord kSummonRecord = [] {
    cObjSetRecord record = setRg41Record(0x03, 0x12, 0x00, 3);
    record.mHasController = 1;
    record.mControllerType = 8;
    record.mPosition[0] = 17000.0f;
    record.mPosition[1] = -11000.0f;
    record.mPosition[2] = 29000.0f;
    return record;
}();

ZeVector3 lookForward(const ZeVector3& from, const ZeVector3& at) {
    ZeMatrix look = ZeMatrix::identity();
    makeLookAtMatrix(look, from, at, false);
    return look.row(2);
}

/// A spawned object hidden with its members off in a demo.
void applyDemo(uCharacter& unit, bool demo) {
    unit.mDemoMode = demo;
    if (!demo)
        return;
    unit.setTrans(false);
    unit.mHit.mSleep = true;
    unit.mScrAdj.mSleep = true;
    unit.mObjAdj.mSleep = true;
}

}  // namespace

ZeVector3 uRg41::toWorld(const ZeVector3& local) const {
    const ZeMatrix& world = *getWorldMatrix(-1);
    return world.row(0) * local.x + world.row(1) * local.y + world.row(2) * local.z;
}

ZeVector3 uRg41::jointPos(u32 joint) const {
    ZeVector3 at;
    getJointWorldPos(at, joint);
    return at;
}

bool uRg41::isInCone(const ZeVector3& from, const ZeVector3& to, f32 minimumCos) const {
    return rigant_model::isInCone(*this, from, to, minimumCos);
}

ZeVector3 uRg41::liftAim(const ZeVector3& aim, const cUnit* target) {
    const auto* character = zeCast<uCharacter>(target);
    if (!character)
        return aim;
    const u8 id = character->mId;
    const bool lowMech = id == 0x03 || id == 0x06 || id == 0x16 || id == 0x53 || id == 0x56 || id == 0x66;
    const bool mech = character->getTargetGroup() == GroupMech && !lowMech;
    return aim + ZeVector3(0.0f, mech ? 200.0f : 100.0f, 0.0f);
}

cUnit* uRg41::getShotTarget(bool anyControl) const {
    if ((anyControl || mControlStatus == ControlEnemy) && cMissionStage::getStageNo() == kPlayerStage) {
        const cPlayer* local = cPlayer::getLocal();
        uCharacter* player = local ? local->getChar() : nullptr;
        return player && isLive(player) ? player : nullptr;
    }
    return mpTarget;
}

void uRg41::recordShot(u32 slot, u8 bit, const ZeVector3& fire, const ZeVector3& aim) {
    mShootFirePos[slot] = fire;
    setShootAimPoint(aim);
    mShotReq2 |= bit;
}

// Each frame: this frame's shot requests fire the grenades and missiles, set up a missile dance or a vulcan
// burst, or lay a mine; the running bursts and the dance go on.
void uRg41::updateShots() {
    const auto take = [&](u8 bit) {
        const bool set = (mShotReq & bit) != 0;
        mShotReq &= u8(~bit);
        return set;
    };
    if (take(kShotGrenade))
        fireGrenades();
    if (take(kShotMissile))
        fireMissiles();
    if (take(kShotDance)) {
        mSetMissileNum = kDanceMissiles;
        mMissileDanceActInterval += 90.0f;
    }
    if (take(kShotValcan))
        mSetValcanNum = kValcanBurst;
    runSubAction2();
    if (take(kShotMine))
        layMine();
    updateMissileDance();
    rearmHitNodes();
}

// Three grenades from each arm launcher, lobbed over the aim: the enemy's straight ahead, the player's at the
// shot target.
void uRg41::fireGrenades() {
    const ZeVector3 forward = getWorldMatrix(-1)->row(2);
    ZeVector3 start, aim;
    for (u32 joint : {40u, 41u}) {
        start = jointPos(joint) + forward * 50.0f;
        const ZeVector3 at = mControlStatus == ControlEnemy ? start + forward * 50.0f : mShootTargetPos;
        ZeMatrix look = ZeMatrix::identity();
        makeLookAtMatrix(look, start, at, false);
        aim = start + look.row(1) * 200.0f + look.row(2) * 5000.0f;
        for (u32 i = 0; i < 3; ++i) {
            if (auto* grenade = new uShellModel06(start, aim, 5000.0f, 0, 3, 0.0f, this, this, 3))
                rigant_model::launch(grenade, mControlStatus);
        }
    }
    recordShot(2, kShotGrenade, start, aim);
    mGranadeInterval += 90.0f;
}

// Two homing missiles: from the arm launchers when the target is ahead, from the back launchers when it is
// behind; outside the aim cone the enemy's leave straight out, the player's at the shot target.
void uRg41::fireMissiles() {
    const ZeVector3 forward = getWorldMatrix(-1)->row(2);
    cUnit* target = getShotTarget(false);
    ZeVector3 start, aim;
    for (u32 i = 0; i < 2; ++i) {
        const auto* aimed = zeCast<uCoord>(target);
        const bool front = !aimed || isInCone(getPos(), aimed->getPos(), 0.0f);
        const u32 joint = front ? 40 + i : 60 + i;
        const ZeVector3 offset =
            front ? ZeVector3(i == 0 ? -80.0f : 80.0f, 40.0f, 100.0f) : ZeVector3(0.0f, 0.0f, -50.0f);
        const f32 reach = front ? 100.0f : -100.0f;
        start = jointPos(joint) + toWorld(offset);
        aim = liftAim(mTargetPos, target);
        if (!isInCone(start, aim, kAimCone)) {
            const ZeVector3 at = mControlStatus == ControlEnemy ? start + forward * reach : mShootTargetPos;
            aim = start + lookForward(start, at) * kFar;
        }
        if (auto* missile = new uShellModel0A(start, aim, target, this, this, 1))
            rigant_model::launch(missile, mControlStatus);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt(kBank, 105, this, start, this, 0);
    }
    recordShot(3, kShotMissile, start, aim);
    mMissileInterval += 90.0f;
}

// Each frame of a missile dance: while missiles are set, one more homing missile leaves every 5 frames, the
// first ones from the back, then from the two arms in turn, their start turning from the back through the
// side and up to the front; the enemy sends them out along it, the player's at the shot target.
void uRg41::updateMissileDance() {
    if (mSetMissileNum <= 0 || mMissileDanceInterval > 0.0f)
        return;
    static const ZeVector3 kDirections[5] = {ZeVector3(0.0f, 0.0f, 50.0f), ZeVector3(0.0f, 45.0f, 5.0f),
                                             ZeVector3(25.0f, 25.0f, 5.0f), ZeVector3(45.0f, 0.0f, 5.0f),
                                             ZeVector3(0.0f, 0.0f, -50.0f)};
    const s32 n = mSetMissileNum;
    u32 joint = 61;
    ZeVector3 direction = kDirections[4];
    if (n == 9) {
        joint = 60;
    } else if (n < 9) {
        direction = kDirections[std::min(n / 2, 4)];
        if (n % 2) {
            joint = 41;
            direction.x = -direction.x;
        } else {
            joint = 40;
        }
    }
    const ZeVector3 local = toWorld(direction);
    const ZeVector3 start = jointPos(joint) + local;
    const ZeVector3 at = mControlStatus == ControlEnemy ? start + local : mShootTargetPos;
    const ZeVector3 aim = start + lookForward(start, at) * kFar;
    if (auto* missile = new uShellModel0A(start, aim, getShotTarget(true), this, this, 1))
        rigant_model::launch(missile, mControlStatus);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kBank, 105, this, start, this, 0);
    recordShot(7, kShotDance, start, aim);
    --mSetMissileNum;
    mMissileDanceInterval += 5.0f;
}

void uRg41::layMine() {
    const ZeVector3 back = getWorldMatrix(-1)->row(2) * 200.0f;
    const ZeVector3 start = jointPos(60) - back;
    const ZeVector3 target = start - back;
    if (auto* mine = new uShellModel10(start, target, this, this))
        rigant_model::launch(mine, mControlStatus);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameJoint(kBank, 71, this, this, 60, this, 1);
    recordShot(4, kShotMine, start, target);
    mMineInterval += 60.0f;
}

// The arm vulcan: while rounds are set, one shot every 3 frames from the two arms in turn at the target
// (outside the aim cone, the enemy's straight ahead, the player's at the shot target); the burst ends on the
// attack table or at death, and the vulcan then rests 240 frames.
void uRg41::runSubAction2() {
    if (mValcanRestTimer > 0.0f || mSetValcanNum <= 0 || mValcanInterval > 0.0f)
        return;
    const u8 side = mValcanSide;
    const ZeVector3 start =
        jointPos(side ? 41 : 40) + toWorld(ZeVector3(side ? -10.0f : 10.0f, 10.0f, 240.0f));
    ZeVector3 aim = liftAim(mTargetPos, getShotTarget(false));
    if (!isInCone(start, aim, kAimCone)) {
        ZeVector3 at;
        if (mControlStatus == ControlEnemy)
            at = start + getWorldMatrix(-1)->row(2) * 2000.0f;
        else
            getShootTargetPos(at);
        aim = start + lookForward(start, at) * kFar;
    }
    sVelderSound* sound = sVelderSound::spInstance;
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect00))) {
        auto* shell = new (memory) uShellEffect00(start, aim, this, this, kRg41ValcanShell);
        shell->mControlStatus = mControlStatus;
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kShellLine, shell);
        if (sound)
            sound->playSeByNameAt(kBank, 99, this, start, this, 0);
    }
    recordShot(5, kShotValcan, start, aim);
    --mSetValcanNum;
    mValcanInterval += 3.0f;
    mValcanSide = u8(1 - side);
    if (mRno1 == 1 || isDeadState())
        mSetValcanNum = 0;
    if (mSetValcanNum < 1) {
        mValcanRestTimer += 240.0f;
        if (sound)
            sound->playSeByNameAt(kBank, 104, this, start, this, 0);
    }
}

void uRg41::createPillars() {
    mOMPCtrl = 0;
    for (u32 i = 0; i < kPillarNum; ++i) {
        cObjSetRecord record = kPillarRecord;
        record.mParam[0] = i;
        uCharacter* unit = nullptr;
        mpOMP[i] = nullptr;
        if (!spawnFromSetRecord(record, &unit) || !unit)
            continue;
        auto* pillar = zeCast<uOmMovePillar>(unit);
        if (!pillar)
            continue;
        mpOMP[i] = pillar;
        applyDemo(*pillar, mDemoMode);
    }
}

bool uRg41::createBarrierObject() {
    uCharacter* unit = nullptr;
    if (!spawnFromSetRecord(kBarrierRecord, &unit) || !unit)
        return false;
    auto* barrier = zeCast<uOm0002>(unit);
    if (!barrier)
        return false;
    barrier->mpMech = this;
    applyDemo(*barrier, mDemoMode);
    return true;
}

bool uRg41::summonCreature() {
    uCharacter* unit = nullptr;
    if (!spawnControlledFromSetRecord(kSummonRecord, &unit) || !unit)
        return false;
    unit->mKind = kSummonKind;
    return true;
}

s32 uRg41::countSummons() {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return 0;
    s32 count = 0;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
            const auto* character = zeCast<uCharacter>(unit);
            count += character && isLive(character) && character->mGroup == GroupCreature &&
                     character->mId == 0x12 && !character->mDemoMode;
        }
    }
    return count;
}
