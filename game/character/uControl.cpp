#include "uControl.h"

ZE_CLASS_DEFINE(uControl, cUnit, Unit)

uControl* uControl::create(u32 type) {
    if (type != TypePlayer)
        return nullptr;
    const ZeClassInfo* record = ZeClassInfo::findByName("uCtrlPlayer");
    return record ? zeCast<uControl>(record->create()) : nullptr;
}
