/*
 * Builds motion list files from descriptions, loads them and follows each slot to its header,
 * sequences, tracks and key blocks. One sample list covers gaps and the ways slots and tracks can
 * share data; the load, save and bad-file tests all start from it. Saving must keep shared blocks
 * shared without merging blocks that differ in size. The tests that change a file patch 32-bit
 * fields at offsets read from the file itself, so the order slot table, header, track record, key
 * block runs through all of them.
 */
#include "rMotionList.h"
#include "ModelTestSupport.h"
#include "MotionBuilder.h"

using namespace motion_file;

namespace {

using MotionLists = ResourceHeapTest;

/// Five slots: tracks of every kind with sequences, a gap, a motion sharing the first one's track array,
/// one whose tracks share a key block, and one without tracks.
std::vector<EntryDesc> sampleList() {
    // The order of the slots matters, as sharing is expressed by index: slot 2 names slot 0 as the
    // owner of its tracks, and a track in slot 3 names track 0 of the same slot as the owner of
    // its keys.
    std::vector<EntryDesc> entries(5);
    EntryDesc& first = entries[0];
    first.mFrameNum = 40;
    first.mLoopFrame = 10;
    first.mBaseTrans = {1, 2, 3};
    first.mBaseRot = {0, 0.6f, 0, 0.8f};
    // The first and the last parameter are set, so a table read with the wrong length or start
    // would show at one of its ends.
    first.mSequence[0].mParam[0] = 7;
    first.mSequence[0].mParam[31] = 0xBEEF;
    first.mSequence[0].mEntries = {{1, 10}, {0x80000001u, 30}};
    first.mSequence[1].mEntries = {{4, 40}};
    // The two-byte block of the last track has no length that is a multiple of four, so what
    // follows it depends on padding. The Hermite track has one key with two tangents, 24 bytes
    // long, and a closing key of duration 0; the bad-file test relies on both.
    first.mTracks = {
        {rMotion::KindVectorFrames,
         rMotion::UsageTranslation,
         0,
         1,
         0.5f,
         samples({{1, 2, 3}, {4, 5, 6}}),
         {7, 8, 9, 0}},
        {rMotion::KindVectorConstant, rMotion::UsageScale, 1, 2, 1.0f, samples({{1, 1, 1}})},
        {rMotion::KindRotationFrames, rMotion::UsageRotation, 2, 3, 1.0f, samples({{0, 0, 0}})},
        {rMotion::KindRotationConstant, rMotion::UsageRotation, 2, 4, 1.0f, samples({{0.6f, 0, 0}})},
        {rMotion::KindVectorHermite, rMotion::UsageRootTranslation, 2, 5, 1.0f,
         hermiteKey({0, 0, 0}, 5, {1, kAbsent, kAbsent, kAbsent, kAbsent, 2}) +
             hermiteKey({1, 1, 1}, 0, kNoTangents)},
        {rMotion::KindRotationPacked, rMotion::UsageRootRotation, 2, 6, 1.0f,
         words<u64>({packedKey(1, 2, 3, 0, 4), packedKey(4, 5, 6, 1, 0)})},
        {rMotion::KindRotationPacked32, rMotion::UsageRotation, 2, 7, 1.0f,
         words<u32>({packed32(1, 2, 3, 0)})},
        {0, 0, 0, 8, 1.0f, "ab"},
    };
    entries[1].mIsPresent = false;
    entries[2].mShareTracksOf = 0;
    entries[2].mFrameNum = 20;
    entries[2].mLoopFrame = -1;
    const std::string keys = samples({{9, 9, 9}});
    entries[3].mTracks = {{rMotion::KindVectorConstant, 0, 0, 1, 1.0f, keys},
                          {rMotion::KindVectorConstant, 1, 0, 2, 1.0f, keys, {}, 0}};
    entries[3].mSequence[1].mEntries = {{2, 5}};
    entries[4].mFrameNum = 1;
    return entries;
}

}  // namespace

