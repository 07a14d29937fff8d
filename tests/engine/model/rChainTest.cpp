/*
 * Builds small chain and collision chain files in memory and checks which of them load, what a
 * loaded resource holds and how much heap stays in use. One helper writes the image and lets the
 * header disagree with the data behind it, so sound and damaged files come from the same tables of
 * cases. Heap use taken around the loads shows whether a rejected or repeated load left a block
 * behind. The code is built when ZE_DX10 is set.
 */
#include "rChain.h"
#include "FwTestMain.h"
#include "ModelTestSupport.h"

#if ZE_DX10
namespace {

/// A header with `magic`, the word at 4, a count and a size, then `data` bytes counting up from 1.
std::string chainFile(const char* magic, u32 versionWord, u32 count, u32 size, u32 data) {
    // The 16 zeroed bytes are the header. `size` is written as given and need not equal `data`,
    // which lets a case declare more or less than the file holds.
    std::string bytes(16, '\0');
    std::memcpy(bytes.data(), magic, 4);
    putValue<u32>(bytes, 4, versionWord);
    putValue<u32>(bytes, 8, count);
    putValue<u32>(bytes, 12, size);
    for (u32 i = 0; i < data; ++i)
        bytes.push_back(char(i + 1));
    return bytes;
}

using ChainResources = ResourceHeapTest;

}  // namespace

TEST_F(ChainResources, aNewResourceHoldsOnlyItsMagic) {
    rChain chain;
    rChainCol collision;
    EXPECT_EQ(chain.getHeader().mMagic, rChain::kMagic);
    EXPECT_EQ(collision.getHeader().mMagic, rChainCol::kMagic);
    for (const cChainBlock* block :
         {static_cast<const cChainBlock*>(&chain), static_cast<const cChainBlock*>(&collision)}) {
        EXPECT_EQ(block->getHeader().mVersion | block->getHeader().mCount | block->getHeader().mSize, 0u);
        EXPECT_EQ(block->getData(), nullptr);
        EXPECT_EQ(block->getStamp(), 0u);  // no main system
    }
    EXPECT_EQ(chain.getAttr(), 0x10u);
    EXPECT_EQ(collision.getAttr(), 0x10u);
    EXPECT_STREQ(chain.getExtension(), "chn");
    EXPECT_STREQ(collision.getExtension(), "ccl");

    FwTestMain main;
    main.setFrameWait(true);
    main.move();
    // 5,000,000 seconds are 5,000,000,000 milliseconds, past the 32-bit maximum of 4,294,967,295.
    // The stamp keeps the low 32 bits: a timer of exactly 5,000,000,000 would give 705,032,704.
    main.advance(u64(FwTestMain::kFrequency) * 5000000);  // past 2^32 milliseconds
    main.move();
    ASSERT_GT(main.getTimer(), 0xFFFFFFFFu);
    EXPECT_EQ(rChain().getStamp(), u32(main.getTimer()));
    EXPECT_EQ(rChainCol().getStamp(), u32(main.getTimer()));
}

TEST_F(ChainResources, chainFilesKeepTheirHeaderAndBlock) {
    // The version word is little-endian: 0xABCD0000 leaves bytes 4 and 5 zero and still loads,
    // while a 1 in the low half fails.
    const struct {
        const char* mpWhat;
        u32 mVersionWord;
        u32 mSize;
        u32 mData;
        bool mIsLoaded;
    } cases[] = {
        {"version 0", 0, 24, 24, true},
        {"bytes 6 and 7 set", 0xABCD0000u, 24, 24, true},
        {"extra bytes after the block", 0, 8, 24, true},
        {"no block", 0, 0, 0, true},
        {"version 1", 1, 24, 24, false},
        {"size past the end", 0, 25, 24, false},
        {"size in the billions", 0, 0xFFFFFFF0u, 24, false},
    };
    for (const auto& c : cases) {
        rChain chain;
        // Taken after the constructor, so the difference shows what the load alone kept.
        const u32 before = heapUsed();
        ASSERT_EQ(loadBytes(chain, chainFile("CHN", c.mVersionWord, 3, c.mSize, c.mData)), c.mIsLoaded)
            << c.mpWhat;
        if (!c.mIsLoaded) {
            EXPECT_EQ(chain.getData(), nullptr) << c.mpWhat;
            EXPECT_EQ(heapUsed(), before) << c.mpWhat;
            continue;
        }
        EXPECT_EQ(chain.getCount(), 3u) << c.mpWhat;
        EXPECT_EQ(chain.getHeader().mVersion, c.mVersionWord) << c.mpWhat;
        ASSERT_EQ(chain.getData() != nullptr, c.mSize != 0) << c.mpWhat;
        for (u32 i = 0; i < c.mSize; ++i)
            EXPECT_EQ(chain.getData()[i], u8(i + 1)) << c.mpWhat << " byte " << i;
    }
    rChain other;
    EXPECT_FALSE(loadBytes(other, chainFile("CCL", 0, 0, 0, 0)));
}

