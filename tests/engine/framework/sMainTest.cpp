/*
 * Checks frame timing, processor detection and the published settings of sMain. FwTestMain
 * supplies a clock that a test moves with advance and that also runs on while move waits for a
 * frame. It counts 60000 ticks a second, so one frame at the target rate is 1000 ticks. The
 * processor tests replace the CPUID instruction with a table, and the property tests go through
 * menus, property lists and saved documents.
 */
#include "sMain.h"
#include "FwTestMain.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

TEST(MainFrame, waitingForWholeFramesKeepsTheScheduleAndDropsLateTime) {
    FwTestMain main;
    main.setFrameWait(true);
    main.move();
    // The schedule starts at this first move. The bounds below are measured from here and not from
    // the previous frame, so small waiting errors cannot add up unnoticed.
    const u64 start = main.now();
    for (u64 frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        main.move();
        EXPECT_FLOAT_EQ(main.getDeltaTime(), 1.0f);
        EXPECT_GE(main.now(), start + frame * 1000);
        EXPECT_LT(main.now(), start + frame * 1000 + 100);
    }
    // A frame that took two and a half frames: the one after it follows at once, and every later one
    // waits a whole frame again instead of catching up.
    main.advance(2500);
    main.move();
    const u64 late = main.now();
    for (u64 frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame + 100);
        // The first of these frames may end at late itself, as it does not wait. The second must
        // end about 1000 ticks later, which shows that the lost time is not caught up.
        main.move();
        EXPECT_FLOAT_EQ(main.getDeltaTime(), 1.0f);
        EXPECT_GE(main.now() + 10, late + (frame - 1) * 1000);
        EXPECT_LT(main.now(), late + (frame - 1) * 1000 + 100);
    }
    EXPECT_FLOAT_EQ(main.getDelayFrame(), 0.0f);
}

TEST(MainFrame, variableFramesStayBetweenTheShortestFrameAndTheLimitAndSkipStalls) {
    FwTestMain main;
    main.setFrameWait(false);
    main.move();
    for (u64 frame = 0; frame < 10; ++frame) {
        // From 0 to 6300 ticks, or 6.3 frames. Even with no time added, the frame must not be
        // shorter than 0.5.
        main.advance(frame * 700);
        main.move();
        EXPECT_GE(main.getDeltaTime(), 0.5f);
        EXPECT_LE(main.getDeltaTime(), 16.0f);
    }
    main.advance(180000);  // a three-second stall
    main.move();
    EXPECT_FLOAT_EQ(main.getDeltaTime(), 1.0f);
    // The stall lasted 180 frames. One is passed on as a normal frame and the other 179 are
    // counted as delay.
    EXPECT_NEAR(main.getDelayFrame(), 179.0f, 0.1f);

    main.move();
    main.advance(30000);  // 30 frames: over the limit, under the stall border
    main.move();
    // Below the stall border the length is cut from 30 to 16, and the 14 frames cut off do not go
    // into the delay count.
    EXPECT_FLOAT_EQ(main.getDeltaTime(), 16.0f);
    EXPECT_NEAR(main.getDelayFrame(), 179.0f, 0.1f);
}

TEST(MainFrame, speedScalesTheFrameLengthInBothModes) {
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait);
        FwTestMain main;
        main.setFrameWait(wait);
        main.setSpeed(0.5f);
        main.move();
        // One frame's worth of ticks, so a speed of 0.5 has to give a delta of 0.5.
        main.advance(1000);
        main.move();
        EXPECT_NEAR(main.getDeltaTime(), 0.5f, 0.01f);
    }
}

TEST(MainFrame, timerCountsMillisecondsAndFramesAtTheTargetRate) {
    FwTestMain main;
    main.setFrameWait(true);
    main.move();
    const u64 timer = main.getTimer();
    main.advance(FwTestMain::kFrequency * 2);  // two seconds
    main.move();
    EXPECT_NEAR(double(main.getTimer() - timer), 2000.0, 2.0);
    // Whole frames at 60 a second, rounded down: 2000 ms give 120 frames.
    EXPECT_EQ(main.getFrameTimer(), u32(60 * main.getTimer() / 1000));
}

