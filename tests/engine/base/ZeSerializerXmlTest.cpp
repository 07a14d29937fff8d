/*
 * Checks how ZeSerializer writes and reads XML: the exact bytes, the values that come back, the
 * documents it refuses and who owns the objects afterwards. A test either saves an object with
 * saveXml or builds text with document, leafDocument, listOf and elementOf, then passes it to
 * loadXml and looks at the returned object and error. Ids tie a document together: the root has id
 * 0, and a later reference to an object already met repeats its id without its properties. The
 * ownership tests compare gSerLive before and after, so a counted object that is lost or freed
 * twice shows up as a wrong count.
 */
#include "ZeArray.h"
#include "ZeSerializer.h"
#include "ZeSerializerTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

/// Two values, one of them selected only by document kind 1.
class SerPair : public ZeObject {
    ZE_CLASS(SerPair, ZeObject)
public:
    void registerProperties(ZePropertyList& list) override {
        ZeObject::registerProperties(list);
        list.add(ZeProperty("mA", ZeProperty::TypeU32, 0, this, &mA));
        list.add(ZeProperty("mB", ZeProperty::TypeF32, 0, this, &mB));
        // The flag ties this entry to one kind of document. A save with kind 0 leaves it out, and
        // a save with kind 1 writes it but leaves out the unflagged mA.
        list.add(ZeProperty("mC", ZeProperty::TypeU32, ZeProperty::FlagKind1, this, &mC));
    }

    u32 mA = 0;
    f32 mB = 0;
    u32 mC = 0;
};

ZE_CLASS_DEFINE(SerPair, ZeObject, Default)

/// Lists of counted objects: two that own their elements, one that does not, and one that owns the element
/// its constructor made.
class SerLists : public ZeObject {
    ZE_CLASS(SerLists, ZeObject)
public:
    // Each new SerLists already owns one SerCounted in mMade, so a load has to deal with an
    // element that the document did not make. mRefs is left as ZeArray makes it, and the list test
    // relies on that being the non-owning state.
    SerLists() {
        mOwned.setAutoDelete(true);
        mAlsoOwned.setAutoDelete(true);
        mMade.setAutoDelete(true);
        mMade.add(new SerCounted);
    }
    void registerProperties(ZePropertyList& list) override {
        ZeObject::registerProperties(list);
        list.add(ZeProperty("mOwned", ZeProperty::TypeClass, 0, this, &mOwned));
        list.add(ZeProperty("mAlsoOwned", ZeProperty::TypeClass, 0, this, &mAlsoOwned));
        list.add(ZeProperty("mRefs", ZeProperty::TypeClass, 0, this, &mRefs));
        list.add(ZeProperty("mMade", ZeProperty::TypeClass, 0, this, &mMade));
    }

    ZeArray mOwned;
    ZeArray mAlsoOwned;
    ZeArray mRefs;
    ZeArray mMade;
};

ZE_CLASS_DEFINE(SerLists, ZeObject, Default)