TEST_F(MotionLists, loadGivesEveryFieldAsBuilt) {
    const std::vector<EntryDesc> entries = sampleList();
    rMotionList list;
    ASSERT_TRUE(loadBytes(list, buildLmt(entries)));
    EXPECT_EQ(list.getAttr(), 0x12u);
    EXPECT_STREQ(list.getExtension(), "lmt");
    ASSERT_EQ(list.getMotionNum(), 5u);
    for (u32 i = 0; i < 5; ++i) {
        const EntryDesc& desc = entries[i];
        const rMotionList::Motion* motion = list.getMotion(i);
        // A gap is a null motion and not an empty one. The assertion compares presence first, so
        // the pointer is used below only where the description has a motion.
        ASSERT_EQ(motion != nullptr, desc.mIsPresent) << i;
        if (!motion)
            continue;
        // Headers lie at multiples of 16 in the file; this holds in memory only if the loaded
        // image itself starts on such an address.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(motion->mpHeader) % 16, 0u) << i;
        EXPECT_EQ(motion->getFrameNum(), desc.mFrameNum) << i;
        EXPECT_EQ(motion->getLoopFrame(), desc.mLoopFrame) << i;
        EXPECT_EQ(motion->mpHeader->mBaseTrans[1], desc.mBaseTrans[1]) << i;
        EXPECT_EQ(motion->mpHeader->mBaseRot[3], desc.mBaseRot[3]) << i;
        for (u32 k = 0; k < 2; ++k) {
            const rMotionList::SequenceTable& table = motion->mpHeader->mSequence[k];
            EXPECT_EQ(table.mParam[0], desc.mSequence[k].mParam[0]) << i;
            EXPECT_EQ(table.mParam[31], desc.mSequence[k].mParam[31]) << i;
            ASSERT_EQ(table.mEntryNum, desc.mSequence[k].mEntries.size()) << i;
            for (u32 e = 0; e < table.mEntryNum; ++e) {
                EXPECT_EQ(motion->mpSequence[k][e].mFlags, desc.mSequence[k].mEntries[e].first) << i;
                EXPECT_EQ(motion->mpSequence[k][e].mLength, desc.mSequence[k].mEntries[e].second) << i;
            }
        }
        // A slot that shares its tracks has none in its own description, so the owner's list is
        // the one to compare with.
        const std::vector<TrackDesc>& tracks =
            desc.mShareTracksOf >= 0 ? entries[desc.mShareTracksOf].mTracks : desc.mTracks;
        ASSERT_EQ(motion->getTrackNum(), tracks.size()) << i;
        for (u32 t = 0; t < tracks.size(); ++t) {
            const MotionTrack& track = motion->mpTracks[t];
            EXPECT_EQ(track.mpRecord->mKind, tracks[t].mKind) << i << "/" << t;
            EXPECT_EQ(track.mpRecord->mJointNo, tracks[t].mJointNo) << i << "/" << t;
            EXPECT_EQ(track.mpRecord->mWeight, tracks[t].mWeight) << i << "/" << t;
            EXPECT_EQ(track.mpRecord->mEnd[1], tracks[t].mEnd[1]) << i << "/" << t;
            // The key block is compared with an explicit length because packed keys and floats
            // contain zero bytes, which would end a plain C string early.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(track.mpKeys), track.mKeySize),
                      tracks[t].mKeys)
                << i << "/" << t;
        }
    }
    // Shared track arrays and key blocks resolve to the same data.
    EXPECT_EQ(list.getMotion(2)->mpTracks, list.getMotion(0)->mpTracks);
    EXPECT_EQ(list.getMotion(3)->mpTracks[1].mpKeys, list.getMotion(3)->mpTracks[0].mpKeys);

    // Two slots naming one header load, and give the same motion.
    std::string twice = buildLmt(entries);
    // The slot table starts at offset 8 with four bytes per slot. This copies slot 0's header
    // offset into slot 1, which was the gap, so one header is now resolved twice.
    putValue<u32>(twice, 8 + 4 * 1, getValue<u32>(twice, 8));
    rMotionList sharing;
    ASSERT_TRUE(loadBytes(sharing, twice));
    EXPECT_EQ(sharing.getMotion(1)->mpHeader, sharing.getMotion(0)->mpHeader);
    EXPECT_EQ(sharing.getMotion(1)->mpTracks[4].mpKeys, sharing.getMotion(0)->mpTracks[4].mpKeys);
}

