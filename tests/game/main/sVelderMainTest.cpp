/*
 * Checks sVelderMain from outside: its heaps and allocator slots, the flag words and their
 * writers, job threads, the property list, and how its systems are made, survive failed allocation
 * and are torn down. The usual path is to make a main object, copy what is wanted into plain
 * locals, delete the object and compare afterwards. The object comes either from the class record
 * or from VelderTestMain, and deleting it also takes away the heaps and the singletons. Statics
 * read during construction, such as sSystemAllocLimit, are set just before it and put back just
 * after.
 */
#include "TestPadDriver.h"
#include "VelderTestMain.h"
#include "ZeHeapAllocator.h"
#include "ZeText.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sDvdQueue.h"
#include "sLight.h"
#include "sNetwork.h"
#include "sPad.h"
#include "sResource.h"
#include "sVelderCollision.h"
#include "sVelderSound.h"
#include "sVelderUnit.h"
#include "uCharacter.h"
#include "uLight.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// While the heaps are installed the test framework must not allocate (its blocks would outlive the
// heaps), so each test takes its readings into plain locals and checks them after releaseHeaps.

TEST(VelderMain, createHeapsBuildsTheNineNamedHeapsAndPointsTheSlots) {
    // mpSlot and mpHeap are compared as addresses only, so they may dangle once the heaps are
    // released. mpName is different: its characters are read after the release, so a heap's name
    // must not be stored inside a heap.
    struct Reading {
        const char* mpName;
        u16 mType;
        u32 mSize;
        u16 mAttr;
        ZeAllocator* mpSlot;
        ZeHeapAllocator* mpHeap;
    };
    struct Expected {
        const char* name;
        u16 type;
        u32 size;
        ZeHeapSlot slot;
    };
    // Rows stand in the order of sVelderMain::Heap, because the same index picks the heap and its
    // row. The heap named "Array" belongs to the Text slot, the one pair whose names differ. Sizes
    // are compared exactly, so the 7 odd bytes in System's 0x3600007 must come back from
    // getTotalSize unrounded.
    const Expected expected[sVelderMain::HeapNum] = {
        {"Resource", 3, 0x10000000, ZeHeapSlot::Resource}, {"System", 3, 0x3600007, ZeHeapSlot::System},
        {"Unit", 3, 0x1400000, ZeHeapSlot::Unit},          {"Geom", 3, 0x200000, ZeHeapSlot::Geom},
        {"Area", 3, 0x100000, ZeHeapSlot::Area},           {"Effect", 3, 0xA00000, ZeHeapSlot::Effect},
        {"Temp", 3, 0x1600000, ZeHeapSlot::Temp},          {"Array", 3, 0x400000, ZeHeapSlot::Text},
        {"Material", 1, 0x100000, ZeHeapSlot::Material},
    };
    Reading reading[sVelderMain::HeapNum] = {};

    sVelderMain::createHeaps();
    for (u32 i = 0; i < sVelderMain::HeapNum; ++i) {
        ZeHeapAllocator* heap = sVelderMain::getHeap(sVelderMain::Heap(i));
        reading[i] = {heap->getName(),
                      heap->getType(),
                      heap->getTotalSize(),
                      heap->getAttr(),
                      zeGetSlot(expected[i].slot),
                      heap};
    }
    // Read while the heaps are installed, since releaseHeaps points this slot elsewhere; below it
    // must equal the Resource heap.
    ZeAllocator* defaultSlot = zeGetSlot(ZeHeapSlot::Default);
    // A plain new goes through the default slot, so this block has to lie inside the Resource
    // heap. It is deleted again before the heaps go.
    int* number = new int(3);
    const bool numberFromResource = sVelderMain::getHeap(sVelderMain::Resource)->ownsRegion(number);
    delete number;
    ZeText text("heap text");
    // A text's characters live in a record taken through the Text slot, which is why the Array
    // heap must own it.
    const bool textFromArray = sVelderMain::getHeap(sVelderMain::Array)->ownsRegion(text.record());
    // Gives the record back while its heap still exists. The destructor of text runs only at the
    // end of the test, long after releaseHeaps.
    text.release();
    sVelderMain::releaseHeaps();

    for (u32 i = 0; i < sVelderMain::HeapNum; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(reading[i].mpName, expected[i].name);
        EXPECT_EQ(reading[i].mType, expected[i].type);
        EXPECT_EQ(reading[i].mSize, expected[i].size);
        EXPECT_EQ(reading[i].mpSlot, reading[i].mpHeap);
        // Zero filling is expected of the Unit heap and of no other, so the flag is compared with
        // the result of the index test rather than with true.
        EXPECT_EQ((reading[i].mAttr & ZeAllocator::AttrZeroFill) != 0, i == sVelderMain::Unit);
    }
    EXPECT_EQ(defaultSlot, reading[sVelderMain::Resource].mpHeap);
    EXPECT_TRUE(numberFromResource);
    EXPECT_TRUE(textFromArray);
    EXPECT_EQ(sVelderMain::getHeap(sVelderMain::Resource), nullptr);
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Resource), nullptr);
    // After the release the default slot falls back to the static allocator, so new and delete
    // keep working for the test framework.
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Default), zeGetSlot(ZeHeapSlot::Static));
}

