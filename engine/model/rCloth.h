#pragma once
// Compiled cloth definition ("CDF", version byte 3): the joint chains a cloth unit swings, one record per
// chain.
#include "cResource.h"

class rClothXml;

class rCloth : public cResource {
    ZE_CLASS(rCloth, cResource)
public:
    static constexpr u8 kVersion = 3;

    struct ConstraintInfo {
        u8 mIndex;
        u8 mType;
        u8 mTargetJnt;
        u8 mAxis;
        f32 mMin[3];  // degrees
        f32 mMax[3];
        f32 mPower;
    };
    static_assert(sizeof(ConstraintInfo) == 32);
    /// Head of a chain record; the joint numbers and the constraints follow in the same block.
    struct ChainInfo {
        u8 mBits;  // bits 0-3 chain type, 4-6 axis, 7 apply-world-position flag
        u8 mJointNum;
        u8 mConstraintNum;
        u8 mIteration;
        f32 mBlendRate;
        f32 mGravity;
        f32 mTailLength;
        u32 mJointOffset;       // from the record's start: 24
        u32 mConstraintOffset;  // from the record's start: 24 + 4 × joints rounded up to 16

        u32 getType() const { return mBits & 0x0Fu; }
        u32 getAxis() const { return mBits >> 4 & 0x07u; }
        bool isApplyWpos() const { return (mBits & 0x80u) != 0; }
        const u32* getJoints() const;
        const ConstraintInfo* getConstraints() const;
    };
    static_assert(sizeof(ChainInfo) == 24);

    rCloth();
    ~rCloth() override;

    const char* getExtension() const override { return "cdf"; }
    /// False for another magic, for chain offsets other than the record's own, and for a file shorter
    /// than its chains.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    void unload() override;
    virtual u32 getChainNum() const { return mChainNum; }

    /// Rebuilds the records from the chains of `definition`; false when a record cannot be allocated
    /// (no records are kept then).
    bool build(const rClothXml& definition);

    /// Chain record `index` (below the chain count).
    const ChainInfo* getChain(u32 index) const { return mppChains[index]; }
    /// Bytes of a record with `joints` joint numbers and `constraints` constraints.
    static u32 getRecordSize(u32 joints, u32 constraints) {
        return getConstraintOffset(joints) + constraints * u32(sizeof(ConstraintInfo));
    }
    static u32 getConstraintOffset(u32 joints) { return (u32(sizeof(ChainInfo)) + 4 * joints + 15) & ~15u; }
    u32 getFirstChainOffset() const { return mFirstChain; }
    const u8* getMagic() const { return mMagic; }

protected:
    /// Frees the records and the pointer array.
    void freeChains();
    /// Allocates the pointer array for `count` chains, every entry null; false when that fails.
    bool allocChains(u32 count);
    /// A zero-filled record for `joints` and `constraints` with its two offsets set; null when no memory.
    static ChainInfo* allocRecord(u32 joints, u32 constraints);

    u8 mMagic[4] = {'C', 'D', 'F', kVersion};
    u32 mChainNum = 0;
    u32 mFirstChain = 0;              // as read from the file
    ChainInfo** mppChains = nullptr;  // mChainNum records; array and records from the "Resource" heap
};
