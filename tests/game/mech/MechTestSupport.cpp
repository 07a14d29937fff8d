/*
 * Defines the test mech's class record, registers it under uRigant's record for the heap slot of
 * units, and builds the parameter record that the mech's constructor applies.
 */
#include "MechTestSupport.h"

constinit ZeClassRecord<TestRigMech> TestRigMech::sClassRecord{"TestRigMech", &uRigant::sClassRecord,
                                                               ZeHeapSlot::Unit, TestRigMech::kClassId, 0};
static const ZeClassRegistration sTestRigMechRegistration{TestRigMech::sClassRecord};
cResMan TestRigMech::sResMan;

const cCharParamData TestRigMech::kParam = [] {
    cCharParamData record{};
    record.mLifeMax = 10000;
    record.mEnergyMax = 3000;
    record.mEnergyNmlDecTimerMax = 30;
    record.mEnergyColdDecTimerMax = 20;
    return record;
}();
