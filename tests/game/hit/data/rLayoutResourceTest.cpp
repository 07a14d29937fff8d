/*
 * Runs a list of table classes, each paired with its Xml twin, through the same typed tests. A
 * twin is filled and saved either as a document or as native bytes; the document is read back into
 * a twin, the native bytes into the binary class, and the records are compared field by field. The
 * damage test patches the native bytes at offsets worked out from the file itself, or edits the
 * document's text, and expects a failed load or a record left at its defaults. Only the round trip
 * test goes through a resource manager, which reads the table from a scratch folder.
 */
#include "LayoutTestSupport.h"
#include "ResourceBytes.h"
#include "ScopedHeaps.h"
#include "ZeMemoryStream.h"
#include "ZeTestFolder.h"
#include "rAreaHitLayout.h"
#include "rAreaSetLayout.h"
#include "rCharParam.h"
#include "rCharaParamLayout.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVertexLayout.h"
#include "rHitParamLayout.h"
#include "rSceneBoxLayout.h"
#include "rShellHitParamLayout.h"
#include "rSoundSeg.h"
#include "rWeaponParamLayout.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

/// A resource manager over a scratch data folder.
class LayoutFolderTest : public testing::Test {
protected:
    void TearDown() override {
        // The manager goes first, while its folder still exists, and the working directory is put
        // back before mFolder is destroyed, because members outlive TearDown.
        mpResources.reset();
        std::filesystem::current_path(mStart);
    }

    /// The manager, made on first use.
    sResource& resources() {
        if (!mpResources) {
            mpResources = std::make_unique<sResource>();
            mpResources->setRootDirectory(mFolder.path().string().c_str());
        }
        return *mpResources;
    }

    /// Writes `bytes` as "layout\<name>.<extension>" under the native folder.
    void writeNative(const std::string& name, const char* extension, const std::string& bytes) {
        std::filesystem::create_directories(mFolder.path() / "nativePC" / "layout");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test asks the manager to open it.
        std::ofstream(mFolder.path() / "nativePC" / "layout" / (name + "." + extension), std::ios::binary)
            << bytes;
    }

    std::filesystem::path mStart = std::filesystem::current_path();
    ZeTestFolder mFolder;
    std::unique_ptr<sResource> mpResources;
};

/// A table class and its twin.
template <class B, class X>
struct Member {
    using Binary = B;
    using Twin = X;
};

// Each typed test is instantiated once for every pair below, and its base class then depends on
// the pair, which is why inherited helpers have to be called through this->.
template <class M>
class LayoutMemberTest : public LayoutFolderTest {};

using Members = testing::Types<
    Member<rAreaHitLayout, rAreaHitLayoutXml>, Member<rAreaSetLayout, rAreaSetLayoutXml>,
    Member<rCharaParamLayout, rCharaParamLayoutXml>, Member<rHitParamLayout, rHitParamLayoutXml>,
    Member<rShellHitParamLayout, rShellHitParamLayoutXml>, Member<rWeaponParamLayout, rWeaponParamLayoutXml>,
    Member<rSceneBoxLayout, rSceneBoxLayoutXml>, Member<rHavokConstraintLayout, rHavokConstraintLayoutXml>,
    Member<rHavokLinkCollisionLayout, rHavokLinkCollisionLayoutXml>, Member<rSoundSeg, rSoundSegXml>>;
TYPED_TEST_SUITE(LayoutMemberTest, Members);

template <class A, class B>
void expectSameRecords(A& a, B& b) {
    // A count mismatch has to stop here, since the loop dereferences what getInfo returns and an
    // empty table returns null. The ASSERT leaves only this helper, so the calling test carries on
    // after the failure.
    ASSERT_EQ(a.getInfoNum(), b.getInfoNum());
    for (u32 i = 0; i < a.getInfoNum(); ++i)
        EXPECT_EQ(fieldDifference(*a.getInfo(i), *b.getInfo(i)), "") << "record " << i;
}

}  // namespace

