/*
 * Loads small resource files into cResMan sets and checks the two counts that have to agree: the
 * loads an item records for each slot, and the references the resources themselves hold. The
 * fixture writes the files and installs the effect path callback before a test runs, and its
 * helpers load one resource of several kinds and read reference counts back. A set needs create()
 * before it can take a load; repeated loads raise the counts, and each release() takes one off
 * until the item goes. Further tests bind loaded resources to characters, register sounds, and
 * undo loads through a cResLoadMark. The last test destroys the main object while a set still has
 * its item.
 */
#include "cResMan.h"
#include "ModelTestSupport.h"
#include "MotionBuilder.h"
#include "SetDataBuilder.h"
#include "VelderSoundFixture.h"
#include "VelderTestMain.h"
#include "rArchiveWriter.h"
#include "rCloth.h"
#include "rEffectSetDataList.h"
#include "rHit.h"
#include "rMotionList.h"
#include "rObjAdj.h"
#include "rSoundRequest.h"
#include "rSoundWed.h"
#include "sDvdQueue.h"
#include "sResource.h"
#include "uCloth.h"

#include <cstring>
#include <functional>
#include <memory>

namespace {

/// Effect ids name "effect\e<index>" for kind 1; other kinds have no file.
const char* effectPath(u32 id) {
    // The buffer is shared by all calls, so a returned path holds until the next call overwrites
    // it.
    static char path[32];
    // The top byte is the kind and the low 24 bits the index: 0x01000003 gives "effect\e3", while
    // 0x02000007 gives null.
    if (id >> 24 != 1)
        return nullptr;
    std::snprintf(path, sizeof(path), "effect\\e%u", id & 0xFFFFFF);
    return path;
}

// Builds the byte form that setEffectList reads, low byte first: 0x01000003 becomes 03 00 00 01.
// `extra` appends bytes that belong to no id, for lengths that are not a multiple of four.
std::string packed(const std::vector<u32>& ids, u32 extra = 0) {
    std::string out;
    for (u32 id : ids)
        for (u32 b = 0; b < 4; ++b)
            out.push_back(char(id >> (8 * b)));
    // The filler is not zero, so an entry wrongly built from it would not look like an empty id.
    out.append(extra, '\x7F');
    return out;
}

const u8* bytes(const std::string& text) { return reinterpret_cast<const u8*>(text.data()); }

/// A character of a family that makes no cloth unit.
class ClothlessCharacter : public uCharacter {
public:
    // With this left empty the unit has no cloth unit, which is the case where applyCloth has a
    // cloth to give but nowhere to put it.
    void createCloth() override {}
};

}  // namespace

// Gives each test an uncreated set, a known group of files and the reference count of one sound
// request as a baseline.
class ResManTest : public VelderSoundTest {
protected:
    void SetUp() override {
        // The base runs first because the lines below use sDvdQueue::spInstance and write files
        // through the fixture.
        VelderSoundTest::SetUp();
        cResMan::spEffectPath = effectPath;
        // With both switches off, resources come from single files. One test turns mMakeArchive
        // on, and setting it here keeps that from reaching the next test.
        sDvdQueue::spInstance->mArchiveAllMode = false;
        sDvdQueue::spInstance->mMakeArchive = false;
        rCloth cloth;
        for (const char* name : {"cloth\\c0", "cloth\\c1"})
            writeData(name, "cdf", saveBytes(cloth));
        for (const char* name : {"motion\\m0", "motion\\m1"})
            writeData(name, "lmt", motion_file::buildLmt({motion_file::EntryDesc{}}));
        // Index 2 is left out on purpose: id 0x01000002 has a valid path but no file, so a list
        // can fail part way.
        for (const char* name : {"effect\\e0", "effect\\e1", "effect\\e3"})
            writeData(name, "esl", effect_file::buildSetDataList({}));
        writeData("SoundN\\rave\\w0", "wed", std::string(8, '\0'));
        mpRequest = writeRequest("RES\\SE0", {{1}});
        // The request already has holders before a set loads it, so tests compare against this
        // count and not against zero.
        mRequestRefs = mpRequest->getRefCount();
    }
    void TearDown() override {
        // Tests leave mResMan at most two loads deep, so two releases empty it. After a shallower
        // test the second call meets a set that has no item, which has to be harmless.
        mResMan.release();
        mResMan.release();
        // The hook is a static that outlives the fixture, so it is cleared before other tests run.
        cResMan::spEffectPath = nullptr;
        VelderSoundTest::TearDown();
    }

