#include "FwLoader.h"

#include "FwInflate.h"
#include "ZeFile.h"
#include "ZeMemory.h"
#include "ZeOs.h"
#include "cResource.h"

#include <cstring>
#include <new>

namespace {

constexpr u32 kLoaderProcessor = 3;
constexpr u32 kThreadStackSize = 0;  // the program's default: loads may parse deeply

}  // namespace

/// Hands an entry's packed bytes out of the ring as the loader brings them in, and reports how far the
/// inflater got, so that the loader's low mark follows it.
class FwLoader::RingInput final : public FwInflateInput {
public:
    RingInput(FwLoader& loader, Entry& entry, u32 worker) : mLoader(loader), mEntry(entry), mWorker(worker) {}

    bool next(const u8*& data, u32& size) override;
    void settle(u32 unread) override;

private:
    FwLoader& mLoader;
    Entry& mEntry;
    u32 mWorker = 0;
    u32 mChunk = 0;  // input handed to the inflater and not yet counted in the entry
};

bool FwLoader::RingInput::next(const u8*& data, u32& size) {
    Pass& pass = mLoader.mPass;
    ZeScopedLock lock(pass.mLock);
    mEntry.mInput += mChunk;
    mChunk = 0;
    const u32 left = mEntry.mPackedSize - mEntry.mInput;
    u32 chunk = left < kChunkSize ? left : kChunkSize;
    const u32 position = mEntry.mStart + mEntry.mInput;
    const u32 offset = position % pass.mRingSize;
    if (offset + chunk > pass.mRingSize)
        chunk = pass.mRingSize - offset;
    if (chunk == 0 || u64(position) + chunk > pass.mAvailable)
        return false;
    while (pass.mReadPosition < position + chunk)
        mLoader.waitForData(mWorker);
    mChunk = chunk;
    data = pass.mpRing + offset;
    size = chunk;
    return true;
}

void FwLoader::RingInput::settle(u32 unread) {
    ZeScopedLock lock(mLoader.mPass.mLock);
    mEntry.mInput += mChunk - unread;
    mChunk = unread;
}

FwLoader::FwLoader(sResource& manager, u32 ringSize, u32 workerNum)
    : mManager(manager), mWorkerNum(workerNum < 1            ? 1
                                    : workerNum > kWorkerMax ? kWorkerMax
                                                             : workerNum) {
    // Whole chunks, and room for one beyond the reserve the reader keeps free.
    const u32 chunks = ringSize / kChunkSize;
    mPass.mRingSize = (chunks < kRingChunkMin ? kRingChunkMin : chunks) * kChunkSize;
    // Sector-aligned, so that the overlapped reads of the archive file land in place.
    mPass.mpRing = static_cast<u8*>(zeAlloc(ZeHeapSlot::System, mPass.mRingSize, ZeFile::kSectorSize));
}

FwLoader::~FwLoader() { zeFree(mPass.mpRing); }

void* FwLoader::operator new(size_t size) noexcept { return zeAlloc(ZeHeapSlot::System, size, 16); }

void FwLoader::operator delete(void* block) { zeFree(block); }

void FwLoader::start() {
    for (u32 i = 0; i < mWorkerNum; ++i)
        mWorkerParam[i] = {this, i};
    if (!mLoaderThread.createSuspended(&FwLoader::loaderEntry, this, kThreadStackSize))
        return;
    mLoaderThread.setIdealProcessor(kLoaderProcessor);
    for (u32 i = 0; i < mWorkerNum; ++i)
        mWorkerThread[i].createSuspended(&FwLoader::workerEntry, &mWorkerParam[i], kThreadStackSize);
    mIsStarted = true;
    mLoaderThread.resume();
    for (u32 i = 0; i < mWorkerNum; ++i)
        mWorkerThread[i].resume();
}

void FwLoader::requestStop() {
    // Under the pass lock, so that a pass either starts its workers before they see the flag or sees it
    // itself and starts none.
    ZeScopedLock lock(mPass.mLock);
    mIsStop = true;
    for (u32 i = 0; i < mWorkerNum; ++i)
        mWorkerStart[i].set();
    mQueued.set();
    mProgress.set();
}

