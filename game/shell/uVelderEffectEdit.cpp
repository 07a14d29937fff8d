#include "uVelderEffectEdit.h"

ZE_CLASS_DEFINE(uVelderEffectEdit, uEffectEdit, Effect)

void* uVelderEffectEdit::allocUnit(size_t size) { return zeAlloc(ZeHeapSlot::Effect, size, 16); }

void uVelderEffectEdit::freeUnit(void* block) { zeFree(block); }

uVelderEffectEdit::uVelderEffectEdit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                                     uCoord* owner, u32 jointNo, u32 synchroFlag, s32 groupNo, s32 materialNo,
                                     s32 startNo, u8 partsNo, u8 lightFlag)
    : mPartsNo(partsNo), mLightFlag(lightFlag) {
    mIsReady = setup(owner, jointNo, pos, dir, synchroFlag, list, groupNo, materialNo, startNo);
}

uVelderEffectEdit::uVelderEffectEdit(rEffectSetData* setData, const ZeVector3* pos, const ZeVector3* dir,
                                     uCoord* owner, u32 jointNo, u32 synchroFlag, u8 lightFlag)
    : mLightFlag(lightFlag) {
    mIsReady = setupSetData(owner, jointNo, pos, dir, synchroFlag, setData);
}