TEST(MainFrame, skipWhilePausedLetsExactlyOneFrameMove) {
    FwTestMain main;
    main.setPause(true);
    main.skipFrame();
    std::vector<u32> steps;
    for (int frame = 0; frame < 3; ++frame) {
        main.move();
        steps.push_back(main.getStepFrame());
    }
    EXPECT_EQ(steps, (std::vector<u32>{1, 0, 0}));

    // Without a pause, a skip request does not produce a step frame.
    main.setPause(false);
    main.skipFrame();
    main.move();
    EXPECT_EQ(main.getStepFrame(), 0u);
}

namespace {

struct CpuidTable {
    std::map<u32, sMain::CpuidRegs> mLeaf;
};
// The callback has no parameter for user data, so the table of the current case is reached through
// this pointer.
CpuidTable* sCpuidTable = nullptr;

void fakeCpuid(u32 leaf, u32, sMain::CpuidRegs& out) {
    // A leaf missing from the table reads as all zeros.
    const auto found = sCpuidTable->mLeaf.find(leaf);
    out = found != sCpuidTable->mLeaf.end() ? found->second : sMain::CpuidRegs{};
}

// Vendor words in CPUID order: EBX, EDX, ECX.
sMain::CpuidRegs vendorLeaf(u32 maxLeaf, const char* vendor) {
    sMain::CpuidRegs regs;
    regs.mEax = maxLeaf;
    // Each register takes four characters, so the name needs at least twelve: "GenuineIntel"
    // splits into "Genu", "ineI" and "ntel".
    std::memcpy(&regs.mEbx, vendor, 4);
    std::memcpy(&regs.mEdx, vendor + 4, 4);
    std::memcpy(&regs.mEcx, vendor + 8, 4);
    return regs;
}

}  // namespace

TEST(MainProcessor, coresFeaturesAndTheVariantTextFollowTheCpuidReadings) {
    // In leaf 1, EDX bits 23, 25 and 26 report MMX, SSE and SSE2. SSE3 is bit 0 of ECX, which the
    // cases set separately.
    constexpr u32 kSse3Edx = (1u << 23) | (1u << 25) | (1u << 26);
    constexpr u32 kHt = 1u << 28;
    struct Case {
        const char* name;
        std::map<u32, sMain::CpuidRegs> leaves;
        u32 logical;
        u32 caps;
        u32 cores;
        bool ht;
        const char* variant;
    };
    // Leaf 4 holds the cores per package minus one from EAX bit 26 up, and leaf 1 the logical
    // processors per package from EBX bit 16 up. In the third case 2 + 1 = 3 cores, and 12 / 6 = 2
    // packages, which makes 6 cores. The AMD case takes its count from ECX of leaf 0x80000008: 1 +
    // 1 = 2.
    const Case cases[] = {
        {"intel, 4 logical, HT, 2 cores",
         {{0, vendorLeaf(4, "GenuineIntel")},
          {1, {0, 4u << 16, 1, kSse3Edx | kHt}},
          {4, {1u << 26, 0, 0, 0}}},
         4,
         0x1D,
         2,
         true,
         "Core Name Quad HT"},
        {"intel, 6 logical: no core label",
         {{0, vendorLeaf(4, "GenuineIntel")},
          {1, {0, 6u << 16, 0, kSse3Edx | kHt}},
          {4, {5u << 26, 0, 0, 0}}},
         6,
         0x0D,
         6,
         true,
         "Core Name HT"},
        {"intel, 12 logical over two packages",
         {{0, vendorLeaf(4, "GenuineIntel")},
          {1, {0, 6u << 16, 0, kSse3Edx | kHt}},
          {4, {2u << 26, 0, 0, 0}}},
         12,
         0x0D,
         6,
         true,
         "Core Name HT"},
        {"intel without leaf 4, single",
         {{0, vendorLeaf(1, "GenuineIntel")}, {1, {0, 0, 1, (1u << 23) | (1u << 26)}}},
         1,
         0x01,
         1,
         false,
         "Core Name Single"},
        {"amd with legacy core counting",
         {{0, vendorLeaf(1, "AuthenticAMD")},
          {1, {0, 2u << 16, 0, kSse3Edx | kHt}},
          {0x80000000u, {0x80000008u, 0, 0, 0}},
          {0x80000001u, {0, 0, 1, (1u << 22) | (1u << 30) | (1u << 31)}},
          {0x80000008u, {0, 0, 1, 0}}},
         2,
         0x6F,
         2,
         true,
         "Core Name Dual HT"},
        {"other vendor, hyper-threading with a package count of 0",
         {{0, vendorLeaf(1, "SomeVendorXY")}, {1, {0, 0, 0, kHt}}},
         8,
         0,
         8,
         true,
         "Core Name Oct HT"},
    };
    // One object serves all the cases, so each detection has to replace everything the last one
    // found.
    FwTestMain main;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CpuidTable table{c.leaves};
        sCpuidTable = &table;
        // Leading blanks go and inner runs shrink to one, giving "Core Name".
        main.detectProcessor(fakeCpuid, "   Core    Name", c.logical);
        char variant[512];
        main.makeCpuVariant(variant, sizeof(variant));
        EXPECT_EQ(main.getCPUCaps(), c.caps);
        EXPECT_EQ(main.getCPUCoreNum(), c.cores);
        EXPECT_EQ(main.isHyperThreading(), c.ht);
        EXPECT_EQ(main.getCPULogicalProcessorNum(), c.logical);
        EXPECT_STREQ(main.getCPUName(), "Core Name");
        // The size word follows the logical count, not the cores: four logical processors on two
        // cores read "Quad". Counts of 6 and 12 get no word.
        EXPECT_STREQ(variant, c.variant);
    }
    // The last table is gone once the loop ends, so the pointer must not keep its address.
    sCpuidTable = nullptr;
}

