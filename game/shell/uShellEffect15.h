#pragma once
// The energy blade of a mech or an actor model: an effect on the parent showing the blade and its blur,
// driven by the parent's request flags every frame, with ten capsule attack nodes that sweep with the
// blade between its last two positions.
#include "cShellResSets.h"
#include "uShellEffect.h"

class uShellEffect15 : public uShellEffect {
    ZE_CLASS(uShellEffect15, uShellEffect)
public:
    static constexpr u32 kTypeNum = 7;  // 0-1 the blade mech's, 2-6 model 42's
    static constexpr u32 kStyleNum = 4;
    static constexpr u32 kNodeNum = 10;
    static constexpr u8 kSweepNum = 10;
    static constexpr f32 kMinLength = 500.0f;
    static constexpr f32 kFadeStep = 0.2f;
    enum BladeState : u8 { BladeOff, BladeAppearing, BladeShown, BladeVanishing, BladeFinished };
    enum BlurState : u8 { BlurOff, BlurAppearing, BlurShown, BlurVanishing };

    /// A type-0 blade without a parent.
    uShellEffect15();
    /// The blade of `type` on `parent`, alive while the parent shares a bit of `synchro`; kills itself
    /// when the set-up fails (a type past the table included).
    uShellEffect15(cUnit* parent, u32 synchro, u8 type);
    /// Gives the sweep history back.
    ~uShellEffect15() override;

    /// Types 0-1 share one set, 2-6 another; true and nothing loaded for another type.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    static const cShellParam& getRow(u8 style);
    /// The request entry of a `uRg07` or `uRg42` parent that `type` follows; -1 for none.
    static s32 getMechEntry(u8 type, bool largeMech);

    void registerProperties(ZePropertyList& list) override;
    /// A style asked for this frame is applied to every node, then the base's.
    void move3() override;
    /// The blade and the blur from the sweep history.
    void draw(cTrans* context) override;
    bool isReady() override;
    /// The parent's requests, then the fades; always true.
    bool moveShell() override;
    /// The blade line, the sweep history and the ten nodes; always true.
    bool moveLate() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    void bladeAppear();
    void bladeVanish();
    void bladeOff();
    void bladeFinish() { mIsBladeAlive = 0; }
    void blurAppear();
    void blurVanish();
    void blurOff();
    f32 getBladeLength() const { return mBladeLength; }
    /// Never below 500.
    void setBladeLength(f32 length);

    BladeState getBladeState() const { return BladeState(getRno() >> 16 & 0xFF); }
    BlurState getBlurState() const { return BlurState(getRno() >> 24 & 0xFF); }
    /// Base point `i` (0 the newest) and tip point `i` of the sweep history.
    ZeVector4& base(u32 i) const { return mpSweep[i]; }
    ZeVector4& tip(u32 i) const { return mpSweep[mSweepNum + i]; }

    ZeVector4* mpSweep = nullptr;  // mSweepNum base points, then mSweepNum tip points; "Unit" heap
    u8 mSweepNum = 0;
    u8 mSweepCnt = 0;
    u8 mSweepStart = 0;
    u8 mSweepEnd = 0;
    u8 mBladeType = 0;
    u8 mBladeTypeReq = 0;
    u8 mIsBladeAlive = 0;
    u8 mIsHitFx = 0;
    f32 mBladeLength = kMinLength;  // centimetres
    f32 mBladeAlpha = 0.0f;
    f32 mBlurAlpha = 0.0f;

private:
    bool setup(cUnit* parent, u32 synchro, u8 type);
    void setBladeState(BladeState state) { setRno((getRno() & ~0x00FF0000u) | u32(state) << 16); }
    void setBlurState(BlurState state) { setRno((getRno() & ~0xFF000000u) | u32(state) << 24); }
    /// Reads and clears the parent's requests of this blade.
    void takeRequests(cUnit& parent);
    void applyRequests(bool appear, bool off, bool blurOn, bool blurOff, f32 length);
    void setEntries(bool on);
    /// The blade's base and tip this frame, the strip's second point moved out to the blade's length; the
    /// newest history entries when the effect shows none.
    void getBladeLine(ZeVector3& base, ZeVector3& tip);
    void placeNodes(const ZeVector3& base, const ZeVector3& tip);
    /// The first element alone, its strip's colours faded by the blade's alpha.
    void drawBlade(cTrans* context, cEffectRenderer& renderer, const cEffectRenderer::View& view);
    bool isSweepEqual(u32 a, u32 b) const;
    void playHitSound(const ZeVector3& pos);
    static void onBladeAppear(ZeObject* owner, u32);
    static void onBladeVanish(ZeObject* owner, u32);
    static void onBladeOff(ZeObject* owner, u32);
    static void onBladeFinish(ZeObject* owner, u32);
    static void onBlurAppear(ZeObject* owner, u32);
    static void onBlurVanish(ZeObject* owner, u32);
    static void onBlurOff(ZeObject* owner, u32);

    cShellResHold mHold;
};
