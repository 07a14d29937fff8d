/*
 * Loads an archive by checking its header and entry table against the file, then filling one
 * resource slot per entry. A key archive goes to `loadKeys`, which asks the manager for each key;
 * otherwise `load` picks `loadThreaded`, which queues the entries with the manager, or `loadHere`,
 * which inflates them in turn. Slots may stay null, and `unload` releases the others. The
 * compressing stream works the other way: `write` feeds deflate, `pump` drains it through a fixed
 * buffer, and `close` must end the stream.
 */
#include "rArchive.h"

#include "FwInflate.h"
#include "FwOs.h"
#include "ZeError.h"
#include "ZeFile.h"
#include "ZeOffset.h"
#include "ZeProperty.h"
#include "sMain.h"
#include "sResource.h"

#include <cstring>

ZE_CLASS_DEFINE(rArchive, cResource, Resource)
ZE_CLASS_DEFINE(rArchive::CompressStream, ZeStream, Temp)

namespace {

// Archives loaded inside archive entries, on this thread.
thread_local u32 tNestDepth = 0;

u32 processorCount() {
    return sMain::spInstance ? sMain::spInstance->getCPULogicalProcessorNum() : fwOsLogicalProcessorCount();
}

}  // namespace

rArchive::rArchive() { mAttr = AttrNative; }

rArchive::~rArchive() { unload(); }

u32 rArchive::entryQuality(u32 archiveQuality, u32 entryQuality) {
    // Signed arithmetic lets the sum fall below zero before clamping: 0 + 0 gives -2, so 0; 2 + 3
    // gives 3; 4 + 7 gives 9, so 4.
    const s32 quality = s32(archiveQuality) + s32(entryQuality) - 2;
    return quality < 0 ? 0u : quality > 4 ? 4u : u32(quality);
}

cResource* rArchive::getResource(u32 index) const {
    return index < mResourceNum && mpResource ? mpResource[index] : nullptr;
}

u32 rArchive::getHeldSize() const {
    u32 size = 0;
    for (u32 i = 0; i < mResourceNum; ++i) {
        const cResource* resource = mpResource[i];
        if (!resource)
            continue;
        const auto* archive = zeCast<rArchive>(resource);
        size += archive ? 8 + 8 * archive->getResourceNum() : resource->getSize();
    }
    return size;
}

void rArchive::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("ResourceNum", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&rArchive::getResourceNum>, nullptr));
    list.add(P("TotalSize", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&rArchive::getHeldSize>, nullptr));
    list.addGroup(this, "ResourceList");
    list.add(P(
        "Resources", P::TypeClassRef, P::FlagReadOnly | P::FlagNoWrite | P::FlagArray | P::FlagAccessor, this,
        zePropertyGetter<&rArchive::getResource>, nullptr, zePropertyCountGetter<&rArchive::getResourceNum>));
}

void rArchive::unload() {
    for (u32 i = 0; i < mResourceNum; ++i) {
        if (mpResource[i])
            mpResource[i]->release();
    }
    zeFreeAndClear(mpResource);
    mResourceNum = 0;
    mTotalSize = 0;
    mLoadedSize = 0;
}

const ZeClassInfo* rArchive::findClass(u32 id) {
    const ZeClassInfo* record = ZeClassInfo::findById(id);
    // Walks the parents because the id comes from the file, and a class not derived from
    // `cResource` must not be created as one. The class found by id is returned, not the ancestor
    // that matched.
    for (const ZeClassInfo* up = record; up; up = up->getParent()) {
        if (up == &cResource::sClassRecord)
            return record;
    }
    return nullptr;
}