TEST(MainProperties, theConfigDocumentSelectsTheFourFrameSettings) {
    FwTestMain main;
    ZePropertyList list;
    main.registerProperties(list);
    std::string selected;
    for (u32 i = 0; i < list.count(); ++i) {
        // This flag marks the properties that the config document keeps.
        if (list.at(i)->getFlags() & ZeProperty::FlagKind1)
            selected += std::string(list.at(i)->getName()) + " ";
    }
    EXPECT_EQ(selected, "mFps mMaxFps mFrameWait mSpeed ");
    ZeProperty* threads = list.find("mJobThreadNum");
    ASSERT_NE(threads, nullptr);
    // Writing through the property applies the same lower limit as setJobThreadNum, so 0 becomes
    // 1.
    threads->setU32(0);
    EXPECT_EQ(main.getJobThreadNum(), 1u);
}

TEST(MainProperties, theSystemMenuSkipsAFrameAndExits) {
    FwTestMain main;
    ZePropertyList list;
    main.registerSystemMenu(list);
    ASSERT_EQ(list.count(), 3u);
    EXPECT_STREQ(list.at(0)->getName(), "mPause");
    EXPECT_STREQ(list.at(1)->getName(), "Skip");
    EXPECT_STREQ(list.at(2)->getName(), "Exit");
    main.setPause(true);
    list.at(1)->callEvent();
    main.move();
    EXPECT_EQ(main.getStepFrame(), 1u);
    // Exit just raises a flag for the main loop to see, so the test can carry on.
    list.at(2)->callEvent();
    EXPECT_TRUE(main.isExit());
}

TEST(MainProperties, theConfigDocumentRoundTripsTheFrameSettings) {
    FwTestMain saved;
    saved.setFps(30.0f);
    saved.setMaxFps(90.0f);
    saved.setFrameWait(true);
    saved.setSpeed(0.25f);
    ZeMemoryStream stream;
    ASSERT_TRUE(saved.saveConfig(stream));
    // The document is not treated as a C string; tell gives the number of bytes written.
    std::string document(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
    EXPECT_NE(document.find("Corvane Config 1.0"), std::string::npos);
    EXPECT_EQ(document.find("mDeltaTime"), std::string::npos);

    // A second object, so the values checked below can only have come from the document.
    FwTestMain loaded;
    ZeMemoryStream written(document.data(), u32(document.size()), ZeMemoryStream::AccessRead);
    ASSERT_TRUE(loaded.loadConfig(written));
    EXPECT_FLOAT_EQ(loaded.getFps(), 30.0f);
    EXPECT_FLOAT_EQ(loaded.getMaxFps(), 90.0f);
    EXPECT_TRUE(loaded.isFrameWait());
    EXPECT_FLOAT_EQ(loaded.getSpeed(), 0.25f);

    u8 bytes[64] = {};
    ZeMemoryStream writeOnly(bytes, sizeof(bytes), ZeMemoryStream::AccessWrite);
    // A stream that cannot be read makes both loaders return false.
    EXPECT_FALSE(loaded.loadConfig(writeOnly));
    EXPECT_FALSE(loaded.loadScene(writeOnly));
}