    /// The references a loaded resource holds; 0 when it is not loaded.
    static s32 refs(const ZeClassInfo* record, const char* path) {
        // The find-only request does not load a resource that is absent, so asking for a count
        // cannot change what is being measured.
        cResource* found = sResource::spInstance->getResource(record, path, sResource::RequestFindOnly);
        if (!found)
            return 0;
        // The lookup itself added one reference. With two loads held by a set the raw count is 3
        // and the result is 2.
        const s32 count = found->getRefCount() - 1;
        // Gives the lookup's reference back; otherwise each check would raise the result of the
        // next one.
        found->release();
        return count;
    }
    /// The loader chain of a test unit class.
    bool loadChain() {
        // One id and three spare bytes make the 7 bytes passed below, which hold one whole entry.
        static const std::string effects = packed({0x01000000}, 3);
        // create() comes first because it makes the item and its two other slots; slot 1 would be
        // out of range with fewer. The && chain stops at the first failure, so a true result means
        // that all the loads were taken. Calling it again goes over the same item and raises its
        // counts.
        return mResMan.create(2) && mResMan.setArchive("unit") && mResMan.setCloth("cloth\\c0") &&
               mResMan.setMotion("motion\\m0", 0) && mResMan.setSe("RES\\SE0", 3) &&
               mResMan.setOtherSoundWed(1, "w0") && mResMan.setEffectList(bytes(effects), 7);
    }

    cResMan mResMan;
    rSoundRequest* mpRequest = nullptr;
    // The request's reference count before the test's own loads.
    s32 mRequestRefs = 0;
};

TEST_F(ResManTest, aChainLoadedTwiceCountsTwoAndTwoReleasesEmptyTheSet) {
    // The main object's screens hold sets of their own, ahead of this one.
    const cResItem* before = cResItem::getTop();
    ASSERT_TRUE(loadChain());
    ASSERT_TRUE(loadChain());
    // A plain pointer for comparing later. It may be read after the first release below, but not
    // after the second, which removes the item.
    cResItem* item = mResMan.getItem();
    ASSERT_NE(item, nullptr);
    // A new item is linked at the end of the list.
    EXPECT_EQ(cResItem::getBottom(), item);
    EXPECT_EQ(item->mLoadClothNum, 2u);
    EXPECT_EQ(item->mLoadMotionNum[0], 2u);
    EXPECT_EQ(item->mLoadSoundNum[3], 2u);
    EXPECT_STREQ(item->mpSoundName[3], "RES\\SE0");
    // This is the number of slots asked for in create(), not the number filled: slot 0 stays at no
    // loads.
    EXPECT_EQ(item->mOtherNum, 2u);
    EXPECT_EQ(item->mpLoadOtherNum[1], 2u);
    EXPECT_EQ(item->mpLoadOtherNum[0], 0u);
    // 7 bytes divided by 4 gives one entry; the three spare bytes are dropped.
    ASSERT_EQ(item->mEffectNum, 1u);
    EXPECT_EQ(item->mpLoadEffectNum[0], 2u);
    EXPECT_EQ(item->mLoadArchiveNum, 0u) << "archives are accepted, never loaded";
    // The second load of a path takes a reference of its own, so the resource's count follows the
    // slot's count.
    EXPECT_EQ(refs(&rCloth::sClassRecord, "cloth\\c0"), 2);
    EXPECT_EQ(refs(&rEffectSetDataList::sClassRecord, "effect\\e0"), 2);
    EXPECT_EQ(mpRequest->getRefCount(), mRequestRefs + 2);

    // One release takes one load off the slots and keeps the item, since a load is left in them.
    mResMan.release();
    EXPECT_EQ(mResMan.getItem(), item);
    EXPECT_EQ(item->mLoadClothNum, 1u);
    mResMan.release();
    EXPECT_EQ(mResMan.getItem(), nullptr);
    // The emptied item is unlinked, which leaves the list starting where it did before the test.
    EXPECT_EQ(cResItem::getTop(), before);
    EXPECT_EQ(refs(&rCloth::sClassRecord, "cloth\\c0"), 0);
    EXPECT_EQ(refs(&rMotionList::sClassRecord, "motion\\m0"), 0);
    EXPECT_EQ(refs(&rSoundWed::sClassRecord, "SoundN\\rave\\w0"), 0);
    EXPECT_EQ(refs(&rEffectSetDataList::sClassRecord, "effect\\e0"), 0);
    // Back at the baseline: the two loads gave back exactly the references they took.
    EXPECT_EQ(mpRequest->getRefCount(), mRequestRefs);
}