TEST_F(ChainResources, collisionFilesNeedAZeroVersionWordAndSizeOfCountRecords) {
    // A record takes 44 bytes, so two need a size of 88. Unlike the chain file, a nonzero value in
    // any of bytes 4 to 7 is refused. In the last case 0x10000000 * 44 is 0x2C0000000, whose low
    // 32 bits equal the declared 0xC0000000, so a product cut to 32 bits would wrongly match.
    const struct {
        const char* mpWhat;
        u32 mVersionWord;
        u32 mCount;
        u32 mSize;
        u32 mData;
        bool mIsLoaded;
    } cases[] = {
        {"two records", 0, 2, 88, 88, true},
        {"byte 4 set", 0x00000001u, 2, 88, 88, false},
        {"byte 5 set", 0x00000100u, 2, 88, 88, false},
        {"byte 6 set", 0x00010000u, 2, 88, 88, false},
        {"byte 7 set", 0x01000000u, 2, 88, 88, false},
        {"no records, any size", 0, 0, 1000, 0, true},
        {"size larger than the records", 0, 2, 132, 132, false},
        {"size smaller than the records", 0, 2, 44, 88, false},
        {"records past the end", 0, 2, 88, 87, false},
        {"count in the billions", 0, 0x10000000u, 0xC0000000u, 88, false},
    };
    for (const auto& c : cases) {
        rChainCol collision;
        const u32 before = heapUsed();
        ASSERT_EQ(loadBytes(collision, chainFile("CCL", c.mVersionWord, c.mCount, c.mSize, c.mData)),
                  c.mIsLoaded)
            << c.mpWhat;
        // A count of 0 loads but leaves no block, so it shares the branch with the failures.
        if (c.mIsLoaded && c.mCount) {
            ASSERT_NE(collision.getData(), nullptr) << c.mpWhat;
            EXPECT_EQ(collision.getData()[87], 88) << c.mpWhat;
        } else {
            EXPECT_EQ(collision.getData(), nullptr) << c.mpWhat;
            EXPECT_EQ(heapUsed(), before) << c.mpWhat;
        }
    }
}

TEST_F(ChainResources, aSecondLoadFreesTheFirstBlockAndCutFilesFail) {
    const u32 before = heapUsed();
    const std::string chainBytes = chainFile("CHN", 0, 1, 64, 64);
    const std::string collisionBytes = chainFile("CCL", 0, 1, 44, 44);
    rChain chain;
    rChainCol collision;
    ASSERT_TRUE(loadBytes(chain, chainBytes));
    ASSERT_TRUE(loadBytes(collision, collisionBytes));
    const u32 once = heapUsed();
    ASSERT_TRUE(loadBytes(chain, chainBytes));
    ASSERT_TRUE(loadBytes(collision, collisionBytes));
    EXPECT_EQ(heapUsed(), once);
    // The first cut meets a resource that still holds its block from the second load. The final
    // count equal to `before` therefore shows that a failed load drops the old block too.
    for (size_t cut = 0; cut < chainBytes.size(); ++cut)
        EXPECT_FALSE(loadBytes(chain, chainBytes.substr(0, cut))) << "cut at " << cut;
    for (size_t cut = 0; cut < collisionBytes.size(); ++cut)
        EXPECT_FALSE(loadBytes(collision, collisionBytes.substr(0, cut))) << "cut at " << cut;
    EXPECT_EQ(heapUsed(), before);
}
#endif
