#include "cThink.h"
#include "ZeClassInfo.h"
#include "uCharacter.h"

ZE_CLASS_DEFINE(cThink, ZeObject, Unit)

cThink* cThink::createById(u32 id) {
    const ZeClassInfo* record = ZeClassInfo::findById(id);
    if (!record)
        return nullptr;
    ZeObject* object = record->create();
    cThink* think = zeCast<cThink>(object);
    if (!think)
        delete object;
    return think;
}

void cThink::setSourceCode(const uCharacter* character) {
    if (character)
        mDamageSource.mSourceCode = character->getUnitCode();
}