TEST(VelderMain, blocksMadeBeforeTheHeapsAreFreedAfterwards) {
    int* early = new int(1);
    ZeText earlyText("made before the heaps");
    sVelderMain::createHeaps();
    // The default slot now points to the Resource heap, but this block was made before that heap
    // existed. The delete must therefore find the allocator that owns the block, not the one that
    // new would use at this moment.
    delete early;
    earlyText.release();
    sVelderMain::releaseHeaps();
    EXPECT_TRUE(earlyText.isEmpty());
}

TEST(VelderMain, theMainObjectStartsWithItsHeapsFrameRateAndSeed) {
    ZeObject* object = sVelderMain::sClassRecord.create();
    auto* main = zeCast<sVelderMain>(object);
    const bool isMain = main != nullptr && sMain::spInstance == main;
    const bool isMultiThread = main->isMultiThread();
    const f32 fps = main->getFps();
    const f32 maxFps = main->getMaxFps();
    const bool frameWait = main->isFrameWait();
    u16 lockedHeaps = 0;
    // Bit i of lockedHeaps stands for heap i, so one comparison covers the locked heaps and the
    // unlocked ones together. The u16 has room for 16 heaps.
    for (u32 i = 0; i < sVelderMain::HeapNum; ++i) {
        if (sVelderMain::getHeap(sVelderMain::Heap(i))->getAttr() & ZeAllocator::AttrLock)
            lockedHeaps |= u16(1u << i);
    }
    ZeHeapAllocator* systemHeap = sVelderMain::getHeap(sVelderMain::System);
    // Three things must hold: the system exists, its singleton points to the same object, and its
    // memory comes from the System heap. The null test stands first, so ownsRegion is not asked
    // about a null pointer.
    const bool resourceFirst = main->getResource() && sResource::spInstance == main->getResource() &&
                               systemHeap->ownsRegion(main->getResource());
    const bool unitsNext =
        main->getUnit() && sUnit::spInstance == main->getUnit() && systemHeap->ownsRegion(main->getUnit());
    const bool collision = main->getCollision() && sCollision::spInstance == main->getCollision() &&
                           systemHeap->ownsRegion(main->getCollision());
    // A second generator with the same seed runs in step with the one in the main object. The two
    // agree over 1000 values only if nothing has drawn from the main object's generator during its
    // start.
    ZeRandom expected(5619760);
    bool sameRandom = true;
    for (u32 i = 0; i < 1000; ++i)
        sameRandom = sameRandom && main->getRandom().next() == expected.next();
    // Besides freeing the object, this must clear the singletons and release the heaps, which the
    // null checks at the end of the test confirm.
    delete main;

    EXPECT_TRUE(isMain);
    EXPECT_TRUE(isMultiThread);
    EXPECT_FLOAT_EQ(fps, 29.9699f);
    EXPECT_FLOAT_EQ(maxFps, 120.0f);
    EXPECT_FALSE(frameWait);
    EXPECT_EQ(lockedHeaps, (1u << sVelderMain::Resource) | (1u << sVelderMain::System) |
                               (1u << sVelderMain::Temp) | (1u << sVelderMain::Array));
    EXPECT_TRUE(sameRandom);
    EXPECT_TRUE(resourceFirst);
    EXPECT_TRUE(unitsNext);
    EXPECT_TRUE(collision);
    EXPECT_EQ(sResource::spInstance, nullptr);
    EXPECT_EQ(sCollision::spInstance, nullptr);
    EXPECT_EQ(sUnit::spInstance, nullptr);
    EXPECT_EQ(sMain::spInstance, nullptr);
    EXPECT_EQ(sVelderMain::getHeap(sVelderMain::Resource), nullptr);
    EXPECT_STREQ(sVelderMain::sClassRecord.getName(), "sVelderMain");
    EXPECT_EQ(sVelderMain::sClassRecord.getParent(), &sMain::sClassRecord);
}

namespace {

using Write = void (sVelderMain::*)(u32, u32);
using WriteMask = void (sVelderMain::*)(u32);

/// Every word of the flag banks, in declaration order, as one array.
constexpr u32 kFlagWordNum = offsetof(sVelderMain, mDebugDispFlag) +
                             sizeof(u32) * sVelderMain::kDebugDispNum - offsetof(sVelderMain, mSystemFlag);
// kFlagWordNum is a count of bytes despite its name: the distance from mSystemFlag to the end of
// mDebugDispFlag. Users divide it by sizeof(u32) to get words, and this assertion keeps that
// division exact.
static_assert(kFlagWordNum % sizeof(u32) == 0);

// Copies the banks in one block, which works only while they are declared one after another from
// mSystemFlag to mDebugDispFlag. The out array must hold kFlagWordNum bytes.
void readWords(const sVelderMain& main, u32* out) { std::memcpy(out, &main.mSystemFlag, kFlagWordNum); }

// Turns a member's offset into its place in the array that readWords fills: a member 8 bytes past
// mSystemFlag is word 2. A member declared before mSystemFlag has no place there, because the
// unsigned subtraction would wrap.
constexpr u32 wordOf(size_t offset) {
    return u32((offset - offsetof(sVelderMain, mSystemFlag)) / sizeof(u32));
}

}  // namespace

