// The loader thread, the archive pass with its ring buffer, and the decompression workers.
#include "FwInflate.h"
#include "ZeFile.h"
#include "ZeOs.h"
#include "cResource.h"
#include "sResource.h"

#include <cstring>

ZE_CLASS_DEFINE(sResource::DecompressStream, ZeStream, Temp)

namespace {

constexpr u32 kLoaderProcessor = 3;
constexpr u32 kThreadStackSize = 0;  // the program's default: loads may parse deeply

voidpf zlibAlloc(voidpf, uInt items, uInt size) {
    // Widening to size_t first keeps a large product from being cut to zlib's 32-bit uInt.
    return zeAlloc(ZeHeapSlot::Temp, size_t(items) * size, 16);
}

void zlibFree(voidpf, voidpf block) { zeFree(block); }

}  // namespace

// Every thread is created suspended and mIsThreadStarted is set before any is resumed, so none
// runs while the others are still being made. If the loader thread cannot be created the flag
// stays false, and stopThreads then returns at once.
void sResource::startThreads() {
    for (u32 i = 0; i < mWorkerNum; ++i)
        mWorkerParam[i] = {this, i};
    if (!mLoaderThread.createSuspended(&sResource::loaderEntry, this, kThreadStackSize))
        return;
    mLoaderThread.setIdealProcessor(kLoaderProcessor);
    for (u32 i = 0; i < mWorkerNum; ++i)
        mWorkerThread[i].createSuspended(&sResource::workerEntry, &mWorkerParam[i], kThreadStackSize);
    mIsThreadStarted = true;
    mLoaderThread.resume();
    for (u32 i = 0; i < mWorkerNum; ++i)
        mWorkerThread[i].resume();
}

// The order of the steps matters. mIsStop is raised before the workers are woken, so that they see
// it and return. Workers are joined before the loader, because a worker inside an entry sleeps in
// feed until readArchive moves the read position; joining the loader first could leave that worker
// waiting for data that never comes.
void sResource::stopThreads() {
    if (!mIsThreadStarted)
        return;
    mIsStop = true;
    {
        cSystemLock lock(*this);
        for (auto& bucket : mTable) {
            for (cResource* resource : bucket) {
                if (resource)
                    resource->addState(cResource::StateCancel);
            }
        }
    }
    for (u32 i = 0; i < mWorkerNum; ++i)
        mWorkerStart[i].set();
    for (u32 i = 0; i < mWorkerNum; ++i) {
        while (mWorkerThread[i].isRunning())
            ZeOsThread::sleep(1);
        mWorkerThread[i].close();
    }
    while (mLoaderThread.isRunning())
        ZeOsThread::sleep(1);
    mLoaderThread.close();
    mIsThreadStarted = false;

    // Requests the loader never reached: failed, and the queue's references given back.
    cResource* left[kQueueMax];
    u32 leftNum = 0;
    {
        // The loader has ended, so nothing else takes from the queue. The pointers are copied out
        // so that the references can be released after the lock is dropped.
        cSystemLock lock(*this);
        leftNum = mQueueNum;
        std::memcpy(left, mQueue, leftNum * sizeof(cResource*));
        mQueueNum = 0;
        mIsBusy = false;
    }
    for (u32 i = 0; i < leftNum; ++i) {
        left[i]->addState(cResource::StateFailed);
        release(left[i]);
    }
}

u32 sResource::loaderEntry(void* param) {
    static_cast<sResource*>(param)->loaderMain();
    return 0;
}

u32 sResource::workerEntry(void* param) {
    const auto* worker = static_cast<const WorkerParam*>(param);
    worker->mpOwner->workerMain(worker->mIndex);
    return 0;
}

