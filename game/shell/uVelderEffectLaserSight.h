#pragma once
// The aiming laser of a character's weapon: a line from the start point to the end point its owner gives
// every frame, with the effect set placed at the start and turned along the beam.
#include "uVelderEffectEdit.h"

class uCharacter;

class uVelderEffectLaserSight : public uVelderEffectEdit {
    ZE_CLASS(uVelderEffectLaserSight, uVelderEffectEdit)
public:
    static constexpr const char* kSetPath = "effect\\sl_WP\\wp__00";
    /// The length of the fading end of a beam that hits nothing.
    static constexpr f32 kFadeLength = 50.0f;
    static constexpr u32 kSegmentMax = 1000;

    uVelderEffectLaserSight() = default;
    /// Kills itself when the effect set is missing.
    uVelderEffectLaserSight(uCharacter* owner, u32 synchroFlag);

    void registerProperties(ZePropertyList& list) override;
    void draw(cTrans* context) override;
    /// False without a live owner or once the owner's synchro mask shares no bit with the sight's.
    bool updatePosition() override;
    /// The owner's beam points and hit.
    void fetchForce() override;

    /// The beam's line strips from the end to the start, each as (from, from colour, to, to colour).
    template <class Emit>
    static void forEachStrip(const ZeVector3& start, const ZeVector3& end, bool hit, u32 color,
                             f32 divideDist, Emit&& emit);

    uCharacter* mpChar = nullptr;
    ZeVector3 mEndPos = {0.0f, 0.0f, 200.0f};
    u32 mLaserColor = 0x00FFFFFF;
    f32 mDivideDist = 200.0f;
    bool mHitFlag = false;

private:
    const ZeVector3& getStartPos() const { return mPos; }
    void setStartPos(const ZeVector3& pos) { mPos = pos; }
    const ZeVector3& getEndPos() const { return mEndPos; }
    void setEndPos(const ZeVector3& pos) { mEndPos = pos; }
};

template <class Emit>
void uVelderEffectLaserSight::forEachStrip(const ZeVector3& start, const ZeVector3& end, bool hit, u32 color,
                                           f32 divideDist, Emit&& emit) {
    f32 remain = length(start - end);
    ZeVector3 from = end;
    if (!hit) {
        const f32 fade = remain < kFadeLength ? remain : kFadeLength;
        ZeVector3 back = start - end;
        if (remain >= 1.1920929e-7f)
            back = back * (1.0f / remain);
        from = end + back * fade;
        if (fade > 0.0f)
            emit(end, 0u, from, color);
        remain -= fade;
    }
    if (remain <= 0.0f)
        return;
    // A divide distance of 0 or less draws the solid part as one strip.
    const f32 count = divideDist > 0.0f ? remain / divideDist : 0.0f;
    const u32 n = count >= f32(kSegmentMax) ? kSegmentMax : u32(count);
    if (n == 0) {
        emit(from, color, start, color);
        return;
    }
    ZeVector3 previous = from;
    for (u32 i = 1; i <= n; ++i) {
        const f32 t = f32(i) / f32(n);
        const ZeVector3 next = i == n ? start : from * (1.0f - t) + start * t;
        emit(previous, color, next, color);
        previous = next;
    }
}