TEST(VelderMain, everyFlagWriterChangesExactlyItsWordUnderTheMask) {
    // Exactly one of indexed and plain is set in a row; the other is null, and the loop chooses
    // the call by testing indexed. A row with a plain writer leaves index at 0, where it is not
    // used.
    struct Case {
        const char* name;
        Write indexed;    // (mask or value, index)
        WriteMask plain;  // (mask)
        u32 index;
        u32 word;   // the word that changes
        u32 start;  // its value before
        u32 argument;
        u32 expected;
    };
    // First word of each bank. A row adds its index to this base to name the word it expects to
    // change, so a member moved within the banks needs no change to the table.
    const u32 kStopMove = wordOf(offsetof(sVelderMain, mStopMoveFlag));
    const u32 kStopTrans = wordOf(offsetof(sVelderMain, mStopTransFlag));
    const u32 kEvent = wordOf(offsetof(sVelderMain, mGlobalEventFlag));
    const u32 kMission = wordOf(offsetof(sVelderMain, mMissionEventFlag));
    const u32 kAreaHit = wordOf(offsetof(sVelderMain, mAreaHitFlag));
    const u32 kBullet = wordOf(offsetof(sVelderMain, mBulletSetFlag));
    const u32 kDataBox = wordOf(offsetof(sVelderMain, mDataBoxFlag));
    const u32 kSystem = wordOf(offsetof(sVelderMain, mSystemFlag));
    const u32 kStatus = wordOf(offsetof(sVelderMain, mStatusFlag));
    // Set is an OR, clear an AND with the inverted mask, toggle an XOR and write a replacement. So
    // 0xF cleared by 0x5 leaves 0xA, 0x11 toggled by 0x3 gives 0x12, and writing 0x12 over 0xFF
    // leaves just 0x12. Index 256 must act on word 0, which is what keeping the low eight bits of
    // the index gives.
    const Case cases[] = {
        {"set system", nullptr, &sVelderMain::setSystemFlag, 0, kSystem, 0x10, 0x3, 0x13},
        {"clear system", nullptr, &sVelderMain::clearSystemFlag, 0, kSystem, 0x13, 0x3, 0x10},
        {"toggle system", nullptr, &sVelderMain::toggleSystemFlag, 0, kSystem, 0x11, 0x3, 0x12},
        {"set status", nullptr, &sVelderMain::setStatusFlag, 0, kStatus, 0x4000, 0x1, 0x4001},
        {"clear status", nullptr, &sVelderMain::clearStatusFlag, 0, kStatus, 0x4001, 0x4000, 0x1},
        {"toggle status", nullptr, &sVelderMain::toggleStatusFlag, 0, kStatus, 0x1, 0x3, 0x2},
        {"set stop move 2", &sVelderMain::setStopMoveFlag, nullptr, 2, kStopMove + 2, 0x1, 0x80, 0x81},
        {"set stop move 256 acts on 0", &sVelderMain::setStopMoveFlag, nullptr, 256, kStopMove, 0, 0x8, 0x8},
        {"clear stop move 4", &sVelderMain::clearStopMoveFlag, nullptr, 4, kStopMove + 4, 0xF, 0x5, 0xA},
        {"toggle stop move 1", &sVelderMain::toggleStopMoveFlag, nullptr, 1, kStopMove + 1, 0x3, 0x6, 0x5},
        {"write stop move 3", &sVelderMain::writeStopMoveFlag, nullptr, 3, kStopMove + 3, 0xFF, 0x12, 0x12},
        {"set stop trans 1", &sVelderMain::setStopTransFlag, nullptr, 1, kStopTrans + 1, 0x1, 0x2, 0x3},
        {"clear stop trans 2", &sVelderMain::clearStopTransFlag, nullptr, 2, kStopTrans + 2, 0x3, 0x1, 0x2},
        {"toggle stop trans 3", &sVelderMain::toggleStopTransFlag, nullptr, 3, kStopTrans + 3, 0x1, 0x1, 0x0},
        {"write stop trans 4", &sVelderMain::writeStopTransFlag, nullptr, 4, kStopTrans + 4, 0x7, 0x0, 0x0},
        {"set event 0", &sVelderMain::setGlobalEventFlag, nullptr, 0, kEvent, 0x0, 0x1, 0x1},
        {"clear event 5", &sVelderMain::clearGlobalEventFlag, nullptr, 5, kEvent + 5, 0x3, 0x1, 0x2},
        {"toggle event 7", &sVelderMain::toggleGlobalEventFlag, nullptr, 7, kEvent + 7, 0x3, 0x5, 0x6},
        {"set mission 15", &sVelderMain::setMissionEventFlag, nullptr, 15, kMission + 15, 0x0, 0x9, 0x9},
        {"set mission 256 acts on 0", &sVelderMain::setMissionEventFlag, nullptr, 256, kMission, 0, 0x2, 0x2},
        {"clear mission 11", &sVelderMain::clearMissionEventFlag, nullptr, 11, kMission + 11, 0x3, 0x2, 0x1},
        {"toggle mission 10", &sVelderMain::toggleMissionEventFlag, nullptr, 10, kMission + 10, 0x1, 0x3,
         0x2},
        {"set area hit 7", &sVelderMain::setAreaHitFlag, nullptr, 7, kAreaHit + 7, 0x1, 0x4, 0x5},
        {"set bullet set 3", &sVelderMain::setBulletSetFlag, nullptr, 3, kBullet + 3, 0x0, 0x8, 0x8},
        {"set data box", nullptr, &sVelderMain::setDataBoxFlag, 0, kDataBox, 0x1, 0x2, 0x3},
        {"clear data box", nullptr, &sVelderMain::clearDataBoxFlag, 0, kDataBox, 0x3, 0x2, 0x1},
        {"toggle data box", nullptr, &sVelderMain::toggleDataBoxFlag, 0, kDataBox, 0x3, 0x6, 0x5},
    };
    constexpr u32 kCaseNum = sizeof(cases) / sizeof(cases[0]);
    constexpr u32 kWords = kFlagWordNum / sizeof(u32);
    u32 before[kCaseNum][kWords] = {};
    u32 after[kCaseNum][kWords] = {};

    auto* main = zeCast<sVelderMain>(sVelderMain::sClassRecord.create());
    for (u32 i = 0; i < kCaseNum; ++i) {
        const Case& c = cases[i];
        u32* words = &main->mSystemFlag;
        // A pattern in every other word shows writes that stray.
        for (u32 w = 0; w < kWords; ++w)
            words[w] = 0xA5A50000u + w;
        // Must follow the fill, which would overwrite it, and precede the snapshot, so that before
        // shows the exact state the writer met.
        words[c.word] = c.start;
        readWords(*main, before[i]);
        if (c.indexed)
            (main->*c.indexed)(c.argument, c.index);
        else
            (main->*c.plain)(c.argument);
        readWords(*main, after[i]);
    }
    delete main;

    for (u32 i = 0; i < kCaseNum; ++i) {
        SCOPED_TRACE(cases[i].name);
        for (u32 w = 0; w < kWords; ++w) {
            // The target word must hold the row's result, while the others must still match the
            // snapshot: word 3, for instance, stays 0xA5A50003 unless it is the target.
            if (w == cases[i].word)
                EXPECT_EQ(after[i][w], cases[i].expected);
            else
                EXPECT_EQ(after[i][w], before[i][w]) << "word " << w;
        }
    }
}