namespace {

class XmlObjects : public SerObjectTest {};

// A failed save is reported with EXPECT_TRUE because gtest's ASSERT macros cannot be used in a
// function that returns a value. The caller then still gets whatever bytes reached the stream.
std::string saveXml(ZeObject& object, const char* name = "Doc", u32 kind = 0) {
    ZeMemoryStream stream;
    ZeSerializer serializer;
    EXPECT_TRUE(serializer.saveXml(stream, name, &object, kind)) << serializer.getError();
    return streamBytes(stream);
}

// With a null `root` the serializer makes the root object and the caller has to delete it. With a
// given `root` a successful load returns that same pointer, so it must not be deleted a second
// time. A failed load returns null in both cases. The name passed on is fixed to "Doc", yet a
// document saved under "Pair" loads too, as the kind test shows.
ZeObject* loadXml(const std::string& text, ZeObject* root = nullptr, std::string* error = nullptr,
                  u32 kind = 0) {
    // The stream works on a pointer into this string, so the copy has to stay alive and unchanged
    // until loadXml is done.
    std::string copy = text;
    ZeMemoryStream stream(copy.data(), u32(copy.size()), ZeMemoryStream::AccessRead);
    ZeSerializer serializer;
    ZeObject* object = serializer.loadXml(stream, "Doc", root, kind);
    if (error)
        *error = serializer.getError();
    return object;
}

// The byte-exact test compares against this head as well, so a change here has to match what the
// writer puts out, including the CR LF line end.
const char* const kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

/// A document whose root is of class `type`, with `body` inside the root element.
std::string document(const char* type, const std::string& body) {
    // The root is given id 0 here, so a body can refer back to the root with a classref of id 0.
    return std::string(kHead) + "<class name=\"Doc\" type=\"" + type + "\" id=\"0\">\r\n" + body +
           "</class>\r\n";
}

std::string leafDocument(const std::string& body) { return document("SerLeaf", body); }

/// A list member of SerLists: an optional auto-delete value before and after its elements (ids of
/// counted objects, or of the root for id 0).
std::string listOf(const char* name, u32 id, const std::vector<u32>& elements, const char* before = nullptr,
                   const char* after = nullptr) {
    // A null value leaves the element out altogether, which differs from writing "false". The flag
    // can stand on either side of the array because a list that starts to own after it was filled
    // has to claim the elements it already holds.
    auto flag = [](const char* value) {
        return value ? std::string("<bool name=\"mAutoDelete\" value=\"") + value + "\"/>" : std::string();
    };
    std::string text = std::string("<class name=\"") + name + "\" type=\"ZeArray\" id=\"" +
                       std::to_string(id) + "\">" + flag(before) +
                       "<array name=\"mpArray\" type=\"classref\" count=\"" +
                       std::to_string(elements.size()) + "\">";
    // An element is written without a body, so the first use of an id makes a default object and a
    // repeated id means the same object again. For example, {1, 1} gives count="2" and two
    // references to one SerCounted. Id 0 needs the type SerLists because it names the root.
    for (u32 element : elements)
        text += std::string("<classref type=\"") + (element ? "SerCounted" : "SerLists") + "\" id=\"" +
                std::to_string(element) + "\"/>";
    return text + "</array>" + flag(after) + "</class>";
}

/// A list member of SerLists whose first element is given without the list's count.
std::string elementOf(const char* name, u32 id, const char* type, u32 element) {
    // The classref stands directly under the list with no array element around it. No count is
    // read, so the list is not emptied first, and the value meets the element that is already in
    // the first slot. For mMade that is the object made by the constructor.
    return std::string("<class name=\"") + name + "\" type=\"ZeArray\" id=\"" + std::to_string(id) +
           "\"><classref name=\"mpArray\" type=\"" + type + "\" id=\"" + std::to_string(element) +
           "\"/></class>";
}

TEST_F(XmlObjects, graphWithEveryTypeRoundTripsToAnEqualGraph) {
    SerAll all;
    fillGraph(all);
    const std::string text = saveXml(all);

    // First the load makes the root itself, then further down the same text is loaded into an
    // object the test provides. The two paths must give equal graphs.
    std::unique_ptr<ZeObject> made(loadXml(text));
    const auto* loaded = zeCast<SerAll>(made.get());
    ASSERT_NE(loaded, nullptr);
    expectSameGraph(all, *loaded);

    SerAll target;
    EXPECT_EQ(loadXml(text, &target), &target);
    expectSameGraph(all, target);
    // Comparing the text again also catches differences that expectSameGraph might not look at,
    // such as the order in which ids are given out.
    EXPECT_EQ(saveXml(target), text) << "a loaded graph writes the same document";
}

TEST_F(XmlObjects, documentIsWrittenByteExact) {
    SerPair pair;
    pair.mA = 5;
    pair.mB = 0.5f;
    // mC is missing from the expected text because the document has kind 0. Floats are written
    // with six decimals, so 0.5 becomes 0.500000.
    EXPECT_EQ(saveXml(pair, "Pair"), std::string(kHead) +
                                         "<class name=\"Pair\" type=\"SerPair\" id=\"0\">\r\n"
                                         "\t<u32 name=\"mA\" value=\"5\"/>\r\n"
                                         "\t<f32 name=\"mB\" value=\"0.500000\"/>\r\n"
                                         "</class>\r\n");

    SerLeaf root;
    SerOther other;
    root.mValue = 5;
    // This text holds the five characters that XML reserves, a tab and a control character. The
    // tab is written as it is, while 0x1f becomes a numeric character reference.
    root.mLabel = ZeText("a<b & \"c\" 'd'\t\x1f");
    root.mpBack = &other;
    other.mValue = -2;
    // This closes a cycle. The writer has met the root by then, so it writes an empty classref
    // with id 0 instead of going into the root again, which would never end.
    other.mpBack = &root;
    // This is the largest u32. It would come out as -1 if the writer formatted it as a signed
    // number.
    other.mExtra = 4294967295u;
    EXPECT_EQ(saveXml(root, "Leaf"), std::string(kHead) +
                                         "<class name=\"Leaf\" type=\"SerLeaf\" id=\"0\">\r\n"
                                         "\t<s32 name=\"mValue\" value=\"5\"/>\r\n"
                                         "\t<string name=\"mLabel\" value=\"a&lt;b &amp; &quot;c&quot; "
                                         "&apos;d&apos;\t&#0x1f;\"/>\r\n"
                                         "\t<classref name=\"mpBack\" type=\"SerOther\" id=\"1\">\r\n"
                                         "\t\t<s32 name=\"mValue\" value=\"-2\"/>\r\n"
                                         "\t\t<string name=\"mLabel\" value=\"\"/>\r\n"
                                         "\t\t<classref name=\"mpBack\" type=\"SerLeaf\" id=\"0\"/>\r\n"
                                         "\t\t<u32 name=\"mExtra\" value=\"4294967295\"/>\r\n"
                                         "\t</classref>\r\n"
                                         "</class>\r\n");
}

TEST_F(XmlObjects, arraysWriteTheirCountAndUnnamedElements) {
    SerAll all;
    fillGraph(all);
    const std::string text = saveXml(all);
    EXPECT_NE(text.find("\t<array name=\"mFloats\" type=\"f32\" count=\"3\">\r\n"
                        "\t\t<f32 value=\"-2.000000\"/>\r\n"
                        "\t\t<f32 value=\"-1.750000\"/>\r\n"
                        "\t\t<f32 value=\"-1.500000\"/>\r\n"
                        "\t</array>\r\n"),
              std::string::npos);
    // Id 0 also belongs to the root, so a null pointer can be told from a reference to the root
    // only by its type "null".
    EXPECT_NE(text.find("\t<classref name=\"mpNull\" type=\"null\" id=\"0\"/>\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t<classref name=\"mpSharedAgain\" type=\"SerLeaf\" id=\"2\"/>\r\n"),
              std::string::npos)
        << "ids follow first meetings: the root, the embedded leaf, the shared leaf";
    // A custom property has no value attribute. Its ctype names the kind of property and the path
    // carries the content.
    EXPECT_NE(text.find("\t<custom name=\"mpNamed\" ctype=\"sernamed\" path=\"beta\"/>\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("mHidden"), std::string::npos) << "flag 0x2 is never written";
    EXPECT_EQ(text.find("mCaption"), std::string::npos) << "groups have no value";
}

TEST_F(XmlObjects, valuesReadAsTheFilesAlwaysWereRead) {
    struct Case {
        const char* mpBody;
        s32 mValue;
        u32 mExtra;
    };
    // Each body is loaded into a new SerOther, so a 0 means that the element was skipped. An
    // unsigned value does not know a minus sign and takes it as a digit: '-' minus '0' is -3,
    // times 10 plus 5 is -25, which wraps to 4294967271. A signed value skips blanks and stops at
    // the first character that is no digit. An element whose tag does not match the property's
    // type is ignored, even if the name fits.
    const Case cases[] = {
        {"<u32 name=\"mExtra\" value=\"4294967295\"/>", 0, 0xFFFFFFFFu},
        {"<u32 name=\"mExtra\" value=\"-5\"/>", 0, u32('-' - '0') * 10 + 5},
        {"<s32 name=\"mValue\" value=\"  -12abc\"/>", -12, 0},
        {"<u16 name=\"mValue\" value=\"7\"/>", 0, 0},
        {"<unknown name=\"mValue\" value=\"7\"/>", 0, 0},
        {"<classref name=\"mpBack\" type=\"NoSuchClass\" id=\"4\"><s32 name=\"mValue\" "
         "value=\"9\"/></classref>",
         0, 0},
    };
    for (const Case& c : cases) {
        SerOther other;
        std::string error;
        const std::string text =
            std::string(kHead) + "<class name=\"Doc\" type=\"SerOther\" id=\"0\">" + c.mpBody + "</class>";
        // Skipped content is not an error, so the load still has to return its target. In the last
        // case the nested mValue of 9 belongs to the object of the unknown class and must not end
        // up in the root.
        EXPECT_EQ(loadXml(text, &other, &error), &other) << c.mpBody << ": " << error;
        EXPECT_EQ(other.mValue, c.mValue) << c.mpBody;
        EXPECT_EQ(other.mExtra, c.mExtra) << c.mpBody;
        EXPECT_EQ(other.mpBack, nullptr) << c.mpBody;
    }
}

TEST_F(XmlObjects, numbersReadAsTheCLibraryReadsThem) {
    // Written values, limits, and texts the C library reads in its own way: blanks, signs, hexadecimal,
    // infinities, trailing text, out-of-range values.
    const char* const texts[] = {
        "0.500000",
        "-0.000000",
        "123456.789062",
        "340282346638528859811704183484516925440.000000",
        "0.000001",
        "1e-45",
        "4.9406564584124654e-324",
        "1e400",
        "-1e400",
        "0.1000000000000000055511151231257827",
        "1.000000059604644775390625",
        "  2.5",
        "+2.5",
        "0x1p-2",
        "inf",
        "-nan",
        ".5",
        "5.",
        "7abc",
        "",
        "-",
        "2147483647",
        "2147483648",
        "-2147483649",
        "99999999999",
        "-12",
        "0012",
        "1e3",
    };
    // Each text is read once as a float and once as an integer, since the two readers stop at
    // different characters. "1e3" is 1000 for the float but 1 for the integer, and "0x1p-2" is
    // 0.25 and 0.
    for (const char* text : texts) {
        SerPair pair;
        SerOther other;
        const std::string value = std::string("value=\"") + text + "\"/>";
        ASSERT_EQ(loadXml(document("SerPair", "<f32 name=\"mB\" " + value), &pair), &pair) << text;
        ASSERT_EQ(loadXml(document("SerOther", "<s32 name=\"mValue\" " + value), &other), &other) << text;
        // The expected value is parsed as a double and then narrowed. So 1e400 becomes infinity,
        // and the smallest double, 4.9406564584124654e-324, becomes 0.
        const f32 expected = f32(std::strtod(text, nullptr));
        // The bits are compared because == would accept 0.0 for -0.0 and would reject a NaN that
        // was read correctly.
        EXPECT_EQ(std::memcmp(&pair.mB, &expected, sizeof(f32)), 0) << text << ": " << pair.mB;
        EXPECT_EQ(other.mValue, s32(std::strtol(text, nullptr, 10))) << text;
    }
}

TEST_F(XmlObjects, kindSelectsWhatIsWrittenAndRead) {
    SerPair pair;
    pair.mC = 3;
    EXPECT_EQ(saveXml(pair, "Pair", 0).find("mC"), std::string::npos);
    const std::string kindOne = saveXml(pair, "Pair", 1);
    EXPECT_NE(kindOne.find("<u32 name=\"mC\" value=\"3\"/>"), std::string::npos);
    // Kind 1 selects the flagged entries alone. It does not add them to what a kind 0 document
    // holds.
    EXPECT_EQ(kindOne.find("mA"), std::string::npos);

    SerPair read;
    // The same document is read with both kinds. A kind that does not fit drops the value
    // silently, and the load still counts as a success.
    EXPECT_EQ(loadXml(kindOne, &read, nullptr, 0), &read);
    EXPECT_EQ(read.mC, 0u) << "kind 0 skips a flag-0x100 entry";
    EXPECT_EQ(loadXml(kindOne, &read, nullptr, 1), &read);
    EXPECT_EQ(read.mC, 3u);
}

TEST_F(XmlObjects, rootOfAnUnrelatedClassLeavesTheTargetUntouched) {
    SerPair pair;
    pair.mA = 8;
    SerLeaf leaf;
    leaf.mValue = 1;
    // A root of another class is not a failure. The load returns the given object as usual, so a
    // caller cannot tell from the result that nothing was read.
    EXPECT_EQ(loadXml(saveXml(pair), &leaf), &leaf);
    EXPECT_EQ(leaf.mValue, 1);
}

TEST_F(XmlObjects, badDocumentsFailTheLoadWithItsReason) {
    struct Case {
        const char* mpName;
        std::string mText;
        const char* mpError;
    };
    // With the root element around them, these 64 arrays make 65 levels of open elements, which is
    // more than the reader accepts.
    std::string deep;
    for (u32 i = 0; i < 64; ++i)
        deep += "<array name=\"a\" type=\"u8\" count=\"1\">";
    for (u32 i = 0; i < 64; ++i)
        deep += "</array>";
    // Each expected error is only a part of the full message. Ids must be below 65536, so 65536
    // itself is the first one refused. The cycle case differs from an ordinary reference back to
    // the root only by its body: reading that body would fill the root while the root is still
    // being read. The two "at byte" cases are broken XML, where the message gives a position.
    const Case cases[] = {
        {"unknown root class",
         std::string(kHead) + "<class name=\"Doc\" type=\"NoSuchClass\" id=\"0\"></class>", "not registered"},
        {"abstract root class",
         std::string(kHead) + "<class name=\"Doc\" type=\"ZeObject\" id=\"0\"></class>", "cannot be made"},
        {"root without type and id", std::string(kHead) + "<class name=\"Doc\"></class>", "lacks its type"},
        {"id beyond the table", leafDocument("<classref name=\"mpBack\" type=\"SerLeaf\" id=\"65536\"/>"),
         "below 65536"},
        {"id not a number", leafDocument("<classref name=\"mpBack\" type=\"SerLeaf\" id=\"x1\"/>"),
         "below 65536"},
        {"array count larger than the document",
         document("SerAll", "<array name=\"mFloats\" type=\"f32\" count=\"4000000\"></array>"),
         "array count"},
        {"property reference to an id never defined",
         document("SerAll", "<property name=\"mProperty\" classname=\"SerLeaf\" classid=\"7\" ptype=\"10\" "
                            "pname=\"mValue\" index=\"0\"/>"),
         "never defined"},
        {"an object's properties inside itself",
         leafDocument("<classref name=\"mpBack\" type=\"SerLeaf\" id=\"0\"><s32 name=\"mValue\" "
                      "value=\"1\"/></classref>"),
         "cycle"},
        {"nesting beyond the limit", leafDocument(deep), "nests too deep"},
        {"missing value attributes", leafDocument("<classref name=\"mpBack\"/>"), "lacks value attributes"},
        {"a second root", leafDocument("") + "<class name=\"Doc\" type=\"SerLeaf\" id=\"0\"></class>",
         "follows the root"},
        {"an element left open", std::string(kHead) + "<class name=\"Doc\" type=\"SerLeaf\" id=\"0\">",
         "at byte"},
        {"a bad entity", leafDocument("<string name=\"mLabel\" value=\"&x;\"/>"), "at byte"},
    };
    for (const Case& c : cases) {
        std::string error;
        // No target is given, so a failed load has to free whatever it made up to then and return
        // null.
        EXPECT_EQ(loadXml(c.mText, nullptr, &error), nullptr) << c.mpName;
        EXPECT_NE(error.find(c.mpError), std::string::npos) << c.mpName << ": " << error;
    }
}

TEST_F(XmlObjects, propertyReferencesToSkippedObjectsAreIgnored) {
    // The object under id 5 is skipped: its class is not registered, or the property holding it is gone.
    const char* const reference =
        "<property name=\"mProperty\" classname=\"SerLeaf\" classid=\"5\" ptype=\"10\" pname=\"mValue\" "
        "index=\"0\"/>";
    // Both bodies mention id 5, so the later property reference names an id the reader has seen.
    // That separates this test from the id 7 case among the bad documents, which fails because the
    // id appears nowhere else.
    const char* const skipped[] = {
        "<classref name=\"mpShared\" type=\"NoSuchClass\" id=\"5\"/>",
        "<classref name=\"mpGone\" type=\"SerLeaf\" id=\"5\"><s32 name=\"mValue\" value=\"3\"/></classref>",
    };
    for (const char* body : skipped) {
        SerAll all;
        // The value differs from the 4 in the document, so reading 4 afterwards proves that the
        // load went on behind the skipped element.
        all.mU32 = 9;
        std::string error;
        const std::string text =
            document("SerAll", std::string(body) + "<u32 name=\"mU32\" value=\"4\"/>" + reference);
        EXPECT_EQ(loadXml(text, &all, &error), &all) << body << ": " << error;
        EXPECT_EQ(all.mpShared, nullptr) << body;
        EXPECT_EQ(all.mU32, 4u) << body;
        EXPECT_EQ(all.mProperty.getType(), ZeProperty::TypeUndefined) << body;
    }
}

TEST_F(XmlObjects, graphsDeeperThanTheLimitAreRefusedByBothWriters) {
    // A chain of leaves ending in a null pointer: 62 below the root fit both formats, 63 do not.
    for (u32 depth : {62u, 63u}) {
        // A depth of 63 links chain[0] to chain[63], so it uses every element of this array. A
        // greater depth in the loop needs a larger one.
        SerLeaf chain[64];
        for (u32 i = 0; i <= depth; ++i)
            chain[i].mpBack = i < depth ? &chain[i + 1] : nullptr;
        const bool fits = depth < ZeSerializer::kNestMax;
        ZeSerializer serializer;
        ZeMemoryStream xml;
        EXPECT_EQ(serializer.saveXml(xml, "Chain", chain), fits) << depth << ": " << serializer.getError();
        ZeMemoryStream binary;
        EXPECT_EQ(serializer.saveBinary(binary, 1, chain), fits) << depth << ": " << serializer.getError();
        if (fits) {
            // The length comes from tell(), which is the number of bytes written. getSize() would
            // give the size of the whole block, including unused bytes behind the document.
            ZeMemoryStream in(xml.getBuffer(), xml.tell(), ZeMemoryStream::AccessRead);
            SerLeaf root;
            EXPECT_EQ(serializer.loadXml(in, "Chain", &root), &root) << serializer.getError();
            // The loaded root lives on the stack, but the 62 leaves below it were made by the load
            // and have to be freed here.
            deleteBackChain(root);
        }
    }
}

TEST_F(XmlObjects, aSecondValueForAFilledPointerFailsTheLoadAndLosesNothing) {
    // Each of these follows a classref that has already filled mpBack with object 1. Accepting the
    // new value, even a null, would overwrite the only pointer to that object and lose it.
    const char* const seconds[] = {
        "<classref name=\"mpBack\" type=\"null\" id=\"0\"/>",
        "<classref name=\"mpBack\" type=\"SerCounted\" id=\"2\"/>",
        ("<classref name=\"mpBack\" type=\"SerCounted\" id=\"2\"/>"
         "<classref name=\"mpBack\" type=\"SerCounted\" id=\"3\"/>"),
    };
    for (const char* second : seconds) {
        for (const bool hasRoot : {false, true}) {
            // The count is taken before the optional root is made, so it covers that root as well
            // as the objects the load makes.
            const s32 before = gSerLive;
            SerCounted* root = hasRoot ? new SerCounted : nullptr;
            std::string error;
            const std::string text =
                document("SerCounted", std::string("<classref name=\"mpBack\" type=\"SerCounted\" id=\"1\">"
                                                   "<s32 name=\"mValue\" value=\"4\"/></classref>") +
                                           second);
            EXPECT_EQ(loadXml(text, root, &error), nullptr) << second;
            EXPECT_NE(error.find("second object"), std::string::npos) << second << ": " << error;
            if (root) {
                // The pointer must be null again and not merely stale, because the given root
                // outlives the failed load and is deleted next.
                EXPECT_EQ(root->mpBack, nullptr) << second << ": the failed load frees the object it made";
                delete root;
            }
            EXPECT_EQ(gSerLive, before) << second << (hasRoot ? ", given root" : ", made root");
        }
    }
}

TEST_F(XmlObjects, listsThatDeleteTheirElementsNeverShareOneAndKeepOwningThem) {
    struct Case {
        const char* mpName;
        std::string mBody;
        const char* mpError;  // null: the load succeeds
    };
    // An owning list deletes its elements, so two owners of one object would free it twice, and a
    // root in its own list would be freed by itself. Setting the flag behind the elements claims
    // them just as adding them would. A list that does not own may hold an object owned elsewhere.
    // Without a count, a value that would push out an owned element is refused. With a count, the
    // old element is freed and the list filled anew, which is why the last case loads.
    const Case cases[] = {
        {"one object in two owning lists", listOf("mOwned", 10, {1}) + listOf("mAlsoOwned", 11, {1}),
         "second owner"},
        {"one object twice in one list", listOf("mOwned", 10, {1, 1}), "second owner"},
        {"the root in its own list", listOf("mOwned", 10, {0}), "second owner"},
        {"a list given twice", listOf("mOwned", 10, {1}) + listOf("mOwned", 10, {2}), "given twice"},
        {"a list switched to owning an element another owns",
         listOf("mOwned", 10, {1}) + listOf("mRefs", 12, {1}, nullptr, "true"), "second owner"},
        {"owned by one list, held by another", listOf("mOwned", 10, {1}) + listOf("mRefs", 12, {1}), nullptr},
        {"owning switched off", listOf("mOwned", 10, {1, 2}, "false", "false"), nullptr},
        {"a list switched to owning", listOf("mRefs", 12, {3}, nullptr, "true"), nullptr},
        {"an owned element made null without the list's count", elementOf("mMade", 13, "null", 0),
         "replaced"},
        {"an owned element given a class the registry lacks", elementOf("mMade", 13, "SerMissing", 5),
         "replaced"},
        {"an owned element given an object read before",
         listOf("mRefs", 12, {1}) + elementOf("mMade", 13, "SerCounted", 1), "replaced"},
        {"an owned element given its own object", elementOf("mMade", 13, "SerCounted", 5), "second owner"},
        {"an owned list refilled after its count", listOf("mMade", 13, {2}), nullptr},
    };
    for (const Case& c : cases) {
        for (const bool hasRoot : {false, true}) {
            const s32 before = gSerLive;
            auto* root = hasRoot ? new SerLists : nullptr;
            std::string error;
            ZeObject* loaded = loadXml(document("SerLists", c.mBody), root, &error);
            if (c.mpError) {
                EXPECT_EQ(loaded, nullptr) << c.mpName;
                EXPECT_NE(error.find(c.mpError), std::string::npos) << c.mpName << ": " << error;
            } else {
                ASSERT_NE(loaded, nullptr) << c.mpName << ": " << error;
                auto* lists = zeCast<SerLists>(loaded);
                // This also holds for the case whose document says "false" before and after the
                // elements. A list that owns keeps owning, or else its two elements would be left
                // with nobody to free them.
                EXPECT_TRUE(lists->mOwned.isAutoDelete()) << c.mpName;
                EXPECT_EQ(lists->mRefs.isAutoDelete(), c.mBody.find("true") != std::string::npos) << c.mpName;
                // A root made by the load passes to the test here. With a given root both pointers
                // are already equal. After a failed load without a given root, `root` stays null
                // and the delete below does nothing.
                root = lists;
            }
            // Deleting the root frees every counted object once.
            delete root;
            EXPECT_EQ(gSerLive, before) << c.mpName << (hasRoot ? ", given root" : ", made root");
        }
    }
}

}  // namespace
