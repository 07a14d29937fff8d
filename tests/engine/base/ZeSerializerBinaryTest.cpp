/*
 * Saves small object graphs to the binary format, inspects or patches the bytes, and loads them
 * again. A file is a 16-byte header, a class section that names each class's properties, then the
 * object stream, in which bodies nest and later mentions of an object are references by id. Most
 * failure tests overwrite one word of a good file and expect a null result with a fitting error
 * text. Their offsets are worked out from smallFile(), so a change to its objects or to the layout
 * shifts them.
 */
#include "ZeSerializer.h"
#include "ZeSerializerTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

std::string saveBinary(ZeObject& object, u16 version, const ZeClassInfo* record = nullptr) {
    ZeMemoryStream stream;
    ZeSerializer serializer;
    EXPECT_TRUE(serializer.saveBinary(stream, version, &object, 0, record)) << serializer.getError();
    return streamBytes(stream);
}

/// Loads from exactly these bytes; the error text lands in `error`.
ZeObject* loadBinary(const std::string& bytes, u16 version, ZeObject* target = nullptr,
                     std::string* error = nullptr) {
    std::string copy = bytes;
    ZeMemoryStream stream(copy.data(), u32(copy.size()), ZeMemoryStream::AccessRead);
    ZeSerializer serializer;
    ZeObject* object = serializer.loadBinary(stream, version, target);
    if (error)
        *error = serializer.getError();
    return object;
}