TEST(VelderMain, eachNamedGlobalEventWriterChangesOnlyItsOwnWord) {
    using M = sVelderMain;
    using Write = void (M::*)(u32);
    // The position in these three tables is the event number. An entry out of order would make the
    // test look at the wrong word.
    const Write sets[M::kEventWordNum] = {
        &M::setGlobalEvent0Flag, &M::setGlobalEvent1Flag, &M::setGlobalEvent2Flag, &M::setGlobalEvent3Flag,
        &M::setGlobalEvent4Flag, &M::setGlobalEvent5Flag, &M::setGlobalEvent6Flag, &M::setGlobalEvent7Flag};
    const Write clears[M::kEventWordNum] = {&M::clearGlobalEvent0Flag, &M::clearGlobalEvent1Flag,
                                            &M::clearGlobalEvent2Flag, &M::clearGlobalEvent3Flag,
                                            &M::clearGlobalEvent4Flag, &M::clearGlobalEvent5Flag,
                                            &M::clearGlobalEvent6Flag, &M::clearGlobalEvent7Flag};
    const Write toggles[M::kEventWordNum] = {&M::toggleGlobalEvent0Flag, &M::toggleGlobalEvent1Flag,
                                             &M::toggleGlobalEvent2Flag, &M::toggleGlobalEvent3Flag,
                                             &M::toggleGlobalEvent4Flag, &M::toggleGlobalEvent5Flag,
                                             &M::toggleGlobalEvent6Flag, &M::toggleGlobalEvent7Flag};
    auto* main = zeCast<M>(M::sClassRecord.create());
    // The three writers run one after another on the same word, each starting from the last
    // result: 0x30 with 0x1 set is 0x31, with 0x10 cleared it is 0x21, and toggled by 0x3 it is
    // 0x22.
    for (u32 word = 0; word < M::kEventWordNum; ++word) {
        SCOPED_TRACE(word);
        // Refilled in each round, because the previous round left 0x22 in its own word and the
        // check of the other words expects 0x30.
        for (u32& w : main->mGlobalEventFlag)
            w = 0x30;
        (main->*sets[word])(0x1);
        EXPECT_EQ(main->mGlobalEventFlag[word], 0x31u);
        (main->*clears[word])(0x10);
        EXPECT_EQ(main->mGlobalEventFlag[word], 0x21u);
        (main->*toggles[word])(0x3);
        EXPECT_EQ(main->mGlobalEventFlag[word], 0x22u);
        // Runs after the three writes, so a stray change by the set, the clear or the toggle shows
        // up here.
        for (u32 other = 0; other < M::kEventWordNum; ++other) {
            if (other != word) {
                EXPECT_EQ(main->mGlobalEventFlag[other], 0x30u) << other;
            }
        }
    }
    delete main;
}