// Checks the refusals: a slot index out of range, a slot already taken, a missing file, an
// unusable effect list, and a set without an item. A refused load must give back the reference it
// took on the resource.
TEST_F(ResManTest, slotsKeepTheirFirstResourceAndFailuresHoldNoReference) {
    ASSERT_TRUE(mResMan.create(2));
    cResItem* item = mResMan.getItem();
    // One call with its expected result and the references its resource should have afterwards. A
    // null mRecord skips the reference check, for rows that have no resource to look up.
    struct Case {
        const char* mWhat;
        std::function<bool()> mCall;
        bool mResult;
        const ZeClassInfo* mRecord;
        const char* mPath;
        s32 mRefs;
    };
    const std::string one = packed({0x01000000});
    // The rows run in order on one set and build on each other: "motion\m1" is refused because the
    // row before it filled bank 15. A different cloth is handled differently from a different
    // motion: the call returns true, yet "cloth\c1" ends with 0 references. The other slots are 0
    // and 1 after create(2), so 2 is the first one outside. No list has made an effect table yet,
    // so slot 0 is refused although "effect\e0" exists.
    const Case cases[] = {
        {"first cloth", [&] { return mResMan.setCloth("cloth\\c0"); }, true, &rCloth::sClassRecord,
         "cloth\\c0", 1},
        {"another cloth keeps the first", [&] { return mResMan.setCloth("cloth\\c1"); }, true,
         &rCloth::sClassRecord, "cloth\\c1", 0},
        {"motion bank 16", [&] { return mResMan.setMotion("motion\\m0", 16); }, false,
         &rMotionList::sClassRecord, "motion\\m0", 0},
        {"motion bank 15", [&] { return mResMan.setMotion("motion\\m0", 15); }, true,
         &rMotionList::sClassRecord, "motion\\m0", 1},
        {"another list in bank 15", [&] { return mResMan.setMotion("motion\\m1", 15); }, false,
         &rMotionList::sClassRecord, "motion\\m1", 0},
        {"sound slot 4", [&] { return mResMan.setSe("RES\\SE0", 4); }, false, nullptr, nullptr, 0},
        {"other slot 2 of 2", [&] { return mResMan.setOtherSoundWed(2, "w0"); }, false,
         &rSoundWed::sClassRecord, "SoundN\\rave\\w0", 0},
        {"a missing file", [&] { return mResMan.setCloth("cloth\\missing"); }, false, nullptr, nullptr, 0},
        {"a missing motion", [&] { return mResMan.setMotion("motion\\missing", 0); }, false, nullptr, nullptr,
         0},
        {"an effect list of 3 bytes", [&] { return mResMan.setEffectList(bytes(one), 3); }, false,
         &rEffectSetDataList::sClassRecord, "effect\\e0", 0},
        {"a null effect list", [&] { return mResMan.setEffectList(nullptr, 8); }, false, nullptr, nullptr, 0},
        {"an effect without a path", [&] { return mResMan.setEffect(0, 0x02000000); }, false, nullptr,
         nullptr, 0},
        {"an effect slot without a table", [&] { return mResMan.setEffect(0, 0x01000000); }, false,
         &rEffectSetDataList::sClassRecord, "effect\\e0", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mCall(), c.mResult) << c.mWhat;
        // The count is read right after the call, before a later row can change it.
        if (c.mRecord) {
            EXPECT_EQ(refs(c.mRecord, c.mPath), c.mRefs) << c.mWhat;
        }
    }
    // Loading a different cloth did not raise the count, unlike loading the same path again.
    EXPECT_EQ(item->mLoadClothNum, 1u);
    EXPECT_EQ(mpRequest->getRefCount(), mRequestRefs);

    // Without an item every load lets its reference go.
    cResMan empty;
    // create() was not called on this set. The files exist, so these calls fail for want of an
    // item and not because of the load.
    EXPECT_FALSE(empty.setCloth("cloth\\c1"));
    EXPECT_FALSE(empty.setSe("RES\\SE0", 0));
    EXPECT_FALSE(empty.setEffectList(bytes(one), 4));
    EXPECT_EQ(refs(&rCloth::sClassRecord, "cloth\\c1"), 0);
    EXPECT_EQ(mpRequest->getRefCount(), mRequestRefs);
}

