#pragma once
// Lays out baked grid-lighting files ("EGTL") from small descriptions in the writer's order: header,
// volume records, sample blocks in record order, list table, cell grid.
#include "ByteBuilder.h"
#include "rGridEnvLight.h"

#include <functional>
#include <string>
#include <vector>

struct GridEnvDesc {
    struct Volume {
        f32 mMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        f32 mExtent[4] = {2, 2, 2, 0};
        u32 mSampleNum[3] = {1, 1, 1};
        std::vector<f32> mSamples;  // 27 floats per sample, x fastest
    };
    u32 mVersion = rGridEnvLight::kVersion;
    u32 mGridSize[3] = {1, 1, 1};
    f32 mMin[3] = {-1, -1, -1};
    f32 mMax[3] = {1, 1, 1};
    std::vector<Volume> mVolumes;
    std::vector<u32> mList;
    std::vector<u32> mCells;

    /// A volume whose space is the world's moved to `centre` (unit scale), with the value of float m of
    /// the sample at volume-space position l given by `value(m, l)`.
    Volume& addVolume(const ZeVector3& centre, u32 sx, u32 sy, u32 sz,
                      const std::function<f32(u32, const ZeVector3&)>& value) {
        Volume& volume = mVolumes.emplace_back();
        volume.mMatrix[12] = -centre.x;
        volume.mMatrix[13] = -centre.y;
        volume.mMatrix[14] = -centre.z;
        volume.mSampleNum[0] = sx;
        volume.mSampleNum[1] = sy;
        volume.mSampleNum[2] = sz;
        for (u32 z = 0; z < sz; ++z) {
            for (u32 y = 0; y < sy; ++y) {
                for (u32 x = 0; x < sx; ++x) {
                    const ZeVector3 l(2.0f * x / sx - 1.0f, 2.0f * y / sy - 1.0f, 2.0f * z / sz - 1.0f);
                    for (u32 m = 0; m < rGridEnvLight::kSampleFloats; ++m)
                        volume.mSamples.push_back(value(m, l));
                }
            }
        }
        return volume;
    }
};

inline std::string buildGridEnv(const GridEnvDesc& d) {
    const u32 recordsAt = sizeof(rGridEnvLight::Header);
    u32 samplesAt = recordsAt + u32(d.mVolumes.size() * sizeof(rGridEnvLight::Record));
    u32 listAt = samplesAt;
    for (const GridEnvDesc::Volume& volume : d.mVolumes)
        listAt += u32(volume.mSamples.size() * sizeof(f32));
    const u32 cellsAt = listAt + u32(d.mList.size() * 4);
    std::string bytes;
    appendBytes(bytes, rGridEnvLight::kMagic);
    appendBytes(bytes, d.mVersion);
    appendBytes(bytes, u32(d.mVolumes.size()));
    appendBytes(bytes, u32(d.mList.size()));
    appendBytes(bytes, d.mGridSize);
    appendBytes(bytes, d.mMin);
    appendBytes(bytes, d.mMax);
    appendBytes(bytes, recordsAt);
    appendBytes(bytes, listAt);
    appendBytes(bytes, cellsAt);
    for (const GridEnvDesc::Volume& volume : d.mVolumes) {
        appendBytes(bytes, volume.mMatrix);
        appendBytes(bytes, volume.mExtent);
        appendBytes(bytes, samplesAt);
        appendBytes(bytes, volume.mSampleNum);
        samplesAt += u32(volume.mSamples.size() * sizeof(f32));
    }
    for (const GridEnvDesc::Volume& volume : d.mVolumes) {
        for (f32 value : volume.mSamples)
            appendBytes(bytes, value);
    }
    for (u32 entry : d.mList)
        appendBytes(bytes, entry);
    for (u32 entry : d.mCells)
        appendBytes(bytes, entry);
    return bytes;
}