TEST(VelderMain, theMissionResetAndTheFullResetClearTheirBanks) {
    constexpr u32 kWords = kFlagWordNum / sizeof(u32);
    u32 mission[kWords] = {};
    u32 full[kWords] = {};
    auto* main = zeCast<sVelderMain>(sVelderMain::sClassRecord.create());
    u32* words = &main->mSystemFlag;
    // No word gets 0 and no two words get the same value, so a cleared word cannot be mistaken for
    // an untouched one, and a word copied to the wrong place is noticed as well.
    for (u32 w = 0; w < kWords; ++w)
        words[w] = 0x100u + w;
    main->clearMissionFlags();
    readWords(*main, mission);
    // Filled again, because the mission reset has just zeroed part of the banks and the full reset
    // has to be judged on its own.
    for (u32 w = 0; w < kWords; ++w)
        words[w] = 0x100u + w;
    main->resetFlags();
    readWords(*main, full);
    delete main;

    const u32 event0 = wordOf(offsetof(sVelderMain, mGlobalEventFlag));
    const u32 missionFirst = wordOf(offsetof(sVelderMain, mMissionEventFlag));
    const u32 missionEnd = wordOf(offsetof(sVelderMain, mDebugFlag));
    const u32 debugFirst = missionEnd;
    for (u32 w = 0; w < kWords; ++w) {
        SCOPED_TRACE(w);
        // The mission reset takes event word 0 and the whole run from mMissionEventFlag up to, but
        // not including, mDebugFlag. That run also holds the banks declared between the two, so a
        // bank added there becomes part of the reset.
        const bool missionWord = w == event0 || (w >= missionFirst && w < missionEnd);
        EXPECT_EQ(mission[w], missionWord ? 0u : 0x100u + w);
        // The full reset clears what lies before mDebugFlag; the debug and debug display words
        // keep their values through both resets.
        EXPECT_EQ(full[w], w >= debugFirst ? 0x100u + w : 0u);
    }
    // Event word 3 keeps its bits through the mission reset; mission words 11-15 are cleared.
    EXPECT_EQ(mission[event0 + 3], 0x100u + event0 + 3);
    // The last of 16 mission words. The property list shows just words 0 to 10, so a reset bounded
    // by that list would leave this one set.
    EXPECT_EQ(mission[missionFirst + 15], 0u);
}

TEST(VelderMain, concurrentFlagTogglesOnTheJobThreadsLoseNoUpdate) {
    // What one job needs. The jobs receive pointers to these records, so the array in the test
    // must stay alive until runJobs has returned.
    struct Toggle {
        sVelderMain* mpMain;
        u32 mBit;
    };
    constexpr u32 kThreads = 4;
    constexpr u32 kToggles = 10001;  // odd: each bit ends set
    auto* main = new VelderTestMain;
    main->setFrameThreads(kThreads);
    Toggle toggles[kThreads] = {};
    for (u32 i = 0; i < kThreads; ++i) {
        toggles[i] = {main, 1u << i};
        main->addJob(&toggles[i], [](void* object, uintptr_t, uintptr_t) {
            const auto* toggle = static_cast<Toggle*>(object);
            // Each job flips a bit of its own and the shared bit 0x100 in a single call on word 4.
            // If the update were a plain read, change and write, two threads could overwrite each
            // other, and a lost flip changes the parity of a bit.
            for (u32 n = 0; n < kToggles; ++n)
                toggle->mpMain->toggleMissionEventFlag(toggle->mBit | 0x100u, 4);
        });
    }
    main->runJobs(sMain::JobStatic);
    // Read straight after runJobs, which therefore has to return only when the jobs have finished.
    const u32 word = main->mMissionEventFlag[4];
    delete main;
    // The shared bit 0x100 was toggled 4 × 10001 times: an even count leaves it clear.
    EXPECT_EQ(word, 0xFu);
}

TEST(VelderMain, randomValuesAreFixedInBenchmarkModeAndTheSpecialCharactersFollowTheMode) {
    struct Reading {
        u32 bench[3];
        bool offlineNull;
        bool offlineLocal;
        bool offlineRemote;
        bool otherMode;
        bool onlineNull;
        bool onlinePlain;
        bool onlineRemote;
        s32 rating;
    } r = {};
    auto* main = zeCast<sVelderMain>(sVelderMain::sClassRecord.create());
    // In benchmark mode rand must give the fixed value 10 at each call, which is what the three
    // readings are compared with.
    main->setSystemFlag(sVelderMain::SystemBenchmark);
    for (u32& value : r.bench)
        value = main->rand();
    // The characters are made after the main object and deleted before it, because their memory
    // comes from its heaps. Control status 1 makes the first one count as local; the other keeps
    // its initial status and counts as remote.
    auto* local = new uCharacter;
    local->mControlStatus = 1;
    auto* remote = new uCharacter;
    // Mode 2 is the one isSpChar1 answers to. For the same local character isSpChar0 and isSpChar2
    // must say no, which otherMode collects.
    main->mSpCharMode = 2;
    r.offlineNull = main->isSpChar1(nullptr);
    r.offlineLocal = main->isSpChar1(local);
    r.offlineRemote = main->isSpChar1(remote);
    r.otherMode = main->isSpChar0(local) || main->isSpChar2(local);
    // Set only after the offline readings are taken, since the same three questions are asked
    // again with the online flag on.
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    r.onlineNull = main->isSpChar1(nullptr);
    // Online, a character of none of the special classes gets the offline answer.
    r.onlinePlain = main->isSpChar1(local);
    r.onlineRemote = main->isSpChar1(remote);
    r.rating = main->getRatingSystem();
    delete local;
    delete remote;
    delete main;
    for (u32 value : r.bench)
        EXPECT_EQ(value, 10u);
    EXPECT_FALSE(r.offlineNull);
    EXPECT_TRUE(r.offlineLocal);
    EXPECT_FALSE(r.offlineRemote);
    EXPECT_FALSE(r.otherMode);
    EXPECT_FALSE(r.onlineNull);
    EXPECT_TRUE(r.onlinePlain);
    EXPECT_FALSE(r.onlineRemote);
    // The platform reports no rating system: "other".
    EXPECT_EQ(r.rating, 2);
}

