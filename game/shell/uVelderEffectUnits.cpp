/*
 * Builds the freeze unit on the base effect unit, passing no position, and lets the end option
 * settle both the attach flag and the parent tie.
 */
#include "uVelderEffectUnits.h"

ZE_CLASS_DEFINE(uVelderEffectFreeze, uVelderEffectEdit, Effect)

uVelderEffectFreeze::uVelderEffectFreeze(u32 effectId, rEffectSetDataList* list, const ZeVector3* dir,
                                         uCoord* owner, u32 synchroFlag, u8 endOption, s32 groupNo,
                                         u8 lightFlag)
    : uVelderEffectEdit(list, nullptr, dir, owner, 0, synchroFlag, groupNo, -1, -1, kNoParts, lightFlag),
      mEffectId(effectId), mAttachFlag(endOption && !dir ? 0 : 1) {
    if (endOption)
        mRelationEndType = 0;
}
