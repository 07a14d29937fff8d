#pragma once
// The motion blur of a swinging blade: the last positions of the blade's inner and outer edge points,
// taken from the first particle of the unit's first element, switched on and off by its owner.
#include "uVelderEffectEdit.h"

#include <functional>

class uVelderEffectBlur : public uVelderEffectEdit {
    ZE_CLASS(uVelderEffectBlur, uVelderEffectEdit)
public:
    static constexpr const char* kSetPath = "effect\\sl_RG\\rg0702";
    static constexpr u32 kTypeNum = 4;
    static constexpr u8 kHistoryNum = 3;
    static constexpr f32 kFadeStep = 0.2f;
    static constexpr u32 kSubdivisions = 20;
    enum BlurState : u8 { BlurOff, BlurAppearing, BlurOn, BlurVanishing, BlurFinished };

    uVelderEffectBlur() = default;
    /// Kills itself when the type is above 3, the effect set is missing or no history memory is left.
    uVelderEffectBlur(uCoord* owner, u32 synchroFlag, u32 type);
    /// Frees the history.
    ~uVelderEffectBlur() override;

    void registerProperties(ZePropertyList& list) override;
    /// The owner step, the state step, the engine move, then the history step.
    void move() override;
    /// The ribbon over the history while the first element is visible.
    void draw(cTrans* context) override;
    /// The ribbon between `first` and `last` of the inner and outer rows of `n` points (0 the newest), with
    /// `subdivisions` steps between rows, textured by the first particle of `element` turned by
    /// `orientation` (0-3); nothing when first = last, the fade is 0 or the element has no type-2 particle.
    /// Called per ribbon quad with its corners (inner at u0, inner at u1, outer at u0, outer at u1) and the
    /// strip parameters u0 and u1 that mix the corner templates.
    using RibbonQuad = std::function<void(const ZeVector3 (&corner)[4], f32 u0, f32 u1)>;
    /// The ribbon's quads between rows `first` and `last`: one quad for one segment; for more, strips of
    /// `subdivisions` quads along cubic fits, with `scratch` for two rows of `subdivisions` + 1 points
    /// (null: nothing).
    static void forEachRibbonQuad(const ZeVector4* inner, const ZeVector4* outer, u32 first, u32 last,
                                  u32 subdivisions, ZeVector3* scratch, const RibbonQuad& quad);
    static void drawRibbon(cTrans* context, uEffectEdit& unit, Element& element, const ZeVector4* inner,
                           const ZeVector4* outer, u32 n, u32 first, u32 last, u32 subdivisions, f32 fade,
                           u32 orientation);

    /// "Blur Appear": from off the history is refilled; the old state.
    u8 appear();
    /// "Blur Vanish".
    void vanish();
    /// "Blur Off": the fade drops to 0 at once.
    void off();
    /// "Blur Finish": the blur finishes at its next move.
    void finishBlur() { mIsActive = 0; }

    /// Inner point `i` (0 the newest) and outer point `i` of the history.
    const ZeVector4& getInner(u32 i) const { return mpHistory[i]; }
    const ZeVector4& getOuter(u32 i) const { return mpHistory[mHistoryNum + i]; }

    ZeVector4* mpHistory = nullptr;  // n inner points, then n outer points; "Unit" heap
    u8 mHistoryNum = 0;
    u8 mFillState = 0;  // 0: to be refilled from the current points
    u8 mFirst = 0;      // the drawn span of the history
    u8 mLast = 0;
    u32 mType = 0;
    u32 mOrientation = 0;
    u32 mPointPair = 0;  // 1: corners 2 and 3; 2: corners 0 and 2
    f32 mFade = 0.0f;
    u8 mIsActive = 0;
    u8 mBlurState = BlurOff;

private:
    bool setupBlur(uCoord* owner, u32 synchroFlag, u32 type);
    void stepOwner();
    void stepState();
    void stepHistory();
    bool isEntryEqual(u32 a, u32 b) const;
    static void onAppear(ZeObject* owner, u32);
    static void onVanish(ZeObject* owner, u32);
    static void onOff(ZeObject* owner, u32);
    static void onFinishBlur(ZeObject* owner, u32);
};
