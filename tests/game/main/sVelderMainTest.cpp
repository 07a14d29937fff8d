#include "sVelderMain.h"
#include "ZeHeapAllocator.h"
#include "ZeText.h"
#include "sResource.h"
#include "sVelderUnit.h"

#include <gtest/gtest.h>

// While the heaps are installed the test framework must not allocate (its blocks would outlive the
// heaps), so each test takes its readings into plain locals and checks them after releaseHeaps.

TEST(VelderMain, createHeapsBuildsTheNineNamedHeapsAndPointsTheSlots) {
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
    ZeAllocator* defaultSlot = zeGetSlot(ZeHeapSlot::Default);
    int* number = new int(3);
    const bool numberFromResource = sVelderMain::getHeap(sVelderMain::Resource)->ownsRegion(number);
    delete number;
    ZeText text("heap text");
    const bool textFromArray = sVelderMain::getHeap(sVelderMain::Array)->ownsRegion(text.record());
    text.release();
    sVelderMain::releaseHeaps();

    for (u32 i = 0; i < sVelderMain::HeapNum; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(reading[i].mpName, expected[i].name);
        EXPECT_EQ(reading[i].mType, expected[i].type);
        EXPECT_EQ(reading[i].mSize, expected[i].size);
        EXPECT_EQ(reading[i].mpSlot, reading[i].mpHeap);
        EXPECT_EQ((reading[i].mAttr & ZeAllocator::AttrZeroFill) != 0, i == sVelderMain::Unit);
    }
    EXPECT_EQ(defaultSlot, reading[sVelderMain::Resource].mpHeap);
    EXPECT_TRUE(numberFromResource);
    EXPECT_TRUE(textFromArray);
    EXPECT_EQ(sVelderMain::getHeap(sVelderMain::Resource), nullptr);
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Resource), nullptr);
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Default), zeGetSlot(ZeHeapSlot::Static));
}

TEST(VelderMain, blocksMadeBeforeTheHeapsAreFreedAfterwards) {
    int* early = new int(1);
    ZeText earlyText("made before the heaps");
    sVelderMain::createHeaps();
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
    for (u32 i = 0; i < sVelderMain::HeapNum; ++i) {
        if (sVelderMain::getHeap(sVelderMain::Heap(i))->getAttr() & ZeAllocator::AttrLock)
            lockedHeaps |= u16(1u << i);
    }
    ZeHeapAllocator* systemHeap = sVelderMain::getHeap(sVelderMain::System);
    const bool resourceFirst = main->getResource() && sResource::spInstance == main->getResource() &&
                               systemHeap->ownsRegion(main->getResource());
    const bool unitsNext =
        main->getUnit() && sUnit::spInstance == main->getUnit() && systemHeap->ownsRegion(main->getUnit());
    ZeRandom expected(5619760);
    bool sameRandom = true;
    for (u32 i = 0; i < 1000; ++i)
        sameRandom = sameRandom && main->getRandom().next() == expected.next();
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
    EXPECT_EQ(sResource::spInstance, nullptr);
    EXPECT_EQ(sUnit::spInstance, nullptr);
    EXPECT_EQ(sMain::spInstance, nullptr);
    EXPECT_EQ(sVelderMain::getHeap(sVelderMain::Resource), nullptr);
    EXPECT_STREQ(sVelderMain::sClassRecord.getName(), "sVelderMain");
    EXPECT_EQ(sVelderMain::sClassRecord.getParent(), &sMain::sClassRecord);
}
