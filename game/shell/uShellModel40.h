#pragma once
// The straight-flying explosive shells: a fixed direction, a speed step, a trail that changes with the
// medium, and a blast on a contact, a hit or the end of the flight time.
#include "cShellResSets.h"
#include "uShellEffectA3.h"
#include "uShellModel.h"

class uShellModel40 : public uShellModel {
    ZE_CLASS(uShellModel40, uShellModel)
public:
    static constexpr u8 kShellTypeNum = 12;
    static constexpr u32 kStepMax = 20;  // integration steps in one frame

    /// One row: the shell's own attack, then its blast.
    struct ParamRow {
        cShellParam mShot;
        cShellA3Param mBlast;
    };
    static const ParamRow kParamTable[kShellTypeNum];
    static const s32 kLifeTable[kShellTypeNum];

    ~uShellModel40() override;

    /// The direct-hit record of shell `type`; a type past the table reads row 0.
    static const cHitParamRecord& getHitRow(u8 type);
    /// The trail, impact and water effects of shell `type`; `keep` for a type past the table.
    static u8 getEffectSetOf(u8 type, u8 keep);

    bool bindResources() override = 0;
    void initRoutine() override;
    void update() override;
    void updateCollision() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// Request `no` of sound slot 3 at `pos`.
    virtual void playHitSe(s32 no, const ZeVector3& pos) = 0;
    virtual void startFlightSe() = 0;
    virtual void stopFlightSe() = 0;

    u8 mEffectSet = 0;
    ZeVector3 mDir;
    f32 mMoveTimer = 0.0f;  // frames of flight left
    f32 mSpeed = 0.0f;      // centimetres a step
    f32 mAcceleration = 0.0f;
    u8 mIsExplosionReq = 0;
    u8 mIsInWater = 0;
    u8 mIsInWaterOld = 0;
    u8 mIsTrailOn = 0;
    f32 mStepTime = 0.0f;  // frame delta summed since the launch
    s32 mStepCount = -1;   // integration steps done
    ZeVector3 mAimPos;     // the creator's aim point

protected:
    /// A member's shell of `type` with unit code 5 / `id` / 0 / type; a failed set-up kills it.
    uShellModel40(u8 id, const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group, u8 type);

    /// The hold on the set, its model and its two sound slots.
    bool bindSet(const cShellResSets& sets, u8 type);
    void playHitSeOf(cResMan* set, s32 no, const ZeVector3& pos);
    void startFlightSeOf(cResMan* set);
    void stopFlightSeOf(cResMan* set);

private:
    cShellResHold mResHold;

    bool setup(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group, u8 type);
    void requestTrail(bool launch);
    void explode(const ZeVector3& at);
    /// The under-water effects at the shell and at the surface above it.
    void splashUnderWater(u32 effect, const ZeVector3& surfaceOffset, bool atSurface);
};