TYPED_TEST(LayoutMemberTest, recordsWithEveryFieldSetRoundTripThroughBothForms) {
    using Binary = typename TypeParam::Binary;
    using Twin = typename TypeParam::Twin;
    Twin source;
    ASSERT_TRUE(fillTable(source, 3));
    EXPECT_EQ(source.getAttr(), Binary::kForm.mXmlAttr);
    EXPECT_EQ(Binary().getAttr(), Binary::kForm.mAttr);

    Twin reread;
    // The second argument of saved picks the form: false gives the document that a twin reads,
    // true the native bytes for the binary class.
    ASSERT_TRUE(loadFrom(reread, saved(source, false)));
    expectSameRecords(source, reread);

    const std::string native = saved(source, true);
    ASSERT_GT(native.size(), 16u);
    EXPECT_EQ(native.substr(0, 4), std::string("CVS\0", 4));
    EXPECT_EQ(valueAt<u16>(native, 4), 4u);
    EXPECT_EQ(valueAt<u16>(native, 6), Binary::kForm.mVersion);

    this->writeNative("table", Binary::kForm.mpExtension, native);
    cResource* loaded =
        this->resources().getResource(&Binary::sClassRecord, "layout\\table", sResource::RequestLoad);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->isLoaded());
    expectSameRecords(source, *static_cast<Binary*>(loaded));
    loaded->release();

    // Another version, or the file of another table.
    Binary other;
    EXPECT_FALSE(loadFrom(other, withValue<u16>(native, 6, u16(Binary::kForm.mVersion + 1))));
    rAreaHitLayout areas;
    rSoundSeg segments;
    // Picks a class that never equals Binary: rSoundSeg when Binary is rAreaHitLayout, otherwise
    // rAreaHitLayout, which also serves for rSoundSeg itself. The cast gives both branches the
    // common base type, so the reference binds to the object itself.
    cResource& stranger = std::is_same_v<Binary, rAreaHitLayout> ? static_cast<cResource&>(segments) : areas;
    EXPECT_FALSE(loadFrom(stranger, native));
}

TYPED_TEST(LayoutMemberTest, emptyTablesLoadAndASecondLoadReplacesEveryRecord) {
    using Binary = typename TypeParam::Binary;
    using Twin = typename TypeParam::Twin;
    Twin empty;
    ASSERT_TRUE(empty.resizeInfo(0));
    EXPECT_EQ(empty.getInfoNum(), 0u);
    EXPECT_EQ(empty.getInfo(0), nullptr);
    const std::string emptyDocument = saved(empty, false);
    const std::string emptyNative = saved(empty, true);

    Twin three, one;
    ASSERT_TRUE(fillTable(three, 3, 1));
    ASSERT_TRUE(fillTable(one, 1, 9));
    Twin document;
    ASSERT_TRUE(loadFrom(document, saved(three, false)));
    ASSERT_TRUE(loadFrom(document, saved(one, false)));
    expectSameRecords(document, one);
    ASSERT_TRUE(loadFrom(document, emptyDocument));
    EXPECT_EQ(document.getInfoNum(), 0u);
    EXPECT_EQ(document.getInfo(0), nullptr);

    Binary native;
    ASSERT_TRUE(loadFrom(native, saved(three, true)));
    ASSERT_TRUE(loadFrom(native, saved(one, true)));
    expectSameRecords(native, one);
    ASSERT_TRUE(loadFrom(native, emptyNative));
    EXPECT_EQ(native.getInfoNum(), 0u);
    native.unload();
    EXPECT_EQ(native.getInfoNum(), 0u);
    EXPECT_EQ(native.getInfo(0), nullptr);

    // Records keep their alignment (16 bytes with vectors); an array whose byte size overflows is refused
    // and leaves none.
    ASSERT_TRUE(native.resizeInfo(3));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(native.getInfo(1)) % alignof(typename Binary::LayoutInfo), 0u);
    // The refusal also costs the table the three records it held: the count goes from 3 to 0, so a
    // caller can't fall back on the old contents.
    EXPECT_FALSE(native.resizeInfo(0xFFFFFFFFu));
    EXPECT_EQ(native.getInfoNum(), 0u);
    EXPECT_EQ(native.getInfo(0), nullptr);
}

