/*
 * Checks that effect lists, two-dimensional effects and animation data load from bytes, resolve
 * the names in their records to other resources, and refuse damaged input. The list and 2D tests
 * lay records into a DataBlock, wrap it in a file image, load that and then read the error bits,
 * pointers and reference counts it left. A record is reached through a word with its offset above
 * the low byte and its type in the low byte, so the entry table is reserved before the records are
 * appended behind it. SetUp writes the strip, animation and child list that the good names resolve
 * to.
 */
#include "EffectFileBuilder.h"
#include "EffectResourceFixture.h"
#include "ModelTestSupport.h"
#include "rEffect2D.h"
#include "rEffectAnim.h"
#include "rEffectList.h"
#include "rEffectStrip.h"

#include <gtest/gtest.h>

using namespace effect_file;
using Refs = rEffectList::EffectListRefs;

namespace {

/// A strip, an animation data block and a child list in the data folder.
class EffectListTest : public EffectResourceTest {
protected:
    void SetUp() override {
        EffectResourceTest::SetUp();
        StripPart part;
        part.mPoints = {stripPoint({0, 0, 0}, {0, 0, 1})};
        write("strip", "efs", buildStrip({part}));
        write("anim", "ean", buildAnim("data", 5));
        DataBlock child;
        // One 16-byte entry without any records is enough for the child: loading it as a reference
        // pulls in no further resource that would disturb the counts.
        child.reserve(16);
        write("child", "efl", buildList(child, 1, 0, 0, 30.0f));
    }
};

/// A unit record of `type` with an animation name and three texture names at their places.
u32 unitRecord(DataBlock& data, u32 type, const std::string& anim, const std::string& textures = "") {
    // The record's size and the places of its names both follow from the type, so this choice and
    // the branches below must agree.
    const u32 at = data.area(type == 5 ? 128 : type == 7 || type == 8 ? 208 : 368);
    if (type == 7 || type == 8) {
        data.name(at + 144, anim);
        data.name(at + 80, textures);
    } else if (type == 5) {
        data.name(at + 64, anim);
    } else {
        data.name(at + 288, anim);
        // With "tex" this writes tex0, tex1 and tex2 at 96, 160 and 224. With an empty string the
        // loop does not run and the three names stay empty.
        for (u32 slot = 0; slot < 3 && !textures.empty(); ++slot)
            data.name(at + 96 + 64 * slot, textures + std::to_string(slot));
    }
    return recordWord(at, type);
}

u32 generatorRecord(DataBlock& data, const std::string& strip) {
    // The strip name starts 64 bytes before the end of the record, so a full name field ends
    // exactly with it.
    const u32 at = data.area(288);
    data.name(at + 224, strip);
    return recordWord(at, 1);
}

/// A move record of `type` with a strip name (type 3) and an extension block naming two child lists.
u32 moveRecord(DataBlock& data, u32 type, const std::string& strip, const std::string& child0,
               const std::string& child1) {
    const u32 at = data.area(192);
    data.name(at + 128, strip);
    // Without a child name no extension is appended and the field at 6 is not written.
    if (!child0.empty() || !child1.empty()) {
        const u32 ext = data.area(176);
        // The extension is found by its distance from the move record, not from the start of the
        // data, and that distance has to fit in 16 bits.
        data.put<u16>(at + 6, u16(ext - at));
        data.name(ext + 48, child0);
        data.name(ext + 112, child1);
    }
    return recordWord(at, type);
}

TEST_F(EffectListTest, resolvesTheNamesOfEveryRecordKind) {
    // One list entry and what loading it must leave behind. A word of 0 means that the entry has
    // no record of that kind.
    struct Entry {
        const char* mName;
        u32 mGenerator, mUnit, mMove;
        u32 mErrors;
        bool mHasStrip, mHasAnim, mHasMoveStrip, mHasChild0, mHasChild1;
    };
    DataBlock data;
    // The table has to hold as many 16-byte entries as the array below. With a thirteenth case and
    // the 12 unchanged, that entry's words would land at 192 and overwrite the first record.
    data.reserve(16 * 12);
    // One bit for each texture slot. An empty texture name sets its bit just as a missing one
    // does: the second and third cases name no textures and still expect the three bits.
    const u32 textureBits = 0x1 | 0x2 | 0x4;
    const Entry entries[] = {
        {"strip, animation, missing textures", generatorRecord(data, "strip"),
         unitRecord(data, 0, "anim", "tex"), 0, textureBits, true, true, false, false, false},
        {"missing strip, empty animation", generatorRecord(data, "nostrip"), unitRecord(data, 13, ""), 0,
         0x20 | 0x200 | textureBits, false, false, false, false, false},
        {"missing animation", 0, unitRecord(data, 2, "noanim"), 0, 0x8 | textureBits, false, false, false,
         false, false},
        {"model missing", 0, unitRecord(data, 5, "nomodel"), 0, 0x10, false, false, false, false, false},
        {"model empty", 0, unitRecord(data, 5, ""), 0, 0x400, false, false, false, false, false},
        {"type 6 mode 2 reads nothing", 0, unitRecord(data, 6, "noanim"), 0, 0, false, false, false, false,
         false},
        {"type 15 without animation reads nothing", 0, unitRecord(data, 15, "", "tex"), 0, 0, false, false,
         false, false, false},
        {"type 16 reads only its named fields", 0, unitRecord(data, 16, "anim"), 0, 0, false, true, false,
         false, false},
        {"types 7 and 8: animation and texture slot 0", 0, unitRecord(data, 8, "anim", "tex"), 0, 0x1, false,
         true, false, false, false},
        {"move strip and children", 0, 0, moveRecord(data, 3, "strip", "child", "nochild"), 0x100, false,
         false, true, true, false},
        {"empty move strip, missing first child", 0, 0, moveRecord(data, 3, "", "nochild", ""), 0x800 | 0x80,
         false, false, false, false, false},
        {"move type 7 reads nothing", 0, 0, moveRecord(data, 7, "nostrip", "nochild", ""), 0, false, false,
         false, false, false},
    };
    const u32 count = std::size(entries);
    for (u32 i = 0; i < count; ++i) {
        // An entry holds its generator word at 0, its unit word at 4 and its move word at 12.
        data.put<u32>(16 * i, entries[i].mGenerator);
        data.put<u32>(16 * i + 4, entries[i].mUnit);
        data.put<u32>(16 * i + 12, entries[i].mMove);
    }
    // Type 6 reads its names with mode 1, 3 or 5 only.
    const u32 type6 = entries[5].mUnit >> 8;
    data.put<u32>(type6 + 352, 2);
    // The list has a generator and a move record of its own besides those of its entries. They get
    // one more set of references, stored after the last entry's.
    const u32 listGenerator = generatorRecord(data, "strip");
    const std::string file =
        buildList(data, count, listGenerator, moveRecord(data, 0, "", "child", ""), 60.0f);

    // Taken before the load, so that the check after unloading compares with the starting count.
    const s32 stripRefs = refCount(rEffectStrip::sClassRecord, "strip");
    auto* list = new rEffectList;
    ASSERT_TRUE(loadBytes(*list, file));
    EXPECT_EQ(list->getRefsNum(), count + 1);
    for (u32 i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        const Refs& refs = *list->getRefs(i);
        EXPECT_EQ(refs.mErrorFlags, e.mErrors) << e.mName;
        EXPECT_EQ(refs.mpStrip != nullptr, e.mHasStrip) << e.mName;
        EXPECT_EQ(refs.mpAnim != nullptr, e.mHasAnim) << e.mName;
        EXPECT_EQ(refs.mpMoveStrip != nullptr, e.mHasMoveStrip) << e.mName;
        EXPECT_EQ(refs.mpChildList[0] != nullptr, e.mHasChild0) << e.mName;
        EXPECT_EQ(refs.mpChildList[1] != nullptr, e.mHasChild1) << e.mName;
        EXPECT_EQ(refs.mTexelSize[0], 1.0f) << e.mName;
    }
    // Index count is the list's own set, one past the twelve entries.
    const Refs& own = *list->getRefs(count);
    EXPECT_NE(own.mpStrip, nullptr);
    EXPECT_NE(own.mpChildList[0], nullptr);
    EXPECT_EQ(own.mErrorFlags, 0u);
    // Three holders: the first entry's generator, the move record of type 3 that names the strip,
    // and the list's own generator. The animation is held by the entries of unit types 0, 16 and
    // 8.
    EXPECT_EQ(refCount(rEffectStrip::sClassRecord, "strip"), 3);
    EXPECT_EQ(refCount(rEffectAnim::sClassRecord, "anim"), 3);
    // Saving gives back the loaded bytes, so resolving names must not alter the data.
    EXPECT_EQ(saveBytes(*list), file);
    // The 32 header bytes are not kept as data, hence the subtraction.
    EXPECT_EQ(list->getResourceSize(), sizeof(rEffectList) + (file.size() - 32) + (count + 1) * sizeof(Refs));

    // A second load holds the same references; unloading gives every one back.
    ASSERT_TRUE(loadBytes(*list, file));
    // References left over from the first load would make this 6.
    EXPECT_EQ(refCount(rEffectStrip::sClassRecord, "strip"), 3);
    list->unload();
    EXPECT_EQ(refCount(rEffectStrip::sClassRecord, "strip"), stripRefs);
    EXPECT_EQ(refCount(rEffectList::sClassRecord, "child"), 0);
    EXPECT_EQ(list->getAttr(), 0x16u);
    list->release();
}

// The move record names a child that exists, yet with a list generator word of 0 it is not
// resolved: there is one set of references, for the entry, and the child is not loaded.
TEST_F(EffectListTest, leavesTheListRecordOutWithoutAGeneratorType) {
    DataBlock data;
    data.reserve(16);
    data.put<u32>(4, 0x80);  // a unit word below 256: no record
    const u32 move = moveRecord(data, 0, "", "child", "");
    rEffectList list;
    ASSERT_TRUE(loadBytes(list, buildList(data, 1, 0, move, 30.0f)));
    EXPECT_EQ(list.getRefsNum(), 1u);
    EXPECT_EQ(list.getRefs(0)->mErrorFlags, 0u);
    EXPECT_EQ(list.getRefs(0)->mTexelSize[1], 1.0f);
    EXPECT_EQ(list.getUnitMoveType(), 0u);
    EXPECT_EQ(refCount(rEffectList::sClassRecord, "child"), 0);
}

// Takes one good file and breaks it in one place at a time, or cuts it short. A refused load must
// leave the list without reference sets and give back whatever it had acquired.
TEST_F(EffectListTest, refusesBrokenLists) {
    DataBlock data;
    data.reserve(16);
    data.put<u32>(0, generatorRecord(data, "strip"));
    data.put<u32>(4, unitRecord(data, 0, "anim"));
    data.put<u32>(12, moveRecord(data, 1, "", "child", ""));
    const std::string good = buildList(data, 1, 0, 0, 30.0f);
    std::vector<std::pair<std::string, std::string>> files = everyCut(good);
    // Offsets are those of the file, so a place in the data needs the 32 header bytes added.
    auto with = [&](u32 at, u32 value) {
        std::string bytes = good;
        putValue(bytes, at, value);
        return bytes;
    };
    const u32 unitAt = getValue<u32>(good, 32 + 4) >> 8, moveAt = getValue<u32>(good, 32 + 12) >> 8;
    const u32 size = u32(good.size()) - 32;
    files.push_back({"magic", with(0, 0x004C4646)});
    files.push_back({"version", with(4, 0x20070403)});
    files.push_back({"data size 0", with(8, 0)});
    files.push_back({"data size beyond the file", with(8, size + 1)});
    // At 16 bytes an entry this count needs 0x7FFFFFFF0 bytes, which no longer fits in 32 bits.
    files.push_back({"entries beyond the data", with(12, 0x7FFFFFFF)});
    files.push_back({"record outside the data", with(32 + 0, recordWord(size, 0))});
    // This leaves 352 bytes, enough for the last name (288 + 64) but not for the mode word of type
    // 6, which starts at 352.
    files.push_back({"unit record too short for type 6", with(32 + 4, recordWord(size - 352, 6))});
    // Here 351 bytes are left, one less than the end of the last name.
    files.push_back({"unit record too short for type 0", with(32 + 4, recordWord(size - 351, 0))});
    // In little-endian order the upper half lands at 6, giving an extension distance of 65535, far
    // beyond this data.
    files.push_back({"extension outside the data", with(32 + moveAt + 4, 0xFFFF0000)});
    files.push_back({"list record outside the data", with(16, recordWord(size, 1))});
    for (const auto& [name, bytes] : files) {
        rEffectList list;
        EXPECT_FALSE(loadBytes(list, bytes)) << name;
        EXPECT_EQ(list.getRefsNum(), 0u) << name;
    }
    EXPECT_EQ(refCount(rEffectStrip::sClassRecord, "strip"), 0);

    // A name without a terminator is not found and nothing past it is read.
    std::string unterminated = good;
    // Fills the whole animation name field, 288 to 352, so no zero byte ends it. The load succeeds
    // and reports a missing animation, plus the bits of the three empty texture names.
    unterminated.replace(32 + unitAt + 288, 64, std::string(64, 'a'));
    rEffectList list;
    ASSERT_TRUE(loadBytes(list, unterminated));
    EXPECT_EQ(list.getRefs(0)->mErrorFlags, 0x8u | 0x7u);
}

TEST_F(EffectListTest, animationDataKeepsItsHeaderValue) {
    const std::string file = buildAnim("0123456789", 0xCAFEF00D);
    rEffectAnim anim;
    ASSERT_TRUE(loadBytes(anim, file));
    EXPECT_EQ(anim.getValue(), 0xCAFEF00Du);
    EXPECT_EQ(anim.getData().size(), 10u);
    EXPECT_EQ(saveBytes(anim), file);
    std::vector<std::string> bad;
    // Stops before the full length, since the uncut file loads.
    for (size_t cut = 0; cut < file.size(); ++cut)
        bad.push_back(file.substr(0, cut));
    bad.push_back(buildAnim("", 1));
    std::string beyond = file;
    // The data holds 10 bytes, so 11 is the smallest size that runs past the file.
    putValue<u32>(beyond, 8, 11);
    bad.push_back(beyond);
    for (const std::string& bytes : bad) {
        rEffectAnim broken;
        EXPECT_FALSE(loadBytes(broken, bytes)) << bytes.size();
    }
}

TEST_F(EffectListTest, twoDimensionalEffectsResolveTheirEntries) {
    DataBlock data;
    // A fixed block of 400 bytes comes first, then five entries of 16 bytes. The records have to
    // be appended after both.
    data.reserve(400 + 5 * 16);
    data.name(64, "norendertarget");
    data.name(192, "notexture");
    // Fills the texture names at 96 and 224 and leaves the one at 160 empty.
    auto record = [&](u32 type, const std::string& anim, const std::string& texture) {
        const u32 at = data.area(352);
        data.name(at + 288, anim);
        data.name(at + 96, texture);
        data.name(at + 224, texture);
        return recordWord(at, type);
    };
    const u32 words[] = {0x80, record(3, "anim", "tex"), record(0, "anim", "notex"), record(2, "", ""),
                         record(1, "noanim", "")};
    // The bits do not mean the same as in a list: here an empty animation gives 0x10. The type 0
    // record reports 0x1 and 0x4 for its two missing textures and nothing for the empty one
    // between them.
    const u32 errors[] = {0, 0, 0x1 | 0x4, 0x10, 0x8};
    for (u32 i = 0; i < 5; ++i)
        data.put<u32>(400 + 16 * i + 4, words[i]);
    const std::string file = build2D(data, 5, 30.0f);
    auto* effect = new rEffect2D;
    ASSERT_TRUE(loadBytes(*effect, file));
    EXPECT_EQ(effect->getRenderTargetNum(), 0u);
    EXPECT_EQ(effect->getTexture(0), nullptr);
    EXPECT_EQ(effect->getFrameRate(), 30.0f);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(effect->getRefs(i)->mErrorFlags, errors[i]) << i;
    EXPECT_NE(effect->getRefs(2)->mpAnim, nullptr);
    // Type 3 names an animation that exists but does not load it, so the count below is 1, from
    // the type 0 record.
    EXPECT_EQ(effect->getRefs(1)->mpAnim, nullptr);
    EXPECT_EQ(refCount(rEffectAnim::sClassRecord, "anim"), 1);
    EXPECT_EQ(saveBytes(*effect), file);
    effect->unload();
    EXPECT_EQ(refCount(rEffectAnim::sClassRecord, "anim"), 0);
    effect->release();

    std::vector<std::string> bad;
    for (size_t cut = 0; cut < file.size(); ++cut)
        bad.push_back(file.substr(0, cut));
    auto with = [&](u32 at, u32 value) {
        std::string bytes = file;
        putValue(bytes, at, value);
        return bytes;
    };
    const u32 size = u32(file.size()) - 32;
    bad.push_back(with(12, 0x7FFFFFFF));
    bad.push_back(with(32 + 400 + 4, recordWord(size - 351, 0)));
    // Although a type 3 record loads no animation, its place is still checked.
    bad.push_back(with(32 + 400 + 4, recordWord(size, 3)));
    bad.push_back(with(8, size + 1));
    for (const std::string& bytes : bad) {
        rEffect2D broken;
        EXPECT_FALSE(loadBytes(broken, bytes)) << bytes.size();
    }
}

}  // namespace
