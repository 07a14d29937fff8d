#pragma once
// The tracer bullet: a fast capsule on a straight line drawn as a short streak of sprites behind it, stopped
// by units and the scene, then shrinking and fading out.
#include "cShellResSets.h"
#include "uShellEffect.h"

class rEffectAnimation;
class rTexture;

class uShellEffect12 : public uShellEffect {
    ZE_CLASS(uShellEffect12, uShellEffect)
public:
    static constexpr u32 kTypeNum = 5;
    static constexpr const char* kStreakTexture = "effect\\hv81\\hv8100_BM";
    static constexpr const char* kStreakAnim = "effect\\hv81\\hv8100";
    static constexpr f32 kFirstStep = 120.0f;  // centimetres of the first frame at delta 1
    enum MoveState : u8 { MoveStart, MoveFlight, MoveFade };

    /// A type-0 bullet at the origin.
    uShellEffect12();
    /// A bullet of `type` from `start` toward `target`; kills itself when the set-up fails (a type past the
    /// table included).
    uShellEffect12(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    /// Lets go of the texture and the animation.
    ~uShellEffect12() override;

    /// The set of types 0-4; false for any other type or a failure.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    static const cShellParam& getRow(u8 type);
    /// ARGB of the streak of `type`; the first colour past the table.
    static u32 getColor(u8 type);

    bool isReady() override;
    bool moveShell() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;
    /// The streak from the position back along the direction.
    void draw(cTrans* context) override;

    MoveState getMoveState() const { return MoveState((getRno() >> 8) & 0xFF); }
    /// Calls `sprite` with each sprite position of the streak from the bullet back; the number placed.
    template <class F>
    u32 forEachSprite(F&& sprite) const;

    rTexture* mpTexture = nullptr;  // one reference each
    rEffectAnimation* mpTexAnim = nullptr;
    f32 mLifeTimer = 0.0f;
    f32 mTrailLength = 0.0f;
    f32 mAlpha = 1.0f;
    ZeVector3 mVelocity;

private:
    bool setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    void setMoveState(MoveState state) { setRno((getRno() & ~0xFF00u) | u32(state) << 8); }
    /// Out of the hit system and fading.
    void startFade();

    cShellResHold mHold;
};

template <class F>
u32 uShellEffect12::forEachSprite(F&& sprite) const {
    // t = 0, s, 2s, ... while t <= 1, counted in whole steps so that rounding adds none.
    const f32 span = mTrailLength * 0.0625f + 1.0f;
    const f32 step = 1.0f / span;
    u32 n = 0;
    for (; f32(n) <= span; ++n)
        sprite(mPos - mDir * (f32(n) * step * mTrailLength));
    return n;
}
