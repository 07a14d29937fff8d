#pragma once
// The ambient sound generator: the stage's sound regions, continuous sources and occluders around the
// local player's character.
#include "ZeVector.h"
#include "cSystem.h"
#include "rSoundSeg.h"

class rSoundRequest;
class rSoundSeq;
class rSoundStreamRequest;
class sVelderSound;

class sSeGenerator : public cSystem {
    ZE_CLASS(sSeGenerator, cSystem)
public:
    /// Bits of an item's CHECK word.
    enum Check : u32 {
        CheckGenerator = 0x1,
        CheckOccluder = 0x2,
        CheckFacing = 0x4,
        CheckOnce = 0x10,
        CheckOneShot = 0x20,
        CheckNoRestore = 0x40,
        CheckFollow = 0x80,
        CheckArmed = 0x40000000,
        CheckEnabled = 0x80000000,
    };
    /// Bits of an item's SUCCESS word: its actions.
    enum Success : u32 {
        SuccessSe = 0x1,
        SuccessStream = 0x2,
        SuccessSequence = 0x4,
        SuccessReverb = 0x8,
        SuccessVolumeCurve = 0x40,
        SuccessReverbCurve = 0x80,
        SuccessLfeCurve = 0x100,
        SuccessStopSequence = 0x200,
    };
    static constexpr u32 kTriangleMax = 12;
    static constexpr f32 kFarDistance = 50000.0f;

    /// A continuous source shared by the items naming it: its voices sit on the nearest point.
    struct State {
        s32 mStarted = 0;
        rSoundRequest* mpSe = nullptr;
        s32 mSeNo = 0;
        rSoundRequest* mpSeqRequest = nullptr;
        rSoundSeq* mpSequence = nullptr;
        s32 mLine = 0;
        rSoundStreamRequest* mpStream = nullptr;
        f32 mDistance = 0.0f;
        ZeVector3 mPoint;
    };
    /// A prism that attenuates the voices behind it.
    struct Occluder {
        ZeVector3 mMin;
        ZeVector3 mMax;
        ZeVector3 mTriangle[kTriangleMax][3];
        f32 mShutout = 0.0f;  // percent
    };
    struct OccluderPair {
        ZeVector3 mMin;
        ZeVector3 mMax;
        const Occluder* mpFirst = nullptr;
        const Occluder* mpSecond = nullptr;
    };

    sSeGenerator();
    /// Cleans up.
    ~sSeGenerator() override;

    void registerProperties(ZePropertyList& list) override;
    /// Follows the local character through the items: regions, continuous sources.
    void move() override;
    /// Stops what the generator started, restores every CHECK and lets the layout go.
    void cleanup() override;

    /// Takes over the caller's reference: builds the states, the stage corrections and the occluders. A
    /// held layout is cleaned up first; null when the arrays cannot be made (the layout is let go).
    rSoundSeg* setLayout(rSoundSeg* layout);
    void setBounds(const ZeVector3& min, const ZeVector3& max);
    /// The attenuation of a voice at `position` by the occluders between it and the ear: 1 for none.
    f32 getOcclusion(const ZeVector3& position) const;

    /// Whether yaw `yaw` (radians) lies within `range` degrees around `target` degrees.
    static bool isFacing(f32 yaw, f32 target, f32 range);

    rSoundSeg* getLayout() const { return mpLayout; }
    const ZeVector3& getListenerPosition() const { return mListenerPos; }
    const ZeVector3& getEarPosition() const { return mEarPos; }
    const State* getState(u32 index) const { return index < mItemNum && mpState ? &mpState[index] : nullptr; }
    u32 getOccluderNum() const { return mOccluderNum; }
    const Occluder* getOccluder(u32 index) const {
        return index < mOccluderNum ? &mpOccluder[index] : nullptr;
    }
    u32 getPairNum() const { return mPairNum; }
    u32 getTriangleNum() const { return mTriangleNum; }
    const ZeVector3& getBoundsMin() const { return mBoundsMin; }
    const ZeVector3& getBoundsMax() const { return mBoundsMax; }

    /// The generator; set by the constructor, cleared by the destructor.
    static sSeGenerator* spInstance;

private:
    using Item = rSoundSeg::LayoutInfo;

    bool isInside(const Item& item) const;
    void runEntry(Item& item, sVelderSound& sound);
    void runStream(Item& item, sVelderSound& sound);
    void runLeave(Item& item, sVelderSound& sound);
    void stepSource(const Item& item, sVelderSound& sound);
    void correctStage(u32 stage);
    void buildOccluders();
    void freeArrays();

    ZeVector3 mListenerPos;
    ZeVector3 mListenerAngle;
    rSoundSeg* mpLayout = nullptr;  // counted reference
    u32* mpCheckSave = nullptr;
    State* mpState = nullptr;
    Occluder* mpOccluder = nullptr;
    OccluderPair* mpPair = nullptr;
    u32 mPairNum = 0;
    ZeVector3 mEarPos;
    ZeVector3 mBoundsMin{-200000.0f, -20000.0f, -200000.0f};
    ZeVector3 mBoundsMax{200000.0f, 20000.0f, 200000.0f};
    u32 mTriangleNum = 8;
    u32 mItemNum = 0;      // items, states and saved words
    u32 mOccluderNum = 0;  // occluders built
    u32 mOccluderMax = 0;  // occluder records made
};

/// One node of the sound data list: a key and a block of 64 bytes.
class SoundDataList : public ZeObject {
    ZE_CLASS(SoundDataList, ZeObject)
public:
    SoundDataList() = default;
    ~SoundDataList() override = default;

    SoundDataList* mpPrev = nullptr;
    SoundDataList* mpNext = nullptr;
    u32 mKey = 0;
    u8 mData[64] = {};
};

/// A list of keyed sound data blocks; registered for the class registry, created by nothing in the game.
class sSoundData : public cSystem {
    ZE_CLASS(sSoundData, cSystem)
public:
    sSoundData() { mIsMultiThread = 1; }
    /// Clears the list.
    ~sSoundData() override;

    /// Unlinks and deletes the first node of `key`; false when none has it.
    bool remove(u32 key);
    /// Removes every node, each under the lock.
    void clear();

    SoundDataList* getFirst() const { return mpFirst; }
    SoundDataList* getLast() const { return mpLast; }
    u32 getNum() const { return mNum; }

protected:
    void unlink(SoundDataList* node);

    SoundDataList* mpFirst = nullptr;
    SoundDataList* mpLast = nullptr;
    u32 mNum = 0;
};
