/*
 * Answers what light reaches a point, blending the sampled volumes listed for the grid cell around
 * it. `load` keeps the file as one image, checks its offsets and indices, and decodes the records
 * into a side table whose sample pointers lead back into the image. `getSH` relies on those
 * checks: it goes from point to cell, from cell to a run of list entries, and has `addVolume` add
 * each volume with its weight. `save` writes the same data out again as a new file. The image and
 * the pointers into it live and die together in `clear`.
 */
#include "rGridEnvLight.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"

#include <algorithm>
#include <cmath>
#include <new>

ZE_CLASS_DEFINE(rGridEnvLight, cResource, Resource)

namespace {

constexpr u32 kReaderBufferSize = 4096;
constexpr u32 kGridWriterBufferSize = 4096;
constexpr u32 kGridWriterRefNum = 1048576;
constexpr u32 kSampleSize = rGridEnvLight::kSampleFloats * sizeof(f32);

/// `a` x `b` x `c` when the product stays within `limit`, else `limit` + 1, without overflowing.
u64 productWithin(u32 a, u32 b, u32 c, u64 limit) {
    // Two 32-bit factors cannot overflow 64 bits, and the division tests the third before it is
    // multiplied in: 2 x 3 x 2 with limit 10 has 6 > 10 / 2 and gives 11.
    const u64 ab = u64(a) * b;
    if (ab > limit || (c != 0 && ab > limit / c))
        return limit + 1;
    return ab * c;
}

/// A sample coordinate's index clamped to [0, n - 1], decided in floats so that huge or NaN values are safe.
u32 clampIndex(f32 index, u32 n) {
    // The negated test also sends NaN to 0. `n` must be at least 1 or `n - 1` wraps; `load`
    // rejects zero counts.
    if (!(index > 0.0f))
        return 0;
    if (index >= f32(n - 1))
        return n - 1;
    return u32(index);
}

f32 lerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }

}  // namespace

rGridEnvLight::rGridEnvLight() { mAttr = 0x12; }

rGridEnvLight::~rGridEnvLight() { clear(); }

void rGridEnvLight::clear() {
    zeFreeAndClear(mpVolume);
    zeFreeAndClear(mpFileImage);
    // These three point into the file image just freed and are not allocations of their own.
    mpRecords = nullptr;
    mpVolumeList = nullptr;
    mpCell = nullptr;
    mVolumeNum = 0;
    mVolumeListNum = 0;
    mGridSizeF = ZeVector3(1.0f, 1.0f, 1.0f);
    mMin = mMax = mCellScale = ZeVector3();
    mGridSize[0] = mGridSize[1] = mGridSize[2] = 0;
}

