#pragma once
// Shape-weight animations ("shw"): one weight curve per shape key over a number of frames, with step,
// linear, Bezier and Hermite segments.
#include "ZeKeyTrack.h"
#include "cResource.h"

class rShapeWeight : public cResource {
    ZE_CLASS(rShapeWeight, cResource)
public:
    static constexpr u32 kMagic = 0x00574853;  // "SHW" + 0
    static constexpr u16 kVersion = 2;
    static constexpr u32 kHeaderSize = 20;

    /// A curve header as stored.
    struct Curve {
        u32 mUnused;
        u32 mKeyNum;
        f32 mDefault;
    };
    static_assert(sizeof(Curve) == 12);
    /// A key as stored: the key record with a whole frame.
    struct FileKey {
        s32 mFrame;
        u32 mInterpolation;
        f32 mValue[7];  // the fields of ZeKeyRecord after its interpolation
    };
    static_assert(sizeof(FileKey) == sizeof(ZeKeyRecord));

    rShapeWeight();
    ~rShapeWeight() override;

    /// Read-only "mWeightNum" and "mFrameNum", then the resource's entries.
    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "shw"; }
    /// False without a message for another magic or version; false with the path and byte offset in a
    /// debug line for a key range, curve or key count beyond the file. The resource stays empty then.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    void unload() override;

    /// The weight of a key at a frame: 0 outside the key range and without a curve.
    f32 evalWeight(u32 keyId, f32 frame) const;

    u32 getWeightNum() const { return mWeightNum; }
    u32 getFrameNum() const { return mFrameNum; }
    u32 getFirstId() const { return mFirstId; }
    u32 getLastId() const { return mLastId; }
    const Curve* getCurves() const { return mpCurve; }
    /// Curve `curve`'s keys as the evaluator takes them; null past the curves.
    const ZeKeyRecord* getKeys(u32 curve) const { return curve < mWeightNum ? mppKeys[curve] : nullptr; }

private:
    s32* mpId = nullptr;  // (last - first + 1) curve indices, -1 = none
    u32 mFirstId = 0;
    u32 mLastId = 0;
    u32 mWeightNum = 0;
    u32 mFrameNum = 0;
    Curve* mpCurve = nullptr;
    ZeKeyRecord** mppKeys = nullptr;  // per curve: its keys with float frames, then the file's keys
};