bool rArchive::load(ZeStream& stream) {
    unload();
    u8 bytes[sizeof(Header)];
    Header header;
    if (stream.read(bytes, sizeof(bytes)) != sizeof(bytes) ||
        !ZeByteSpan(bytes, sizeof(bytes)).read(0, header))
        return false;
    if ((header.mMagic != kMagic && header.mMagic != kMagicKeys) || header.mVersion != kVersion) {
        debugPrintf("rArchive: %s: bad magic 0x%08X or version %u at offset 0\n", mPath, header.mMagic,
                    header.mVersion);
        return false;
    }
    const u32 count = header.mEntryNum;
    const u64 tableSize = u64(count) * (header.mMagic == kMagicKeys ? sizeof(u64) : sizeof(Entry));
    const u32 fileSize = stream.getSize();
    if (sizeof(Header) + tableSize > fileSize) {
        debugPrintf("rArchive: %s: %u entries do not fit %u bytes at offset 8\n", mPath, count, fileSize);
        return false;
    }
    if (count != 0) {
        mpResource = static_cast<cResource**>(zeAlloc(ZeHeapSlot::Resource, count * sizeof(cResource*), 16));
        if (!mpResource)
            return false;
        // Zeroed before `mResourceNum` is set, so that `unload` can walk the slots at any later
        // point.
        std::memset(mpResource, 0, count * sizeof(cResource*));
    }
    mResourceNum = count;
    if (header.mMagic == kMagicKeys)
        return loadKeys(stream);

    auto* entries = static_cast<Entry*>(zeAlloc(ZeHeapSlot::Temp, count * sizeof(Entry) + 1, 16));
    if (!entries) {
        unload();
        return false;
    }
    const u32 tableBytes = u32(tableSize);
    bool result = stream.read(entries, tableBytes) == tableBytes && checkEntries(entries, fileSize);
    if (!result) {
        unload();
    } else {
        for (u32 i = 0; i < count; ++i) {
            // The name comes from the file and may fill all 64 bytes; the forced terminator makes
            // it usable as a C string.
            entries[i].mName[kNameMax - 1] = '\0';
            mTotalSize += entries[i].getUnpackedSize();
        }
        // The pass's entry table holds kEntryMax entries; larger archives are read here.
        const bool isHere = (mAttr & AttrUnpackHere) || !stream.isAsync() || processorCount() <= 1 ||
                            count > sResource::kEntryMax || !sResource::spInstance;
        // An entry can itself be an archive, whose `load` then runs inside this one. The outermost
        // runs at depth 0, so eight levels load and a ninth is refused. Key archives have returned
        // above and don't count.
        if (tNestDepth >= kNestMax) {
            debugPrintf("rArchive: %s: archives nested deeper than %u\n", mPath, kNestMax);
            result = false;
        } else {
            ++tNestDepth;
            result = isHere ? loadHere(stream, entries) : loadThreaded(stream, entries);
            --tNestDepth;
        }
    }
    zeFree(entries);
    return result;
}

bool rArchive::checkEntries(const Entry* entries, u32 fileSize) const {
    // `end` is the lowest offset the next entry may use, so the streams follow the table in order
    // without overlapping; gaps are allowed. With two entries the first must start at 8 + 160 =
    // 168 or later; if it packs 100 bytes there, the second must start at 268 or later.
    u64 end = sizeof(Header) + u64(mResourceNum) * sizeof(Entry);
    for (u32 i = 0; i < mResourceNum; ++i) {
        const Entry& entry = entries[i];
        // Added in 64 bits, since the sum of two 32-bit file values could wrap and look small.
        const u64 packedEnd = u64(entry.mOffset) + entry.mPackedSize;
        const bool isInside = entry.mOffset >= end && entry.mOffset < fileSize && packedEnd <= fileSize;
        // Bounds the claimed size before the loaders use it: 10 packed bytes may claim at most
        // 10,320 unpacked.
        if (!isInside || entry.getUnpackedSize() > u64(entry.mPackedSize) * kInflateRatioMax) {
            debugPrintf("rArchive: %s: entry %u (offset %u, packed %u, unpacked %u) does not fit the file at "
                        "offset %u\n",
                        mPath, i, entry.mOffset, entry.mPackedSize, entry.getUnpackedSize(),
                        u32(sizeof(Header) + i * sizeof(Entry)));
            return false;
        }
        end = packedEnd;
    }
    return true;
}

bool rArchive::loadKeys(ZeStream& stream) {
    const u32 bytes = mResourceNum * u32(sizeof(u64));
    auto* keys = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, bytes + 1, 16));
    if (!keys || stream.read(keys, bytes) != bytes) {
        zeFree(keys);
        return false;
    }
    const ZeByteSpan span(keys, bytes);
    for (u32 i = 0; i < mResourceNum && sResource::spInstance; ++i) {
        u64 key = 0;
        span.read(i * u32(sizeof(u64)), key);
        // Slot `i` takes what the manager returns for key `i`; without a manager the loop does not
        // run and the slots stay null.
        mpResource[i] = sResource::spInstance->getResourceById(key);
    }
    zeFree(keys);
    return true;
}

bool rArchive::loadThreaded(ZeStream& stream, const Entry* entries) {
    sResource& manager = *sResource::spInstance;
    // The pass reads from the sector holding the first entry's data, so that its unbuffered chunk reads
    // stay sector-aligned in the file as in the ring and land there directly.
    const u32 first = mResourceNum != 0 ? entries[0].mOffset / ZeFile::kSectorSize * ZeFile::kSectorSize : 0;
    stream.seek(s32(first), ZeStream::OriginBegin);
    manager.beginArchive(&stream);
    for (u32 i = 0; i < mResourceNum; ++i) {
        const Entry& entry = entries[i];
        const ZeClassInfo* record = findClass(entry.mClassId);
        // An unknown class leaves its slot null and the load goes on; `loadHere` ends the load
        // instead.
        if (!record)
            continue;
        // Offsets are relative to where the pass starts reading: if the first stream begins 88
        // bytes into its sector, it is added at 88. `checkEntries` has made sure that offsets
        // rise, so the subtraction can't wrap.
        mpResource[i] =
            manager.addArchiveEntry(record, entry.mName, entry.mOffset - first, entry.getUnpackedSize(),
                                    entry.mPackedSize, entryQuality(getQuality(), entry.getQuality()));
    }
    const bool result = manager.readArchive(this);
    if (!result)
        unload();
    return result;
}

