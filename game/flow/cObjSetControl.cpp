/*
 * Turns object-set records into live units with their weapons, pilots and controllers. At the
 * bottom, `createUnitFromSetRecord` makes the bare unit, and the human and mech builders add
 * weapons to it. Above them, the spawners of `cObjSetSpawns` decide whether a record may appear at
 * all and pair the unit with a controller. `cObjSetControl` reads the stage's records through its
 * view and picks a spawner by family. Additional sets are asked for with `requestAdditionalSet`
 * and spawned on the next `move()`, which also counts what is alive by area group.
 */
#include "cObjSetControl.h"
#include "GameShared.h"
#include "sBattle.h"

#include "aVelderGame.h"
#include "cMissionBase.h"
#include "cStageBase.h"
#include "rObjSet.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uControl.h"
#include "uGharl.h"

ZE_CLASS_DEFINE(cAdditionalSet, ZeObject, Area)
ZE_CLASS_DEFINE(cObjSetControl, ZeObject, Area)

namespace {

constexpr u32 kControlLine = 11;
constexpr u32 kFreeLine = 13;
constexpr u32 kHumanWeaponSlot[3] = {0, 1, 7};
constexpr u32 kSystemBenchmarkObjects = 0x1000000;

/// Kills `unit`; one on no move line is deleted at once, since the unit manager never sees it.
void discard(cUnit* unit) {
    if (!unit)
        return;
    unit->kill();
    if (unit->getMoveLine() == cUnit::kNoLine)
        delete unit;
}

void addUnitToLine(u32 line, cUnit* unit) {
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(line, unit);
}

/// Kills the unit's weapon slots and the unit.
void discardWithWeapons(uCharacter* unit) {
    // The weapons go first because `discard` may delete `unit`, after which its slots could not be
    // read. Each slot is emptied as well, so the unit's own kill finds no pointer to a weapon that
    // may already be deleted.
    for (uCharacter*& weapon : unit->mpWp) {
        if (weapon && weapon->isEnable())
            discard(weapon);
        weapon = nullptr;
    }
    discard(unit);
}

bool isBetween(u8 value, u8 low, u8 high) { return value >= low && value <= high; }

/// The id of a human's first weapon.
u8 firstWeaponId(u8 id, u8 humanId) {
    static constexpr u8 kPlain[] = {0x08, 0x0C, 0x20, 0x30, 0x40, 0x5F};
    for (u8 plain : kPlain) {
        if (id == plain)
            return 1;
    }
    // The second range depends on the soldier: id 0x45 becomes 1 for human 0x41 but stays 0x45 for
    // human 0x10. Id 0x4B lies in neither range nor in the list above and is kept for every human.
    if (isBetween(id, 0x48, 0x4A) || isBetween(id, 0x4D, 0x53) ||
        (isBetween(humanId, 0x40, 0x43) && isBetween(id, 0x41, 0x47)))
        return 1;
    return id;
}

/// Creates a weapon of `entry` with the record's control status and area group and `owner`'s ally type.
uCharacter* createWeapon(const cObjSetRecord::Weapon& entry, u8 id, u8 kind, const cObjSetRecord& record,
                         const uCharacter& owner) {
    // `id` and `kind` come apart from `entry` because the human builder may replace them; the mech
    // builder passes the entry's own.
    uCharacter* weapon = uCharacter::create(entry.mGroup, id, entry.mType, kind);
    if (!weapon)
        return nullptr;
    weapon->setControlStatus(u8(record.mControlStatus));
    weapon->mAllyType = owner.mAllyType;
    weapon->mAreaGroup = s8(record.mAreaGroup);
    return weapon;
}

bool isBenchmark() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && (main->mSystemFlag & sVelderMain::SystemBenchmark);
}

/// Benchmark mode spawns only with its objects switch on (loose weapons not even then, see `spawnMember`).
bool isSystemFlagRefused() {
    const sVelderMain* main = sVelderMain::getInstance();
    // `isBenchmark()` is true only when there is a main instance, so the order of this test keeps
    // a null `main` from being read.
    return isBenchmark() && !(main->mSystemFlag & kSystemBenchmarkObjects);
}

