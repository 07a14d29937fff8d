#pragma once
// The resource manager's loader: the queue and the loader thread that serves it, and the archive pass
// that streams an archive through a ring buffer while decompression workers inflate its entries.
#include "ZeCriticalSection.h"
#include "ZeEvent.h"
#include "ZeThread.h"
#include "sResource.h"

#include <atomic>

class FwLoader {
public:
    static constexpr u32 kChunkSize = 0x20000;    // archive reads and inflater input, 128 KB
    static constexpr u32 kRingReserve = 0x40000;  // ring space kept free, so a read never hits needed data
    static constexpr u32 kRingChunkMin = 3;
    static constexpr u32 kWorkerMax = 4;
    static constexpr u32 kPollMs = 1;  // the longest any loader thread sleeps before it looks again

    /// `ringSize` is cut to whole chunks, at least kRingChunkMin; `workerNum` is 1 to kWorkerMax.
    FwLoader(sResource& manager, u32 ringSize, u32 workerNum);
    /// The threads must have been stopped.
    ~FwLoader();
    FwLoader(const FwLoader&) = delete;
    FwLoader& operator=(const FwLoader&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);

    /// Creates the loader thread and the workers suspended, then lets them run.
    void start();
    /// Sets the stop flag and wakes every thread; the loader finishes the resource in hand first.
    void requestStop();
    /// After `requestStop`: waits until every thread has ended.
    void join();
    bool isStarted() const { return mIsStarted; }
    u32 getWorkerNum() const { return mWorkerNum; }
    bool isLoaderThread() const;

    // The queue; the caller holds the manager's lock.
    bool isQueueFull() const { return mQueueNum >= sResource::kQueueMax; }
    /// Appends a resource that carries a reference for the queue; the queue must not be full.
    void push(cResource* resource);
    /// True while the loader holds a resource or the queue is not empty.
    bool isLoading() const { return mIsBusy || mQueueNum != 0; }
    /// Empties the queue into `destination` (room for kQueueMax) and returns the count.
    u32 takeQueue(cResource** destination);

    /// Waits, without the manager's lock, until the loader takes a request or the poll time ends.
    void waitForRoom();

    /// Starts a pass over `source`.
    void beginArchive(ZeStream* source);
    /// Appends an entry to the pass; false when the table is full.
    bool addEntry(cResource* resource, u32 start, u32 unpackedSize, u32 packedSize);
    /// Runs the pass; true when every entry loaded.
    bool readArchive(cResource* archive);

private:
    class RingInput;

    /// One entry of the pass; positions count from the first entry's data.
    struct Entry {
        cResource* mpResource = nullptr;
        u32 mStart = 0;
        u32 mUnpackedSize = 0;
        u32 mPackedSize = 0;
        u32 mInput = 0;  // packed bytes handed to the inflater so far
        u32 mIsDone = 0;
    };

    /// The pass record; the pass lock guards it.
    struct Pass {
        ZeStream* mpSource = nullptr;
        ZeCriticalSection mLock;
        cResource* mpArchive = nullptr;
        u8* mpRing = nullptr;  // from the "System" heap
        u32 mRingSize = 0;     // a multiple of kChunkSize
        u32 mLowMark = 0;      // the first position still needed
        u32 mReadPosition = 0;
        u32 mAvailable = 0;  // bytes of the source from the first entry's data on
        u32 mEntryNum = 0;
        u32 mEntryNext = 0;
        u32 mEntryDone = 0;
        u32 mIsCancel = 0;
        u32 mFinishedNum = 0;           // entries the workers have finished
        u32 mDataWaiters = 0;           // one bit per worker waiting for the read position to move
        bool mIsReaderWaiting = false;  // the loader waits for news from the workers
        Entry mEntry[sResource::kEntryMax];
    };

    struct WorkerParam {
        FwLoader* mpOwner = nullptr;
        u32 mIndex = 0;
    };

    static u32 loaderEntry(void* param);
    static u32 workerEntry(void* param);
    void loaderMain();
    void workerMain(u32 index);
    /// Inflates and loads one entry's resource unless it is loaded already.
    void loadEntry(Entry& entry, u32 worker);
    /// Walks the finished entries; false when one failed or the archive was cancelled.
    bool collectDone(bool& allDone);
    /// Issues the next 128 KB read into the ring when there is room; false when nothing was issued.
    bool issueRead(u32 total);
    /// Sets the cancel flag; the pass lock is held.
    void cancelPass();
    /// Wakes the workers waiting for the read position; the pass lock is held.
    void wakeDataWaiters();
    /// Wakes the loader when it waits for news from the workers; the pass lock is held.
    void wakeReader();
    /// Waits for the read position to move (or the poll time to end); the pass lock is held, left
    /// meanwhile and held again on return.
    void waitForData(u32 worker);

    sResource& mManager;
    std::atomic<bool> mIsStop = false;
    bool mIsStarted = false;

    // The queue and the loader's flags: under the manager's lock.
    cResource* mQueue[sResource::kQueueMax] = {};
    u32 mQueueNum = 0;
    bool mIsBusy = false;
    bool mIsIdle = false;  // the loader found the queue empty and waits for a request
    ZeOsThread mLoaderThread;
    std::atomic<u32> mLoaderThreadId = 0;
    ZeEvent mQueued;  // auto-reset: a request for an idle loader, or the stop
    ZeEvent mTaken;   // auto-reset: the loader took a request from a full queue

    Pass mPass;
    ZeEvent mProgress;  // auto-reset: a worker ran out of data, failed or finished the last entry or the pass

    u32 mWorkerNum = 1;
    ZeOsThread mWorkerThread[kWorkerMax];
    WorkerParam mWorkerParam[kWorkerMax];
    ZeEvent mWorkerStart[kWorkerMax];  // auto-reset
    ZeEvent mWorkerDone[kWorkerMax];   // auto-reset
    ZeEvent mWorkerData[kWorkerMax];   // auto-reset: the read position moved
};
