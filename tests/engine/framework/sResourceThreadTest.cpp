/*
 * Exercises the resource manager's background loading: requests are queued, the loader thread
 * reads files and archives, and the tests check state, reference count, attributes and load order
 * afterwards. Tests that need a fixed moment hold the loader or a worker at an event reached
 * through a static gate pointer, act while it is held, then open the gate and wait. The gate
 * pointer refers to a local event, so it is set before the request and cleared only once loading
 * has ended. Resources returned by getResource carry a reference that the test gives back before
 * it finishes.
 */
#include "FwTestMain.h"
#include "ResFixture.h"
#include "ZeProperty.h"
#include "ZeThread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives distinct, predictable names: numbered('e', 3) is "e3".
std::string numbered(char prefix, u32 i) {
    std::string name(1, prefix);
    name += std::to_string(i);
    return name;
}

/// Waits (with a time-out) until the resource is loaded or failed.
void waitSettled(const cResource* resource) {
    // Either bit ends the wait, and a time-out is not reported, so callers must check the state
    // themselves. The caller's reference has to keep the resource alive meanwhile.
    for (u32 i = 0; i < 10000 && !(resource->getState() & (cResource::StateLoaded | cResource::StateFailed));
         ++i)
        ZeOsThread::sleep(1);
}

// Thread entry that opens the event passed as param after a short delay. The event must outlive
// the thread, so whoever starts it has to wait for it before the event goes out of scope.
u32 openGateLater(void* param) {
    ZeOsThread::sleep(30);
    static_cast<ZeEvent*>(param)->set();
    return 0;
}

}  // namespace

TEST_F(ResTest, queuedLoadsFinishInRequestOrderWhileFramesRun) {
    // The names are deliberately out of alphabetical order, so a queue that sorted its requests
    // would fail the log comparison. One name also has a folder in its path.
    const std::vector<std::string> names = {"q3", "q1", "sub\\q4", "q2", "q0"};
    for (const std::string& name : names)
        writeFile(name, "ttx", textFile(name + std::string(20000, '.')));
    FwTestMain main;
    makeManager();
    std::vector<cResource*> queued;
    for (const std::string& name : names) {
        cResource* resource =
            mpManager->getResource(&rTestText::sClassRecord, name.c_str(), sResource::RequestQueue);
        ASSERT_NE(resource, nullptr);
        queued.push_back(resource);
    }
    // The loader wakes at once, so the loads may end before the first frame.
    for (u32 i = 0; i < 10000 && mpManager->isLoading(); ++i) {
        main.move();
        ZeOsThread::sleep(1);
    }
    // The loop above gives up after 10000 rounds, so a stuck loader shows up here instead of
    // hanging the test.
    EXPECT_FALSE(mpManager->isLoading());
    EXPECT_EQ(loadLog(), names);
    for (cResource* resource : queued) {
        SCOPED_TRACE(resource->getPath());
        EXPECT_EQ(resource->getState(), cResource::StateLoaded);
        // The queue's own reference is gone once the load has ended; only the one handed to the
        // caller is left.
        EXPECT_EQ(resource->getRefCount(), 1);
        resource->release();
    }
}

TEST_F(ResTest, queuedRequestHoldsTwoReferencesAndSharesWithLaterRequests) {
    writeFile("gate", "gate", "g", false);
    writeFile("after", "ttx", textFile("after"));
    ZeEvent gate(true);
    rTestGate::spGate = &gate;
    makeManager();
    // The loader stops inside this load until the gate opens, which keeps the next request queued
    // and its state at 0 for the checks below.
    cResource* blocker = mpManager->getResource(&rTestGate::sClassRecord, "gate", sResource::RequestQueue);
    cResource* after = mpManager->getResource(&rTestText::sClassRecord, "after",
                                              sResource::RequestQueue | sResource::RequestCache |
                                                  sResource::RequestUnpackHere);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getState(), 0);
    // One reference belongs to the caller and one to the pending queue entry.
    EXPECT_EQ(after->getRefCount(), 2);
    // The cache and unpack request flags turn into attributes as soon as the resource is created,
    // before anything is read.
    EXPECT_EQ(after->getAttr(), cResource::AttrNative | cResource::AttrCache | cResource::AttrUnpackHere);
    // A request to load at once does not wait for the queued load of the same key.
    cResource* again = mpManager->getResource(&rTestText::sClassRecord, "after", sResource::RequestLoad);
    EXPECT_EQ(again, after);
    EXPECT_EQ(again->getState(), 0);
    EXPECT_EQ(after->getRefCount(), 3);
    // These two releases take the count from 3 to 1. The remaining reference is the queue's, so
    // the resource survives until the loader is done with it.
    again->release();
    after->release();
    gate.set();
    waitIdle();
    rTestGate::spGate = nullptr;
    blocker->release();
    // With both caller references gone, the loader's release was the last one and destroyed the
    // object.
    EXPECT_EQ(rTestText::sLive.load(), 0);
}