/// Whether a live creature of group 3, id 0x1A outside demo mode is on the character line.
bool hasLiveUniqueCreature() {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return false;
    for (cUnit* unit = units->getLine(sBattle::kCharacterLine).getTop(); unit; unit = unit->getNext()) {
        const auto* creature = zeCast<uGharl>(unit);
        if (creature && creature->isEnable() && creature->mGroup == uCharacter::GroupCreature &&
            creature->mId == 0x1A && !creature->mDemoMode)
            return true;
    }
    return false;
}

/// The controller's last steps: boss flag, character, think, move line 11.
void startController(uControl* controller, uCharacter* character, const cObjSetRecord& record) {
    // The fields are filled before `bindThink()` runs, and the controller joins its line last.
    // `spawnMechWithPilot` keeps the same order by hand because it has a pilot to set in between.
    controller->mIsBoss = record.mIsBoss != 0;
    controller->mpChar = character;
    controller->bindThink();
    addUnitToLine(kControlLine, controller);
}

// The spawners call this only on success, so after a refusal the caller's variables keep their old
// values. `controller` may be null for a unit that has none, and that null is passed on.
void passOut(uCharacter** unitOut, uCharacter* unit, uControl** controllerOut, uControl* controller) {
    if (unitOut)
        *unitOut = unit;
    if (controllerOut)
        *controllerOut = controller;
}

/// A controller of `record`'s type over the unit `create(controller)` makes, started; without the unit the
/// controller is discarded.
template <class Create>
bool spawnUnderController(const cObjSetRecord& record, Create create, uCharacter** unitOut,
                          uControl** controllerOut) {
    // The controller is made before the unit because the human builder needs it as the holder of
    // the soldier's weapons.
    uControl* controller = uControl::create(record.mControllerType);
    if (!controller)
        return false;
    uCharacter* unit = create(controller);
    if (!unit) {
        discard(controller);
        return false;
    }
    startController(controller, unit, record);
    passOut(unitOut, unit, controllerOut, controller);
    return true;
}

/// The spawners the object-set control hands the folders below it.
class cObjSetSpawns final : public cObjSetSpawner {
public:
    bool spawnHuman(const cObjSetRecord& record, uCharacter** unit, uControl** controller) override;
    bool spawnWithRide(const cObjSetRecord& record, const cObjSetRecord& pilot, uCharacter** unit,
                       uControl** controller) override;
    bool spawnControlled(const cObjSetRecord& record, uCharacter** unit, uControl** controller) override;
    bool spawn(const cObjSetRecord& record, uCharacter** unit, uControl** controller) override;
    bool spawnUnit(const cObjSetRecord& record, uCharacter** unit) override;
    bool spawnStageRecord(u32 family, u32 index) override;
};

// The class adds no fields of its own, so this one instance can serve every caller of
// `getInstance()`.
cObjSetSpawns sSpawns;

// Each record of area group `group` among the first `count` is spawned with `spawn`; false when none
// matched.
bool spawnRecords(ZeByteSpan records, u32 count, s32 group,
                  bool (*spawn)(const cObjSetRecord&, uCharacter**, uControl**)) {
    bool matched = false;
    cObjSetRecord record;
    for (u32 i = 0; i < count; ++i) {
        // Records lie back to back, so record 2 starts at twice `kCommonSize`. The first one that
        // cannot be read ends the walk, and later ones are not tried.
        if (!record.read(records.sub(i * cObjSetRecord::kCommonSize, cObjSetRecord::kCommonSize),
                         cObjSetRecord::FamilyObject))
            break;
        if (record.mAreaGroup != group)
            continue;
        // Set before the spawn and whatever its result, so true means a record of the group was
        // found, not that a unit was made.
        matched = true;
        spawn(record, nullptr, nullptr);
    }
    return matched;
}

}  // namespace

