/*
 * Holds cloth chains as a table of separately allocated records, filled from a binary stream or
 * from an edited definition, and writes them back in the binary form. Each record is one block: a
 * ChainInfo, its joint numbers and its constraints, found through byte offsets from the record's
 * start. Loading and building share the same allocation and layout helpers, so the accessors and
 * `save` treat both kinds of record alike. Both discard the current chains first, and when one
 * fails after that no chains are left.
 */
#include "rCloth.h"

#include "ModelStream.h"
#include "ZeError.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"
#include "rClothXml.h"

#include <cstring>

ZE_CLASS_DEFINE(rCloth, cResource, Resource)

namespace {

constexpr u32 kFileHeaderSize = 12;  // magic, chain count, first-chain offset
// Six single bytes, three floats and two offsets make 26 bytes, padded to 28.
constexpr u32 kChainHeaderSize = 0x1C;
constexpr u8 kBuildFill = 0x24;  // what a built record holds where no field is written

// The alignment must be a power of two for the mask to work: with 16, 28 becomes 32 and 32 stays
// 32. The 64-bit type keeps sums from untrusted counts from wrapping.
u64 alignUp(u64 position, u32 alignment) { return (position + alignment - 1) & ~u64(alignment - 1); }

}  // namespace

// The offset counts from this object, so it must be the head of a full record. A ChainInfo copied
// by value would point at whatever follows the copy.
const u32* rCloth::ChainInfo::getJoints() const {
    return reinterpret_cast<const u32*>(reinterpret_cast<const u8*>(this) + mJointOffset);
}

const rCloth::ConstraintInfo* rCloth::ChainInfo::getConstraints() const {
    return reinterpret_cast<const ConstraintInfo*>(reinterpret_cast<const u8*>(this) + mConstraintOffset);
}

rCloth::rCloth() { mAttr = AttrNative | 0x02; }

rCloth::~rCloth() { freeChains(); }

void rCloth::unload() { freeChains(); }

// The count returns to 0 along with the table, so a repeated call finds no records to walk.
void rCloth::freeChains() {
    for (u32 i = 0; i < mChainNum; ++i)
        zeFree(mppChains[i]);
    zeFreeAndClear(mppChains);
    mChainNum = 0;
}

bool rCloth::allocChains(u32 count) {
    mppChains =
        static_cast<ChainInfo**>(zeAlloc(ZeHeapSlot::Resource, size_t(count) * sizeof(ChainInfo*), 16));
    if (!mppChains)
        return false;
    // Slots must start as null because a load or build that fails halfway has freeChains walk the
    // whole table, including entries not yet filled.
    std::memset(mppChains, 0, size_t(count) * sizeof(ChainInfo*));
    mChainNum = count;
    return true;
}

// Makes one zeroed block for the header and both tables, with counts and offsets set. The caller
// fills in the rest and puts the record in the table, which then owns it.
rCloth::ChainInfo* rCloth::allocRecord(u32 joints, u32 constraints) {
    const u32 size = getRecordSize(joints, constraints);
    auto* record = static_cast<ChainInfo*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
    if (!record)
        return nullptr;
    std::memset(record, 0, size);
    record->mJointNum = u8(joints);
    record->mConstraintNum = u8(constraints);
    record->mJointOffset = sizeof(ChainInfo);
    record->mConstraintOffset = getConstraintOffset(joints);
    return record;
}

