#include "uVelderEffectUnits.h"

ZE_CLASS_DEFINE(uVelderEffectFreeze, uVelderEffectEdit, Effect)
ZE_CLASS_DEFINE(uVelderEffectMark, uVelderEffectEdit, Unit)

uVelderEffectFreeze::uVelderEffectFreeze(u32 effectId, rEffectSetDataList* list, const ZeVector3* dir,
                                         uCoord* owner, u32 synchroFlag, u8 endOption, s32 groupNo,
                                         u8 lightFlag)
    : uVelderEffectEdit(list, nullptr, dir, owner, 0, synchroFlag, groupNo, -1, -1, kNoParts, lightFlag),
      mEffectId(effectId), mAttachFlag(endOption && !dir ? 0 : 1) {
    if (endOption)
        mRelationEndType = 0;
}

uVelderEffectMark::uVelderEffectMark(uCoord* owner, u32 jointNo, const ZeVector3* pos, s32 groupNo,
                                     s32 materialNo)
    : mpOwner(owner), mJointNo(jointNo) {
    init(owner, jointNo, pos, nullptr, 0);
    mGroupNo = groupNo;
    mMaterialNo = materialNo;
}