TEST_F(MotionLists, saveWritesSharedDataOnceAndReproducesItself) {
    const std::string file = buildLmt(sampleList());
    rMotionList list;
    ASSERT_TRUE(loadBytes(list, file));
    const std::string saved = saveBytes(list);
    EXPECT_EQ(saved, file);
    rMotionList again;
    ASSERT_TRUE(loadBytes(again, saved));
    EXPECT_EQ(saveBytes(again), saved);
    // The shared key block of entry 3 is written once; headers lie at multiples of 16 after zero padding.
    const std::string keys = samples({{9, 9, 9}});
    // The first and the last occurrence coincide only if the block was written once. A writer that
    // copied the keys for each track would still load correctly and fail only here.
    EXPECT_EQ(saved.find(keys), saved.rfind(keys));
    for (u32 i : {0u, 2u, 3u, 4u}) {
        const u32 at = getValue<u32>(saved, 8 + 4 * i);
        EXPECT_EQ(at % 16, 0u) << i;
    }
    // Slot 1 is the gap; its offset must stay 0, the mark by which a load tells that no motion is
    // there.
    EXPECT_EQ(getValue<u32>(saved, 8 + 4), 0u);

    rMotionList empty;
    ZeMemoryStream out;
    EXPECT_FALSE(empty.save(out));
    EXPECT_EQ(out.tell(), 0u);
}

TEST_F(MotionLists, tracksSharingAnOffsetWithDifferentSizesKeepTheirOwnKeysWhenSaved) {
    std::vector<EntryDesc> entries(1);
    entries[0].mTracks = {{0, 0, 0, 0, 1.0f, "abcd"}, {0, 0, 0, 1, 1.0f, "WXYZ"}, {0, 0, 0, 2, 1.0f, "abcd"}};
    std::string file = buildLmt(entries);
    // Tracks 1 and 2 read 8 and 4 bytes from track 0's offset.
    const u32 records = getValue<u32>(file, getValue<u32>(file, 8));
    const u32 keys = getValue<u32>(file, records + 12);
    putValue<u32>(file, records + 32 + 8, 8);
    putValue<u32>(file, records + 32 + 12, keys);
    putValue<u32>(file, records + 64 + 12, keys);
    rMotionList list;
    ASSERT_TRUE(loadBytes(list, file));
    const std::string saved = saveBytes(list);
    rMotionList again;
    ASSERT_TRUE(loadBytes(again, saved));
    // The offset alone does not identify a block. A writer that looked up only the offset would
    // give track 1 the four bytes of track 0; the size has to match as well before a block is
    // reused.
    const char* const expected[] = {"abcd", "abcdWXYZ", "abcd"};
    for (u32 t = 0; t < 3; ++t) {
        const MotionTrack& track = again.getMotion(0)->mpTracks[t];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(track.mpKeys), track.mKeySize), expected[t]) << t;
    }
    // Tracks 0 and 2 still share one block.
    EXPECT_EQ(again.getMotion(0)->mpTracks[0].mpKeys, again.getMotion(0)->mpTracks[2].mpKeys);
}

TEST_F(MotionLists, saveWithoutRoomForItsReferenceTableWritesNothing) {
    rMotionList list;
    ASSERT_TRUE(loadBytes(list, buildLmt(sampleList())));
    // The working memory of save comes from the Temp slot, which is exchanged here for a heap that
    // cannot meet the request. The former allocator goes back before any expectation is evaluated,
    // and before the local heap is destroyed, so the slot never points to a dead object.
    ZeHeapAllocator temp("Temp", 3, 4u << 20);
    ZeAllocator* saved = zeGetSlot(ZeHeapSlot::Temp);
    zeSetSlot(ZeHeapSlot::Temp, &temp);
    ZeMemoryStream out;
    const bool isSaved = list.save(out);
    zeSetSlot(ZeHeapSlot::Temp, saved);
    EXPECT_FALSE(isSaved);
    EXPECT_EQ(out.tell(), 0u);
}