// The image stays in `mpFileImage`: the records, list table and cells point into it, and only the
// volume side table is built. The grid is taken only once every check has passed.
bool rGridEnvLight::load(ZeStream& stream) {
    ZeStreamReader reader(stream, kReaderBufferSize);
    // The former grid goes first, so a failed load leaves the object empty.
    clear();
    const u32 size = stream.getSize();
    if (size == 0)
        return false;
    mpFileImage = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
    // A read may return less than asked, so the loop goes on until the image is full; a read of
    // nothing means the stream ended early. A failed allocation skips the loop.
    for (u32 at = 0; mpFileImage && at < size;) {
        const u32 got = reader.read(mpFileImage + at, size - at);
        if (got == 0) {
            clear();
            return false;
        }
        at += got;
    }
    if (!mpFileImage)
        return false;
    auto fail = [&](u32 offset, const char* reason) {
        debugPrintf("rGridEnvLight: %s: byte %u: %s\n", mPath, offset, reason);
        clear();
        return false;
    };

    // A file of another magic or version fails without a debug line.
    const ZeByteSpan file(mpFileImage, size);
    u32 magic = 0, version = 0;
    if (!file.read(0, magic) || !file.read(4, version) || magic != kMagic || version != kVersion) {
        clear();
        return false;
    }
    Header header;
    if (!file.read(0, header))
        return fail(size, "the header is cut short");
    for (u32 a = 0; a < 3; ++a) {
        // The byte reported is that of the offending field: a zero on axis 2 gives 16 + 4 * 2 =
        // 24.
        if (header.mGridSize[a] == 0)
            return fail(16 + 4 * a, "a grid without cells on an axis");
        // Written as a negation so that NaN fails too. The strict order keeps zero out of the
        // divisor of `mCellScale`.
        if (!(header.mMin[a] < header.mMax[a]))
            return fail(28 + 4 * a, "a grid box minimum not below its maximum");
    }
    const u32 volumeNum = header.mVolumeNum, listNum = header.mVolumeListNum;
    const Record* records = Off32<Record>(header.mVolumes.raw()).get(file, volumeNum);
    if (!records)
        return fail(52, "the volume records lie outside the file");
    const u32* list = header.mVolumeList.get(file, listNum);
    if (!list)
        return fail(56, "the list table lies outside the file");
    // `size / 4` is the most cells the file could hold. In 1,000 bytes that is 250, so a 10 x 10 x
    // 3 grid gives 251 and is refused before the count is narrowed to 32 bits.
    const u64 cellNum =
        productWithin(header.mGridSize[0], header.mGridSize[1], header.mGridSize[2], size / 4);
    const u32* cells = cellNum <= size / 4 ? header.mCells.get(file, u32(cellNum)) : nullptr;
    if (!cells)
        return fail(60, "the cell grid lies outside the file");

    // Decode each record into the side table.
    if (volumeNum > 0) {
        mpVolume = static_cast<Volume*>(zeAlloc(ZeHeapSlot::Resource, sizeof(Volume) * volumeNum, 16));
        if (!mpVolume)
            return fail(8, "no room for the volume table");
    }
    for (u32 i = 0; i < volumeNum; ++i) {
        const Record& record = records[i];
        const u32 at = header.mVolumes.raw() + i * u32(sizeof(Record));
        // The allocation is raw memory, so each entry is constructed in place before it is filled.
        Volume& volume = *new (mpVolume + i) Volume;
        for (u32 a = 0; a < 3; ++a) {
            if (record.mSampleNum[a] == 0)
                return fail(at + 84 + 4 * a, "a volume without samples on an axis");
            // `addVolume` divides by the extent less 1, so 1 itself is refused, and NaN with it.
            if (!(record.mExtent[a] > 1.0f))
                return fail(at + 64 + 4 * a, "a volume extent not above 1");
            volume.mExtent[a] = record.mExtent[a];
            volume.mSampleNum[a] = record.mSampleNum[a];
        }
        // The bound by file size also keeps the float count below from wrapping: 2 x 2 x 2 samples
        // ask for 8 * 27 = 216 floats.
        const u64 sampleNum = productWithin(record.mSampleNum[0], record.mSampleNum[1], record.mSampleNum[2],
                                            size / kSampleSize);
        volume.mpSample = sampleNum <= size / kSampleSize
                              ? record.mSample.get(file, u32(sampleNum) * kSampleFloats)
                              : nullptr;
        if (!volume.mpSample)
            return fail(at + 80, "a sample block lies outside the file");
        for (u32 r = 0; r < 4; ++r) {
            for (u32 c = 0; c < 4; ++c)
                volume.mMatrix.m[r][c] = record.mMatrix[4 * r + c];
        }
    }
    // Every list entry names a volume and every cell a list entry, or holds `kNone`.
    for (u32 j = 0; j < listNum; ++j) {
        // `getSH` uses list entries as volume indices without a further test.
        if (list[j] != kNone && list[j] >= volumeNum)
            return fail(header.mVolumeList.raw() + 4 * j, "a list entry names no volume");
    }
    for (u32 c = 0; c < u32(cellNum); ++c) {
        if (cells[c] != kNone && cells[c] >= listNum)
            return fail(header.mCells.raw() + 4 * c, "a cell entry lies past the list table");
    }

    mVolumeNum = volumeNum;
    mpRecords = records;
    mVolumeListNum = listNum;
    mpVolumeList = list;
    mpCell = cells;
    for (u32 a = 0; a < 3; ++a) {
        mGridSize[a] = header.mGridSize[a];
        mGridSizeF[a] = f32(header.mGridSize[a]);
        mMin[a] = header.mMin[a];
        mMax[a] = header.mMax[a];
        // Cells per unit of length: 8 cells over -10 to 30 give 0.2, so a coordinate of 12 lands
        // at 22 * 0.2 = 4.4, in cell 4.
        mCellScale[a] = mGridSizeF[a] / (mMax[a] - mMin[a]);
    }
    return true;
}

