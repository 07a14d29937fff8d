#pragma once
// The effect system of the effect units: the common part with a radial-blur request driven by element
// blocks, and the base step rate.
#include "sEffectBase.h"

class rEffectSetData;
class rEffectSetDataList;
class uCoord;
class uEffectEdit;
class uEffectGenerator;

class sEffect : public sEffectBase {
    ZE_CLASS(sEffect, sEffectBase)
public:
    sEffect();
    ~sEffect() override;

    void cleanup() override;
    /// Frame count + 1, then the blur request's per-frame update.
    void move() override;

    virtual f32 getBaseFps() const { return 60.0f; }
    /// A unit set up with the list (or the set data), on no move line; null when the "Unit" heap refuses.
    virtual uEffectEdit* createEdit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                                    uCoord* model, u32 jointNo, u32 synchroFlag, s32 groupNo, s32 materialNo,
                                    s32 rootNo);
    virtual uEffectEdit* createEdit(rEffectSetData* setData, const ZeVector3* pos, const ZeVector3* dir,
                                    uCoord* model, u32 jointNo, u32 synchroFlag);
    /// A generator set up with the list, on no move line; null when the "Unit" heap refuses.
    virtual uEffectGenerator* createGenerator(rEffectSetDataList* list, const ZeVector3* pos,
                                              const ZeVector3* dir, uCoord* model, u32 jointNo,
                                              u32 synchroFlag, s32 groupNo, s32 materialNo);
    virtual u32 getEmitterSlotNum() const { return 8; }

    // The radial-blur entry points, under the system lock; true when they took effect.
    bool requestRadialBlur(cUnit* owner, uintptr_t key0, uintptr_t key1, u32 priority);
    bool cancelRadialBlur(cUnit* owner, uintptr_t key0, uintptr_t key1);
    /// Position, strength and the blur parameters of an element type 11 block, when the owner holds the
    /// request with these keys.
    bool updateRadialBlur(cUnit* owner, uintptr_t key0, uintptr_t key1, const ZeVector3& pos, f32 strength,
                          const ZeByteSpan& block);

    RadialBlurRequest& getRadialBlur() { return mRadialBlur; }

    static sEffect* spInstance;

private:
    RadialBlurRequest mRadialBlur;
};
