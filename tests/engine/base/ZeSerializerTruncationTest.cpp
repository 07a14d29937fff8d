/*
 * Saves a two-object graph in both document formats, then loads each prefix of the bytes, from
 * nothing up to the whole document. A cut before the last needed byte must give a null object and
 * an error text, a longer one an object and no error. One serializer serves all loads of a format,
 * so a success after many failures also proves that the old error text is cleared.
 */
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
    // The two objects point at each other, so the document holds a nested object and a reference
    // back to the root.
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