void FwLoader::join() {
    if (!mIsStarted)
        return;
    for (u32 i = 0; i < mWorkerNum; ++i) {
        mWorkerThread[i].wait(ZeEvent::kInfinite);
        mWorkerThread[i].close();
    }
    mLoaderThread.wait(ZeEvent::kInfinite);
    mLoaderThread.close();
    mIsStarted = false;
}

bool FwLoader::isLoaderThread() const { return zeOsThreadId() == mLoaderThreadId.load(); }

void FwLoader::push(cResource* resource) {
    mQueue[mQueueNum++] = resource;
    if (mIsIdle) {
        mIsIdle = false;
        mQueued.set();
    }
}

u32 FwLoader::takeQueue(cResource** destination) {
    const u32 count = mQueueNum;
    std::memcpy(destination, mQueue, count * sizeof(cResource*));
    mQueueNum = 0;
    mIsBusy = false;
    return count;
}

void FwLoader::waitForRoom() { mTaken.wait(kPollMs); }

u32 FwLoader::loaderEntry(void* param) {
    static_cast<FwLoader*>(param)->loaderMain();
    return 0;
}

u32 FwLoader::workerEntry(void* param) {
    const auto* worker = static_cast<const WorkerParam*>(param);
    worker->mpOwner->workerMain(worker->mIndex);
    return 0;
}

// The loader thread: takes requests in queue order and reads each file asynchronously until `mIsStop`.
// A resource loaded meanwhile is only released; a cancelled one is marked failed.
void FwLoader::loaderMain() {
    mLoaderThreadId = zeOsThreadId();
    while (!mIsStop) {
        cResource* resource = nullptr;
        bool wasFull = false;
        {
            cSystemLock lock(mManager);
            if (mQueueNum != 0) {
                wasFull = isQueueFull();
                resource = mQueue[0];
                std::memmove(mQueue, mQueue + 1, (mQueueNum - 1) * sizeof(cResource*));
                mQueue[--mQueueNum] = nullptr;
            }
            mIsBusy = resource != nullptr;
            mIsIdle = resource == nullptr;
        }
        if (!resource) {
            mQueued.wait(kPollMs);
            continue;
        }
        // Wakes a caller waiting for room in the full queue.
        if (wasFull)
            mTaken.set();
        const u16 state = resource->getState();
        if (state & cResource::StateLoaded) {
            mManager.release(resource);
            continue;
        }
        if (state & cResource::StateCancel) {
            resource->addState(cResource::StateFailed);
            mManager.release(resource);
            continue;
        }
        mManager.loadFile(resource, ZeFile::ModeRead | ZeFile::ModeAsync,
                          (resource->getAttr() & cResource::AttrFlatten) != 0);
        mManager.release(resource);
    }
}

void FwLoader::beginArchive(ZeStream* source) {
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
    mPass.mFinishedNum = 0;
    mPass.mDataWaiters = 0;
    mPass.mIsReaderWaiting = false;
    std::memset(static_cast<void*>(mPass.mEntry), 0, sizeof(mPass.mEntry));
}

bool FwLoader::addEntry(cResource* resource, u32 start, u32 unpackedSize, u32 packedSize) {
    ZeScopedLock lock(mPass.mLock);
    if (mPass.mEntryNum >= sResource::kEntryMax)
        return false;
    mPass.mEntry[mPass.mEntryNum++] = {resource, start, unpackedSize, packedSize, 0, 0};
    return true;
}

void FwLoader::cancelPass() {
    mPass.mIsCancel = 1;
    wakeDataWaiters();
}

void FwLoader::wakeDataWaiters() {
    for (u32 i = 0; i < mWorkerNum; ++i) {
        if (mPass.mDataWaiters & (1u << i))
            mWorkerData[i].set();
    }
    mPass.mDataWaiters = 0;
}

void FwLoader::wakeReader() {
    if (!mPass.mIsReaderWaiting)
        return;
    mPass.mIsReaderWaiting = false;
    mProgress.set();
}

void FwLoader::waitForData(u32 worker) {
    // A worker out of data is what the loader must hear of at once; mere progress it polls for, since
    // the ring keeps it well ahead and a wake costs the worker a trip through the system.
    wakeReader();
    mPass.mDataWaiters |= 1u << worker;
    mPass.mLock.leave();
    mWorkerData[worker].wait(kPollMs);
    mPass.mLock.enter();
}