uCharacter* createUnitFromSetRecord(const cObjSetRecord& record) {
    uCharacter* unit = uCharacter::create(record.mGroup, record.mId, record.mType, record.mKind);
    if (!unit)
        return nullptr;
    unit->setControlStatus(u8(record.mControlStatus));
    unit->setPos({record.mPosition[0], record.mPosition[1], record.mPosition[2]});
    unit->setAngle(
        {record.mRotation[0] * kDegree, record.mRotation[1] * kDegree, record.mRotation[2] * kDegree});
    for (u32 i = 0; i < cObjSetRecord::kParamNum; ++i)
        unit->setUserWork(i, record.mParam[i]);
    // Narrowed to `s8`, which holds the additional-set indexes 0 to 127 that `countGroupUnits` is
    // asked for. A larger value changes: 200 would be stored as -56 and match no set.
    unit->mAreaGroup = s8(record.mAreaGroup);
    // The status picks the move line. With a status outside 0 to 5 the unit is returned without
    // being added to a line here.
    switch (record.mControlStatus) {
    case 1:
        addUnitToLine(kPlayerLine, unit);
        break;
    case 2:
    case 3:
        addUnitToLine(record.mHasController ? sBattle::kCharacterLine : kFreeLine, unit);
        break;
    case 0:
    case 4:
    case 5: {
        // Only this exact combination goes to the object line. The same object with kind 1 goes to
        // the free line.
        const bool between = record.mGroup == uCharacter::GroupObject && record.mId == 0x83 &&
                             record.mType == 0x20 && record.mKind == 0;
        addUnitToLine(between ? kObjectLine : kFreeLine, unit);
        break;
    }
    default:
        break;
    }
    return unit;
}

// A soldier of the set record with its three weapons: the first by the soldier's model, the second always
// model 0x08 (some kinds fall back to 0); each is held by the item manager for `controller`.
uCharacter* createHumanFromSetRecord(const cObjSetRecord& record, uControl* controller) {
    uCharacter* unit = createUnitFromSetRecord(record);
    if (!unit)
        return nullptr;
    for (u32 i = 0; i < 3; ++i) {
        const cObjSetRecord::Weapon& entry = record.mWeapon[i];
        // Only the value 1 enables an entry; any other leaves its slot unfilled without failing
        // the soldier.
        if (entry.mEnable != 1)
            continue;
        u8 id = entry.mId;
        u8 kind = entry.mKind;
        if (i == 0) {
            id = firstWeaponId(id, record.mId);
        } else if (i == 1) {
            id = 0x08;
            // Kinds 0, 1, 4, 5 and 7 to 9 are kept. Kind 6 or 10, for example, becomes 0.
            if (kind == 2 || kind == 3 || kind == 6 || kind > 9)
                kind = 0;
        }
        uCharacter* weapon = createWeapon(entry, id, kind, record, *unit);
        if (!weapon) {
            // Weapons equipped in earlier rounds are already in the unit's slots, so this call
            // reaches them too; no half-armed soldier is returned.
            discardWithWeapons(unit);
            return nullptr;
        }
        // For a pilot, `controller` is the mech's controller, so the pilot's weapons and the mech
        // itself end up with the same holder.
        if (sItemManager* items = sItemManager::spInstance)
            items->holdItem(weapon, controller);
        unit->equipWeapon(weapon, kHumanWeaponSlot[i]);
    }
    return unit;
}

// A mech of the set record with the record's enabled weapons in slots 0 to 3; the listed mechs carry
// none or one. A weapon that cannot be made discards the mech and what it holds.
uCharacter* createMechFromSetRecord(const cObjSetRecord& record) {
    uCharacter* unit = createUnitFromSetRecord(record);
    if (!unit)
        return nullptr;
    // Limits how many weapon entries are read, whatever the record enables: id 0x16 looks at entry
    // 0 only, id 0x13 at none, and an unlisted id at all four.
    u32 weaponNum = 4;
    switch (record.mId) {
    case 0x03:
    case 0x07:
    case 0x13:
    case 0x33:
    case 0x53:
        weaponNum = 0;
        break;
    case 0x06:
    case 0x16:
    case 0x56:
    case 0x66:
        weaponNum = 1;
        break;
    default:
        break;
    }
    for (u32 i = 0; i < weaponNum; ++i) {
        const cObjSetRecord::Weapon& entry = record.mWeapon[i];
        if (entry.mEnable != 1)
            continue;
        uCharacter* weapon = createWeapon(entry, entry.mId, entry.mKind, record, *unit);
        if (!weapon) {
            discardWithWeapons(unit);
            return nullptr;
        }
        // The slot is the entry's index, so disabled entries leave gaps: with entries 0 and 2
        // enabled, slots 0 and 2 are filled and slot 1 is not.
        unit->equipWeapon(weapon, i);
    }
    return unit;
}

