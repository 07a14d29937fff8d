#pragma once
// The stage's object-set control: the family spawners that turn an object-set record into live
// characters and controllers, and the 128 additional sets of the stage's object set.
#include "ZeObject.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"

class rObjSet;
class uCharacter;
class uControl;

/// Creates the character of the record's class with its control status, pose, parameters and area group,
/// on the move line of its control status; null when the class makes none. No checks.
uCharacter* createUnitFromSetRecord(const cObjSetRecord& record);
/// The unit and its weapons into slots 0, 1 and 7, each marked held by `controller`; when a weapon cannot
/// be made, the unit and its weapons are killed and the result is null.
uCharacter* createHumanFromSetRecord(const cObjSetRecord& record, uControl* controller);
/// The mech and its weapons into slots 0-3 (none or one for some mech ids); null as for humans.
uCharacter* createMechFromSetRecord(const cObjSetRecord& record);

/// A mech; with a controller also its pilot, record `mPilot` of `humans` when given (the other spawners are
/// in cObjSetSpawner.h).
bool spawnFromSetRecordWithRide(const cObjSetRecord& record, const cObjSetView* humans,
                                uCharacter** unit = nullptr, uControl** controller = nullptr);
/// Every 144-byte record of `records` (at most `count`) whose area group is `group`, through
/// `spawnFromSetRecord`; true when at least one matched.
bool spawnGroup(ZeByteSpan records, u32 count, s32 group);
/// As `spawnGroup`, through `spawnControlledFromSetRecord`.
bool spawnControlledGroup(ZeByteSpan records, u32 count, s32 group);

/// One additional set's run-time state.
class cAdditionalSet : public ZeObject {
    ZE_CLASS(cAdditionalSet, ZeObject)
public:
    u8 mRequest = 0;  // 1: spawn the set on the next move
    u16 mLiveNum = 0;
    u16 mRestNum = 0;
    u16 mStartFlag = 0;
    u16 mMemberNum = 0;
    f32 mTime = 0.0f;
    f32 mTimeValue = 0.0f;
};

class cObjSetControl : public ZeObject {
    ZE_CLASS(cObjSetControl, ZeObject)
public:
    static constexpr u32 kSetNum = cObjSetView::kSetNum;

    /// Every entry zero, without an object set.
    cObjSetControl() = default;
    /// The entries from the object set's additional-set table; the object set is not owned.
    explicit cObjSetControl(rObjSet* objSet);

    /// Spawns `count` members (0: all) of `set` from member `first` on, by family; false when `startOnly` is
    /// set and the set's start flag is clear, or when the set has no members.
    bool spawnAdditionalSet(u32 set, u32 first, u32 count, bool startOnly);
    /// Spawns `record` of `family` as the stage's members spawn; false when it made nothing.
    bool spawnRecord(u32 family, const cObjSetRecord& record) {
        return spawnMember(family, record, nullptr, nullptr);
    }
    /// Spawns the first record of `family` whose id is `id`; false without one.
    bool spawnById(u32 family, s32 id, uCharacter** unit = nullptr, uControl** controller = nullptr);
    /// Live units of move line `line` in area group `group`; a controller counts by its character.
    static u32 countGroupUnits(u32 line, s32 group);
    /// Spawns every requested set and recounts its live units.
    void move();
    /// Stores `value` in the request byte of set `set`; a set past the table stores nothing.
    void requestAdditionalSet(u32 set, u8 value);
    /// Whether the record's difficulty mask admits the current difficulty (always in chapter 14).
    static bool isSetForDifficulty(const cObjSetRecord& record);

    const cAdditionalSet& getSet(u32 set) const { return mSet[set % kSetNum]; }
    const cObjSetView& getView() const { return mView; }

private:
    bool spawnMember(u32 family, const cObjSetRecord& record, uCharacter** unit, uControl** controller);

    rObjSet* mpObjSet = nullptr;  // the stage's; not owned
    cObjSetView mView;
    cAdditionalSet mSet[kSetNum];
};
