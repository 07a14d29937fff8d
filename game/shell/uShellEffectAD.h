#pragma once
// The creature's arc shot: a constant horizontal speed toward an aim point on the ground with the height on
// a parabola through the start, a raised midpoint and the aim point; the heaviest type flies through units
// and bursts upward on the stage.
#include "ZeMatrix.h"
#include "cShellResSets.h"
#include "uShellEffect.h"

/// A row of the arc shot's table: the shell values and a reserved word.
struct cShellADParam : cShellParam {
    u32 mReserved;
};

class uShellEffectAD : public uShellEffect {
    ZE_CLASS(uShellEffectAD, uShellEffect)
public:
    static constexpr u8 kTypeNum = 4;
    static constexpr u8 kBurstType = 3;
    static constexpr u32 kUnitHitEffect = 0x0300001B;
    static constexpr u32 kStageHitEffect = 0x040000E1;
    static constexpr f32 kScatter = 300.0f;

    /// A type-0 shot from the origin at the origin, height factor 1, speed 0, no scatter.
    uShellEffectAD();
    /// A shot of `type` from `start` toward `aim` at horizontal `speed`, the arc raised by `height` times
    /// half the run; kills itself when the set-up fails (a type past the table included).
    uShellEffectAD(const ZeVector3& start, const ZeVector3& aim, f32 height, f32 speed, u8 isScatter,
                   cUnit* owner, cUnit* group, u8 type);
    /// Stops the flight sound.
    ~uShellEffectAD() override;

    /// The type's set (type 3 also the upward burst's); types past the table answer true and load nothing.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    /// The scatter of `aim` for the two draws at `difficulty`: the low four bits of `first` above the
    /// difficulty's threshold move it by 300 toward `second` mod 360 degrees.
    static ZeVector3 scatterAim(const ZeVector3& aim, u32 first, u32 second, u32 difficulty);

    bool isReady() override;
    bool moveShell() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// Fits the height curve from `start` through the midpoint raised by |height| (0 counts as 1) times half
    /// the run to `aim`.
    void fitArc(const ZeVector3& start, const ZeVector3& aim, f32 height);
    /// The curve's height over the ground point of `pos`.
    f32 getArcHeight(const ZeVector3& pos) const;

    f32 mMoveTimer = 0.0f;
    ZeMatrix mArcMtx = ZeMatrix::identity();
    ZeVector3 mVelocity;  // a frame's horizontal travel at step 1
    f32 mArcA = 0.0f;
    f32 mArcB = 0.0f;
    f32 mArcC = 0.0f;
    cResMan* mpResSet = nullptr;  // not owned

private:
    bool setup(const ZeVector3& start, ZeVector3 aim, f32 height, f32 speed, u8 isScatter, cUnit* owner,
               cUnit* group, u8 type);
    /// Distance along the flight from the start.
    f32 arcDistance(const ZeVector3& pos) const;
    rSoundRequest* getSound(u32 slot) const;
    void stopFlightSound();

    cShellResHold mHold;
};