// Copies the bytes because many offsets are not multiples of four: a string's length shifts
// everything after it.
u32 fileWordAt(const std::string& bytes, u32 offset) {
    u32 value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Overwrites in place, so the file's length and the offsets of everything else stay valid.
void setWord(std::string& bytes, u32 offset, u32 value) { std::memcpy(bytes.data() + offset, &value, 4); }

/// Offset of the object stream: after the header and the class section.
u32 objectsAt(const std::string& bytes) { return 16 + fileWordAt(bytes, 12); }

/// A root leaf holding 5 and "x" whose pointer leads to a second leaf that points back to the root.
std::string smallFile() {
    SerLeaf root;
    SerLeaf child;
    root.mValue = 5;
    root.mLabel = ZeText("x");
    root.mpBack = &child;
    child.mValue = 6;
    child.mpBack = &root;
    return saveBinary(root, 1);
}

class BinaryObjects : public SerObjectTest {};

TEST_F(BinaryObjects, graphWithEveryTypeRoundTripsToAnEqualGraph) {
    SerAll all;
    fillGraph(all);
    const std::string bytes = saveBinary(all, 3);

    std::unique_ptr<ZeObject> made(loadBinary(bytes, 3));
    const auto* loaded = zeCast<SerAll>(made.get());
    ASSERT_NE(loaded, nullptr);
    expectSameGraph(all, *loaded);

    SerAll target;
    // Loading into a target returns that same object and makes no new root, so there is nothing
    // extra to free.
    EXPECT_EQ(loadBinary(bytes, 3, &target), &target);
    expectSameGraph(all, target);
}

TEST_F(BinaryObjects, headerAndClassRecordsFollowTheLayout) {
    const std::string bytes = smallFile();
    EXPECT_EQ(0, std::memcmp(bytes.data(), "CVS\0", 4));
    EXPECT_EQ(fileWordAt(bytes, 4), 4u | 1u << 16) << "format 4, caller's version 1";
    ASSERT_EQ(fileWordAt(bytes, 8), 1u) << "one class record";
    const u32 section = fileWordAt(bytes, 12);
    // The sum is 108: a 4-byte table for one record, 8 bytes of class id and property count, three
    // 24-byte property entries, and three 7-byte names, 21 bytes padded to 24.
    EXPECT_EQ(section, 4u + 8 + 3 * 24 + 24) << "offset table, record, names mValue mLabel mpBack padded";
    EXPECT_EQ(fileWordAt(bytes, 16), 4u) << "record 0 follows the offset table";
    EXPECT_EQ(fileWordAt(bytes, 20), SerLeaf::sClassRecord.getId());
    EXPECT_EQ(fileWordAt(bytes, 24), 3u);
    // Offsets inside the section count from its start at byte 16, not from the start of the file:
    // 4 + 8 + 72 = 84, found at file byte 100.
    EXPECT_EQ(fileWordAt(bytes, 28), 84u) << "first name after the records";
    EXPECT_EQ(bytes[32], char(ZeProperty::TypeS32));
    EXPECT_EQ(fileWordAt(bytes, 32) >> 16, 4u) << "value size of s32";
    EXPECT_STREQ(bytes.data() + 16 + 84, "mValue");

    const u32 at = objectsAt(bytes);
    // An object word holds the id in its high 16 bits, the class index above bit 0, and in bit 0
    // whether a body follows. The child's word is therefore 1 << 16 | 1.
    EXPECT_EQ(fileWordAt(bytes, at), 1u) << "root: id 0, class 0, body";
    EXPECT_EQ(fileWordAt(bytes, at + 4), 51u) << "body size counts its own word";
    EXPECT_EQ(fileWordAt(bytes, at + 26), 1u << 16 | 1) << "child: id 1, body";
    EXPECT_EQ(fileWordAt(bytes, at + 51), 0u) << "the child's pointer back is a reference without body";
    EXPECT_EQ(bytes.size(), at + 55u);
}

TEST_F(BinaryObjects, otherVersionsFormatsAndMagicsAreRefused) {
    const std::string good = smallFile();
    struct Case {
        const char* mpName;
        u32 mOffset;
        u32 mValue;
        u16 mAsked;
        const char* mpError;
    };
    // The first row writes back the word already there, so its bytes stay good and the refusal
    // comes from asking for version 4 alone.
    const Case cases[] = {
        {"asked for another version", 0, fileWordAt(good, 0), 4, "version 1, not 4"},
        {"the archive magic", 0, 0x00435241u, 1, "wrong magic"},
        {"the magic without its zero byte", 0, 0x20535643u, 1, "wrong magic"},
        {"format version 3", 4, 3u | 1u << 16, 1, "format version"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        setWord(bytes, c.mOffset, c.mValue);
        std::string error;
        EXPECT_EQ(loadBinary(bytes, c.mAsked, nullptr, &error), nullptr) << c.mpName;
        EXPECT_NE(error.find(c.mpError), std::string::npos) << c.mpName << ": " << error;
    }
}

TEST_F(BinaryObjects, badDataFailsTheLoadWithItsReason) {
    const std::string good = smallFile();
    const u32 at = objectsAt(good);
    struct Case {
        const char* mpName;
        u32 mOffset;
        u32 mValue;
        const char* mpError;
    };
    // Each row breaks one word and leaves the rest valid, so the named check must be the one that
    // stops the load. For example, a child size of 14 covers its size word, the mValue count and
    // the value, 12 bytes in all, and leaves 2 bytes for the 4-byte mLabel count. Class index 2
    // fails because the file has one record, and id 5 because just ids 0 and 1 are defined.
    const Case cases[] = {
        {"class count above the limit", 8, 5000, "class-record count"},
        {"class section larger than the file", 12, 0x7FFFFFF0u, "larger than the file"},
        {"record offset outside the section", 16, 4000, "outside the class section"},
        {"property count past the section", 24, 500, "outside the class section"},
        {"name offset outside the section", 28, 100000, "name lies outside"},
        {"unknown root class", 20, 0x12345678u, "not registered"},
        {"class index out of range", at, 2u << 1 | 1, "class index"},
        {"null root", at, 0xFFFEu, "root object is null"},
        {"root without body", at, 0, "no body"},
        {"body larger than the file", at + 4, 0x10000000u, "body is larger"},
        {"count larger than the file", at + 16, 0x40000000u, "count is larger"},
        {"reference to an id never defined", at + 51, 5u << 16, "never defined"},
        {"a second body for the root (cycle)", at + 51, 1u, "second body"},
        {"a value past its body", at + 30, 14u, "past its object body"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        setWord(bytes, c.mOffset, c.mValue);
        std::string error;
        EXPECT_EQ(loadBinary(bytes, 1, nullptr, &error), nullptr) << c.mpName;
        EXPECT_NE(error.find(c.mpError), std::string::npos) << c.mpName << ": " << error;
        EXPECT_NE(error.find("at byte"), std::string::npos) << c.mpName << ": " << error;
    }
}

TEST_F(BinaryObjects, changedClassesReadOldFiles) {
    SerOther other;
    other.mValue = 3;
    other.mExtra = 77;
    std::string bytes = saveBinary(other, 1);
    // The file's "mExtra" becomes a property the class no longer has; the class's own "mExtra" is
    // then one the file lacks.
    const size_t name = bytes.find("mExtra");
    ASSERT_NE(name, std::string::npos);
    // Changes the last letter, giving "mExtrb". The length stays the same, so no offset moves;
    // properties are matched by name, so the saved 77 finds no home and the target keeps its own
    // 5.
    bytes[name + 5] = 'b';
    SerOther target;
    target.mExtra = 5;
    EXPECT_EQ(loadBinary(bytes, 1, &target), &target);
    EXPECT_EQ(target.mValue, 3);
    EXPECT_EQ(target.mExtra, 5u);
}

TEST_F(BinaryObjects, objectOfAnUnregisteredClassReadsAsNull) {
    SerAll all;
    fillGraph(all);
    std::string bytes = saveBinary(all, 1);
    // Point the record of the list's SerOther at a class id nobody registered.
    const u32 count = fileWordAt(bytes, 8);
    // Records are searched by class id because their order in the file is not assumed. Table entry
    // i holds an offset relative to byte 16.
    for (u32 i = 0; i < count; ++i) {
        const u32 record = 16 + fileWordAt(bytes, 16 + 4 * i);
        if (fileWordAt(bytes, record) == SerOther::sClassRecord.getId())
            setWord(bytes, record, 0x0BADC1A5u);
    }
    std::unique_ptr<ZeObject> made(loadBinary(bytes, 1));
    auto* loaded = zeCast<SerAll>(made.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mpList[0], loaded->mpShared);
    // The body size lets the reader step over an object whose properties it cannot place. The
    // checks below show that it lands on the next value and that references to other objects still
    // resolve.
    EXPECT_EQ(loaded->mpList[1], nullptr) << "its body is skipped";
    EXPECT_EQ(loaded->mpList[2], nullptr);
    EXPECT_EQ(loaded->mFloatNum, 3u) << "what follows reads correctly";
    EXPECT_EQ(loaded->mProperty.getOwner(), loaded->mpShared);
}

TEST_F(BinaryObjects, forcedClassRecordNamesTheRoot) {
    SerLeaf leaf;
    leaf.mValue = 9;
    // The leaf's own values are saved, but under SerOther's class id, so loading without a target
    // makes a SerOther and fills mValue by name.
    const std::string bytes = saveBinary(leaf, 1, &SerOther::sClassRecord);
    EXPECT_EQ(fileWordAt(bytes, 16 + fileWordAt(bytes, 16)), SerOther::sClassRecord.getId());
    std::unique_ptr<ZeObject> made(loadBinary(bytes, 1));
    const auto* other = zeCast<SerOther>(made.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->mValue, 9);
}

TEST_F(BinaryObjects, emptyStringIsOneZeroByteAndUnwritableStreamsAreRefused) {
    SerLeaf leaf;
    const std::string bytes = saveBinary(leaf, 1);
    const u32 at = objectsAt(bytes);
    // The count is 1 even for an empty string: it counts elements, not characters. The terminating
    // zero is the whole value, so mpBack's count begins one byte later, at 21.
    EXPECT_EQ(fileWordAt(bytes, at + 16), 1u);
    EXPECT_EQ(bytes[at + 20], '\0');
    EXPECT_EQ(fileWordAt(bytes, at + 21), 1u) << "the next property follows the single zero byte";

    ZeMemoryStream closed(nullptr, 0, ZeMemoryStream::AccessRead);
    ZeSerializer serializer;
    EXPECT_FALSE(serializer.saveBinary(closed, 1, &leaf));
}

TEST_F(BinaryObjects, anObjectMadeBeforeItsBodyFailsIsFreedWithTheLoad) {
    auto* root = new SerCounted;
    root->mValue = 5;
    root->mpBack = new SerCounted;
    std::string bytes = saveBinary(*root, 1);
    delete root;
    // Root word, size, mValue's count and value, mpBack's count, the child's word and size: then the
    // child's first element count.
    setWord(bytes, objectsAt(bytes) + 28, 0x7F000001u);
    for (const bool hasTarget : {false, true}) {
        // Taken before the target is made, so the final comparison covers the target as well as
        // whatever the load created. With no target, both the root and its child must be freed by
        // the failed load, as the caller gets null and has nothing to delete.
        const s32 before = gSerLive;
        SerCounted* target = hasTarget ? new SerCounted : nullptr;
        std::string error;
        EXPECT_EQ(loadBinary(bytes, 1, target, &error), nullptr);
        EXPECT_NE(error.find("count is larger"), std::string::npos) << error;
        if (target) {
            EXPECT_EQ(target->mpBack, nullptr) << "the failed load frees the object it made";
            delete target;
        }
        EXPECT_EQ(gSerLive, before) << (hasTarget ? "into a target" : "into a made root");
    }
}

}  // namespace
