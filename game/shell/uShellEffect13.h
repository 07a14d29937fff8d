#pragma once
// The beam shell: a straight beam whose head shoots out from the muzzle while its tail stays there, until it
// reaches its length or strikes something; it then holds, and retracts toward its head (type 0) or fades
// (type 1). Its capsule spans the beam from tail to head.
#include "cShellResSets.h"
#include "uShellEffect.h"

class rEffectAnimation;
class rTexture;

/// The sprites of a beam style.
struct cBeamStyleParam {
    f32 mFadeRate;  // alpha a frame, not scaled by the frame time
    u32 mUnused;
    u8 mAnimNo;
    f32 mSpriteSize;
    f32 mSpacing;  // sprites per unit of length
};

class uShellEffect13 : public uShellEffect {
    ZE_CLASS(uShellEffect13, uShellEffect)
public:
    static constexpr u32 kTypeNum = 2;
    static constexpr f32 kMaxLength = 20000.0f;
    static constexpr u32 kSpriteMax = 4001;
    enum MoveState : u8 { MoveStart, MoveExtend, MoveHold, MoveFade };

    /// A type-0 beam at the origin.
    uShellEffect13();
    /// A beam of `type` from `start` toward `target`; kills itself when the set-up fails (a type past the
    /// table, a missing texture or animation included).
    uShellEffect13(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    /// Lets go of the texture and the animation.
    ~uShellEffect13() override;

    /// The type's set; true and nothing loaded for a type past the table.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    static const cShellParam& getRow(u8 type);
    static const cBeamStyleParam& getStyleRow(u8 style);
    /// ARGB of colour `index`; the first colour past the table.
    static u32 getColor(u8 index);

    bool isReady() override;
    bool moveShell() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    /// The unit hook with the scene normal and no unit.
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;
    /// The sprite row from the head back over the length.
    void draw(cTrans* context) override;

    MoveState getMoveState() const { return MoveState((getRno() >> 8) & 0xFF); }
    /// The end that stays at the muzzle.
    ZeVector3 getTail() const { return mPos - mDir * mBeamLength; }
    /// Calls `sprite` with each sprite position from the head back, at most `kSpriteMax`; the number placed.
    template <class F>
    u32 forEachSprite(F&& sprite) const;

    rTexture* mpTexture = nullptr;  // one reference each
    rEffectAnimation* mpTexAnim = nullptr;
    u8 mStyle = 0;
    u8 mColorNo = 0;
    f32 mLifeTimer = 0.0f;
    f32 mBeamLength = 0.0f;
    f32 mAlpha = 1.0f;
    ZeVector3 mVelocity;
    f32 mHoldTimer = 0.0f;
    f32 mFadeWait = 0.0f;

private:
    bool setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    void setMoveState(MoveState state) { setRno((getRno() & ~0xFF00u) | u32(state) << 8); }
    /// The capsule from the tail to the head.
    void spanNode();

    cShellResHold mHold;
};

template <class F>
u32 uShellEffect13::forEachSprite(F&& sprite) const {
    // t = 0, s, 2s, ... while t <= 1, counted in whole steps so that rounding adds none.
    const f32 span = getStyleRow(mStyle).mSpacing * mBeamLength + 1.0f;
    const f32 step = 1.0f / span;
    u32 n = 0;
    for (; f32(n) <= span && n < kSpriteMax; ++n)
        sprite(mPos - mDir * (f32(n) * step * mBeamLength));
    return n;
}
