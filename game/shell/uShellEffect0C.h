#pragma once
// The muzzle laser: a continuous beam from a joint of its attach unit while that unit keeps a synchro bit,
// reaching a fixed distance or the first static surface, striking what it crosses every 10 frames, with a
// glow where it meets a surface and the beam drawn from an entry of the glow's list.
#include "cShellResSets.h"
#include "uShellEffect.h"

class rEffectAnimation;
class rTexture;

class uShellEffect0C : public uShellEffect {
    ZE_CLASS(uShellEffect0C, uShellEffect)
public:
    static constexpr u32 kTypeNum = 2;
    static constexpr u32 kVariantNum = kTypeNum;
    static constexpr f32 kRehitTime = 10.0f;  // frames between attack ids
    static constexpr u32 kAttrMask = 0x63000;

    /// A type-1 laser fixed in world space at the origin along +Z.
    uShellEffect0C();
    /// A laser of `type` from joint `joint` of `attach`, at `offset` (the joint's origin when null) along
    /// `direction` in the joint's space, alive while `attach` shares a bit of `synchro`; kills itself when
    /// the set-up fails.
    uShellEffect0C(cUnit* attach, s32 joint, const ZeVector3* offset, const ZeVector3& direction,
                   cUnit* owner, cUnit* group, u32 synchro, u8 type);
    /// Lets go of the beam's animation and texture and stops the loop sound.
    ~uShellEffect0C() override;

    /// The type's set; true and nothing loaded for another type.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    static const cShellParam& getRow(u8 type);

    void registerProperties(ZePropertyList& list) override;
    /// The base's, then an attach unit that is neither created nor alive is dropped.
    void move3() override;
    /// The glow, then the beam while firing.
    void draw(cTrans* context) override;
    void fetchForce() override;
    bool isReady() override;
    bool moveShell() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;

    /// Places the muzzle and the laser's end for this frame; true when it meets a surface, with `normal`
    /// the surface's (else the reversed direction).
    bool aimLaser(ZeVector3& normal);
    /// Ended: cut and no longer firing.
    bool isEnded() const { return (getRno() >> 8 & 0xFF) != 0; }
    bool isGlowShown() const { return (getRno() >> 16 & 0xFF) != 0; }
    /// Calls `sprite` with each sprite position of the beam from the muzzle; the number placed, 0 when
    /// the sprites of `spacing` would not fit.
    template <class F>
    u32 forEachSprite(f32 spacing, F&& sprite) const;

    cUnit* mpAttachUnit = nullptr;  // not owned
    u32 mAttachJoint = 0;
    ZeVector3 mMuzzleOfs;  // the joint's space
    ZeVector3 mMuzzleDir;  // the joint's space
    ZeVector3 mMuzzlePos;
    ZeVector3 mLaserPos;
    f32 mRehitTimer = 0.0f;
    rTexture* mpLaserTexture = nullptr;  // one reference each
    rEffectAnimation* mpLaserAnim = nullptr;
    u32 mBeamEntry = 0;

private:
    bool setup(cUnit* attach, s32 joint, const ZeVector3& offset, const ZeVector3& direction, cUnit* owner,
               cUnit* group, u32 synchro, u8 type);
    /// The beam entry's animation and texture; false when either is missing.
    bool takeBeamLook();
    void setEnded() { setRno(getRno() | 0x00000100u); }
    void setGlowShown(bool on) { setRno((getRno() & ~0x00FF0000u) | (on ? 0x00010000u : 0u)); }
    void dropDeadAttach();
    /// Whether the attach unit still holds the laser; drops it when not.
    bool checkAttach();
    rSoundRequest* loopSound(s32& number) const;
    void stopLoopSound();

    cShellResHold mHold;
};

template <class F>
u32 uShellEffect0C::forEachSprite(f32 spacing, F&& sprite) const {
    const f32 reach = length(mLaserPos - mMuzzlePos);
    if (reach <= 0.0f)
        return 0;
    const f32 s = spacing / reach;
    if (s >= 1.0f || s <= 0.0f)
        return 0;
    // t = 0, s, 2s, ... while t <= 1, counted in whole steps so that rounding adds none.
    u32 n = 0;
    for (; f32(n) * s <= 1.0f; ++n) {
        const f32 t = f32(n) * s;
        sprite(mMuzzlePos * (1.0f - t) + mLaserPos * t);
    }
    return n;
}