// Serves requests first in, first out. Whichever way a request ends (already loaded, cancelled or
// tried), the reference held by the queue is released exactly once.
void sResource::loaderMain() {
    mLoaderThreadId = zeOsThreadId();
    while (!mIsStop) {
        cResource* resource = nullptr;
        {
            cSystemLock lock(*this);
            if (mQueueNum != 0) {
                resource = mQueue[0];
                // With three requests queued, two pointers move down, slot 2 is cleared and the
                // count becomes 2.
                std::memmove(mQueue, mQueue + 1, (mQueueNum - 1) * sizeof(cResource*));
                mQueue[--mQueueNum] = nullptr;
            }
            // Set in the same locked block as the removal, so that a request leaving the queue is
            // never seen as neither queued nor in progress.
            mIsBusy = resource != nullptr;
        }
        if (!resource) {
            ZeOsThread::sleep(1);
            continue;
        }
        const u16 state = resource->getState();
        if (state & cResource::StateLoaded) {
            release(resource);
            continue;
        }
        if (state & cResource::StateCancel) {
            resource->addState(cResource::StateFailed);
            release(resource);
            continue;
        }
        loadFile(resource, ZeFile::ModeRead | ZeFile::ModeAsync,
                 (resource->mAttr & cResource::AttrFlatten) != 0);
        release(resource);
    }
}

// Must come before the entries are added, since it empties the table. The ring and its size are
// kept from pass to pass.
void sResource::beginArchive(ZeStream* source) {
    ZeScopedLock lock(mPass.mLock);
    mPass.mpSource = source;
    mPass.mpArchive = nullptr;
    mPass.mLowMark = 0;
    mPass.mReadPosition = 0;
    mPass.mAvailable = 0;
    mPass.mEntryNum = 0;
    mPass.mEntryNext = 0;
    mPass.mEntryDone = 0;
    mPass.mIsCancel = 0;
    std::memset(static_cast<void*>(mPass.mEntry), 0, sizeof(mPass.mEntry));
}

// Entries must be added in rising order of start, because collectDone gives up all ring data
// before the first unfinished entry. The start counts from where the source stands when
// readArchive is called, not from the beginning of the file.
cResource* sResource::addArchiveEntry(const ZeClassInfo* record, const char* name, u32 start,
                                      u32 unpackedSize, u32 packedSize, u32 quality) {
    cResource* resource = createFromEntry(record, name, unpackedSize, quality);
    if (!resource)
        return nullptr;
    ZeScopedLock lock(mPass.mLock);
    if (mPass.mEntryNum >= kEntryMax) {
        // Never loaded by this pass: waiting code must see it give up.
        if (!resource->isLoaded())
            resource->addState(cResource::StateFailed);
        return resource;
    }
    ArchiveEntry& entry = mPass.mEntry[mPass.mEntryNum++];
    entry = {resource, start, unpackedSize, packedSize, 0, 0};
    return resource;
}

// Counts finished entries in table order and moves the low mark, below which ring data may be
// overwritten. An entry that finishes ahead of an earlier one is not counted until the earlier one
// is done. A failure is reported by one call only, so the caller has to remember it.
bool sResource::collectDone(bool& allDone) {
    bool result = true;
    ZeScopedLock lock(mPass.mLock);
    mPass.mIsCancel |= (mPass.mpArchive->getState() & cResource::StateCancel) != 0 || mIsStop ? 1u : 0u;
    for (u32 i = mPass.mEntryDone > 0 ? mPass.mEntryDone - 1 : 0; i < mPass.mEntryNum; ++i) {
        const ArchiveEntry& entry = mPass.mEntry[i];
        // If entry 0 is done with start 0 and packed size 100, and entry 1 starts at 100 with 40
        // bytes used, the mark ends at 140.
        mPass.mLowMark = entry.mStart + entry.mInput;
        if (!entry.mIsDone)
            break;
        if (i >= mPass.mEntryDone) {
            ++mPass.mEntryDone;
            if (entry.mpResource->isFailed())
                result = false;
        }
    }
    allDone = mPass.mEntryDone == mPass.mEntryNum;
    // After a cancel the answer turns false once every entry handed out is done; until then
    // reading goes on for the workers that still need input.
    if (mPass.mIsCancel && mPass.mEntryNext == mPass.mEntryDone)
        result = false;
    return result;
}

