#include "ZeHeapAllocator.h"
#include "sVelderMain.h"

#include <gtest/gtest.h>

TEST(VelderMain, createHeapsPointsTheSlotsAtTheNamedHeaps) {
    sVelderMain::createHeaps();
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Default), sVelderMain::getHeap(sVelderMain::Resource));
    sVelderMain::releaseHeaps();
}