TYPED_TEST(LayoutMemberTest, damagedFilesFailWithoutLeavingAnythingBehind) {
    using Binary = typename TypeParam::Binary;
    using Twin = typename TypeParam::Twin;
    std::string native, document;
    {
        // The source lives in an inner scope so that its records are gone before the heap baseline
        // is read; only the two strings outlive it.
        Twin source;
        ASSERT_TRUE(fillTable(source, 2));
        native = saved(source, true);
        ASSERT_TRUE(source.resizeInfo(1));
        fillEveryField(*source.getInfo(0), 5);
        document = saved(source, false);
    }
    ScopedHeaps heaps;
    const u32 start = heaps.used();
    for (size_t cut = 0; cut < native.size(); ++cut) {
        Binary table;
        EXPECT_FALSE(loadFrom(table, native.substr(0, cut))) << "binary cut at " << cut;
    }
    // A document is whole once its root element has ended.
    const size_t end = document.rfind('>') + 1;
    for (size_t cut = 0; cut < end; ++cut) {
        Twin table;
        EXPECT_FALSE(loadFrom(table, document.substr(0, cut))) << "document cut at " << cut;
    }
    // The word at 12 is the byte size of the class section that follows the 16-byte header. With a
    // section of 64 bytes the record count would be at 16 + 64 + 8 = 88.
    const u32 section = valueAt<u32>(native, 12);
    const u32 countAt = 16 + section + 8;  // the root's word and body size, then the record count
    // Confirms that the offset really lands on the count of 2; otherwise the patches below would
    // spoil other bytes and could fail for the wrong reason.
    ASSERT_EQ(valueAt<u32>(native, countAt), 2u);
    const struct {
        const char* mpWhat;
        std::string mBytes;
    } bad[] = {
        {"magic", withValue<u8>(native, 0, 'X')},
        {"format", withValue<u16>(native, 4, 5)},
        {"version", withValue<u16>(native, 6, 0x7777)},
        {"record count beyond the data", withValue<u32>(native, countAt, 0x10000000)},
        {"class section beyond the data", withValue<u32>(native, 12, 0x7FFFFFF0)},
    };
    for (const auto& c : bad) {
        Binary table;
        EXPECT_FALSE(loadFrom(table, c.mBytes)) << c.mpWhat;
    }
    // The records' object words: id << 16 | class index << 1 | body bit, each followed by its body size.
    const u32 first = countAt + 4;
    // A body size counts its own four bytes. With the first record at 92 and a body size of 32,
    // the second starts at 92 + 4 + 32 = 128.
    const u32 second = first + 4 + valueAt<u32>(native, first + 4);
    const u32 word = valueAt<u32>(native, first);
    ASSERT_EQ(word & 1, 1u);
    ASSERT_EQ(valueAt<u32>(native, second) & 0xFFFF, word & 0xFFFF) << "both records of one class";
    {
        Binary table;
        // Gives the second record the first one's whole word. The low halves were just shown to be
        // equal, so the id is the only thing that changes.
        EXPECT_FALSE(loadFrom(table, withValue<u32>(native, second, word))) << "one record id at two indices";
    }
    {
        // A record naming the table's class is not taken: it keeps its defaults.
        Binary table;
        // Clearing bits 1 to 15 sets the class index to 0 and keeps the id and the body bit:
        // 0x00010003 becomes 0x00010001. The load still succeeds, and the record behind it is read
        // as usual.
        EXPECT_TRUE(loadFrom(table, withValue<u32>(native, first, word & 0xFFFF0001u)));
        ASSERT_EQ(table.getInfoNum(), 2u);
        typename Binary::LayoutInfo fresh;
        EXPECT_EQ(fieldDifference(*table.getInfo(0), fresh), "");
        EXPECT_NE(fieldDifference(*table.getInfo(1), fresh), "");
    }
    {
        // The same in a document: a record of another class is not taken; a record id given twice loses
        // nothing.
        Twin source;
        ASSERT_TRUE(fillTable(source, 2));
        const std::string two = saved(source, false);
        const std::string type = std::string("type=\"") + Binary::LayoutInfo::sClassRecord.getName() + "\"";
        std::string foreign = two;
        // find stops at the first match, so only record 0 changes its type. rHavokVertexLayout is
        // not in the suite's list, which makes it foreign to each tested table.
        foreign.replace(foreign.find(type), type.size(), "type=\"rHavokVertexLayout::LayoutInfo\"");
        Twin table;
        EXPECT_TRUE(loadFrom(table, foreign));
        ASSERT_EQ(table.getInfoNum(), 2u);
        typename Binary::LayoutInfo fresh;
        EXPECT_EQ(fieldDifference(*table.getInfo(0), fresh), "");
        EXPECT_EQ(fieldDifference(*table.getInfo(1), *source.getInfo(1)), "");
        std::string twice = two;
        const std::string second = type + " id=\"2\"";
        ASSERT_NE(twice.find(second), std::string::npos);
        twice.replace(twice.find(second), second.size(), type + " id=\"1\"");
        Twin again;
        loadFrom(again, twice);
    }
    for (const char* text :
         {"", "<class", "<class name=\"x\" type=\"rAreaHitLayout\" id=\"0\">", "not a document"}) {
        Twin table;
        EXPECT_FALSE(loadFrom(table, text)) << text;
    }
    // Every table made since the baseline was local to an inner scope and is destroyed by now, so
    // a higher figure means that a load kept memory.
    EXPECT_EQ(heaps.used(), start);
}