// Starts the next chunk read if the source has data left and the ring has room. The read position
// is changed by the thread running readArchive alone, so the copy taken here stays valid after the
// lock is dropped.
bool sResource::issueRead(u32 total) {
    u32 lowMark = 0;
    u32 readPosition = 0;
    {
        ZeScopedLock lock(mPass.mLock);
        lowMark = mPass.mLowMark;
        readPosition = mPass.mReadPosition;
    }
    const u32 inUse = readPosition > lowMark ? readPosition - lowMark : 0;
    if (readPosition >= total || inUse >= mPass.mRingSize - kRingReserve)
        return false;
    // With 128 KB chunks, a read position of 0 and a low mark of 300 KB, 256 KB are skipped. The
    // position stays a multiple of the chunk size, so a read never runs past the end of the ring.
    if (readPosition < lowMark) {
        // Data of entries already loaded is skipped in whole chunks.
        const u32 skip = (lowMark - readPosition) / kChunkSize * kChunkSize;
        if (skip != 0) {
            mPass.mpSource->seek(s32(skip), ZeStream::OriginCurrent);
            ZeScopedLock lock(mPass.mLock);
            mPass.mReadPosition += skip;
            readPosition = mPass.mReadPosition;
        }
    }
    mPass.mpSource->readAsync(mPass.mpRing + readPosition % mPass.mRingSize, kChunkSize);
    return true;
}

bool sResource::readArchive(cResource* archive) {
    ZeStream& source = *mPass.mpSource;
    const u32 base = source.tell();
    const u32 size = source.getSize();
    {
        ZeScopedLock lock(mPass.mLock);
        mPass.mpArchive = archive;
        mPass.mAvailable = size > base ? size - base : 0;
    }
    const u32 total = mPass.mAvailable;
    for (u32 i = 0; i < mWorkerNum; ++i) {
        // The done events are reset before the start events are set; the other way round, a quick
        // worker's signal could be wiped and the waits below would never end.
        mWorkerDone[i].reset();
        mWorkerStart[i].set();
    }
    bool result = true;
    bool allDone = false;
    bool isPending = issueRead(total);
    ZeEvent* done[kWorkerMax] = {};
    for (u32 i = 0; i < mWorkerNum; ++i)
        done[i] = &mWorkerDone[i];
    for (;;) {
        // The read position moves only after the read has finished, since workers take everything
        // below it as present in the ring. Each exit from this loop also comes after this wait, so
        // no read is left writing to the ring.
        if (isPending)
            source.wait();
        {
            ZeScopedLock lock(mPass.mLock);
            mPass.mReadPosition += isPending ? kChunkSize : 0;
        }
        isPending = false;
        // collectDone stands on the left of && so that it still runs, and still frees ring space,
        // after an earlier failure.
        result = collectDone(allDone) && result;
        if (!result) {
            // No further entries are handed out; workers still inside an entry are fed until they
            // finish it.
            ZeScopedLock lock(mPass.mLock);
            mPass.mIsCancel = 1;
        }
        if (allDone || (!result && ZeEvent::waitAll(done, mWorkerNum, 0)))
            break;
        // A worker woken during a stop returns without setting its done event, so the threads
        // themselves are checked as well.
        if (!result && mIsStop) {
            bool anyRunning = false;
            for (u32 i = 0; i < mWorkerNum; ++i)
                anyRunning = anyRunning || mWorkerThread[i].isRunning();
            if (!anyRunning)
                return false;
        }
        isPending = issueRead(total);
        if (!isPending)
            ZeOsThread::sleep(1);
    }
    if (allDone) {
        // All entries are done, but a worker may still be about to take the lock of the pass;
        // returning earlier would let the next pass start under it.
        while (!ZeEvent::waitAll(done, mWorkerNum, 1)) {
            if (mIsStop) {
                bool anyRunning = false;
                for (u32 i = 0; i < mWorkerNum; ++i)
                    anyRunning = anyRunning || mWorkerThread[i].isRunning();
                if (!anyRunning)
                    break;
            }
        }
    }
    return result;
}