TEST(VelderMain, thePropertyListFollowsTheMainSystemsEntriesInOrder) {
    // The names are kept as pointers and read after the lists and the main object are gone, so a
    // property's name must outlive both. A count of 0 marks a property that is not an array.
    struct Entry {
        const char* name;
        u16 type;
        u16 flags;
        u32 count;
    };
    // The expected list comes to 240 entries, so the fixed array has room. A longer list is cut
    // off at 256, and the size comparison then fails instead of the array overflowing.
    constexpr u32 kMax = 256;
    Entry read[kMax] = {};
    u32 readNum = 0;
    u32 baseNum = 0;
    auto* main = zeCast<sVelderMain>(sVelderMain::sClassRecord.create());
    {
        ZePropertyList base;
        // The qualified name calls the base class's version alone. Its count is the index at which
        // the derived class's own entries begin, provided the derived version registers the base
        // entries first.
        main->sMain::registerProperties(base);
        baseNum = base.count();
        ZePropertyList list;
        main->registerProperties(list);
        for (u32 i = baseNum; i < list.count() && readNum < kMax; ++i) {
            const ZeProperty* p = list.at(i);
            read[readNum++] = {p->getName(), p->getType(), p->getFlags(), p->isArray() ? p->getCount() : 0};
        }
    }
    delete main;

    using P = ZeProperty;
    const u16 U32 = P::TypeU32, F32 = P::TypeF32, B = P::TypeBool, U8 = P::TypeU8, REF = P::TypeClassRef;
    const u16 G = P::TypeGroup, GE = P::TypeGroupEnd, PB = P::TypePageBegin, PE = P::TypePageEnd;
    // A vector may allocate here because the main object and its heaps are already gone.
    std::vector<Entry> expected = {
        {"mSystemTimer", U32, 0, 0},
        {"mSystemTimerVF", F32, 0, 0},
        {"mNetTimerTickDelta", U32, 0, 0},
        {"mStartStage", U32, 0, 0},
        {"TvParam", G, 6, 0},
        {"mIsHiDef", B, 0, 0},
        {"mHdTvMode", U8, 0, 0},
        {"", GE, 2, 0},
        {"StartStage", G, 6, 0},
        {"mStartStageEnable", B, 0, 0},
        {"mStartStage", U32, 0, 0},
        {"", GE, 2, 0},
        {"VariableFrame", G, 6, 0},
        {"mWorkRate", F32, 0, 0},
        {"mFrameRate", U8, 0, 0},
        {"mIsUseTurbo", B, 0, 0},
        {"mIsFakeVariableFrame", B, 0, 0},
        {"mRemainRate", F32, 0, 0},
        {"mTurboCnt", P::TypeS32, 0, 0},
        {"mIsLimitBreak", B, 0, 0},
        {"mLimitBreakTimer", F32, 0, 0},
        {"mIsLimitBreakCancel", B, 0, 0},
        {"mBaseFps", F32, 0, 0},
        {"mFakeDeltaTimeMax", F32, 0, 0},
        {"mFakeFpsMin", F32, 0, 0},
        {"mFakeFpsMax", F32, 0, 0},
        {"mFakeFpsMaxSp", F32, 0, 0},
        {"mLimitBreakTime", F32, 0, 0},
        {"mIsMouseMoveLimitWindow", B, 0, 0},
        {"", GE, 2, 0},
        {"RouteTrace", G, 6, 0},
        {"mIsUseLinkData", B, 0, 0},
        {"", GE, 2, 0},
        {"Special Char", G, 6, 0},
        {"mSpCharMode", U8, 0, 0},
        {"mIsOpenSp00", B, 0, 0},
        {"mIsOpenSp01", B, 0, 0},
        {"mIsOpenSp02", B, 0, 0},
        {"mIsOpenEventView", B, 0, 0},
        {"", GE, 2, 0},
    };
    const struct {
        const char* name;
        u16 flags;
    } systems[] = {
        {"mpResource", 0x500}, {"mpShader", 0x500},      {"mpUnit", 0x500},    {"mpRender", 0x500},
        {"mpTool", 0x500},     {"mpCamera", 0x500},      {"mpPad", 0x500},     {"mpKeyboard", 0x500},
        {"mpMouse", 0x500},    {"mpVibMgr", 0x500},      {"mpPrim", 0},        {"mpLight", 0},
        {"mpAreaManager", 0},  {"mpBattle", 2},          {"mpInfoManager", 2}, {"mpMessage", 0x500},
        {"mpPathFind", 0x500}, {"mpEffect", 0},          {"mpGpuParticle", 0}, {"mpCollision", 2},
        {"mpItemManager", 0},  {"mpNetRuleMediator", 0}, {"mpAreaHit", 0},     {"mpAreaSet", 0},
        {"mpSceneBox", 0},     {"mpScrEditData", 0},     {"mpHavok", 0},       {"mpDvdQueue", 0},
        {"mpNetwork", 0},      {"mpStorage", 0},         {"mpSound", 0},       {"mpCapture", 0x500}};
    for (const auto& system : systems)
        expected.push_back({system.name, REF, system.flags, 0});
    // Wraps a body between a page begin entry with the caption and a page end entry with an empty
    // name, so a page with one word makes three entries.
    auto page = [&](const char* caption, std::vector<Entry> body) {
        expected.push_back({caption, PB, 0, 0});
        expected.insert(expected.end(), body.begin(), body.end());
        expected.push_back({"", PE, 0, 0});
    };
    page("SYSTEM FLAG", {{"mSystemFlag", U32, 0, 0}});
    page("STATUS FLAG", {{"mStatusFlag", U32, 0, 0}});
    page("STOP MOVE FLAG", {{"mStopMoveFlag", U32, P::FlagArray, 2}});
    page("STOP TRANS FLAG", {{"mStopTransFlag", U32, P::FlagArray, 2}});
    // Nested pages: an outer page of one page per word. The names are kept alive by `names`.
    std::vector<std::string> names;
    // The reserve is needed for correctness. Entries keep c_str pointers into these strings, and a
    // growing vector would move the strings and leave the pointers dangling. Five banks with 43
    // words in total need two strings per word, 86 in all, which stays below 128.
    names.reserve(128);
    auto nested = [&](const char* outer, const char* captionFormat, const char* nameFormat, u32 count) {
        expected.push_back({outer, PB, 0, 0});
        for (u32 i = 0; i < count; ++i) {
            char caption[64];
            char name[64];
            std::snprintf(caption, sizeof(caption), captionFormat, i);
            std::snprintf(name, sizeof(name), nameFormat, i);
            names.push_back(caption);
            const char* c = names.back().c_str();
            names.push_back(name);
            page(c, {{names.back().c_str(), U32, 0, 0}});
        }
        expected.push_back({"", PE, 0, 0});
    };
    nested("EVENT FLAG", "EVENT %u FLAG", "mGlobalEvent%uFlag", 8);
    nested("MISSION EVENT FLAG", "MISSION EVENT %u FLAG", "mMissionEventFlag[%u]", 11);
    nested("ENEMY SET FLAG", "ENEMY SET %u FLAG", "mEnemySetFlag[%u]", 8);
    nested("AREA HIT FLAG", "AREA HIT %u FLAG", "mAreaHitFlag[%u]", 8);
    nested("BULLET SET FLAG", "BULLET SET %u FLAG", "mBulletSetFlag[%u]", 8);
    page("DATA BOX FLAG", {{"mDataBoxFlag", U32, 0, 0}});
    page("FILTER SET FLAG", {{"mFilterSetFlag", U32, 0, 0}});
    page("DEBUG FLAG", {{"mDebugFlag[0]", U32, 0, 0},
                        {"mDebugFlag[1]", U32, 0, 0},
                        {"mDebugFlag[2]", U32, 0, 0},
                        {"mDebugFlag[3]", U32, 0, 0},
                        {"mDebugFlag[4]", U32, 0, 0}});
    page("DEBUG DISP FLAG", {{"mDebugDispFlag[0]", U32, 0, 0}, {"mDebugDispFlag[1]", U32, 0, 0}});

    EXPECT_GT(baseNum, 0u);
    // Stops the test on a wrong length, because the loop below indexes expected with readNum as
    // its bound.
    ASSERT_EQ(readNum, expected.size());
    for (u32 i = 0; i < readNum; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(read[i].name, expected[i].name);
        EXPECT_EQ(read[i].type, expected[i].type);
        EXPECT_EQ(read[i].flags, expected[i].flags);
        EXPECT_EQ(read[i].count, expected[i].count);
    }
}

