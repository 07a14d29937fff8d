#pragma once
// Lays out shape files ("SHP") and shape-weight files ("SHW") from small descriptions.
#include "ByteBuilder.h"
#include "cShapeData.h"
#include "rShapeWeight.h"

#include <cstring>
#include <string>
#include <vector>

struct ShapeDesc {
    struct Key {
        cShapeData::Key mRecord = {};
        std::vector<u8> mTexels;  // rows of width x texel size bytes
    };
    std::vector<cShapeData::Target> mTargets;
    std::vector<Key> mKeys;
    u16 mUnusedWord = 0;

    /// A target of `keyNum` keys from `firstKey`.
    void addTarget(u16 part, u16 width, u16 height, u16 keyNum, u16 firstKey) {
        mTargets.push_back({0x1111, part, keyNum, firstKey, width, height, 0x22222222});
    }
    /// A key of `target` whose texels are `texels`; its data size is their count.
    void addKey(u16 target, u32 format, std::vector<u8> texels) {
        Key key;
        key.mRecord.mUnused0 = 0x3333;
        key.mRecord.mTarget = target;
        std::memset(key.mRecord.mUnused1, 0x44, sizeof(key.mRecord.mUnused1));
        key.mRecord.mFormat = format;
        key.mRecord.mDataSize = u32(texels.size());
        key.mTexels = std::move(texels);
        mKeys.push_back(std::move(key));
    }
};

inline std::string buildShape(const ShapeDesc& d) {
    std::string bytes;
    appendBytes(bytes, cShapeData::kMagic);
    appendBytes(bytes, cShapeData::kVersion);
    appendBytes(bytes, u16(d.mTargets.size()));
    appendBytes(bytes, u16(d.mKeys.size()));
    appendBytes(bytes, d.mUnusedWord);
    for (const cShapeData::Target& target : d.mTargets)
        appendBytes(bytes, target);
    for (const ShapeDesc::Key& key : d.mKeys)
        appendBytes(bytes, key.mRecord);
    for (const ShapeDesc::Key& key : d.mKeys)
        bytes.append(key.mTexels.begin(), key.mTexels.end());
    return bytes;
}

/// Float texels of a key: `texels` float4 values in R32G32B32A32_FLOAT.
inline std::vector<u8> floatTexels(const std::vector<f32>& values) {
    std::vector<u8> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

/// `size` key bytes counting up by 3 from `seed`.
inline std::vector<u8> countingTexels(u32 size, u8 seed) {
    std::vector<u8> bytes(size);
    for (u32 i = 0; i < size; ++i)
        bytes[i] = u8(seed + i * 3);
    return bytes;
}

/// `count` floats from `from` up by 1.
inline std::vector<f32> rampValues(u32 count, f32 from) {
    std::vector<f32> values(count);
    for (u32 i = 0; i < count; ++i)
        values[i] = from + f32(i);
    return values;
}

struct WeightDesc {
    struct Curve {
        rShapeWeight::Curve mHeader = {};
        std::vector<rShapeWeight::FileKey> mKeys;
    };
    u32 mFrameNum = 0;
    u32 mFirstId = 0;
    u32 mLastId = 0;
    std::vector<s32> mIds;  // last - first + 1 curve indices
    std::vector<Curve> mCurves;

    /// A curve with a default value and keys of (frame, interpolation, value).
    Curve& addCurve(f32 defaultValue) {
        Curve& curve = mCurves.emplace_back();
        curve.mHeader = {0x5555, 0, defaultValue};
        return curve;
    }
    static rShapeWeight::FileKey key(s32 frame, u32 interpolation, f32 value) {
        rShapeWeight::FileKey k = {};
        k.mFrame = frame;
        k.mInterpolation = interpolation;
        k.mValue[0] = value;
        return k;
    }
};

inline std::string buildWeight(const WeightDesc& d) {
    std::string bytes;
    appendBytes(bytes, rShapeWeight::kMagic);
    appendBytes(bytes, rShapeWeight::kVersion);
    appendBytes(bytes, u16(d.mCurves.size()));
    appendBytes(bytes, d.mFrameNum);
    appendBytes(bytes, d.mFirstId);
    appendBytes(bytes, d.mLastId);
    for (s32 id : d.mIds)
        appendBytes(bytes, id);
    for (const WeightDesc::Curve& curve : d.mCurves) {
        rShapeWeight::Curve header = curve.mHeader;
        header.mKeyNum = u32(curve.mKeys.size());
        appendBytes(bytes, header);
    }
    for (const WeightDesc::Curve& curve : d.mCurves) {
        for (const rShapeWeight::FileKey& key : curve.mKeys)
            appendBytes(bytes, key);
    }
    return bytes;
}
