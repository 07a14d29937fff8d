#pragma once
// The effect systems' common part: the fixed random tables, the event generator, the global force, the frame
// counter, the collision filter words, the per-thread scratch buffer and the radial-blur request.
#include "ZeOffset.h"
#include "ZeProperty.h"
#include "ZeRandom.h"
#include "ZeVector.h"
#include "cSystem.h"

class cUnit;

/// `size` bytes, 16-byte aligned, from the "Unit" heap.
void* unitAlloc(size_t size);

class sEffectBase : public cSystem {
    ZE_CLASS(sEffectBase, cSystem)
public:
    static constexpr u32 kRandomNum = 4096;
    static constexpr u32 kRandomSeed = 0x19700709;
    static constexpr u32 kSliceNum = 8;  // the main thread's and the seven job threads'
    static constexpr u32 kTempBuffSize = 32768;

    /// Who owns a shared effect resource (one screen filter) at a time, with the priority and the values
    /// that the owner asks it to show.
    class Request {
    public:
        Request() = default;
        virtual ~Request() = default;
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;

        virtual void reset();
        /// Taken when the slot is free or `priority` is at least the current one.
        virtual bool request(cUnit* owner, uintptr_t key0, uintptr_t key1, u32 priority);
        /// True when owner and keys are the current ones; the slot is free afterwards.
        virtual bool cancel(cUnit* owner, uintptr_t key0, uintptr_t key1);
        /// The per-frame check: forgets dead filters and owners, shows the filter while the owner is drawn
        /// and kills it without a live request. True while a request drives a filter.
        virtual bool update();

        /// True when `owner` holds the request with these keys.
        bool isHeldBy(const cUnit* owner, uintptr_t key0, uintptr_t key1) const {
            return mpOwner == owner && mKey0 == key0 && mKey1 == key1;
        }

        cUnit* mpFilter = nullptr;
        cUnit* mpOwner = nullptr;
        uintptr_t mKey0 = 0;  // a particle's address from element type 11
        uintptr_t mKey1 = 0;
        u32 mRequestPriority = 0;
        u32 mFilterPriority = 1;
        u32 mFilterPass = 5;
        u32 mFadeFlag = 0;  // bit 0 colour, bit 1 alpha, bit 2 blur width fade with the strength
        ZeVector3 mPos;
        f32 mStrength = 1.0f;
    };

    /// The request that drives a radial-blur screen filter.
    class RadialBlurRequest : public Request {
    public:
        RadialBlurRequest() { reset(); }
        ~RadialBlurRequest() override;

        void reset() override;
        /// A request taken for the first time creates the filter unit on the move line after the owner's;
        /// false when there is no filter class or no memory, although the request is recorded.
        bool request(cUnit* owner, uintptr_t key0, uintptr_t key1, u32 priority) override;
        bool update() override;
        /// Loads the parameters from a parameter record whose pass byte is at `base` + 1, as effect data
        /// lay them out; false when the record is too short.
        bool loadParam(const ZeByteSpan& record, u32 base);

        /// The filter class the request creates: by default the class named "uRadialBlurFilter".
        void setFilterClass(const ZeClassInfo* record) { mpFilterClass = record; }

        f32 mBlurStart = 1.0f;
        f32 mBlurWidth = -0.1f;
        f32 mStartZ = 0.0f;
        f32 mEndZ = 10000.0f;
        f32 mStartW = 0.5f;
        f32 mEndW = 1.0f;
        f32 mStartH = 0.5f;
        f32 mEndH = 1.0f;
        u8 mSrcBlend = 5;
        u8 mDstBlend = 2;
        u8 mBlendOp = 0;
        u8 mSamples = 16;
        f32 mBrightThreshold = 0.0f;
        ZeVector4 mColor = {1.0f, 1.0f, 1.0f, 1.0f};
        u32 mFilterMask = 0x00FFFFFF;  // the filter's last word; it publishes no property for it

    private:
        /// Forgets the filter and its property list.
        void dropFilter();