TEST_F(ResTest, cancelledRequestsAreMarkedFailedWithoutBeingRead) {
    writeFile("gate", "gate", "g", false);
    writeFile("cancelled", "ttx", textFile("c"));
    writeFile("kept", "ttx", textFile("k"));
    ZeEvent gate(true);
    rTestGate::spGate = &gate;
    makeManager();
    cResource* blocker = mpManager->getResource(&rTestGate::sClassRecord, "gate", sResource::RequestQueue);
    cResource* cancelled =
        mpManager->getResource(&rTestText::sClassRecord, "cancelled", sResource::RequestQueue);
    cResource* kept = mpManager->getResource(&rTestText::sClassRecord, "kept", sResource::RequestQueue);
    // The cancel must be set while the gate is still closed; later, the loader might already have
    // read the file.
    cancelled->addState(cResource::StateCancel);
    gate.set();
    waitIdle();
    rTestGate::spGate = nullptr;
    // The failed bit is added to the cancel bit, so a cancelled request still reaches a settled
    // state that waiters can see.
    EXPECT_EQ(cancelled->getState(), cResource::StateCancel | cResource::StateFailed);
    EXPECT_EQ(kept->getState(), cResource::StateLoaded);
    EXPECT_EQ(loadLog(), (std::vector<std::string>{"gate", "kept"}));
    for (cResource* resource : {blocker, cancelled, kept})
        resource->release();
}

TEST_F(ResTest, badQueuedFilesFailAndTheLoaderGoesOn) {
    writeFile("empty", "ttx", "");
    writeFile("short", "ttx", std::string("TT", 2));
    // The contents are built like those of the good file, so this failure comes from the rTestFail
    // class and not from the data.
    writeFile("fails", "ttx", textFile("fine"));
    writeFile("good", "ttx", textFile("good"));
    makeManager();
    cResource* empty = mpManager->getResource(&rTestText::sClassRecord, "empty", sResource::RequestQueue);
    cResource* shortFile = mpManager->getResource(&rTestText::sClassRecord, "short", sResource::RequestQueue);
    cResource* fails = mpManager->getResource(&rTestFail::sClassRecord, "fails", sResource::RequestQueue);
    cResource* good = mpManager->getResource(&rTestText::sClassRecord, "good", sResource::RequestQueue);
    waitIdle();
    for (cResource* bad : {empty, shortFile, fails}) {
        SCOPED_TRACE(bad->getPath());
        EXPECT_EQ(bad->getState(), cResource::StateFailed);
        // A failed load drops the queue's reference just as a successful one does.
        EXPECT_EQ(bad->getRefCount(), 1);
        // A later request finds the failed resource as it is.
        cResource* found =
            mpManager->getResource(bad->getClassInfo(), bad->getPath(), sResource::RequestLoad);
        // Getting the same object back shows that a failed resource stays registered under its key
        // while someone holds it. The lookup added a reference, which is released next.
        EXPECT_EQ(found, bad);
        found->release();
    }
    EXPECT_EQ(empty->getSize(), 0u);
    EXPECT_EQ(good->getState(), cResource::StateLoaded);
    EXPECT_EQ(static_cast<rTestText*>(good)->text(), "good");
    for (cResource* resource : {empty, shortFile, fails, good})
        resource->release();
}