bool FwLoader::collectDone(bool& allDone) {
    bool result = true;
    ZeScopedLock lock(mPass.mLock);
    if ((mPass.mpArchive->getState() & cResource::StateCancel) != 0 || mIsStop)
        cancelPass();
    for (u32 i = mPass.mEntryDone > 0 ? mPass.mEntryDone - 1 : 0; i < mPass.mEntryNum; ++i) {
        const Entry& entry = mPass.mEntry[i];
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
    if (mPass.mIsCancel && mPass.mEntryNext == mPass.mEntryDone)
        result = false;
    // What workers report from here on wakes the loader should it find no read to issue.
    mPass.mIsReaderWaiting = true;
    return result;
}

bool FwLoader::issueRead(u32 total) {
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

bool FwLoader::readArchive(cResource* archive) {
    ZeStream& source = *mPass.mpSource;
    const u32 base = source.tell();
    const u32 size = source.getSize();
    {
        ZeScopedLock lock(mPass.mLock);
        mPass.mpArchive = archive;
        mPass.mAvailable = size > base ? size - base : 0;
        // After a stop the workers are gone or going: no pass starts.
        if (mIsStop || !mIsStarted)
            return false;
        for (u32 i = 0; i < mWorkerNum; ++i) {
            mWorkerDone[i].reset();
            mWorkerStart[i].set();
        }
    }
    const u32 total = mPass.mAvailable;
    bool result = true;
    bool allDone = false;
    bool isPending = issueRead(total);
    ZeEvent* done[kWorkerMax] = {};
    for (u32 i = 0; i < mWorkerNum; ++i)
        done[i] = &mWorkerDone[i];
    for (;;) {
        if (isPending) {
            source.wait();
            ZeScopedLock lock(mPass.mLock);
            mPass.mReadPosition += kChunkSize;
            wakeDataWaiters();
        }
        isPending = false;
        result = collectDone(allDone) && result;
        if (!result) {
            // No further entries are handed out; workers still inside an entry are fed until they
            // finish it.
            ZeScopedLock lock(mPass.mLock);
            cancelPass();
        }
        if (allDone || (!result && ZeEvent::waitAll(done, mWorkerNum, 0)))
            break;
        isPending = issueRead(total);
        if (!isPending)
            mProgress.wait(kPollMs);
    }
    if (allDone)
        ZeEvent::waitAll(done, mWorkerNum);
    return result;
}

void FwLoader::workerMain(u32 index) {
    for (;;) {
        mWorkerStart[index].wait();
        if (mIsStop) {
            // A pass that started this worker waits for its done event.
            mWorkerDone[index].set();
            return;
        }
        mPass.mLock.enter();
        while (!mPass.mIsCancel && mPass.mEntryNext < mPass.mEntryNum) {
            Entry& entry = mPass.mEntry[mPass.mEntryNext];
            // Data that start beyond the source never arrive: such an entry is taken at once and fails.
            const bool isReady = entry.mpResource->isLoaded() || entry.mStart < mPass.mReadPosition ||
                                 entry.mStart >= mPass.mAvailable;
            if (!isReady) {
                waitForData(index);
                continue;
            }
            ++mPass.mEntryNext;
            mPass.mLock.leave();
            loadEntry(entry, index);
            mPass.mLock.enter();
            entry.mInput = entry.mPackedSize;
            entry.mIsDone = 1;
            if (++mPass.mFinishedNum == mPass.mEntryNum || entry.mpResource->isFailed())
                wakeReader();
        }
        mPass.mLock.leave();
        mWorkerDone[index].set();
        mProgress.set();
    }
}

void FwLoader::loadEntry(Entry& entry, u32 worker) {
    cResource* resource = entry.mpResource;
    if (resource->isLoaded())
        return;
    RingInput input(*this, entry, worker);
    FwInflateStream stream;
    const bool isLoaded = stream.begin(&input, entry.mUnpackedSize) && resource->load(stream);
    resource->addState(isLoaded ? cResource::StateLoaded : cResource::StateFailed);
}
