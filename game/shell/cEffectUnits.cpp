/*
 * Builds effect units and hands them out as base-class pointers, so callers need not know the
 * concrete classes. A constructor cannot return a failure, so most functions pass the new unit
 * through readyOrNull, which turns a failed set-up into null. The blade functions instead
 * construct in memory from uVelderEffectEdit::allocUnit and return null when there is none.
 */
#include "cEffectUnits.h"

#include "uShellEffect15.h"
#include "uVelderEffectBlur.h"
#include "uVelderEffectGenerator.h"
#include "uVelderEffectUnits.h"

#include <new>

namespace {

/// `unit` when its set-up succeeded; else it is deleted and null is returned.
template <class Unit>
Unit* readyOrNull(Unit* unit) {
    // Null passes straight through, since isReady may only be asked of a real unit. Unit is
    // deduced as the concrete class, so the delete happens on that type, before the caller's
    // return converts the pointer to its base.
    if (unit && !unit->isReady()) {
        delete unit;
        return nullptr;
    }
    return unit;
}

}  // namespace

uEffectEdit* cEffectUnits::createEdit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                                      uCoord* owner, u32 jointNo, u32 synchroFlag, s32 groupNo,
                                      s32 materialNo, s32 startNo, u8 partsNo, u8 lightFlag) {
    return readyOrNull(new uVelderEffectEdit(list, pos, dir, owner, jointNo, synchroFlag, groupNo, materialNo,
                                             startNo, partsNo, lightFlag));
}

// Starts from a single set data instead of a list, so there are no group, material, start or parts
// numbers to pass on.
uEffectEdit* cEffectUnits::createEdit(rEffectSetData* setData, const ZeVector3* pos, const ZeVector3* dir,
                                      uCoord* owner, u32 jointNo, u32 synchroFlag, u8 lightFlag) {
    return readyOrNull(new uVelderEffectEdit(setData, pos, dir, owner, jointNo, synchroFlag, lightFlag));
}

uEffectGenerator* cEffectUnits::createGenerator(rEffectSetDataList* list, const ZeVector3* pos,
                                                const ZeVector3* dir, uCoord* owner, u32 jointNo,
                                                u32 synchroFlag, s32 groupNo, s32 materialNo, u8 lightFlag) {
    return readyOrNull(new uVelderEffectGenerator(list, pos, dir, owner, jointNo, synchroFlag, groupNo,
                                                  materialNo, lightFlag));
}

// Neither a position nor a joint is passed; of the placement arguments, only the direction and the
// owner reach the constructor.
uEffectEdit* cEffectUnits::createFreeze(u32 effectId, rEffectSetDataList* list, const ZeVector3* dir,
                                        uCoord* owner, u32 synchroFlag, u8 endOption, s32 groupNo,
                                        u8 lightFlag) {
    return readyOrNull(
        new uVelderEffectFreeze(effectId, list, dir, owner, synchroFlag, endOption, groupNo, lightFlag));
}

// The mark is returned as constructed, without the readiness test, so null does not stand for a
// failed set-up here.
uEffectEdit* cEffectUnits::createMark(uCoord* character, u32 jointNo, const ZeVector3* pos, s32 groupNo,
                                      s32 materialNo) {
    return new uVelderEffectMark(character, jointNo, pos, groupNo, materialNo);
}

uEffectEdit* cEffectUnits::createWeather(rEffectSetDataList* list, u32 blockNo) {
    return readyOrNull(new uVelderEffectWeather(list, blockNo));
}

uEffectEdit* cEffectUnits::createField(rEffectSetDataList* list, f32 cullingDist, u32 cullingFlag,
                                       const ZeVector3* pos, const ZeVector3* dir, s32 groupNo,
                                       s32 materialNo, s32 startNo) {
    return readyOrNull(
        new uVelderEffectField(list, cullingDist, cullingFlag, pos, dir, groupNo, materialNo, startNo));
}

uEffectGenerator* cEffectUnits::createFieldGenerator(rEffectSetDataList* list, f32 cullingDist,
                                                     u32 cullingFlag, const ZeVector3* pos,
                                                     const ZeVector3* dir, s32 groupNo, s32 materialNo,
                                                     const char* soundName, u32 soundId) {
    return readyOrNull(new uVelderEffectFieldGenerator(list, cullingDist, cullingFlag, pos, dir, groupNo,
                                                       materialNo, soundName, soundId));
}

cUnit* cEffectUnits::createBladeTrail(cUnit* parent, u32 synchroFlag, u8 type) {
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect15));
    // Placement new does not check its address, so the null test has to come before the
    // construction.
    if (!memory)
        return nullptr;
    auto* trail = new (memory) uShellEffect15(parent, synchroFlag, type);
    // Switched off before the caller sees the trail, so it starts with the blade off whatever the
    // constructor left.
    trail->bladeOff();
    return trail;
}

cUnit* cEffectUnits::createBladeBlur(uCoord* owner, u32 synchroFlag, u32 type) {
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uVelderEffectBlur));
    // The blur gets the same null test, but no further call after its constructor.
    return memory ? new (memory) uVelderEffectBlur(owner, synchroFlag, type) : nullptr;
}