TEST_F(ResTest, releasingAQueuedRequestLetsTheLoaderDeleteIt) {
    writeFile("dropped", "ttx", textFile("d"));
    makeManager();
    cResource* dropped = mpManager->getResource(&rTestText::sClassRecord, "dropped", sResource::RequestQueue);
    // The outcome is the same whichever side is faster: if the load is still pending, the loader's
    // release is the last one, otherwise this one is.
    dropped->release();
    waitIdle();
    EXPECT_EQ(rTestText::sLive.load(), 0);
}

TEST_F(ResTest, stoppingTheThreadsFailsWhatTheLoaderNeverReached) {
    writeFile("gate", "gate", "g", false);
    writeFile("left", "ttx", textFile("l"));
    ZeEvent gate(true);
    rTestGate::spGate = &gate;
    makeManager();
    cResource* blocker = mpManager->getResource(&rTestGate::sClassRecord, "gate", sResource::RequestQueue);
    cResource* left = mpManager->getResource(&rTestText::sClassRecord, "left", sResource::RequestQueue);
    // A log entry proves that the loader has begun the gated load. Stopping earlier could cancel
    // the blocker before it was started.
    while (loadLog().empty())
        ZeOsThread::sleep(1);
    ZeOsThread opener;
    // The gate has to be opened from another thread, because stopThreads waits for the load in
    // progress and this thread is stuck in that call.
    opener.createSuspended(openGateLater, &gate, 0);
    opener.resume();
    mpManager->stopThreads();
    rTestGate::spGate = nullptr;
    EXPECT_FALSE(mpManager->isLoading());
    // A load already under way is finished and keeps its result, although the stop marks it
    // cancelled too. The request behind it was never started and therefore fails.
    EXPECT_EQ(blocker->getState(), cResource::StateLoaded | cResource::StateCancel);
    EXPECT_EQ(left->getState(), cResource::StateCancel | cResource::StateFailed);
    EXPECT_EQ(left->getRefCount(), 1);
    // Stopping again when the threads are already gone must return normally.
    mpManager->stopThreads();
    opener.wait(ZeEvent::kInfinite);
    blocker->release();
    left->release();
}

TEST_F(ResTest, workerCountFollowsTheProcessorCount) {
    // The expected values are one less than the processor count, kept within 1 to 4: 1 gives 1, 3
    // gives 2, 5 gives 4 and 16 still gives 4.
    const struct {
        u32 processors;
        u32 workers;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 4}, {16, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.processors);
        makeManager(sResource::kDefaultRingSize, c.processors);
        EXPECT_EQ(mpManager->getWorkerNum(), c.workers);
        delete mpManager;
        // Cleared because the pointer would otherwise dangle after the last case.
        mpManager = nullptr;
    }
}

// The parameter is the processor count handed to makeManager, which decides the number of workers.
class ResArchiveTest : public ResTest, public testing::WithParamInterface<u32> {};

TEST_P(ResArchiveTest, packedEntriesInflateThroughTheRing) {
    std::vector<TestPackEntry> entries;
    for (u32 i = 0; i < 12; ++i)
        entries.push_back({numbered('e', i), std::string(1000 + 37 * i, char('a' + i))});
    entries.push_back({"big", "", true, 700000});  // larger than the ring
    entries.push_back({"last", "tail"});
    writePack("pack", entries);
    // The ring is 0x60000 = 393216 bytes, so the 700000-byte entry can only pass through it in
    // pieces.
    makeManager(0x60000, GetParam());
    cResource* pack = mpManager->getResource(&rTestPack::sClassRecord, "pack", sResource::RequestQueue);
    waitSettled(pack);
    // Must stop the test on failure, since the entry list read below is only meaningful for a
    // loaded archive.
    ASSERT_EQ(pack->getState(), cResource::StateLoaded);
    // This refers to the archive's own list, so the archive may be released only after the last
    // use of it.
    const auto& loaded = static_cast<rTestPack*>(pack)->mEntries;
    ASSERT_EQ(loaded.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded[i]->getState(), cResource::StateLoaded);
        EXPECT_EQ(loaded[i]->getAttr(), cResource::AttrNative | cResource::AttrArchive);
        // Random entries have no text to compare with, so only their inflated size is checked.
        if (!entries[i].mIsRandom)
            EXPECT_EQ(static_cast<rTestText*>(loaded[i])->text(), entries[i].mText);
        else
            EXPECT_EQ(static_cast<rTestText*>(loaded[i])->text().size(), entries[i].mRandomSize);
    }
    if (GetParam() == 2) {
        // One worker takes the entries strictly in table order.
        std::vector<std::string> expected = {"pack"};
        for (const TestPackEntry& entry : entries)
            expected.push_back(entry.mName);
        EXPECT_EQ(loadLog(), expected);
    }
    waitIdle();
    pack->release();
}

