#pragma once
// The game's effect unit: an effect unit from the "Effect" heap with the owner's part that keeps it alive
// and the request for the scene light's tint.
#include "uEffectEdit.h"

class uVelderEffectEdit : public uEffectEdit {
    ZE_CLASS(uVelderEffectEdit, uEffectEdit)
public:
    static constexpr u8 kNoParts = 255;

    uVelderEffectEdit() = default;
    /// Set up from a set-data list; `isReady` tells whether the set-up succeeded.
    uVelderEffectEdit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir, uCoord* owner,
                      u32 jointNo, u32 synchroFlag, s32 groupNo, s32 materialNo, s32 startNo, u8 partsNo,
                      u8 lightFlag);
    /// Set up from a single set data.
    uVelderEffectEdit(rEffectSetData* setData, const ZeVector3* pos, const ZeVector3* dir, uCoord* owner,
                      u32 jointNo, u32 synchroFlag, u8 lightFlag);

    /// `size` bytes from the "Effect" heap, 16-byte aligned; null when the heap is exhausted. Creators
    /// construct their unit in place there; a null block means no unit.
    static void* allocUnit(size_t size);
    /// Returns a block of `allocUnit` to its heap; null is ignored.
    static void freeUnit(void* block);

    bool isReady() const { return mIsReady; }
    void setDecreaseMode(bool on) {
        mEditFlag = on ? mEditFlag | EditDecrease : mEditFlag & ~u32(EditDecrease);
    }
    bool isDecreaseMode() const { return (mEditFlag & EditDecrease) != 0; }
    u16 getLifeFrame() const { return mLifeFrame; }

    u8 mPartsNo = kNoParts;
    u8 mLightFlag = 0;

private:
    bool mIsReady = false;
};
