#pragma once
// A decal laid flat on the ground under a character's joint, such as a footprint: one textured quad of an
// effect set's element, its corners dropped onto the ground; it fades in, stays and fades out.
#include "EffectPrim.h"
#include "ElementParam.h"
#include "uEffectEdit.h"

struct SetDataRefs;

class uVelderEffectMark : public uEffectEdit {
    ZE_CLASS(uVelderEffectMark, uEffectEdit)
public:
    static constexpr const char* kLocalSetPath = "effect\\sl_HM\\hm__10";
    static constexpr const char* kOtherSetPath = "effect\\sl_HM\\hm__51";
    /// The element byte that picks the mark among the type-2 elements.
    static constexpr u32 kSubTypeOffset = 5;
    static constexpr u8 kSubType = 1;
    /// The element's extension (section E): appear, stay, vanish pairs (base, spread), the hold value and
    /// the hold byte.
    struct Timing {
        u16 mAppear[2];
        u16 mStay[2];
        u16 mVanish[2];
        u16 mHoldValue;
        u8 mIsHold;
        u8 mPad;
    };
    static_assert(sizeof(Timing) == 16);
    enum MarkState : u8 { MarkAppear, MarkStay, MarkVanish, MarkEnd };

    uVelderEffectMark() = default;
    uVelderEffectMark(uCoord* character, u32 jointNo, const ZeVector3* pos, s32 groupNo, s32 materialNo);
    ~uVelderEffectMark() override;

    void registerProperties(ZePropertyList& list) override;
    /// Places the quad on the ground under the joint, or ends the unit.
    void init() override;
    void move() override;
    void draw(cTrans* context) override;

    /// One engine step of the state table; false when the mark is done.
    bool step(f32 s);
    /// Whether `block` (of `size` bytes) is a mark: type 2, sub-type 1, with its timing extension.
    static bool isMarkElement(const u8* block, u32 size, const ElementParam::Layout& layout);

    const u8* mpElementData = nullptr;
    const Timing* mpElementExt = nullptr;
    const SetDataRefs* mpListEntry = nullptr;
    u32 mBufferIndex = 0;
    u32 mColor[2] = {};
    u16 mAppear = 0;
    u16 mStay = 0;
    u16 mVanish = 0;
    u8 mMarkState = MarkAppear;
    u8 mIsHold = 0;
    f32 mStateTimer = 0.0f;
    f32 mHoldLimit = 0.0f;  // 0: no limit
    f32 mAlphaFactor = 0.0f;
    EffectPatternCursor mPattern = {};
    u32 mPrimKey[2] = {};
    f32 mSize[3] = {};
    u32 mBaseColor = 0;
    EffectPrimVertex mQuad[4] = {};

private:
    bool place();
    bool chooseElement();
    /// The next of the random integer table as base + n mod (spread + 1).
    u16 pickTime(const u16 (&pair)[2]);
    void setQuadUV();
};