// Inflates and loads the entries one after another on the calling thread, in the archive's order. A
// cancel request unloads the archive; the first entry that fails ends the load with false.
bool rArchive::loadHere(ZeStream& stream, const Entry* entries) {
    sResource* manager = sResource::spInstance;
    if (!manager)
        return false;
    // One input and one inflater serve all entries: each round points them at the entry's packed
    // range and unpacked size, and closes the inflater before the next `begin`.
    FwBlockInput input(stream);
    FwInflateStream reader;
    bool result = true;
    for (u32 i = 0; i < mResourceNum && result; ++i) {
        const Entry& entry = entries[i];
        // Polled between entries, so a cancel request takes effect once the entry in progress is
        // finished.
        if (getState() & StateCancel) {
            unload();
            return false;
        }
        const ZeClassInfo* record = findClass(entry.mClassId);
        if (!record) {
            debugPrintf("rArchive: %s: entry %u has unknown class id 0x%08X\n", mPath, i, entry.mClassId);
            result = false;
            break;
        }
        if (!input.setEntry(entry.mOffset, entry.mPackedSize) ||
            !reader.begin(&input, entry.getUnpackedSize())) {
            result = false;
            break;
        }
        mpResource[i] = manager->loadFromEntry(record, reader, entry.mName,
                                               entryQuality(getQuality(), entry.getQuality()));
        reader.close();
        stream.flush();
        mLoadedSize += entry.getUnpackedSize();
        if (!mpResource[i]) {
            debugPrintf("rArchive: %s: entry %u (%s) failed to load from offset %u\n", mPath, i, entry.mName,
                        entry.mOffset);
            result = false;
        }
    }
    return result;
}

rArchive::CompressStream::CompressStream(ZeStream* target, s32 level) : mpTarget(target) {
    // Has to precede `deflateInit2`, which allocates zlib's state through the stream's allocator
    // fields.
    fwZlibUseTempHeap(mZlib);
    mIsOpen = deflateInit2(&mZlib, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    mIsFailed = !mIsOpen;
    mZlib.next_out = mBuffer;
    mZlib.avail_out = kBufferSize;
}

rArchive::CompressStream::~CompressStream() {
    // Frees zlib's state without finishing the stream; the tail of the data is written by `close`.
    if (mIsOpen)
        deflateEnd(&mZlib);
}

void rArchive::CompressStream::emit(u32 size) {
    // A short write is remembered rather than returned, so callers learn of it from `isFailed`.
    // The buffer is reset even then, which lets `pump` run on to its end.
    if (size != 0 && (!mpTarget || mpTarget->write(mBuffer, size) != size))
        mIsFailed = true;
    mZlib.next_out = mBuffer;
    mZlib.avail_out = kBufferSize;
}

void rArchive::CompressStream::pump(bool finish) {
    for (;;) {
        const int status = deflate(&mZlib, finish ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) {
            mIsFailed = true;
            return;
        }
        // Read before `emit` resets the count. A full buffer may mean that deflate has more output
        // waiting, so the loop goes on even when all input is used.
        const bool isFull = mZlib.avail_out == 0;
        if (isFull)
            emit(kBufferSize);
        // `Z_BUF_ERROR` is not treated as a failure: an empty write makes no progress, yet ends
        // here because no input is left. Finishing waits for `Z_STREAM_END`.
        if (finish ? status == Z_STREAM_END : !isFull && mZlib.avail_in == 0)
            return;
    }
}

u32 rArchive::CompressStream::write(const void* source, u32 size) {
    if (!mIsOpen)
        return 0;
    mZlib.next_in = static_cast<Bytef*>(const_cast<void*>(source));  // zlib reads it only
    mZlib.avail_in = size;
    pump(false);
    return size;
}

void rArchive::CompressStream::close() {
    if (!mIsOpen)
        return;
    mZlib.next_in = nullptr;
    mZlib.avail_in = 0;
    pump(true);
    // Writes the part-filled buffer: 4,000 bytes free means 96 to write. `pump` has already
    // written the full ones, and a size of 0 writes nothing.
    emit(kBufferSize - mZlib.avail_out);
    deflateEnd(&mZlib);
    mIsOpen = false;
    if (mpTarget)
        mpTarget->flush();
}