// Checks the exact text printed for a failed load. The sound row shows that the message holds the
// resolved path, "SoundN\se\RES\NONE", and not the shorter name passed in.
TEST_F(ResManTest, aFileThatDoesNotLoadIsNamedInTheDebugOutput) {
    ASSERT_TRUE(mResMan.create(1));
    const struct {
        const char* mWhat;
        std::function<bool()> mCall;
        const char* mLine;
    } cases[] = {
        {"cloth", [&] { return mResMan.setCloth("cloth\\missing"); },
         "cResMan: rCloth \"cloth\\missing\" did not load\n"},
        {"sound bank", [&] { return mResMan.setSe("RES\\NONE", 0); },
         "cResMan: rSoundRequest \"SoundN\\se\\RES\\NONE\" did not load\n"},
        {"effect without a path", [&] { return mResMan.setEffect(0, 0x02000007); },
         "cResMan: no path for effect 0x02000007\n"},
    };
    for (const auto& c : cases) {
        // Capturing starts just before the call and ends just after it, so the comparison covers
        // the output of that one call.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.mCall()) << c.mWhat;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.mLine) << c.mWhat;
    }
}

TEST_F(ResManTest, effectListsLoadWholeOrNotAtAll) {
    // A count of 0 is enough here: the effect table is made by the first list that loads, not by
    // create().
    ASSERT_TRUE(mResMan.create(0));
    cResItem* item = mResMan.getItem();
    // Entry 2 names a missing file: the entries taken for the list go again with the table.
    const std::string broken = packed({0x01000000, 0x01000001, 0x01000002, 0x01000003});
    // 16 bytes hold four ids. The first two load, the third has no file, and both loads have to be
    // undone.
    EXPECT_FALSE(mResMan.setEffectList(bytes(broken), 16));
    EXPECT_EQ(item->mppEffect, nullptr);
    EXPECT_EQ(item->mEffectNum, 0u);
    EXPECT_EQ(refs(&rEffectSetDataList::sClassRecord, "effect\\e0"), 0);
    EXPECT_EQ(refs(&rEffectSetDataList::sClassRecord, "effect\\e1"), 0);

    // Ids are read little-endian from the bytes; a second list of another length changes nothing.
    const std::string two = packed({0x01000001, 0x01000003}, 2);
    // 10 bytes give two whole entries, and the last two bytes are ignored.
    ASSERT_TRUE(mResMan.setEffectList(bytes(two), 10));
    ASSERT_EQ(item->mEffectNum, 2u);
    EXPECT_EQ(refs(&rEffectSetDataList::sClassRecord, "effect\\e1"), 1);
    EXPECT_EQ(refs(&rEffectSetDataList::sClassRecord, "effect\\e3"), 1);
    const std::string three = packed({0x01000001, 0x01000001, 0x01000001});
    // 12 bytes ask for three entries where the table has two. The list is refused, and "effect\e1"
    // stays at one reference although the list names it three times.
    EXPECT_FALSE(mResMan.setEffectList(bytes(three), 12));
    EXPECT_EQ(item->mEffectNum, 2u);
    EXPECT_EQ(refs(&rEffectSetDataList::sClassRecord, "effect\\e1"), 1);
    // The same two ids in 8 bytes now, where it was 10 before: lengths are compared in whole
    // entries, so this counts as a repeat and raises the loads to 2.
    EXPECT_TRUE(mResMan.setEffectList(bytes(two), 8));
    EXPECT_EQ(item->mpLoadEffectNum[1], 2u);
    // A list of the table's length that fails part way gives back its own loads and keeps the table
    // with the loads the earlier lists took.
    const std::string half = packed({0x01000001, 0x01000002});
    // Entry 0 matches and would go from 2 loads to 3; entry 1 then fails, and entry 0 has to come
    // back to 2.
    EXPECT_FALSE(mResMan.setEffectList(bytes(half), 8));
    ASSERT_EQ(item->mEffectNum, 2u);
    ASSERT_NE(item->mppEffect, nullptr);
    EXPECT_EQ(item->mpLoadEffectNum[0], 2u);
    EXPECT_EQ(item->mpLoadEffectNum[1], 2u);

    // In archive mode the effect is the archive "arcXml\<path>".
    sDvdQueue::spInstance->mMakeArchive = true;
    // The file "effect\e1" exists and loaded above, but with the switch on the archive of that
    // name is what counts, and none has been written.
    EXPECT_FALSE(mResMan.setEffect(0, 0x01000001)) << "no archive of that name";
    // No entries are added to the writer; the test needs an archive that loads, not its contents.
    rArchiveWriter writer;
    ZeMemoryStream out;
    writer.write(out);
    writeData("arcXml\\effect\\e0", "arc",
              std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell()));
    // A second set is needed because the table in mResMan has two entries and would refuse a list
    // of one.
    cResMan archived;
    ASSERT_TRUE(archived.create(0));
    const std::string first = packed({0x01000000});
    EXPECT_TRUE(archived.setEffectList(bytes(first), 4));
    EXPECT_TRUE(ZeClassInfo::isKindOf(archived.getItem()->mppEffect[0], &rArchive::sClassRecord));
    // TearDown releases mResMan alone, so this set is emptied here.
    archived.release();
}