bool rGridEnvLight::save(ZeStream& stream) {
    if (mVolumeNum == 0)
        return false;
    ZeStreamWriter writer(stream, kGridWriterBufferSize, kGridWriterRefNum);
    // Tested before the first write. The limit allows up to 524,286 volumes, as 3 + 2 * 524,286 =
    // 1,048,575.
    if (writer.getRefCapacity() < kGridWriterRefNum || 3 + 2 * u64(mVolumeNum) > kGridWriterRefNum) {
        debugPrintf("rGridEnvLight: %s: no room for the writer's references of %u volumes\n", mPath,
                    mVolumeNum);
        return false;
    }
    const Record* records = mpRecords;
    // The order from here on is the file layout `load` reads, with the magic at byte 0, the grid
    // sizes at 16 and the three references from 52.
    writer.writeU32(kMagic);
    writer.writeU32(kVersion);
    writer.writeU32(mVolumeNum);
    writer.writeU32(mVolumeListNum);
    for (u32 a = 0; a < 3; ++a)
        writer.writeU32(mGridSize[a]);
    for (u32 a = 0; a < 3; ++a)
        writer.writeF32(mMin[a]);
    for (u32 a = 0; a < 3; ++a)
        writer.writeF32(mMax[a]);
    // The side tables' own addresses key the references: sections of a file may share bytes.
    writer.writeObjectRef(&mpVolume);
    writer.writeObjectRef(&mpVolumeList);
    writer.writeObjectRef(&mpCell);
    writer.align(16);
    writer.resolveObjectRef(&mpVolume);
    for (u32 i = 0; i < mVolumeNum; ++i) {
        writer.write(records[i].mMatrix, sizeof(records[i].mMatrix));
        writer.write(records[i].mExtent, sizeof(records[i].mExtent));
        // The key is the address of the field, not of the samples, so volumes sharing a block get
        // a reference each and the block is written once for each of them.
        writer.writeObjectRef(&mpVolume[i].mpSample);
        for (u32 n : records[i].mSampleNum)
            writer.writeU32(n);
    }
    for (u32 i = 0; i < mVolumeNum; ++i) {
        const Volume& volume = mpVolume[i];
        writer.resolveObjectRef(&volume.mpSample);
        // The product fits 32 bits because `load` held the sample block within the file's size.
        writer.write(volume.mpSample,
                     volume.mSampleNum[0] * volume.mSampleNum[1] * volume.mSampleNum[2] * kSampleSize);
    }
    writer.resolveObjectRef(&mpVolumeList);
    writer.write(mpVolumeList, mVolumeListNum * 4);
    writer.resolveObjectRef(&mpCell);
    writer.write(mpCell, mGridSize[0] * mGridSize[1] * mGridSize[2] * 4);
    writer.flush();
    return true;
}