bool rCloth::load(ZeStream& stream) {
    freeChains();
    const u32 start = stream.tell();
    const u32 streamSize = stream.getSize();
    ZeStreamReader reader(stream);
    for (u8& byte : mMagic)
        byte = reader.readU8();
    const u32 chainNum = reader.readU32();
    mFirstChain = reader.readU32();
    // The fourth byte is the format version, and another version is refused just like another
    // magic.
    if (mMagic[0] != 'C' || mMagic[1] != 'D' || mMagic[2] != 'F' || mMagic[3] != kVersion)
        return false;
    u64 position = u64(start) + kFileHeaderSize;
    // Every chain takes at least its header, each at a multiple of 16.
    const u64 least = chainNum ? alignUp(position, 16) + u64(chainNum - 1) * 32 + kChainHeaderSize : position;
    if (least > streamSize) {
        debugPrintf("rCloth: %s: %u chains need %llu bytes, the file ends at offset %u\n", mPath, chainNum,
                    static_cast<unsigned long long>(least - start), streamSize - start);
        return false;
    }
    if (chainNum && !allocChains(chainNum))
        return false;
    for (u32 i = 0; i < chainNum; ++i) {
        // The reader and `position` are advanced side by side: the reader fetches the bytes while
        // `position` supports the bounds checks and messages.
        reader.align(16);
        position = alignUp(position, 16);
        const u32 chainOffset = u32(position - start);
        u8 bytes[6];
        for (u8& byte : bytes)
            byte = reader.readU8();
        // Both counts are single bytes, so a chain has at most 255 of each.
        const u32 joints = bytes[3];
        const u32 constraints = bytes[4];
        const f32 blendRate = reader.readF32();
        const f32 gravity = reader.readF32();
        const f32 tailLength = reader.readF32();
        const u32 jointOffset = reader.readU32();
        const u32 constraintOffset = reader.readU32();
        // Skips the two padding bytes after the 26 bytes of fields.
        reader.align(4);
        // The constraints start at the next multiple of 16 after the joint numbers. A chain at 16
        // with 6 joints has them end at 16 + 28 + 24 = 68, so its constraints start at 80.
        const u64 constraintStart = alignUp(position + kChainHeaderSize + 4 * joints, 16);
        const u64 end = constraintStart + u64(constraints) * sizeof(ConstraintInfo);
        if (position + kChainHeaderSize > streamSize || end > streamSize) {
            debugPrintf("rCloth: %s: chain %u at offset %u is cut short\n", mPath, i, chainOffset);
            freeChains();
            return false;
        }
        // The tables are read in sequence into the layout that allocRecord sets up, so a file with
        // other offsets is refused rather than followed.
        if (jointOffset != sizeof(ChainInfo) || constraintOffset != getConstraintOffset(joints)) {
            debugPrintf("rCloth: %s: chain %u: record offsets %u and %u at offset %u, not %u and %u\n", mPath,
                        i, jointOffset, constraintOffset, chainOffset + 0x12, u32(sizeof(ChainInfo)),
                        getConstraintOffset(joints));
            freeChains();
            return false;
        }
        ChainInfo* record = allocRecord(joints, constraints);
        if (!record) {
            freeChains();
            return false;
        }
        // Stored before its tables are read, so that freeChains also releases this record if a
        // read fails.
        mppChains[i] = record;
        // Three file bytes share one in memory: type in bits 0 to 3, axis in bits 4 to 6 and the
        // flag in bit 7. Type 2, axis 1 and flag 1 give 0x92.
        record->mBits = u8((bytes[0] & 0x0Fu) | (bytes[1] & 0x07u) << 4 | (bytes[2] & 0x01u) << 7);
        record->mIteration = bytes[5];
        record->mBlendRate = blendRate;
        record->mGravity = gravity;
        record->mTailLength = tailLength;
        u8* base = reinterpret_cast<u8*>(record);
        bool isRead = readExact(reader, base + record->mJointOffset, 4 * joints);
        reader.align(16);
        isRead = isRead && readExact(reader, base + record->mConstraintOffset,
                                     constraints * u32(sizeof(ConstraintInfo)));
        if (!isRead) {
            debugPrintf("rCloth: %s: chain %u at offset %u is cut short\n", mPath, i, chainOffset);
            freeChains();
            return false;
        }
        position = end;
    }
    return true;
}