void sResource::workerMain(u32 index) {
    for (;;) {
        mWorkerStart[index].wait();
        if (mIsStop)
            return;
        mPass.mLock.enter();
        while (!mPass.mIsCancel) {
            if (mPass.mEntryNext >= mPass.mEntryNum)
                break;
            ArchiveEntry& entry = mPass.mEntry[mPass.mEntryNext];
            // An entry is not taken until its first bytes are in the ring. The lock is dropped
            // while waiting, so another worker may take the entry meanwhile, and the loop looks up
            // mEntryNext afresh.
            if (!entry.mpResource->isLoaded() && entry.mStart >= mPass.mReadPosition) {
                mPass.mLock.leave();
                ZeOsThread::sleep(0);
                mPass.mLock.enter();
                continue;
            }
            ++mPass.mEntryNext;
            mPass.mLock.leave();
            cResource* resource = entry.mpResource;
            if (!resource->isLoaded()) {
                DecompressStream stream(&mPass, &entry);
                const bool isLoaded = resource->load(stream);
                resource->addState(isLoaded ? cResource::StateLoaded : cResource::StateFailed);
            }
            mPass.mLock.enter();
            // Credits the whole packed size even if the load read less, so the low mark can pass
            // the entry. The resource's state is set before mIsDone, because collectDone checks
            // for failure as soon as it sees the flag.
            entry.mInput = entry.mPackedSize;
            entry.mIsDone = 1;
        }
        mPass.mLock.leave();
        mWorkerDone[index].set();
    }
}

sResource::DecompressStream::DecompressStream(ArchivePass* pass, ArchiveEntry* entry)
    : mpPass(pass), mpEntry(entry), mUnpackedSize(entry ? entry->mUnpackedSize : 0) {
    mZlib.zalloc = &zlibAlloc;
    mZlib.zfree = &zlibFree;
    inflateInit(&mZlib);
}

sResource::DecompressStream::~DecompressStream() { inflateEnd(&mZlib); }

// Hands zlib the next contiguous piece of the entry straight from the ring, without a copy. The
// piece is not credited to mInput until it is used, which holds the low mark below it while zlib
// reads outside the lock.
bool sResource::DecompressStream::feed() {
    if (!mpPass || !mpEntry)
        return false;
    u32 position = 0;
    u32 chunk = 0;
    {
        ZeScopedLock lock(mpPass->mLock);
        mpEntry->mInput += mChunk;
        mChunk = 0;
        const u32 left = mpEntry->mPackedSize - mpEntry->mInput;
        chunk = left < kChunkSize ? left : kChunkSize;
        position = mpEntry->mStart + mpEntry->mInput;
        const u32 offset = position % mpPass->mRingSize;
        // In a ring of 1,048,576 bytes, a piece at offset 1,000,000 is cut to 48,576 bytes; the
        // next one starts at offset 0.
        if (offset + chunk > mpPass->mRingSize)
            chunk = mpPass->mRingSize - offset;
        // Fails when the packed data is used up or would reach past the end of the source. The sum
        // is 64-bit so that it cannot wrap.
        if (chunk == 0 || u64(position) + chunk > mpPass->mAvailable)
            return false;
    }
    for (;;) {
        {
            ZeScopedLock lock(mpPass->mLock);
            if (mpPass->mReadPosition >= position + chunk)
                break;
        }
        ZeOsThread::sleep(1);
    }
    mChunk = chunk;
    mZlib.next_in = mpPass->mpRing + position % mpPass->mRingSize;
    mZlib.avail_in = chunk;
    return true;
}

u32 sResource::DecompressStream::read(void* destination, u32 size) {
    if (size == 0 || mDelivered >= mUnpackedSize || mIsBroken)
        return 0;
    const u32 produced = fwInflateRead(mZlib, destination, size, mUnpackedSize, mDelivered, mIsBroken,
                                       [this] { return feed(); });
    if (mpPass && mpEntry) {
        ZeScopedLock lock(mpPass->mLock);
        // Credits what zlib used and keeps the rest in mChunk for the next feed. With 131,072
        // bytes handed over and 31,072 unread, mInput grows by 100,000.
        mpEntry->mInput += mChunk - mZlib.avail_in;
        mChunk = mZlib.avail_in;
    }
    return produced;
}
