#include "uGh31.h"
#include "GharlModel.h"

#include "cObjSetSpawner.h"

#include <algorithm>

namespace {

constexpr u8 kThinkUnit = 0x08;
constexpr u8 kThinkObject = 0x20;
constexpr f32 kGh31Degrees = 57.295776f;
// The weapon word's entry for each mech slot, and the human's two (id, type) pairs.
constexpr u32 kMechWeaponShift[cObjSetRecord::kWeaponMax] = {24, 16, 8, 0};
constexpr u32 kHumanWeaponShift[2][2] = {{24, 16}, {8, 0}};
// The pilots: the heavy one with the rifle for mechs 0x03, 0x32 and 0x34, else the light one.
constexpr u8 kHeavyPilot = 0x42, kHeavyPilotWeapon = 6;
constexpr u8 kLightPilot = 0x40, kLightPilotWeapon = 1;

enum Group : u8 { GroupHuman = 1, GroupMech, GroupCreature, GroupWeapon, GroupObject = 6 };

// The fixed records' defaults: enabled, for every difficulty, with a controller of `think` when given.
cObjSetRecord makeGh31Record(u8 think) {
    cObjSetRecord r;
    r.mEnabled = 1;
    r.mControlStatus = uCharacter::ControlEnemy;
    r.mHasController = think != 0 ? 1 : 0;
    r.mControllerType = think;
    r.mParam[cObjSetRecord::kDifficultyParam] = 0;
    return r;
}

bool isSpawnableWeapon(u8 id) {
    return (id >= 0x02 && id <= 0x06) || id == 0x08 || (id >= 0x41 && id <= 0x47) || id == 0x49 ||
           id == 0x4A || (id >= 0x4D && id <= 0x50);
}

cObjSetRecord::Weapon makeWeapon(u8 id, u8 type) {
    cObjSetRecord::Weapon weapon;
    weapon.mEnable = isSpawnableWeapon(id) ? 1 : 0;
    weapon.mGroup = GroupWeapon;
    weapon.mId = id;
    weapon.mType = type;
    return weapon;
}

}  // namespace

// Values the spawner's record leaves open: an invisible unit that nothing hurts.
const cCharParamData uGh31::sParam = gharl_model::untouchableParam();

uGh31::uGh31() {
    applyCharParam(&sParam);
    mUCharFlag0 |= kFlag0Hidden;
}

uGh31::~uGh31() { mMomentFlag |= kMomentReleased; }

void uGh31::forgetDeadUnits() {
    for (uCharacter*& unit : mpUnit) {
        if (unit && !unit->isEnable())
            unit = nullptr;
    }
}

void uGh31::start() {
    forgetDeadUnits();
    uCharacter::start();
}

void uGh31::updateCollision() {
    mAliveNum = 0;
    const s32 listed = std::clamp<s32>(mTotalNum, 0, s32(kUnitMax));
    for (s32 i = 0; i < listed; ++i) {
        uCharacter*& unit = mpUnit[i];
        if (unit && !unit->isEnable())
            unit = nullptr;
        if (unit)
            ++mAliveNum;
    }
    uCharacter::updateCollision();
}

void uGh31::initRoutine() {
    uGharl::initRoutine();
    mRno0 = 1;
    requestAction(0, 0);
    mUCharFlag0 &= ~kFlag0Radar;
    mKeepAliveKind = mKind;
    const u32 word = getUserWork(4);
    mAliveMax = s32(word % 100);
    // A total above the list is cut to it: a keep-alive kind 0 ends after the list's last unit.
    mTotalNum = mKind < 2 ? s32(std::min<u32>(word / 100, kUnitMax)) : 0;
}

void uGh31::update() {
    gharl_model::update(*this, nullptr, 0, [] {});
}

void uGh31::modeAction() {
    if (mRno2 == 1)
        spawnStep();
}

bool uGh31::canSpawn() const {
    return mSpawnedNum < mTotalNum && mSpawnedNum < s32(kUnitMax) && mAliveNum < mAliveMax;
}