// Two processors give one worker and five give four, covering both the ordered and the parallel
// case.
INSTANTIATE_TEST_SUITE_P(Workers, ResArchiveTest, testing::Values(2u, 5u));

TEST_F(ResTest, archiveEntriesAlreadyLoadedAreSkippedNotReadAgain) {
    // The two random entries unpack to 600000 bytes together, more than the 393216-byte ring, so
    // the pass has to get beyond them without any worker consuming them.
    std::vector<TestPackEntry> entries = {
        {"skip0", "", true, 300000}, {"skip1", "", true, 300000}, {"read", "r"}};
    writePack("pack", entries);
    writeFile("skip0", "ttx", textFile("loose0"));
    writeFile("skip1", "ttx", textFile("loose1"));
    makeManager(0x60000, 3);
    // Loaded directly, before the archive is queued, so that its entries of the same names find
    // these resources in place.
    cResource* loose0 = mpManager->getResource(&rTestText::sClassRecord, "skip0", sResource::RequestLoad);
    cResource* loose1 = mpManager->getResource(&rTestText::sClassRecord, "skip1", sResource::RequestLoad);
    cResource* pack = mpManager->getResource(&rTestPack::sClassRecord, "pack", sResource::RequestQueue);
    // Queued after the archive: already loaded by then, so only released.
    cResource* queuedAfter =
        mpManager->getResource(&rTestText::sClassRecord, "read", sResource::RequestQueue);
    waitIdle();
    EXPECT_EQ(pack->getState(), cResource::StateLoaded);
    EXPECT_EQ(static_cast<rTestText*>(loose0)->text(), "loose0");
    EXPECT_EQ(static_cast<rTestText*>(queuedAfter)->text(), "r");
    // Each name appears once: the archive did not create the loose resources again, and the later
    // request for "read" reused the archive's entry.
    EXPECT_EQ(loadLog(), (std::vector<std::string>{"skip0", "skip1", "pack", "read"}));
    for (cResource* resource : {loose0, loose1, queuedAfter, pack})
        resource->release();
}

TEST_F(ResTest, brokenArchivesFailTheirPassAndTheLoaderGoesOn) {
    const std::vector<TestPackEntry> entries = {
        {"ea", std::string(5000, 'a')}, {"eb", "", true, 200000}, {"ec", "c"}};
    writePack("cut", entries, 5000);
    writePack("whole", entries);
    // The explicit lengths matter, because the strings contain zero bytes at which a plain
    // conversion would stop. Header and name field take 8 and 3 + 29 = 32 bytes.
    std::string garbage("TPK\0\1\0\0\0", 8);
    garbage += std::string("ex\0", 3) + std::string(29, '\0');
    garbage += std::string("\0\0\0\0\x10\0\0\0\x40\0\0\0", 12) + std::string(64, '\x55');
    writeFile("garbage", "tpk", garbage);
    // One entry whose data would start 1 MB in, far beyond the file's end.
    std::string beyond("TPK\0\1\0\0\0", 8);
    beyond += std::string("ey\0", 3) + std::string(29, '\0');
    // The first four bytes, low byte first, are 0x00100000 = 1048576, while the whole file has
    // only 8 + 32 + 12 + 64 = 116 bytes.
    beyond += std::string("\0\0\x10\0\x10\0\0\0\x40\0\0\0", 12) + std::string(64, '\x55');
    writeFile("beyond", "tpk", beyond);
    writeFile("empty", "tpk", "");
    makeManager(0x60000, 3);
    std::vector<cResource*> broken;
    for (const char* name : {"cut", "garbage", "beyond", "empty"})
        broken.push_back(mpManager->getResource(&rTestPack::sClassRecord, name, sResource::RequestQueue));
    waitIdle();
    for (cResource* resource : broken) {
        EXPECT_EQ(resource->getState(), cResource::StateFailed) << resource->getPath();
        resource->release();
    }
    // The entries the cut archive did load stay shared; a whole copy under another name loads.
    cResource* whole = mpManager->getResource(&rTestPack::sClassRecord, "whole", sResource::RequestQueue);
    waitSettled(whole);
    EXPECT_EQ(whole->getState(), cResource::StateLoaded);
    whole->release();
}

