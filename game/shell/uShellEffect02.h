#pragma once
// The energy beam: a bar of sprites whose head flies straight while the bar grows to its length, passing
// through units and stopped by the scene, then shrinking toward its head and fading.
#include "cShellResSets.h"
#include "uShellEffect.h"

class rEffectAnimation;
class rTexture;

/// The sprites of a beam size.
struct cBeamSizeParam {
    f32 mFadeRate;
    u32 mGrowTime;  // frames
    u8 mAnimNo;
    f32 mSpriteSize;
    f32 mDensity;  // sprites per unit of length
};

class uShellEffect02 : public uShellEffect {
    ZE_CLASS(uShellEffect02, uShellEffect)
public:
    static constexpr u32 kTypeNum = 28;
    static constexpr const char* kBeamTexture = "effect\\hv81\\hv8100_BM";
    static constexpr const char* kBeamAnim = "effect\\hv81\\hv8100";
    static constexpr u32 kSpriteMax = 2001;
    enum BeamState : u8 { BeamStart, BeamFlight, BeamEnd };

    /// A type-0 beam from the origin along +Z.
    uShellEffect02();
    /// A beam of `type` from `start` toward `target`; kills itself when the set-up fails (a type past the
    /// table included).
    uShellEffect02(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    /// Stops the loop sounds and lets go of the texture and the animation.
    ~uShellEffect02() override;

    /// The type's group set; true and nothing loaded for a type without one.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    static const cShellParam& getRow(u8 type);
    static const cBeamSizeParam& getSizeRow(u8 size);
    /// ARGB of colour `index`; the first colour past the table.
    static u32 getColor(u8 index);

    bool isReady() override;
    bool moveShell() override;
    /// The base's; type 27 stops at any hit; the battle system's shot record while flying offline.
    void move3() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;
    /// The sprite bar from the head back over the length.
    void draw(cTrans* context) override;

    /// Calls `sprite` with each sprite position of the bar from the head back, at most `kSpriteMax`; the
    /// number placed.
    template <class F>
    u32 forEachSprite(F&& sprite) const;
    u32 getSpriteNum() const {
        return forEachSprite([](const ZeVector3&) {});
    }

    rTexture* mpBeamTexture = nullptr;  // one reference each
    rEffectAnimation* mpBeamAnim = nullptr;
    u8 mBeamSize = 0;
    u8 mBeamColor = 0;
    f32 mMoveTimer = 0.0f;
    f32 mLength = 0.0f;
    f32 mFade = 1.0f;
    f32 mGrowTimer = 0.0f;
    cResMan* mpResSet = nullptr;  // the type's group set; not owned
    u8 mBeamState = BeamStart;

private:
    bool setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    /// Head to `pos` with the tail kept, out of the hit system, ending.
    void stopAt(const ZeVector3& pos);
    /// The loop sound's number, or -1 for types without one.
    s32 getLoopSound() const;
    void startLoopSound();
    void stopLoopSound();

    cShellResHold mHold;
};

template <class F>
u32 uShellEffect02::forEachSprite(F&& sprite) const {
    // Steps of 1 / (density x length + 1) from the head: density x length + 1 sprites, the tail's own left
    // out, counted in whole steps so that rounding adds none.
    const f32 span = getSizeRow(mBeamSize).mDensity * mLength + 1.0f;
    const f32 step = 1.0f / span;
    u32 n = 0;
    for (; f32(n) < span && n < kSpriteMax; ++n)
        sprite(mPos - mDir * (f32(n) * step * mLength));
    return n;
}
