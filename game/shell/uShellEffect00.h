#pragma once
// The main bullet of the game's guns: a straight shot of one shell type toward a target, either flying at
// its row's speed or covering the distance in a fixed number of frames, drawn as short trail effects and
// answering its hits with impact effects and sounds by type and material.
#include "cShellResSets.h"
#include "uShellEffect.h"

class rEffectSetDataList;

class uShellEffect00 : public uShellEffect {
    ZE_CLASS(uShellEffect00, uShellEffect)
public:
    static constexpr u32 kTypeNum = 31;

    /// A type-0 shot from the origin toward (0, 0, 1000) with `mMoveTimer` 30.
    uShellEffect00();
    /// A bullet of `type` from `start` toward `target`, fired by `owner`, never striking `group`'s nodes;
    /// kills itself when the set-up fails (a type past the table included).
    uShellEffect00(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);

    /// The type's group set; true and nothing loaded for a type without one.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    /// The resource group of `type`; -1 for the types without one.
    static s32 getTypeGroup(u8 type);
    static const cShellParam& getRow(u8 type);

    /// The group set and its sound slots.
    bool isReady() override;
    bool moveShell() override;
    /// The base's, then the trail of the last segment and its water crossing.
    void move3() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// The trail list of `kind` (one reference, or null), its group number and its step.
    struct Trail {
        rEffectSetDataList* mpList;
        s32 mGroupNo;
        f32 mStep;
    };
    Trail getTrailEffect(u32 kind, bool underWater) const;
    /// Trail effects from `a` toward `b`, spread and spaced by the trail step.
    void placeTrail(const ZeVector3& a, const ZeVector3& b);
    void placeHitTrail(const ZeVector3& pos) { placeTrail(mFirePos, pos); }
    /// The kind-4 water splash of the type.
    u32 getWaterEffectId() const;

    f32 mMoveTimer = 0.0f;  // frames left
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
    f32 mTrailStep = 0.0f;  // the first step's speed and the trail spacing
    u32 mTrailClass = 1;
    bool mIsLocalShot = false;
    bool mIsInstant = false;
    u32 mTrailMax = 0;        // trail effects per segment
    f32 mTrailSpread = 0.0f;  // radians
    ZeVector3 mFirePos;       // an instant bullet's trail starts here
    ZeVector3 mTargetPos;     // what the shooter aimed at
    ZeVector3 mPrevPos;
    u32 mTrailKind = 0;
    ZeVector3 mTrailEnd;
    ZeVector3 mTrailStart;
    bool mIsTrailDrawn = false;
    f32 mTrailTimer = 1.0f;
    bool mIsFirstStepDone = false;

private:
    bool setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    /// 0 for the pistol-like families, 1 for the rifle-like ones.
    u32 getSplashFamily() const;
    void playGroupSound(s32 no, const ZeVector3& pos);
    void splashCrossing(const ZeVector3& from, const ZeVector3& to, bool below);

    cShellResHold mHold;
};