TEST(VelderMain, failedSystemAllocationsLeaveNullMembersThatEveryWalkSkips) {
    struct Reading {
        bool resource;
        bool unit;
        bool camera;
        bool queue;
        bool sound;
        bool pad;
        bool network;
        bool areaManager;
        u32 menuEntries;
        u32 timer;
    } r = {};
    // Lets the first four system allocations succeed and fails the rest. By the creation order
    // those four are the resource, unit, sound and file queue systems, and the checks below expect
    // just that split.
    sVelderMain::sSystemAllocLimit = 4;
    auto* main = new VelderTestMain;
    sVelderMain::sSystemAllocLimit = ~0u;
    r.resource = sResource::spInstance != nullptr;
    r.unit = sUnit::spInstance != nullptr;
    r.camera = sCamera::spInstance != nullptr;
    r.queue = sDvdQueue::spInstance != nullptr;
    r.sound = sVelderSound::spInstance != nullptr;
    r.pad = sPad::spInstance != nullptr;
    r.network = sNetwork::spInstance != nullptr;
    r.areaManager = sAreaManager::spInstance != nullptr;
    // Each frame walks the systems, most of which are null here. The timer must still advance by
    // one per frame, to 3.
    for (u32 i = 0; i < 3; ++i)
        main->frame(1.0);
    r.timer = main->mSystemTimer;
    // Run by hand and followed by the menu and the delete, so those two have to cope with a main
    // object that is already cleaned up.
    main->cleanup();
    {
        ZePropertyList menu;
        main->registerSystemMenu(menu);
        r.menuEntries = menu.count();
    }
    delete main;

    EXPECT_TRUE(r.resource);
    EXPECT_TRUE(r.unit);
    EXPECT_TRUE(r.queue);
    EXPECT_TRUE(r.sound);
    EXPECT_FALSE(r.camera);
    EXPECT_FALSE(r.pad);
    EXPECT_FALSE(r.network);
    EXPECT_FALSE(r.areaManager);
    EXPECT_EQ(r.timer, 3u);
    EXPECT_GT(r.menuEntries, 0u);
    // The usage record must stay readable after the heaps are gone. Equal counts show that a start
    // with missing systems still gives back what it took.
    for (u32 i = 0; i < sVelderMain::HeapNum; ++i) {
        SCOPED_TRACE(i);
        const sVelderMain::HeapUse use = sVelderMain::getHeapUse(sVelderMain::Heap(i));
        EXPECT_EQ(use.mReleased, use.mCreated);
    }
}

