#pragma once
// What the folders below the flow ask of the object-set control: the family spawners that turn an object-set
// record into live units, and the move lines of a set's live members. The object-set control implements it.
#include "cObjSetRecord.h"

class uCharacter;
class uControl;

class cObjSetSpawner {
public:
    /// The move lines whose units count as a set's live members.
    static constexpr u32 kLiveLines[3] = {12, 13, 14};

    /// The object-set control's spawners.
    static cObjSetSpawner& getInstance();

    // The family spawners: true when the unit (and its controller) were made; both are passed out when asked
    // for (the free functions below call them).
    virtual bool spawnHuman(const cObjSetRecord& record, uCharacter** unit, uControl** controller) = 0;
    /// A mech ridden by the pilot of `pilot`.
    virtual bool spawnWithRide(const cObjSetRecord& record, const cObjSetRecord& pilot, uCharacter** unit,
                               uControl** controller) = 0;
    virtual bool spawnControlled(const cObjSetRecord& record, uCharacter** unit, uControl** controller) = 0;
    virtual bool spawn(const cObjSetRecord& record, uCharacter** unit, uControl** controller) = 0;
    virtual bool spawnUnit(const cObjSetRecord& record, uCharacter** unit) = 0;
    /// Spawns record `index` of `family` of the running stage's object set as the stage's members spawn;
    /// false without that record or when it made nothing.
    virtual bool spawnStageRecord(u32 family, u32 index) = 0;

protected:
    ~cObjSetSpawner() = default;
};

inline bool spawnHumanFromSetRecord(const cObjSetRecord& record, uCharacter** unit = nullptr,
                                    uControl** controller = nullptr) {
    return cObjSetSpawner::getInstance().spawnHuman(record, unit, controller);
}
inline bool spawnFromSetRecordWithRide(const cObjSetRecord& record, const cObjSetRecord& pilot,
                                       uCharacter** unit = nullptr, uControl** controller = nullptr) {
    return cObjSetSpawner::getInstance().spawnWithRide(record, pilot, unit, controller);
}
inline bool spawnControlledFromSetRecord(const cObjSetRecord& record, uCharacter** unit = nullptr,
                                         uControl** controller = nullptr) {
    return cObjSetSpawner::getInstance().spawnControlled(record, unit, controller);
}
inline bool spawnFromSetRecord(const cObjSetRecord& record, uCharacter** unit = nullptr,
                               uControl** controller = nullptr) {
    return cObjSetSpawner::getInstance().spawn(record, unit, controller);
}
inline bool spawnUnitFromSetRecord(const cObjSetRecord& record, uCharacter** unit = nullptr) {
    return cObjSetSpawner::getInstance().spawnUnit(record, unit);
}
