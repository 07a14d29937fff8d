#pragma once
// The split shot: it flies out on a slightly falling path and bursts into fragments at its range or where
// it strikes, fanned around its flight, the surface met or the vertical.
#include "uShellEffect.h"
#include "uShellModel.h"

class uShellModel06 : public uShellModel {
    ZE_CLASS(uShellModel06, uShellModel)
public:
    static constexpr u8 kModelId = 6;
    static constexpr u32 kTypeNum = 5;
    static constexpr u32 kSplitMax = 5;
    static constexpr u32 kGravitySteps = 20;  // at most a frame
    static constexpr u32 kBurstEffect = 0x0200003D;
    static const cShellParam kParamTable[kTypeNum];
    static const f32 kElevation[kSplitMax];  // radians, per fragment

    /// A type-0 shell at the origin that splits nowhere.
    uShellModel06();
    /// A shell of `type` from `start` toward 150 above `target` that splits at the horizontal `range` into
    /// `count` fragments (1-5, else 5) of `mode`, tilted `spread` degrees more; a type past the table kills
    /// it.
    uShellModel06(const ZeVector3& start, const ZeVector3& target, f32 range, u8 mode, u32 count, f32 spread,
                  cUnit* owner, cUnit* group, u8 type);
    ~uShellModel06() override;

    /// The type's set with the fragments' and the water burst's; false for a type past the table.
    /// The steps of a request: the type's own set, the fragments' set, the water burst's.
    static constexpr u8 kTakenSet = 1;
    static constexpr u8 kTakenFragment = 2;
    static constexpr u8 kTakenAll = 3;

    /// `taken` counts the steps the request made, also when it fails part way.
    static bool requestResources(u8 type, u8* taken = nullptr);
    /// Releases the first `taken` steps of a request.
    static void releaseResources(u8 type, u8 taken = kTakenAll);

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void runMode() override { runShellMode(); }
    void modeAction() override;
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// The fragments, the effect and the sounds of the burst one launch step behind the shell.
    void burst();
    /// The gravity steps this frame's update takes.
    u32 pendingSteps() const;

    f32 mMoveTimer = 0.0f;
    f32 mSplitRange = 0.0f;   // horizontal distance from the start
    f32 mSplitSpread = 0.0f;  // radians
    ZeVector3 mLaunchSpd;
    ZeVector3 mSplitVec{0.0f, 1.0f, 0.0f};
    ZeVector3 mDir;
    u32 mSplitRand[kSplitMax] = {};
    u32 mSplitNum = kSplitMax;
    u8 mSplitMode = 0;
    u8 mIsInWater = 0;
    u8 mIsInWaterOld = 0;
    u8 mIsTrailOn = 0;
    f32 mStepTime = 0.0f;  // frame delta summed since the launch
    s32 mStepCount = -1;   // gravity steps done

private:
    bool setup(const ZeVector3& start, const ZeVector3& target, f32 range, u8 mode, u32 count, f32 spread,
               cUnit* owner, cUnit* group, u8 type);
    void actBurst(bool isContact);
    void requestTrail();
    void spawnWaterBurst(const ZeVector3& pos);
    /// A fragment of `type` from `from` along `dir`; null when out of memory.
    class uShellModel03* throwFragment(const ZeVector3& from, const ZeVector3& dir, u8 type);

    u8 mResTaken = 0;  // the steps `bindResources`'s request made
};