// Checks that the typed getters and the apply calls test what a slot holds before they use it, and
// that a refusal leaves the caller's variable and the unit as they were.
TEST_F(ResManTest, readingAndBindingGoByTheSlotsClass) {
    ASSERT_TRUE(mResMan.create(3));
    // The three slots get three classes, so each typed call below can be pointed at a slot that
    // holds something else.
    ASSERT_TRUE(mResMan.setOtherSoundWed(0, "w0"));
    ASSERT_TRUE(mResMan.setOther(1, &rCloth::sClassRecord, "cloth\\c0"));
    ASSERT_TRUE(mResMan.setOtherSe(2, "RES\\SE0"));
    // A marker that is compared and not dereferenced. A getter that wrote null on refusal would be
    // caught by it.
    cResource* out = reinterpret_cast<cResource*>(0x10);
    EXPECT_FALSE(mResMan.getOtherTexture(0, &out));
    EXPECT_FALSE(mResMan.getOtherHavokVertexLayout(1, &out));
    // Slot 3 is the first one past the three slots, so this fails on the range and the two before
    // it on the class.
    EXPECT_FALSE(mResMan.getOtherHavokConstraintLayout(3, &out));
    EXPECT_EQ(out, reinterpret_cast<cResource*>(0x10)) << "nothing written";
    // Unlike the typed getters, getOtherTo succeeds for a slot out of range and writes null, so
    // callers must test the pointer and not the result.
    EXPECT_TRUE(mResMan.getOtherTo(5, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(mResMan.getOtherTo(2, &out));
    EXPECT_EQ(out, mpRequest);
    EXPECT_EQ(mResMan.getOther(3), nullptr);

    ClothlessCharacter unit;
    EXPECT_FALSE(mResMan.applyOtherObjAdj(&unit, 0)) << "a sound envelope is no push-apart data";
    EXPECT_FALSE(mResMan.applyOtherModel(&unit, 1));
    // Sound slot 3 is valid but still empty here. The same call succeeds below once the slot is
    // loaded.
    EXPECT_FALSE(mResMan.applySound(&unit, 3));
    EXPECT_FALSE(mResMan.applyCloth(&unit)) << "no cloth in the set";
    ASSERT_TRUE(mResMan.setSe("RES\\SE0", 3));
    EXPECT_TRUE(mResMan.applySound(&unit, 3));
    EXPECT_FALSE(mResMan.applySound(&unit, 4));
    EXPECT_EQ(mResMan.getSound(3), mpRequest);
    EXPECT_EQ(mResMan.getSound(4), nullptr);

    // Motions set their bank and mark the unit; cloth reaches the cloth unit once there is one.
    ASSERT_TRUE(mResMan.setMotion("motion\\m0", 2));
    ASSERT_TRUE(mResMan.setCloth("cloth\\c1"));
    EXPECT_FALSE(mResMan.applyMotion(&unit, 1));
    EXPECT_TRUE(mResMan.applyMotion(&unit, 2));
    EXPECT_EQ(unit.getMotionList(2), mResMan.getItem()->mpMotion[2]);
    EXPECT_EQ(unit.mUCharFlag0 & 0x4000000, 0x4000000u);
    EXPECT_FALSE(mResMan.applyCloth(&unit)) << "no cloth unit";
    // The set records the class of the unit it was applied to. ClothlessCharacter declares no
    // class record of its own, so the record of uCharacter is what appears.
    EXPECT_EQ(mResMan.getItem()->mpUnitClass, &uCharacter::sClassRecord);
    unit.setMotionList(nullptr, 2);

    // A character makes its cloth unit over its own model once and hands it the set's cloth.
    uCharacter character;
    ASSERT_TRUE(mResMan.applyCloth(&character));
    uCloth* cloth = character.mpCloth;
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->getModel(), &character);
    EXPECT_EQ(cloth->getInfoFile(), mResMan.getItem()->mpCloth);
    EXPECT_EQ(refs(&rCloth::sClassRecord, "cloth\\c1"), 2) << "the set's and the cloth unit's";
    ASSERT_TRUE(mResMan.applyCloth(&character));
    EXPECT_EQ(character.mpCloth, cloth);
}

// Checks which key each register call writes. The first argument picks the set's slot and the last
// the entry in the shared table.
TEST_F(ResManTest, otherSoundsRegisterInTheSharedTables) {
    ASSERT_TRUE(mResMan.create(2));
    ASSERT_TRUE(mResMan.setOtherSe(0, "RES\\SE0"));
    // The tables hold resource keys and not pointers, so the expected value is built from the
    // request's class and path.
    const u64 key = sResource::makeKey(&rSoundRequest::sClassRecord, mpRequest->getPath());
    EXPECT_TRUE(mResMan.registerOtherSe(0, nullptr, 40));
    EXPECT_TRUE(mResMan.registerOtherSe1(0, nullptr, 4));
    // The result is true here as well, so it does not tell whether an entry was written; the check
    // of entry 41 below does.
    EXPECT_TRUE(mResMan.registerOtherSe(7, nullptr, 41)) << "a slot past the table registers nothing";
    EXPECT_EQ(sVelderSound::getSeTable0Key(40), key);
    EXPECT_EQ(sVelderSound::getSeTable1()[4].mKey, key);
    EXPECT_NE(sVelderSound::getSeTable0Key(41), key);
}

TEST_F(ResManTest, hitAndObjectAdjustFilesBuildTheCharactersSets) {
    rHit hit;
    hit.resizeNodes(3);
    // Types 0 to 2 and handles 10 to 12 differ from node to node, so a swapped or repeated node
    // shows up in the checks below.
    for (u32 i = 0; i < 3; ++i) {
        auto* node = static_cast<rHit::Node*>(hit.getNode(i));
        node->mType = s8(i);
        node->mShape = 0;
        node->mHandle = s32(10 + i);
    }
    // These two files are not among those the fixture writes, so they must be in place before the
    // set asks for them.
    writeData("hit\\h0", "hit", saveBytes(hit));
    rObjAdj adjust;
    adjust.resizeNodes(2);
    writeData("oba\\o0", "oba", saveBytes(adjust));
    ASSERT_TRUE(mResMan.create(0));
    ASSERT_TRUE(mResMan.setHit("hit\\h0"));
    ASSERT_TRUE(mResMan.setObjAdj("oba\\o0"));
    EXPECT_EQ(refs(&rHit::sClassRecord, "hit\\h0"), 1);

    ClothlessCharacter unit;
    ASSERT_TRUE(mResMan.applyHit(&unit));
    EXPECT_TRUE(mResMan.applyObjAdj(&unit));
    ASSERT_EQ(unit.mHit.getNum(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        // The file's node keeps the type in 8 bits, while the value in the character's node is
        // compared as 32 bits.
        EXPECT_EQ(unit.mHit.getNode(i)->mType, s32(i));
        EXPECT_EQ(unit.mHit.getNode(i)->mHandle, s32(10 + i));
        EXPECT_EQ(unit.mHit.getNode(i)->mpUnit, &unit);
    }
    EXPECT_NE(unit.mHit.mpDmgInfo, nullptr);
    EXPECT_EQ(refs(&rHit::sClassRecord, "hit\\h0"), 2) << "the set's and the hit set's";
    EXPECT_EQ(mResMan.getItem()->mpUnitClass, unit.getClassInfo());
    // The character's hit set holds a reference of its own, so releasing it brings the count from
    // 2 to 1 and leaves the resource with the manager's set.
    unit.mHit.release();
    EXPECT_EQ(refs(&rHit::sClassRecord, "hit\\h0"), 1);
}

// Checks that cResLoadMark::restore() takes every set back to the counts it had when the mark was
// built: older loads stay, later loads go, and a set created later loses its item.
TEST_F(ResManTest, aLoadMarkTakesOffTheLoadsAndTheSetsMadeSince) {
    ASSERT_TRUE(loadChain());  // another holder's loads
    cResItem* item = mResMan.getItem();
    // This set exists before the mark with one motion load, so restoring must bring it back to
    // that load and must not remove it.
    cResMan late;
    ASSERT_TRUE(late.create(0) && late.setMotion("motion\\m1", 0));
    // Building the mark is what records the state, so its place between the loads decides which of
    // them survive.
    const cResLoadMark mark;
    ASSERT_TRUE(loadChain());
    const std::string one = packed({0x01000001});
    // Two kinds of later change: a second load in a slot already filled, and an effect table the
    // set did not have before.
    ASSERT_TRUE(late.setMotion("motion\\m1", 0) && late.setEffectList(bytes(one), 4));
    cResMan made;
    // These loads use files and a request that the first chain also holds, so dropping this set
    // must not take the first chain's references with it.
    ASSERT_TRUE(made.create(1) && made.setMotion("motion\\m0", 2) && made.setSe("RES\\SE0", 0));
    mark.restore();

    ASSERT_EQ(mResMan.getItem(), item);
    EXPECT_EQ(item->mLoadClothNum, 1u);
    EXPECT_EQ(item->mLoadMotionNum[0], 1u);
    EXPECT_EQ(item->mLoadSoundNum[3], 1u);
    // The slot's name stays because one load is left in it.
    EXPECT_STREQ(item->mpSoundName[3], "RES\\SE0");
    EXPECT_EQ(item->mpLoadOtherNum[1], 1u);
    EXPECT_EQ(item->mpLoadEffectNum[0], 1u);
    EXPECT_EQ(refs(&rCloth::sClassRecord, "cloth\\c0"), 1);
    EXPECT_EQ(refs(&rEffectSetDataList::sClassRecord, "effect\\e0"), 1);
    ASSERT_NE(late.getItem(), nullptr);
    EXPECT_EQ(late.getItem()->mLoadMotionNum[0], 1u);
    EXPECT_EQ(late.getItem()->mppEffect, nullptr) << "the effect table made since goes with its loads";
    EXPECT_EQ(refs(&rEffectSetDataList::sClassRecord, "effect\\e1"), 0);
    EXPECT_EQ(made.getItem(), nullptr) << "a set made since goes";
    // The item of `made` was linked after the one of `late`; with it gone, the end of the list is
    // back at `late`.
    EXPECT_EQ(cResItem::getBottom(), late.getItem());
    EXPECT_EQ(refs(&rMotionList::sClassRecord, "motion\\m1"), 1);
    // Three loads had been added, two by the chains and one by `made`. The first chain's load
    // remains.
    EXPECT_EQ(mpRequest->getRefCount(), mRequestRefs + 1);

    // Nothing made since: restoring changes nothing.
    const cResLoadMark still;
    still.restore();
    EXPECT_EQ(item->mLoadClothNum, 1u);
    EXPECT_EQ(late.getItem()->mLoadMotionNum[0], 1u);
    // One release is enough, since restoring brought the set back to its single load.
    late.release();
    EXPECT_EQ(late.getItem(), nullptr);
    EXPECT_EQ(refs(&rMotionList::sClassRecord, "motion\\m1"), 0);
}

// Runs without the fixture because it has to create and destroy the main object itself. Both sets
// are declared outside the scope, so they outlive it.
TEST(ResManItems, aSetStillHoldingItsItemWhenTheMainObjectGoesForgetsIt) {
    cResMan held;
    cResMan released;
    {
        auto main = std::make_unique<VelderTestMain>();
        ASSERT_TRUE(held.create(2));
        ASSERT_TRUE(released.create(0));
        // This set has no item left when the main object goes, so both states, with and without an
        // item, pass through the shutdown.
        released.release();
        ASSERT_NE(cResItem::getTop(), nullptr);
    }
    EXPECT_EQ(held.getItem(), nullptr) << "its item lived in the released heap";
    EXPECT_EQ(cResItem::getTop(), nullptr);
    EXPECT_EQ(cResItem::getBottom(), nullptr);
    // The next main object's sets (its own screens' first) link into a fresh list.
    auto main = std::make_unique<VelderTestMain>();
    // The set that lost its item can be created again under the new main object.
    ASSERT_TRUE(held.create(0));
    EXPECT_EQ(cResItem::getBottom(), held.getItem());
    u32 linked = 0;
    // Walks the whole list and counts matches, so an item missing from it or linked twice would
    // both fail the check.
    for (const cResItem* item = cResItem::getTop(); item; item = item->mpNext)
        linked += item == held.getItem();
    EXPECT_EQ(linked, 1u);
    held.release();
    EXPECT_EQ(held.getItem(), nullptr);
}