// Writes the header with a reference to the first chain, then each chain 16-byte aligned: its fields, its
// joint numbers and, 16-byte aligned, its constraints.
bool rCloth::save(ZeStream& stream) {
    ZeStreamWriter writer(stream, ZeStreamWriter::kDefaultBufferSize, 4);
    writer.write(mMagic, 4);
    writer.writeU32(mChainNum);
    writer.writeObjectRef(&mFirstChain);
    writer.align(16);
    // The reference is resolved after the alignment, so the header points at the first chain
    // itself and not at the padding before it.
    writer.resolveObjectRef(&mFirstChain);
    for (u32 i = 0; i < mChainNum; ++i) {
        const ChainInfo& chain = *mppChains[i];
        writer.align(16);
        // The packed byte is split again into the three bytes that `load` expects.
        writer.writeU8(u8(chain.getType()));
        writer.writeU8(u8(chain.getAxis()));
        writer.writeU8(chain.isApplyWpos() ? 1 : 0);
        writer.writeU8(chain.mJointNum);
        writer.writeU8(chain.mConstraintNum);
        writer.writeU8(chain.mIteration);
        writer.writeF32(chain.mBlendRate);
        writer.writeF32(chain.mGravity);
        writer.writeF32(chain.mTailLength);
        // The offsets can be written as they are in memory, because `load` accepts exactly these
        // values for the joint count.
        writer.writeU32(chain.mJointOffset);
        writer.writeU32(chain.mConstraintOffset);
        writer.align(4);
        writeTable(writer, chain.getJoints(), 4 * chain.mJointNum);
        writer.align(16);
        writeTable(writer, chain.getConstraints(), chain.mConstraintNum * u32(sizeof(ConstraintInfo)));
    }
    return true;
}

// Builds the chain records from an edited definition, laid out as a loaded file's are: each record, then
// its joint numbers, then its constraints. An entry of another class reads as one with default values.
bool rCloth::build(const rClothXml& definition) {
    freeChains();
    const u32 count = definition.mChains.getLength();
    // A definition without chains is a valid, empty result and needs no table.
    if (count == 0)
        return true;
    if (!allocChains(count))
        return false;
    const rClothXml::Chain noChain;
    const rClothXml::Constraint noConstraint;
    for (u32 i = 0; i < count; ++i) {
        const rClothXml::Chain* chain = zeCast<rClothXml::Chain>(definition.mChains.get(i));
        if (!chain)
            chain = &noChain;
        const u32 joints = chain->mIndexList.getLength();
        const u32 constraints = chain->mConstraintList.getLength();
        ChainInfo* record = allocRecord(joints, constraints);
        if (!record) {
            freeChains();
            return false;
        }
        mppChains[i] = record;
        // The fill also overwrites the counts and offsets that allocRecord has just set, so they
        // are all assigned again below.
        std::memset(record, kBuildFill, getRecordSize(joints, constraints));
        // Values are cut to their bit width here too: a type of 18 would be kept as 2.
        record->mBits =
            u8((chain->mChainType & 0x0Fu) | (chain->mAxis & 0x07u) << 4 | (chain->mApplyWpos ? 0x80u : 0u));
        record->mJointNum = u8(joints);
        record->mConstraintNum = u8(constraints);
        record->mIteration = u8(chain->mIteration);
        record->mBlendRate = chain->mBlendRate;
        record->mGravity = chain->mGravity;
        record->mTailLength = chain->mTailLength;
        record->mJointOffset = sizeof(ChainInfo);
        record->mConstraintOffset = getConstraintOffset(joints);
        u8* base = reinterpret_cast<u8*>(record);
        for (u32 j = 0; j < joints; ++j) {
            const auto* index = zeCast<rClothXml::Index>(chain->mIndexList.get(j));
            // An entry of another class becomes joint 0 and keeps its place, so the later joints
            // do not shift.
            const u32 joint = index ? index->mJntNo : 0;
            std::memcpy(base + record->mJointOffset + 4 * j, &joint, 4);
        }
        for (u32 c = 0; c < constraints; ++c) {
            const auto* source = zeCast<rClothXml::Constraint>(chain->mConstraintList.get(c));
            if (!source)
                source = &noConstraint;
            ConstraintInfo info;
            info.mIndex = u8(source->mIndex);
            info.mType = u8(source->mType);
            info.mTargetJnt = u8(source->mTargetJnt);
            info.mAxis = u8(source->mAxis);
            for (u32 k = 0; k < 3; ++k) {
                info.mMin[k] = source->mMin[k];
                info.mMax[k] = source->mMax[k];
            }
            info.mPower = source->mPower;
            // Constraints are packed one after another from the aligned offset, in the order of
            // the definition's list.
            std::memcpy(base + record->mConstraintOffset + c * sizeof(ConstraintInfo), &info, sizeof(info));
        }
    }
    return true;
}
