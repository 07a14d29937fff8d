#pragma once
// The stage object: the character family of group 6, its shake, fade and network object data, and the
// spawners of energy pick-ups.
#include "ZeVector.h"
#include "uCharacter.h"

#include <atomic>

/// A stage object's initial values, one static record per class.
struct uOmInitParam {
    s16 mLife;
    s16 mEnergy;
    u8 mAnchorReaction;
    s32 mDestructionLevel;  // the attack kinds that can damage the object
    s32 mMaterial;          // the physics material word
    s16 mScore;
};

class uOm : public uCharacter {
    ZE_CLASS(uOm, uCharacter)
public:
    /// Shake kinds of `startQuake`.
    enum QuakeKind : u8 { QuakeAngle = 0, QuakePosition = 1, QuakeBoth = 2 };
    static constexpr u32 kReceiveWordNum = 4;
    static constexpr u32 kDataWordNum = 5;  // the words of an object-data block
    static constexpr u32 kSubCodeState = 3;
    static constexpr u32 kMissionWordBroken = 10;
    static constexpr u32 kUserWorkBrokenEvent = 9;

    /// One spawner call. Until the pick-up object exists the spawners record their calls here.
    struct SpawnCall {
        ZeVector3 mPosition;
        ZeVector3 mVelocity;
        u32 mAmount = 0;
        u32 mCount = 0;  // pick-ups the amount is split into; 1 for a single one
        u16 mLifetime = 0;
        bool mIsSpecial = false;
    };
    static constexpr u32 kSpawnLogMax = 16;
    static constexpr u16 kPickupLifetime = 600;  // frames

    uOm() = default;
    ~uOm() override = default;

    /// Routine 0 of every stage object: the character's set-up, no vertical motion, the screen adjust off
    /// while `mKind` is set, the angles cached for the shake; routine 1 from the next frame.
    void initRoutine() override;
    /// The pending request, the mode's handler and the shake; in mode 4 the object is broken and raises
    /// the mission event its user word 9 names.
    void update() override;
    /// Damage counts only while `mKind` is clear.
    f32 filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other, f32 damage) override;

    /// Life, energy, anchor reaction, destruction level, material and award from `param`.
    void setInitParam(const uOmInitParam* param);
    /// Shakes for `frames` by `size`: degrees for kind 0, position for kind 1, both for kind 2.
    void startQuake(f32 frames, const ZeVector3* size, u8 kind);
    /// One frame of the shake, alternating its sign.
    void updateQuake();
    /// Multiplies the fade factor by `factor`.
    void scaleTransparency(f32 factor);
    /// 1 makes the object take part in network sync.
    void setNetFlag(u8 flag) { mNetFlag = flag; }
    /// A block of object data for this object: sub-code 3 keeps its first four words until the brain reads
    /// them.
    virtual void receiveObjectData(u32 subCode, const u32* words);

    /// One energy pick-up worth `amount`; true when it was made.
    static bool spawnPickup(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u16 lifetime,
                            bool special);
    /// `amount` shared among `count` pick-ups living 600 frames; false for an amount of 0.
    static bool spawnPickups(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u32 count);

    /// The calls recorded since the last `clearSpawnLog` (at most kSpawnLogMax are kept).
    static u32 getSpawnLogNum();
    static const SpawnCall& getSpawnCall(u32 index) { return sSpawnLog[index]; }
    static void clearSpawnLog() { sSpawnLogNum = 0; }

    u8 mAnchorReaction = 0;
    u32 mDestructionLevel = 0;
    ZeVector3 mInitAng;  // the angles the shake starts from
    ZeVector3 mQuakeSize;
    s32 mQuakeTimer = 0;
    s32 mQuakeMaxTimer = 0;
    u8 mQuakeFlag = 0;  // the kind, with the alternating sign in bit 7
    f32 mOmTransparency = 1.0f;
    u32 mGITK = 0;  // the class id, for the classes that keep it
    u32 mReceiveData[kReceiveWordNum] = {};
    u8 mReceiveFlag = 0;  // 1: a block arrived
    u8 mNetFlag = 0;      // 1: the object takes part in network sync
    u8 mIsBroken = 0;
    s16 mScoreValue = 0;

private:
    static void record(const SpawnCall& call);

    static SpawnCall sSpawnLog[kSpawnLogMax];
    static std::atomic<u32> sSpawnLogNum;  // spawners run on the job threads of parallel lines
};