        const ZeClassInfo* mpFilterClass = nullptr;
        ZePropertyList mFilterProperties;  // the filter's, while there is one
    };

    sEffectBase();
    ~sEffectBase() override;

    void registerProperties(ZePropertyList& list) override;
    void cleanup() override;
    void move() override;

    virtual ZeRandom& getRandom();
    virtual ZeRandom& getEventRandom();
    virtual u32 getEmitterDefault() const { return 8; }
    virtual u32 getSideUnitLine() const { return 30; }
    virtual u32 getUnitLine() const { return 30; }
    virtual u32 getCollisionFilterA() const { return 0xFFFFFFFF; }
    virtual u32 getCollisionFilterB() const { return 0x3FFFFF00; }

    /// Fills the random tables from the event generator seeded with the fixed seed.
    void buildRandomTable();
    /// Frees the scratch buffer and takes eight slices of `size` bytes, 32-byte aligned, from "System".
    void setTempBuffSize(u32 size);
    /// Slice `index` (the caller's job number, 0-7) when `size` fits one; null otherwise.
    u8* getWorkSlice(s32 index, u32 size) const;

    /// Force = `v`: the power its length, the direction `v` normalised (kept for the zero vector).
    void setForceVec(const ZeVector3& v);
    /// The direction as given; the force follows with the current power.
    void setForceDir(const ZeVector3& d);
    void setForcePower(f32 power);

    u32 getEventRandomSeed() const { return mEventRandomSeed; }
    /// Stores the seed and reseeds the event generator.
    void setEventRandomSeed(u32 seed);
    bool getOcclusionParticleTrans() const { return mOcclusionParticleTrans; }
    void setOcclusionParticleTrans(bool on) { mOcclusionParticleTrans = on; }
    /// The "EffectVolume" setting: 0 "LOW", 1 "HIGH".
    u32 getEffectVolume() const { return mIsEffectVolumeLow ? 0 : 1; }
    void setEffectVolume(u32 value) { mIsEffectVolumeLow = value == 0; }
    bool isEffectVolumeLow() const { return mIsEffectVolumeLow; }

    const u32* getRandomTable() const { return mRandomTable; }
    const f32* getRandomRateTable() const { return mRandomRateTable; }
    const ZeVector3& getForceVec() const { return mForceVec; }
    const ZeVector3& getForceDir() const { return mForceDir; }
    f32 getForcePower() const { return mForcePower; }
    u32 getFrameCount() const { return mFrameCount; }
    const u32* getCollisionFilter() const { return mCollisionFilter; }

protected:
    /// The base part's resets: occlusion on, no force, frame count 0.
    void resetBase();
    /// The blur entry points' shared checks under the system lock.
    bool lockedRequest(RadialBlurRequest& blur, cUnit* owner, uintptr_t key0, uintptr_t key1, u32 priority);
    bool lockedCancel(RadialBlurRequest& blur, cUnit* owner, uintptr_t key0, uintptr_t key1);
    /// Position, strength and the parameters of `record` (pass byte at `base` + 1) when the owner holds it.
    bool lockedUpdate(RadialBlurRequest& blur, cUnit* owner, uintptr_t key0, uintptr_t key1,
                      const ZeVector3& pos, f32 strength, const ZeByteSpan& record, u32 base);

    u32 mRandomTable[kRandomNum] = {};
    f32 mRandomRateTable[kRandomNum] = {};
    u32 mEventRandomSeed = 0;
    ZeRandom mEventRandom;
    ZeVector3 mForceVec;
    ZeVector3 mForceDir = {0.0f, 0.0f, 1.0f};
    f32 mForcePower = 0.0f;
    u32 mFrameCount = 0;
    u32 mCollisionFilter[5] = {0xFFFFFFFF, 0x3FFFFF00, 0, 0, 0};
    u8* mpWorkBuffer = nullptr;  // kSliceNum slices, "System" heap
    u32 mTempBuffSize = 0;
    bool mOcclusionParticleTrans = true;
    bool mIsEffectVolumeLow = false;
};