bool rGridEnvLight::getSH(ZeShCoef& out, const ZeVector3& p) const {
    if (!mpVolume || !mpCell || !mpVolumeList)
        return false;
    u32 cell[3];
    for (u32 a = 0; a < 3; ++a) {
        // Both faces of the box count as inside; NaN does not. `out` is untouched on each false
        // return.
        if (!(p[a] >= mMin[a] && p[a] <= mMax[a]))
            return false;
        // A point exactly on the maximum computes an index equal to the cell count, and the clamp
        // puts it in the last cell.
        cell[a] = clampIndex(std::trunc((p[a] - mMin[a]) * mCellScale[a]), mGridSize[a]);
    }
    // The last axis runs fastest: in an 8 x 4 x 2 grid, cell (4, 1, 0) is entry (4 * 4 + 1) * 2 +
    // 0 = 34.
    const u32 start = mpCell[(u64(cell[0]) * mGridSize[1] + cell[1]) * mGridSize[2] + cell[2]];
    if (start == kNone)
        return false;
    out = ZeShCoef();
    f32 weightSum = 0.0f;
    // A run ends at `kNone` or at the table's end. With entries 3, 5, `kNone`, 7, a cell holding 0
    // adds volumes 3 and 5, and a cell holding 1 adds volume 5 alone.
    for (u32 j = start; j < mVolumeListNum && mpVolumeList[j] != kNone; ++j)
        addVolume(mpVolume[mpVolumeList[j]], p, out, weightSum);
    // A weight sum below 1 is kept, so the light fades out towards the volumes' outer extents.
    const f32 divisor = weightSum < 1.0f ? 1.0f : weightSum;
    // Weights 1 and 0.5 divide by 1.5 and give an average; a lone weight of 0.25 divides by 1 and
    // stays at a quarter strength.
    for (f32& value : out.v)
        value /= divisor;
    return true;
}

// In volume space the samples span -1 to 1 on each axis, at full weight; the weight falls linearly to 0
// at the axis's `mExtent`, and a point past it adds nothing. A sample's 27 floats are (red, green, blue) per
// coefficient, spread into `out`'s colour blocks.
void rGridEnvLight::addVolume(const Volume& volume, const ZeVector3& p, ZeShCoef& out, f32& weightSum) const {
    const ZeVector3 l = transformPoint(p, volume.mMatrix);
    f32 weight = 1.0f, fraction[3];
    u32 lower[3], upper[3];
    for (u32 a = 0; a < 3; ++a) {
        const f32 distance = std::fabs(l[a]), extent = volume.mExtent[a];
        // Leaving before `weightSum` changes keeps a volume that misses the point from dimming the
        // others.
        if (!(distance <= extent))
            return;
        // With extent 1.5, a distance of 1.25 gives 1 - 0.25 / 0.5 = 0.5. Distances below 1 come
        // out above 1 and are cut to 1. The three axes multiply.
        weight *= std::max(std::min(1.0f - (distance - 1.0f) / (extent - 1.0f), 1.0f), 0.0f);
        const u32 n = volume.mSampleNum[a];
        // With 4 samples, 0.25 maps to 1.25 * 2 = 2.5: samples 2 and 3, half each. Past either end
        // both indices clamp to the same edge sample, so -1.2 gives index -1 and reads sample 0
        // twice.
        const f32 s = (l[a] + 1.0f) * (f32(n) * 0.5f);
        const f32 index = std::floor(s);
        fraction[a] = s - index;
        lower[a] = clampIndex(index, n);
        upper[a] = clampIndex(index + 1.0f, n);
    }
    weightSum += weight;
    const u32 sx = volume.mSampleNum[0], sy = volume.mSampleNum[1];
    auto sample = [&](u32 x, u32 y, u32 z) {
        return volume.mpSample + size_t(x + sx * (y + sy * z)) * kSampleFloats;
    };
    const f32* corner[8];
    // Bits 0, 1 and 2 of `c` pick the upper sample in x, y and z: corner 5 is upper x, lower y,
    // upper z. The blends below rely on this order.
    for (u32 c = 0; c < 8; ++c)
        corner[c] =
            sample(c & 1 ? upper[0] : lower[0], c & 2 ? upper[1] : lower[1], c & 4 ? upper[2] : lower[2]);
    for (u32 k = 0; k < kSampleFloats; ++k) {
        const f32 y0 = lerp(lerp(corner[0][k], corner[1][k], fraction[0]),
                            lerp(corner[2][k], corner[3][k], fraction[0]), fraction[1]);
        const f32 y1 = lerp(lerp(corner[4][k], corner[5][k], fraction[0]),
                            lerp(corner[6][k], corner[7][k], fraction[0]), fraction[1]);
        // Float 7 is colour 7 % 3 = 1 of coefficient 7 / 3 = 2, so it goes to the green block's
        // entry 2.
        out.v[(k % 3) * ZeShCoef::kBlock + k / 3] += lerp(y0, y1, fraction[2]) * weight;
    }
}
