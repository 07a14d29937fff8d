#include "ZeArray.h"
#include "ZeSerializer.h"
#include "ZeSerializerTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Format {
    const char* mpName;
    bool (*mpSave)(ZeSerializer&, ZeStream&, ZeObject*);
    ZeObject* (*mpLoad)(ZeSerializer&, ZeStream&);
    /// Bytes after the last one a document needs (the XML writer's closing line end).
    u32 mSlack;
};

const Format kFormats[] = {
    {"binary", [](ZeSerializer& s, ZeStream& out, ZeObject* o) { return s.saveBinary(out, 1, o); },
     [](ZeSerializer& s, ZeStream& in) { return s.loadBinary(in, 1); }, 0},
    {"xml", [](ZeSerializer& s, ZeStream& out, ZeObject* o) { return s.saveXml(out, "Cut", o); },
     [](ZeSerializer& s, ZeStream& in) { return s.loadXml(in, "Cut"); }, 2},
};

}  // namespace

TEST(ObjectFormats, everyCutOfASmallDocumentFailsTheLoad) {
    SerLeaf root;
    SerOther child;
    root.mValue = 5;
    root.mLabel = ZeText("x");
    root.mpBack = &child;
    child.mpBack = &root;
    for (const Format& format : kFormats) {
        ZeMemoryStream out;
        ZeSerializer serializer;
        ASSERT_TRUE(format.mpSave(serializer, out, &root)) << format.mpName;
        std::string bytes = streamBytes(out);
        const u32 needed = u32(bytes.size()) - format.mSlack;
        for (u32 cut = 0; cut <= bytes.size(); ++cut) {
            ZeMemoryStream in(bytes.data(), cut, ZeMemoryStream::AccessRead);
            std::unique_ptr<ZeObject> loaded(format.mpLoad(serializer, in));
            EXPECT_EQ(loaded != nullptr, cut >= needed) << format.mpName << " cut at " << cut;
            EXPECT_EQ(*serializer.getError() != '\0', cut < needed) << format.mpName << " cut at " << cut;
        }
    }
}

TEST(ObjectFormats, arrayOfObjectsRoundTripsThroughBothFormats) {
    ZeArray array;
    array.setAutoDelete(true);
    for (s32 i = 0; i < 3; ++i) {
        auto* leaf = i == 1 ? new SerOther : new SerLeaf;
        leaf->mValue = i * 10;
        array.add(leaf);
    }
    array.add(array.get(0));  // the same leaf twice
    for (const Format& format : kFormats) {
        ZeMemoryStream out;
        ZeSerializer serializer;
        ASSERT_TRUE(format.mpSave(serializer, out, &array)) << format.mpName;
        ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
        std::unique_ptr<ZeObject> made(format.mpLoad(serializer, in));
        auto* loaded = zeCast<ZeArray>(made.get());
        ASSERT_NE(loaded, nullptr) << format.mpName << ": " << serializer.getError();
        ASSERT_EQ(loaded->getLength(), 4u) << format.mpName;
        EXPECT_TRUE(loaded->isAutoDelete()) << format.mpName;
        for (u32 i = 0; i < 3; ++i) {
            const auto* leaf = zeCast<SerLeaf>(loaded->get(i));
            ASSERT_NE(leaf, nullptr) << format.mpName << " element " << i;
            EXPECT_EQ(leaf->mValue, s32(i) * 10) << format.mpName << " element " << i;
            EXPECT_EQ(zeCast<SerOther>(loaded->get(i)) != nullptr, i == 1)
                << format.mpName << " element " << i;
        }
        EXPECT_EQ(loaded->get(3), loaded->get(0)) << format.mpName;
        loaded->set(3, nullptr);  // auto-delete must not free the shared leaf twice
    }
    array.set(3, nullptr);
}
