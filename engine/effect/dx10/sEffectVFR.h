#pragma once
// The effect system of the frame-rate-free effect units and the 2D effect units: the common part with a
// kill-number range that ends groups of units, their factories, and a radial-blur request driven by
// effect-list unit records.
#if ZE_DX10
#include "sEffectBase.h"

class sEffectVFR : public sEffectBase {
    ZE_CLASS(sEffectVFR, sEffectBase)
public:
    sEffectVFR();
    ~sEffectVFR() override;

    /// "Effect Control" with the kill range, then the common entries.
    void registerProperties(ZePropertyList& list) override;
    void cleanup() override;
    void move() override;

    /// A unit of the class named "uEffectVFR" (or "uEffect2D") from its factory; null while no such class
    /// is registered or the heap refuses.
    virtual cUnit* createEffectVFR();
    virtual cUnit* createEffect2D();

    // The radial-blur entry points, under the system lock; a record whose disable byte is set takes no
    // part. True when they took effect.
    bool requestRadialBlur(const ZeByteSpan& record, cUnit* owner, uintptr_t key0, uintptr_t key1);
    bool cancelRadialBlur(const ZeByteSpan& record, cUnit* owner, uintptr_t key0, uintptr_t key1);
    bool updateRadialBlur(const ZeByteSpan& record, cUnit* owner, uintptr_t key0, uintptr_t key1,
                          const ZeVector3& pos, f32 strength);

    u32 getKillNoMin() const { return mKillNoMin; }
    u32 getKillNoMax() const { return mKillNoMax; }
    /// Values outside 1-65535 are ignored; the range stays ordered.
    void setKillNoMin(u32 value);
    void setKillNoMax(u32 value);
    RadialBlurRequest& getRadialBlur() { return mRadialBlur; }
    /// The random series a unit draws from: the system's event series with `event`, else its own; the
    /// global one without a system.
    static ZeRandom& unitRandom(bool event);

    static sEffectVFR* spInstance;

private:
    u16 mKillNoMin = 1;
    u16 mKillNoMax = 1;
    RadialBlurRequest mRadialBlur;
};
#endif
