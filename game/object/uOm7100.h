#pragma once
// The capture posts: hits by one side push the occupation level toward that side's end, the other side's
// push it back; a completed capture turns the flag, lights the owner's effect and pays the side out.
#include "cResMan.h"
#include "uOmBases.h"

class uOm7100 : public uOm71XX {
    ZE_CLASS(uOm7100, uOm71XX)
public:
    static constexpr s32 kLevelNeutral = 80;
    static constexpr s32 kLevelFull = 160;
    static constexpr s32 kLevelStep = 16;
    static constexpr s32 kNoPlayer = -1;
    static constexpr u32 kPostNumMax = 32;  // post numbers name a bit of the data-box word
    static constexpr u32 kSubCodeHit = 1;
    static constexpr u32 kMessageCaptured = 26;
    static constexpr u32 kMessageLost = 27;
    static constexpr s32 kWarPotentialStep = 500;
    static constexpr s32 kWarPotentialMax = 160000;
    // User words of the object-set record.
    static constexpr u32 kWorkEnergy = 0;
    static constexpr u32 kWorkPostNo = 1;
    static constexpr u32 kWorkTurnFrames = 2;
    static constexpr u32 kWorkStartSide = 3;

    uOm7100();
    ~uOm7100() override;

    /// The group "Om7100", then the `uOm` pages.
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    /// The level toward the destination with its tones, the capture payout, the state effects and the
    /// synchro bits.
    void update() override;
    /// One hit frame: the hit count, a level step when it runs out; the post never breaks.
    void modeHandler3() override;
    /// The flag's rotor turns while the post is captured.
    void afterJointUpdate() override;
    /// Sub-code 1 runs one hit step for the player in word 0, in an online mission only.
    void receiveObjectData(u32 subCode, const u32* words) override;

    /// Whether a player may touch the post now: not after the match, always when it has no owner, while
    /// not fully captured by the local side, always when the other side holds it.
    virtual bool isUsable() const;

    /// One level step for `player`; 0 when an owner's hit finds the post already full, else 1.
    u32 hitStep(s32 player);
    /// The capture's energy and effect for `character`.
    void rewardLocal(uCharacter* character);
    /// The war potential of a capture for `player` and its team.
    static void rewardOnline(s32 player);

    static bool requestResources();
    static cResMan sResMan;

    s32 mNowOccupiesLevel = kLevelNeutral - 1;
    s32 mOldOccupiesLevel = kLevelNeutral - 1;
    s32 mDestOccupiesLevel = kLevelNeutral;
    s32 mRendaCnt = 0;
    u32 mExecFlag = 0;     // 1 while fully captured
    u32 mIsSkipFirst = 0;  // the next completed capture pays nothing
    s32 mNowOccupiesPlayer = kNoPlayer;
    s32 mFirstTouchPlayer = kNoPlayer;
    s32 mPrevOccupiesPlayer = kNoPlayer;
    u32 mIsReverse = 0;  // the flag turns the other way
    ZeQuaternion mRotor = ZeQuaternion::identity();
    u8 mRule6State = 0;  // under session rule 6: 1 captured, 1 contested below neutral, else 0
    f32 mLevelValue = 0.0f;

protected:
    /// The set the post's sounds come from, by `mType`; null for another type.
    const cResMan* soundSet() const;
    /// The post number when it names a data-box bit; -1 from 32 on.
    s32 postBit() const;

private:
    void reset();
    void reloadHits();
    void versusMessage(u32 no, s32 player, s32 points) const;
    void requestStateEffects(s32 level, s32 previous);
    bool isSameSide(s32 a, s32 b) const;
};

class uOm7101 : public uOm7100 {
    ZE_CLASS(uOm7101, uOm7100)
public:
    uOm7101();
    ~uOm7101() override;
    bool bindResources() override;
    static bool requestResources();
    static cResMan sResMan;
};

class uOm7105 : public uOm7101 {
    ZE_CLASS(uOm7105, uOm7101)
public:
    uOm7105();
    ~uOm7105() override;
    bool bindResources() override;
    static bool requestResources();
    static cResMan sResMan;
};