void uGh31::spawnStep() {
    if (mSpawnedNum < mTotalNum && mSpawnedNum < s32(kUnitMax) && mAliveNum < mAliveMax) {
        if (uCharacter* unit = spawnUnit(getUserWork(6))) {
            mpUnit[mSpawnedNum] = unit;
            ++mSpawnedNum;
        }
    }
    if (mSpawnedNum >= mTotalNum && mKeepAliveKind == 0)
        end();
}

void uGh31::fillRecord(cObjSetRecord& record) const {
    for (u32 i = 0; i < 4; ++i)
        record.mParam[i] = getUserWork(i);
    const ZeVector3 position = getPos();
    const ZeVector3 angle = getAngle();
    const f32 at[3] = {position.x, position.y, position.z};
    const f32 turn[3] = {angle.x, angle.y, angle.z};
    for (u32 i = 0; i < 3; ++i) {
        record.mPosition[i] = at[i];
        record.mRotation[i] = turn[i] * kGh31Degrees;
    }
    record.mAreaGroup = mKind == 1 ? s32(getUserWork(9)) : s32(mAreaGroup);
    const u32 weapons = getUserWork(8);
    if (record.mGroup == GroupHuman) {
        record.mWeaponNum = 3;
        for (u32 i = 0; i < 2; ++i)
            record.mWeapon[i] =
                makeWeapon(u8(weapons >> kHumanWeaponShift[i][0]), u8(weapons >> kHumanWeaponShift[i][1]));
    } else if (record.mGroup == GroupMech) {
        record.mWeaponNum = cObjSetRecord::kWeaponMax;
        for (u32 i = 0; i < cObjSetRecord::kWeaponMax; ++i)
            record.mWeapon[i] = makeWeapon(u8(weapons >> kMechWeaponShift[i]), 0);
    }
}

cObjSetRecord uGh31::makePilotRecord(u8 mechId) const {
    cObjSetRecord pilot = makeGh31Record(0);
    pilot.mGroup = GroupHuman;
    pilot.mAreaGroup = mAreaGroup;
    const bool isHeavy = mechId == 0x03 || mechId == 0x32 || mechId == 0x34;
    pilot.mId = isHeavy ? kHeavyPilot : kLightPilot;
    pilot.mWeaponNum = 3;
    pilot.mWeapon[0].mEnable = 1;
    pilot.mWeapon[0].mGroup = GroupWeapon;
    pilot.mWeapon[0].mId = isHeavy ? kHeavyPilotWeapon : kLightPilotWeapon;
    return pilot;
}

// One unit of `code` (group, number, type and, for a mech, kind in its four bytes) from a record of the
// group's think; a mech comes with its pilot. Null for a group it does not spawn or a refused spawn.
uCharacter* uGh31::spawnUnit(u32 code) {
    const u8 group = u8(code >> 24);
    cObjSetRecord record;
    switch (group) {
    case GroupHuman:
    case GroupMech:
    case GroupCreature:
        record = makeGh31Record(kThinkUnit);
        break;
    case GroupWeapon:
        record = makeGh31Record(0);
        break;
    case GroupObject:
        record = makeGh31Record(kThinkObject);
        break;
    default:
        return nullptr;
    }
    record.mGroup = group;
    record.mId = u8(code >> 16);
    record.mType = u8(code >> 8);
    if (group == GroupMech)
        record.mKind = u8(code);
    fillRecord(record);
    uCharacter* unit = nullptr;
    switch (group) {
    case GroupHuman:
        spawnHumanFromSetRecord(record, &unit);
        break;
    case GroupMech: {
        const cObjSetRecord pilot = makePilotRecord(record.mId);
        record.mPilot = 0;
        spawnFromSetRecordWithRide(record, pilot, &unit);
        break;
    }
    case GroupCreature:
        spawnControlledFromSetRecord(record, &unit);
        break;
    case GroupWeapon:
        spawnUnitFromSetRecord(record, &unit);
        break;
    default:
        spawnFromSetRecord(record, &unit);
        break;
    }
    return unit;
}