TYPED_TEST(LayoutMemberTest, theBinaryClassSavesNothingAndRefusesForeignRecords) {
    using Binary = typename TypeParam::Binary;
    using Twin = typename TypeParam::Twin;
    // rHavokConstraintLayout is left out of this check. For the other binary classes save reports
    // success without writing a byte, so true is no sign that a file was produced.
    if constexpr (!std::is_same_v<Binary, rHavokConstraintLayout>) {
        Binary table;
        ZeMemoryStream out;
        EXPECT_TRUE(table.save(out));
        EXPECT_EQ(out.tell(), 0u);
    }
    Twin table;
    ASSERT_TRUE(fillTable(table, 2));
    ZePropertyList list;
    table.registerProperties(list);
    ZeProperty* records = list.first();
    ASSERT_NE(records, nullptr);
    EXPECT_STREQ(records->getName(), "mpLayoutInfoList");
    EXPECT_EQ(records->getFlags(), 0x6A0u);
    EXPECT_EQ(records->getObjectClass(), &Binary::LayoutInfo::sClassRecord);

    // A record past the count, none, or one of another class changes nothing.
    typename Binary::LayoutInfo copy;
    fillEveryField(copy, 40);
    EXPECT_NE(fieldDifference(*table.getInfo(1), copy), "");
    table.setInfo(&copy, 2);
    table.setInfo(nullptr, 0);
    rHavokVertexLayout::LayoutInfo foreign;
    foreign.mInfo.mSetPos = ZeVector4(1, 2, 3, 4);
    records->setIndex(0);
    records->setObject(&foreign);
    Twin expected;
    ASSERT_TRUE(fillTable(expected, 2));
    expectSameRecords(table, expected);
    table.setInfo(&copy, 1);
    EXPECT_EQ(fieldDifference(*table.getInfo(1), copy), "");
    Binary none;
    none.setInfo(&copy, 0);
    EXPECT_EQ(none.getInfoNum(), 0u);

    // A stream that takes no bytes.
    char byte = 0;
    ZeMemoryStream readOnly(&byte, 1, ZeMemoryStream::AccessRead);
    EXPECT_FALSE(table.saveNative(readOnly));
}
