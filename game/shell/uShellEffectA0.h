#pragma once
// The creature's breath: an effect on a creature's joint whose chain elements stream particles, with a
// chain of capsule attack nodes laid through the sampled particles every frame; particles that reach a
// struck body die there.
#include "cShellResSets.h"
#include "uShellEffect.h"

class uShellEffectA0 : public uShellEffect {
    ZE_CLASS(uShellEffectA0, uShellEffect)
public:
    static constexpr u8 kTypeNum = 9;
    static constexpr u8 kWaveType = 8;
    /// `mIsAttackEnd` in the routine word: the chain's hits are over.
    static constexpr u32 kAttackEnd = 0x00010000;
    static constexpr s32 kHitSound = 5;
    static constexpr f32 kWaveWait = 14.0f;
    static constexpr f32 kWaveDone = 100000.0f;
    static constexpr f32 kBurstInterval = 20.0f;

    /// One row of the chain table.
    struct ChainRow {
        u32 mNodeNum;
        u32 mSpacing;    // particles skipped between samples
        u32 mHitFrames;  // frames the hits last after the creature lets go
    };
    static const ChainRow kChainRows[kTypeNum];
    static const cHitParam::Param kHitRows[kTypeNum];

    /// Type 0 without a parent at the origin along +Z, mask 0.
    uShellEffectA0();
    /// A breath of `type` on joint `jointNo` of `parent`; kills itself when the set-up fails (a type past
    /// the tables included).
    uShellEffectA0(cUnit* parent, s32 jointNo, const ZeVector3* pos, const ZeVector3* dir, u32 synchroMask,
                   u8 type);

    static bool requestResources(u8 type);
    static void releaseResources(u8 type);

    void registerProperties(ZePropertyList& list) override;
    /// The counting of the hit frames after the creature lets go, and the aim kept in world space.
    void fetchForce() override;
    /// The engine's move; a particle inside a body struck in the last pass dies.
    u32 moveFree(const Element& element, Particle& particle, bool update) override;
    u32 moveFalling(const Element& element, Particle& particle, bool update) override;
    bool isReady() override;
    /// The chain through the sampled particles, then the ground bursts of types 4 to 7.
    bool moveLate() override;
    /// The base's, then the forward probe of types 4 and 6.
    void dispatchHit() override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// Aims the effect at `point` in world space.
    void setTargetPos(const ZeVector3& point);
    ZeVector3 getTargetPos() const { return mTargetPos; }
    bool isAttackEnd() const { return (getRno() & kAttackEnd) != 0; }
    /// The chain row of the shell's type.
    const ChainRow& getChainRow() const { return kChainRows[mShellType < kTypeNum ? mShellType : 0]; }

    f32 mSpawnWait = 0.0f;
    ZeVector3 mTargetPos;
    bool mIsAimed = false;
    bool mIsBurstStop = false;
    f32 mBurstWait = 0.0f;
    f32 mAttackFrame = 0.0f;

private:
    bool setup(cUnit* parent, s32 jointNo, const ZeVector3* pos, const ZeVector3* dir, u32 synchroMask,
               u8 type);
    void setAttackEnd() { setRno(getRno() | kAttackEnd); }
    /// Drops the joint tie of the direction: a world direction from now on.
    void holdWorldDirection();
    /// Whether `pos` lies in a body that a node struck in the last pass.
    bool isInStruckBody(const ZeVector3& pos) const;
    void groundBurst();

    cShellResHold mHold;
};