cObjSetSpawner& cObjSetSpawner::getInstance() { return sSpawns; }

bool cObjSetSpawns::spawnHuman(const cObjSetRecord& record, uCharacter** unitOut, uControl** controllerOut) {
    // Only the state and the difficulty decide here; `mEnabled` is not consulted, unlike in
    // `spawn` and `spawnUnit`.
    if (!record.isStateValid() || !cObjSetControl::isSetForDifficulty(record))
        return false;
    return spawnUnderController(
        record, [&](uControl* controller) { return createHumanFromSetRecord(record, controller); }, unitOut,
        controllerOut);
}

namespace {

/// The mech of `record`; with a controller also its pilot from `pilotRecord` when `hasPilotTable` is set; a
/// missing pilot makes nothing.
bool spawnMechWithPilot(const cObjSetRecord& record, bool hasPilotTable, const cObjSetRecord* pilotRecord,
                        uCharacter** unitOut, uControl** controllerOut) {
    if (!record.isStateValid() || !cObjSetControl::isSetForDifficulty(record) || record.mEnabled != 1)
        return false;
    uCharacter* mech = createMechFromSetRecord(record);
    if (!mech)
        return false;
    uControl* controller = nullptr;
    // Without a controller the mech stands alone, and neither `mPilot` nor `pilotRecord` is looked
    // at.
    if (record.mHasController == 1) {
        // A pilot index of -1 refuses a controlled mech even when the caller handed over a pilot
        // record, as `spawnWithRide` does. The mech already exists at this point and has to be
        // discarded.
        if (record.mPilot == -1) {
            discardWithWeapons(mech);
            return false;
        }
        controller = uControl::create(record.mControllerType);
        if (!controller) {
            discardWithWeapons(mech);
            return false;
        }
        controller->mIsBoss = record.mIsBoss != 0;
        controller->mpChar = mech;
        if (sItemManager* items = sItemManager::spInstance)
            items->holdItem(mech, controller);
        // There are three cases. Without a table the controller runs the mech with no pilot; with
        // a table and a record the pilot is created; with a table but no record the whole spawn
        // fails.
        if (hasPilotTable) {
            uCharacter* pilot = pilotRecord ? createHumanFromSetRecord(*pilotRecord, controller) : nullptr;
            if (!pilot) {
                // The controller's kill takes its character along.
                discard(controller);
                return false;
            }
            // Set before `bindThink()`, so the pilot is in place when the think is bound.
            controller->mpSubChar = pilot;
        }
        controller->bindThink();
        addUnitToLine(kControlLine, controller);
    }
    passOut(unitOut, mech, controllerOut, controller);
    return true;
}

}  // namespace

bool spawnFromSetRecordWithRide(const cObjSetRecord& record, const cObjSetView* humans, uCharacter** unitOut,
                                uControl** controllerOut) {
    cObjSetRecord pilot;
    // The sign is tested before the cast, so a negative index never reaches the lookup as a huge
    // unsigned number.
    const bool hasPilot = humans && record.mPilot >= 0 &&
                          humans->getRecord(cObjSetRecord::FamilyHuman, u32(record.mPilot), pilot);
    // Whether a table was given and whether a pilot was found are passed separately, because a
    // failed lookup must refuse a controlled mech while a missing table must not.
    return spawnMechWithPilot(record, humans != nullptr, hasPilot ? &pilot : nullptr, unitOut, controllerOut);
}

bool cObjSetSpawns::spawnWithRide(const cObjSetRecord& record, const cObjSetRecord& pilot,
                                  uCharacter** unitOut, uControl** controllerOut) {
    return spawnMechWithPilot(record, true, &pilot, unitOut, controllerOut);
}

bool cObjSetSpawns::spawnControlled(const cObjSetRecord& record, uCharacter** unitOut,
                                    uControl** controllerOut) {
    if (!record.isStateValid() || !cObjSetControl::isSetForDifficulty(record))
        return false;
    // A second record of this creature makes nothing while the first is alive on the character
    // line; once that one is gone, the record can spawn again.
    if (record.mGroup == uCharacter::GroupCreature && record.mId == 0x1A && hasLiveUniqueCreature())
        return false;
    return spawnUnderController(
        record, [&](uControl*) { return createUnitFromSetRecord(record); }, unitOut, controllerOut);
}

