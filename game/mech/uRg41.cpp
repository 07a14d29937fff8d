#include "uRg41.h"
#include "cObjSetControl.h"

constinit ZeClassRecord<uRg41> uRg41::sClassRecord{"uRg41", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02410000, 0};

bool uRg41::spawnEscort() {
    uCharacter* unit = nullptr;
    if (!spawnControlledFromSetRecord(mEscortRecord, &unit) || !unit)
        return false;
    unit->mKind = kEscortKind;
    ++mEscortCount;
    return true;
}