TEST_F(MotionLists, onlyPresentSlotsBelowTheCountNameAMotion) {
    std::vector<EntryDesc> entries(300);
    for (EntryDesc& entry : entries)
        entry.mIsPresent = false;
    // These slots surround the limit of one byte: 255 is the last number that fits in it, and 256
    // and 299 lie beyond.
    for (u32 i : {0u, 7u, 255u, 256u, 299u})
        entries[i].mIsPresent = true;
    rMotionList list;
    ASSERT_TRUE(loadBytes(list, buildLmt(entries)));
    EXPECT_EQ(list.getMotionNum(), 300u);
    EXPECT_NE(list.getMotion(256), nullptr);
    EXPECT_NE(list.getMotion(299), nullptr);
    EXPECT_EQ(list.getMotion(1), nullptr);
    EXPECT_EQ(list.getMotion(300), nullptr);
    // findMotion takes the slot from the low byte of the number, so 0x3FF gives slot 255. The
    // number 0xFFFF means no motion, although its low byte would also name slot 255. Slots from
    // 256 on can be reached only through getMotion, which takes a plain index.
    EXPECT_EQ(list.findMotion(7), list.getMotion(7));
    EXPECT_EQ(list.findMotion(0x3FF), list.getMotion(255));
    EXPECT_EQ(list.findMotion(0xFFFF), nullptr);
    for (u32 number = 0; number < 0xFFFF; ++number) {
        const rMotionList::Motion* motion = list.findMotion(number);
        ASSERT_TRUE(motion != list.getMotion(256) && motion != list.getMotion(299)) << number;
    }
    rMotionList none;
    EXPECT_EQ(none.getMotionNum(), 0u);
    EXPECT_EQ(none.getMotion(0), nullptr);
}

TEST_F(MotionLists, badFilesFailWithoutReadingOutsideTheImage) {
    const std::vector<EntryDesc> entries = sampleList();
    const std::string good = buildLmt(entries);
    const u32 before = heapUsed();
    // Every proper prefix is tried, the empty one included. The heap is compared while the list
    // still exists, so the failed load itself has to release the image, not the destructor.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        rMotionList list;
        ASSERT_FALSE(loadBytes(list, good.substr(0, cut))) << "cut at " << cut;
        EXPECT_EQ(list.getMotionNum(), 0u);
        ASSERT_EQ(heapUsed(), before) << "cut at " << cut;
    }
    const u32 header = getValue<u32>(good, 8);
    const u32 tracks = getValue<u32>(good, header);
    const u32 size = u32(good.size());
    auto patched = [&](u32 offset, u32 value) {
        std::string bytes = good;
        putValue<u32>(bytes, offset, value);
        return bytes;
    };
    // The word at 4 holds the version, 40, in its low half and the slot count in its high half.
    // For the header cut by the end, (size - 100) / 16 x 16 is a valid multiple of 16 that leaves
    // 100 to 115 bytes, less than a header needs. Offsets 112 and 116 in a header are the entry
    // count and entry offset of its first sequence.
    const struct {
        const char* mpWhat;
        std::string mBytes;
    } cases[] = {
        {"wrong magic", patched(0, 0x00544D4D)},
        {"version 39", patched(4, 0x0005'0027)},
        {"version 41", patched(4, 0x0005'0029)},
        {"entry count past the end", patched(4, 0xFFFF'0028)},
        {"entry header past the end", patched(8, (size + 15) / 16 * 16)},
        {"entry header cut by the end", patched(8, (size - 100) / 16 * 16)},
        {"entry header not at a multiple of 16", patched(8, header + 4)},
        {"track array past the end", patched(header, size)},
        {"track array misaligned", patched(header, tracks + 2)},
        {"track count past the end", patched(header + 4, 1000000)},
        {"key data past the end", patched(tracks + 12, size - 4)},
        {"key data misaligned", patched(tracks + 12, getValue<u32>(good, tracks + 12) + 1)},
        {"key size past the end", patched(tracks + 8, size)},
        {"sequence entries past the end", patched(header + 116, size)},
        {"sequence entries misaligned", patched(header + 116, getValue<u32>(good, header + 116) + 2)},
        {"sequence count past the end", patched(header + 112, 1000000)},
        {"a kind-5 key smaller than its tangents",
         [&] {
             std::string bytes = good;
             // A Hermite key starts with its own size in bytes. This one has two tangents and
             // needs 24, so a claim of 16 leaves no room for them.
             bytes[getValue<u32>(good, tracks + 32 * 4 + 12)] = 16;
             return bytes;
         }()},
        {"a kind-5 chain that runs out of its block",
         [&] {
             std::string bytes = good;
             const u32 keys = getValue<u32>(good, tracks + 32 * 4 + 12);
             // The duration lies two bytes into a key, and 0 marks the last one. With 1 in the
             // second key the chain would continue past the end of its block.
             bytes[keys + 24 + 2] = 1;
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        rMotionList list;
        EXPECT_FALSE(loadBytes(list, c.mBytes)) << c.mpWhat;
        EXPECT_EQ(heapUsed(), before) << c.mpWhat;
    }
    rMotionList empty;
    EXPECT_FALSE(loadBytes(empty, ""));
}