// A unit of the record with its controller when the record has one; nothing for another difficulty,
// a disabled record or while spawning is refused.
bool cObjSetSpawns::spawn(const cObjSetRecord& record, uCharacter** unitOut, uControl** controllerOut) {
    if (isSystemFlagRefused() || !record.isStateValid() || !cObjSetControl::isSetForDifficulty(record) ||
        record.mEnabled != 1)
        return false;
    uCharacter* unit = createUnitFromSetRecord(record);
    if (!unit)
        return false;
    uControl* controller = nullptr;
    if (record.mHasController == 1) {
        controller = uControl::create(record.mControllerType);
        if (!controller) {
            discardWithWeapons(unit);
            return false;
        }
        startController(controller, unit, record);
    }
    passOut(unitOut, unit, controllerOut, controller);
    return true;
}

bool cObjSetSpawns::spawnUnit(const cObjSetRecord& record, uCharacter** unitOut) {
    if (!record.isStateValid() || !cObjSetControl::isSetForDifficulty(record) || isSystemFlagRefused() ||
        record.mEnabled != 1)
        return false;
    uCharacter* unit = createUnitFromSetRecord(record);
    // Written even when creation failed, so here the caller gets null, whereas a refusal by the
    // tests above leaves the variable untouched.
    if (unitOut)
        *unitOut = unit;
    return unit != nullptr;
}

bool cObjSetSpawns::spawnStageRecord(u32 family, u32 index) {
    const cMissionBase* mission = cMissionBase::getRunning();
    // Any missing link, be it mission, stage or control, gives null and so a false result. The
    // record is then looked up in that control's own view and spawned by the family rules of
    // `spawnMember`.
    cObjSetControl* control = mission && mission->mpStage ? mission->mpStage->mpObjSetControl : nullptr;
    cObjSetRecord record;
    return control && control->getView().getRecord(family, index, record) &&
           control->spawnRecord(family, record);
}

bool spawnGroup(ZeByteSpan records, u32 count, s32 group) {
    return spawnRecords(records, count, group, spawnFromSetRecord);
}

bool spawnControlledGroup(ZeByteSpan records, u32 count, s32 group) {
    return spawnRecords(records, count, group, spawnControlledFromSetRecord);
}

cObjSetControl::cObjSetControl(rObjSet* objSet) : mpObjSet(objSet), mView(objSet) {
    // Copies the table's start values into the run-time entries. A set the view cannot deliver
    // keeps its zeros, and the rest of the table is still read.
    for (u32 i = 0; i < kSetNum; ++i) {
        cObjSetView::Set set;
        if (!mView.getSet(i, set))
            continue;
        mSet[i].mStartFlag = u16(set.mStartFlag);
        mSet[i].mMemberNum = u16(set.mMemberNum);
        mSet[i].mTimeValue = f32(set.mTimeValue);
    }
}

bool cObjSetControl::spawnMember(u32 family, const cObjSetRecord& record, uCharacter** unit,
                                 uControl** controller) {
    switch (family) {
    case cObjSetRecord::FamilyHuman:
        return spawnHumanFromSetRecord(record, unit, controller);
    case cObjSetRecord::FamilyMech:
        // Handing over the view lets `mPilot` be resolved among the human records of the same
        // object set. It also means a controlled mech without a readable pilot record is not
        // spawned.
        return spawnFromSetRecordWithRide(record, &mView, unit, controller);
    case cObjSetRecord::FamilyCreature:
        return spawnControlledFromSetRecord(record, unit, controller);
    case cObjSetRecord::FamilyObject:
        return spawnFromSetRecord(record, unit, controller);
    case cObjSetRecord::FamilyWeapon:
        // Loose weapons stay out of benchmark mode even with its objects switch.
        return !isBenchmark() && spawnUnitFromSetRecord(record, unit);
    default:
        return false;
    }
}