TEST(VelderMain, theSystemsAreMadeInTheirFixedOrder) {
    // Without a window there is no renderer, and with it no shaders, primitives or GPU particles.
    static constexpr const char* kOrder[] = {
        "mpResource",    "mpUnit",      "mpSound",       "mpDvdQueue",        "mpTool",        "mpCamera",
        "mpPad",         "mpKeyboard",  "mpMouse",       "mpVibMgr",          "mpAreaManager", "mpPathFind",
        "mpEffect",      "mpCollision", "mpItemManager", "mpNetRuleMediator", "mpLight",       "mpMessage",
        "mpCapture",     "mpNetwork",   "mpAreaHit",     "mpAreaSet",         "mpSceneBox",    "mpHavok",
        "mpScrEditData", "mpStorage",   "mpBattle",      "mpInfoManager"};
    constexpr u32 kNum = sizeof(kOrder) / sizeof(kOrder[0]);
    // made has one bit per name in a u32; the 28 names fit.
    static_assert(kNum < 32);
    // Bit i of made[n]: kOrder[i] exists after a start that allows n system allocations.
    u32 made[kNum + 1] = {};
    // Starts the main object once for each limit from 0 to 28. Each start allows one more system
    // than the one before, so the system that newly appears reveals the order.
    for (u32 n = 0; n <= kNum; ++n) {
        sVelderMain::sSystemAllocLimit = n;
        auto* main = new VelderTestMain;
        sVelderMain::sSystemAllocLimit = ~0u;
        {
            ZePropertyList list;
            main->registerProperties(list);
            for (u32 e = 0; e < list.count(); ++e) {
                const ZeProperty* p = list.at(e);
                for (u32 i = 0; i < kNum; ++i) {
                    // The type is checked before getObject is asked, since only class references
                    // point to a system. A null object means that this system was not made.
                    if (p->getType() == ZeProperty::TypeClassRef &&
                        std::strcmp(p->getName(), kOrder[i]) == 0 && p->getObject())
                        made[n] |= 1u << i;
                }
            }
        }
        delete main;
    }

    // With n allocations exactly the first n names may exist: n = 5 must give bits 0 to 4, from
    // mpResource to mpTool. A swapped pair in the order fails at the limit that separates the two.
    for (u32 n = 0; n <= kNum; ++n) {
        for (u32 i = 0; i < kNum; ++i)
            EXPECT_EQ((made[n] >> i) & 1, i < n ? 1u : 0u) << kOrder[i] << " with " << n << " allocations";
    }
}

TEST(VelderMain, thePadSystemIsMadeOverTheTestSettingsControllers) {
    TestPadDriver driver;             // one XInput pad
    driver.mVibrations->reserve(16);  // room outside the heaps for the stops sent at the end
    // The driver pointer is static, so it is put back as soon as the constructor has used it and
    // later tests do not meet a driver that has left the stack.
    ZePadDriver* const previous = sVelderMain::spPadDriver;
    sVelderMain::spPadDriver = &driver;
    auto* main = new VelderTestMain;
    sVelderMain::spPadDriver = previous;
    const u8 kind = sPad::spInstance->getPad(0).Kind;
    delete main;

    EXPECT_EQ(kind, sPad::KindGamepad);
    // Checked with ASSERT because front on an empty vector is undefined. The entry proves that a
    // motor stop for user 0 was sent.
    ASSERT_FALSE(driver.mVibrations->empty());
    EXPECT_EQ(driver.mVibrations->front().mUser, 0u);
    EXPECT_EQ(driver.mVibrations->front().mLeft, 0u);
}

TEST(VelderMain, cleanupEmptiesTheLightSystemsList) {
    u32 before = 0;
    u32 after = 0;
    {
        auto* main = new VelderTestMain;
        // Making the light enters it in the light system's list without further calls, hence the
        // count of 1 before the cleanup.
        auto* light = new uInfiniteLight;
        before = sLight::spInstance->getLightNum();
        main->cleanup();
        after = sLight::spInstance->getLightNum();
        // Cleanup takes the light out of the list but does not free it. It still has to be deleted
        // here, before the main object takes the heaps away.
        delete light;
        delete main;
    }
    EXPECT_EQ(before, 1u);
    EXPECT_EQ(after, 0u);
}