TEST_F(ResTest, cancellingAnArchiveEndsItsPassFalse) {
    std::vector<TestPackEntry> entries;
    // 40 entries of 60000 bytes make 2400000, about six times the ring, so the archive cannot be
    // buffered whole while the first entry is held.
    for (u32 i = 0; i < 40; ++i)
        entries.push_back({numbered('c', i), "", true, 60000});
    writePack("pack", entries);
    // The first entry waits at the gate until the cancel is in, so the pass is cut however the threads run.
    ZeEvent gate(true);
    rTestText::spGate = &gate;
    // Two processors mean a single worker, so no other worker can go on with later entries while
    // the first one waits.
    makeManager(0x60000, 2);
    cResource* pack = mpManager->getResource(&rTestPack::sClassRecord, "pack", sResource::RequestQueue);
    // Two log entries are the archive and its first entry, so the pass is running and its worker
    // has reached the gate.
    while (loadLog().size() < 2)
        ZeOsThread::sleep(1);
    // Cancel first, then open the gate; the other way round the pass could run to its end.
    pack->addState(cResource::StateCancel);
    gate.set();
    waitIdle();
    rTestText::spGate = nullptr;
    EXPECT_EQ(pack->getState(), cResource::StateCancel | cResource::StateFailed);
    // A complete pass would log 41 names, the archive and its 40 entries.
    EXPECT_LT(loadLog().size(), entries.size() + 1);
    pack->release();
}

TEST_F(ResTest, aFullQueueMakesTheRequestWaitForRoom) {
    writeFile("gate", "gate", "g", false);
    // Twenty requests more than the queue holds, so with the loader held at the gate some
    // getResource call below has to block.
    const u32 count = sResource::kQueueMax + 20;
    std::vector<std::string> names;
    for (u32 i = 0; i < count; ++i) {
        names.push_back(numbered('f', i));
        writeFile(names.back(), "ttx", textFile(names.back()));
    }
    ZeEvent gate(true);
    rTestGate::spGate = &gate;
    makeManager();
    cResource* blocker = mpManager->getResource(&rTestGate::sClassRecord, "gate", sResource::RequestQueue);
    while (loadLog().empty())
        ZeOsThread::sleep(1);
    ZeOsThread opener;
    // Must be started before the requests: this thread will be waiting inside getResource and
    // could not open the gate itself.
    opener.createSuspended(openGateLater, &gate, 0);
    opener.resume();
    std::vector<cResource*> queued;
    for (const std::string& name : names)
        queued.push_back(
            mpManager->getResource(&rTestText::sClassRecord, name.c_str(), sResource::RequestQueue));
    waitIdle();
    rTestGate::spGate = nullptr;
    std::vector<std::string> expected = {"gate"};
    expected.insert(expected.end(), names.begin(), names.end());
    // Requests that had to wait for room still load in the order they were made.
    EXPECT_EQ(loadLog(), expected);
    for (cResource* resource : queued) {
        EXPECT_EQ(resource->getState(), cResource::StateLoaded);
        resource->release();
    }
    blocker->release();
    // The opener uses the local gate, so it must have ended before the function returns.
    opener.wait(ZeEvent::kInfinite);
}

TEST_F(ResTest, forcedCacheCopiesMarkEveryCreatingRequest) {
    writeFile("cached", "ttx", textFile("c"));
    makeManager();
    ZePropertyList list;
    mpManager->registerProperties(list);
    ZeProperty* force = list.find("mForceHDDCache");
    ASSERT_NE(force, nullptr);
    // Has to be set before the request, because the attribute is decided when the resource is
    // created.
    force->setInteger(1);
    cResource* cached = mpManager->getResource(&rTestText::sClassRecord, "cached", sResource::RequestQueue);
    // No cache flag was passed, so the attribute can only come from the property. It is checked
    // before the load is waited for.
    EXPECT_EQ(cached->getAttr(), cResource::AttrNative | cResource::AttrCache);
    waitIdle();
    cached->release();
}