bool cObjSetControl::spawnAdditionalSet(u32 set, u32 first, u32 count, bool startOnly) {
    cObjSetView::Set entry;
    if (!mView.getSet(set, entry) || (startOnly && entry.mStartFlag == 0) || entry.mMemberNum == 0)
        return false;
    // Worked out in 64 bits so that `first + count` cannot wrap. For a set of 10 members, first 4
    // and count 3 spawn members 4 to 6, count 0 spawns 4 to 9, and count 20 is cut to the same 4
    // to 9.
    u64 end = entry.mMemberNum;
    if (count != 0 && u64(first) + count < end)
        end = u64(first) + count;
    for (u64 m = first; m < end; ++m) {
        u32 word = 0;
        if (!mView.getMember(entry, u32(m), word))
            break;
        // A member word holds the family in its upper half and the record index in the lower:
        // 0x00020005 is record 5 of family 2. A bad family or record skips only that member, while
        // an unreadable member word ends the loop.
        const u32 family = word >> 16;
        cObjSetRecord record;
        if (family >= cObjSetRecord::FamilyNum || !mView.getRecord(family, word & 0xFFFF, record))
            continue;
        spawnMember(family, record, nullptr, nullptr);
    }
    // True also when every member was refused or `first` lies past the end; it says only that the
    // set was accepted.
    return true;
}

bool cObjSetControl::spawnById(u32 family, s32 id, uCharacter** unit, uControl** controller) {
    if (!mpObjSet)
        return false;
    const s32 index = mView.findById(family, id);
    cObjSetRecord record;
    if (index < 0 || !mView.getRecord(family, u32(index), record))
        return false;
    // The spawner's result is not passed on: true means the record exists. A refused record may
    // leave `unit` and `controller` untouched, so callers should set them to null beforehand and
    // test them afterwards.
    spawnMember(family, record, unit, controller);
    return true;
}

u32 cObjSetControl::countGroupUnits(u32 line, s32 group) {
    const sUnit* units = sUnit::spInstance;
    if (!units || line >= 32)
        return 0;
    u32 count = 0;
    for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
        if (!unit->isEnable())
            continue;
        const uCharacter* character = zeCast<uCharacter>(unit);
        // A controller is judged by the area group of its character, and one without a character
        // adds nothing. Adding up a line of characters and the line of their controllers would
        // therefore count the same character twice.
        if (const auto* controller = zeCast<uControl>(unit))
            character = controller->mpChar;
        count += character && character->mAreaGroup == group;
    }
    return count;
}

void cObjSetControl::move() {
    for (u32 i = 0; i < kSetNum; ++i) {
        cAdditionalSet& set = mSet[i];
        // Only the value 1 starts a spawn; any other value stored by `requestAdditionalSet` stays
        // in the byte and does nothing.
        if (set.mRequest != 1)
            continue;
        // Count 0 takes the whole set, and with `startOnly` false the start flag is not consulted.
        spawnAdditionalSet(i, 0, 0, false);
        // Takes the table's full count, not the number really made: a set of 8 with 3 members
        // refused for the difficulty still gets 8.
        set.mRestNum = set.mMemberNum;
        set.mTime = set.mTimeValue;
        set.mRequest = 0;
        u32 live = 0;
        // Members are found by area group, so set 5 counts the units of group 5. Survivors of an
        // earlier request are included, which can take the count above `mMemberNum`.
        for (u32 line : cObjSetSpawner::kLiveLines)
            live += countGroupUnits(line, s32(i));
        set.mLiveNum = u16(live);
    }
}

void cObjSetControl::requestAdditionalSet(u32 set, u8 value) {
    if (set < kSetNum)
        mSet[set].mRequest = value;
}

bool cObjSetControl::isSetForDifficulty(const cObjSetRecord& record) {
    if (aVelderGame::getChapterNo() == 14)
        return true;
    const u32 mask = record.mParam[cObjSetRecord::kDifficultyParam];
    // An empty mask places no limit, so a record without one appears on every difficulty.
    if (mask == 0)
        return true;
    const sInfoManager* info = sInfoManager::spInstance;
    const u32 difficulty = info ? info->mGame.mSingleWork.mDifficulty : 1;
    // Bit n of the mask admits difficulty n: mask 5 admits 0 and 2 but not 1 or 3. Without an info
    // manager difficulty 1 is assumed, and a difficulty of 4 or more is refused before the shift,
    // whatever the higher bits say.
    return difficulty < 4 && (mask & (1u << difficulty)) != 0;
}
