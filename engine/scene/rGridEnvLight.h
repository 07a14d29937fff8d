#pragma once
// Baked environment lighting ("lge"): spherical-harmonic sample volumes placed freely in the world, found
// through a coarse grid of cells over the stage, each cell naming a run of volumes in a list table.
#include "ZeMatrix.h"
#include "ZeOffset.h"
#include "ZeSphericalHarmonics.h"
#include "cResource.h"

class rGridEnvLight : public cResource {
    ZE_CLASS(rGridEnvLight, cResource)
public:
    static constexpr u32 kMagic = 0x4C544745;  // "EGTL"
    static constexpr u32 kVersion = 6;
    static constexpr u32 kNone = 0xFFFFFFFF;  // the end of a run, or a cell without a list
    static constexpr u32 kSampleFloats = 27;  // nine coefficients of (red, green, blue)

    struct Header {
        u32 mMagic = 0;
        u32 mVersion = 0;
        u32 mVolumeNum = 0;      // R
        u32 mVolumeListNum = 0;  // T, terminators included
        u32 mGridSize[3] = {};
        f32 mMin[3] = {};
        f32 mMax[3] = {};
        Off32<u8> mVolumes;  // from the start of the file
        Off32<u32> mVolumeList;
        Off32<u32> mCells;
    };
    static_assert(sizeof(Header) == 64);

    struct Record {
        f32 mMatrix[16] = {};  // world to volume space, row by row
        f32 mExtent[4] = {};   // outer extent per axis; the fourth value is carried along
        Off32<f32> mSample;    // sx x sy x sz samples of 27 floats, x fastest
        u32 mSampleNum[3] = {};
    };
    static_assert(sizeof(Record) == 96);

    /// A volume as the query reads it, decoded once at load.
    struct Volume {
        ZeMatrix mMatrix;
        f32 mExtent[3] = {};
        u32 mSampleNum[3] = {};
        const f32* mpSample = nullptr;  // in the image
    };

    rGridEnvLight();
    ~rGridEnvLight() override;

    const char* getExtension() const override { return "lge"; }
    /// Reads the whole file and checks every section, sample block and index once. False with the
    /// resource empty for a short read, another magic or version, and (with the path and byte offset in
    /// a debug line) anything outside the file or out of range.
    bool load(ZeStream& stream) override;
    /// The file as read, sections in the writer's order; false with nothing written without volumes.
    bool save(ZeStream& stream) override;

    /// The interpolated record at world position `p`: false for an empty resource, a position outside
    /// the grid box (its faces are inside) and a cell without a list.
    bool getSH(ZeShCoef& out, const ZeVector3& p) const;
    /// Gives up the file and leaves the resource empty.
    void clear();

    u32 getVolumeNum() const { return mVolumeNum; }
    const Volume* getVolume(u32 index) const { return index < mVolumeNum ? mpVolume + index : nullptr; }
    u32 getVolumeListNum() const { return mVolumeListNum; }
    u32 getGridSize(u32 axis) const { return mGridSize[axis]; }
    const ZeVector3& getMin() const { return mMin; }
    const ZeVector3& getMax() const { return mMax; }
    const ZeVector3& getCellScale() const { return mCellScale; }

private:
    /// Adds volume `volume`'s samples at `p`, times its weight, to `out` and the weight to `weightSum`.
    void addVolume(const Volume& volume, const ZeVector3& p, ZeShCoef& out, f32& weightSum) const;

    Volume* mpVolume = nullptr;         // the side table, one per record; "Resource" heap
    const Record* mpRecords = nullptr;  // in the image; written back as read
    u32 mVolumeNum = 0;
    ZeVector3 mGridSizeF{1.0f, 1.0f, 1.0f};
    const u32* mpVolumeList = nullptr;  // T entries in the image: volume indices, runs ended by kNone
    const u32* mpCell = nullptr;        // one entry per cell in the image: a list-table index or kNone
    ZeVector3 mMin;
    ZeVector3 mMax;
    ZeVector3 mCellScale;  // cells per unit length per axis
    u32 mGridSize[3] = {};
    u32 mVolumeListNum = 0;
    u8* mpFileImage = nullptr;  // the whole file; "Resource" heap, 16-byte aligned
};
