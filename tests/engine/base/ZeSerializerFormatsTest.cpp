/*
 * Runs the same checks over the binary and the XML format by looping through a table of save and
 * load functions. A typical test builds a graph, saves it to a memory stream, loads it back whole
 * or cut short, and then checks the pointers, the error text and the number of live counted
 * objects. The cases centre on ownership: shared objects, cycles, references met before their
 * bodies, and loads that fail halfway. Loaded graphs often hold objects that nobody in them
 * deletes, so the tests free those themselves. No SerAll is used here, so plain TEST cases do
 * without the fixture that registers its custom type.
 */
#include "ZeArray.h"
#include "ZeSerializer.h"
#include "ZeSerializerTest.h"
#include "ZeTestStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// Two pointers to one leaf: the first writes a reference only, the second owns the leaf.
class SerWatch : public ZeObject {
    ZE_CLASS(SerWatch, ZeObject)
public:
    // Deletes through mpOwned alone. mpSeen normally holds the same leaf, and deleting both would
    // free it twice.
    ~SerWatch() override { delete mpOwned; }
    void registerProperties(ZePropertyList& list) override {
        ZeObject::registerProperties(list);
        // Registered ahead of mpOwned, so the reference comes before the entry that carries the
        // leaf's body. The test of references met first depends on this order.
        list.add(ZeProperty("mpSeen", ZeProperty::TypeClassRef, ZeProperty::FlagReference, this, &mpSeen));
        list.add(ZeProperty("mpOwned", ZeProperty::TypeClassRef, 0, this, &mpOwned));
    }

    SerLeaf* mpSeen = nullptr;
    SerLeaf* mpOwned = nullptr;
};

ZE_CLASS_DEFINE(SerWatch, ZeObject, Default)

namespace {

struct Format {
    const char* mpName;
    // Plain function pointers are enough, as the lambdas in the table capture nothing.
    bool (*mpSave)(ZeSerializer&, ZeStream&, ZeObject*);
    ZeObject* (*mpLoad)(ZeSerializer&, ZeStream&);
    ZeObject* (*mpLoadInto)(ZeSerializer&, ZeStream&, ZeObject* root);
    /// Bytes after the last one a document needs (the XML writer's closing line end).
    u32 mSlack;
};

// Save and load must agree on the number 1 for binary and on the name "Cut" for XML. The slack of
// 2 means an XML document still loads without its last two bytes.
const Format kFormats[] = {
    {"binary", [](ZeSerializer& s, ZeStream& out, ZeObject* o) { return s.saveBinary(out, 1, o); },
     [](ZeSerializer& s, ZeStream& in) { return s.loadBinary(in, 1); },
     [](ZeSerializer& s, ZeStream& in, ZeObject* root) { return s.loadBinary(in, 1, root); }, 0},
    {"xml", [](ZeSerializer& s, ZeStream& out, ZeObject* o) { return s.saveXml(out, "Cut", o); },
     [](ZeSerializer& s, ZeStream& in) { return s.loadXml(in, "Cut"); },
     [](ZeSerializer& s, ZeStream& in, ZeObject* root) { return s.loadXml(in, "Cut", root); }, 2},
};

}  // namespace

TEST(ObjectFormats, everyCutOfASmallDocumentFailsTheLoad) {
    SerLeaf root;
    SerOther child;
    root.mValue = 5;
    root.mLabel = ZeText("x");
    root.mpBack = &child;
    // Closes the cycle root -> child -> root. Both objects are on the stack, and SerLeaf does not
    // delete what mpBack holds.
    child.mpBack = &root;
    for (const Format& format : kFormats) {
        ZeMemoryStream out;
        ZeSerializer serializer;
        ASSERT_TRUE(format.mpSave(serializer, out, &root)) << format.mpName;
        std::string bytes = streamBytes(out);
        // If an XML document had 100 bytes, needed would be 98: cuts 0 to 97 must fail, and 98, 99
        // and the full 100 must load.
        const u32 needed = u32(bytes.size()) - format.mSlack;
        for (u32 cut = 0; cut <= bytes.size(); ++cut) {
            ZeMemoryStream in(bytes.data(), cut, ZeMemoryStream::AccessRead);
            std::unique_ptr<ZeObject> loaded(format.mpLoad(serializer, in));
            EXPECT_EQ(loaded != nullptr, cut >= needed) << format.mpName << " cut at " << cut;
            // The unique_ptr frees the loaded root alone, so the child behind mpBack is deleted
            // here first, while the root can still be read.
            if (SerLeaf* leaf = zeCast<SerLeaf>(loaded.get()))
                deleteBackChain(*leaf);
            // One serializer serves all the cuts, and the failing ones come first. A successful
            // load must therefore also clear the error left by the one before.
            EXPECT_EQ(*serializer.getError() != '\0', cut < needed) << format.mpName << " cut at " << cut;
        }
    }
}

TEST(ObjectFormats, aFailedLoadDeletesEachObjectItMadeOnceWithOrWithoutARoot) {
    // References close cycles through the root, through an owner and through one object; the owner
    // deletes what it holds, and the object its constructor made is reused for the one in the file. A
    // given root holds references only: what the load hung there is freed by the load or not at all.
    SerRef root;
    SerNest owner;
    SerRef shared;
    root.mpBack = &owner;
    root.mpList[0] = owner.mpBack;
    root.mpItem[0] = &shared;
    // The accessor entry publishes as many items as this count says; at 0 the pointer set above
    // would not be written.
    root.mItemNum = 1;
    owner.mpBack->mpBack = &root;
    owner.mpList[0] = &shared;
    owner.mpList[1] = &root;
    shared.mpBack = &shared;
    // Already includes root, owner, the SerRef that owner's constructor made, and shared.
    const s32 before = gSerLive;
    for (const Format& format : kFormats) {
        ZeMemoryStream out;
        ZeSerializer serializer;
        ASSERT_TRUE(format.mpSave(serializer, out, &root)) << format.mpName;
        const std::string bytes = streamBytes(out);
        const u32 needed = u32(bytes.size()) - format.mSlack;
        // Stops short of needed, so each load in this loop has to fail.
        for (u32 cut = 0; cut < needed; ++cut) {
            // Of unknown size, so that a cut file fails where its bytes end, after objects were made.
            ZeTestStream in(bytes.substr(0, cut));
            EXPECT_EQ(format.mpLoad(serializer, in), nullptr) << format.mpName << " cut at " << cut;
            EXPECT_EQ(gSerLive, before) << format.mpName << " cut at " << cut;
            // A new target for each cut, so nothing from an earlier load can hide in its pointers.
            SerRef target;
            ZeTestStream again(bytes.substr(0, cut));
            EXPECT_EQ(format.mpLoadInto(serializer, again, &target), nullptr)
                << format.mpName << " cut at " << cut;
            // The one extra object is target itself, which is a SerRef and so counted.
            EXPECT_EQ(gSerLive, before + 1) << format.mpName << " cut at " << cut << ", given root";
            for (const SerCounted* held :
                 {target.mpBack, target.mpList[0], target.mpList[1], target.mpItem[0]})
                EXPECT_EQ(held, nullptr) << format.mpName << " cut at " << cut << ", given root";
        }
    }
    // shared and root are on the stack, and owner's destructor deletes what its pointers hold.
    // Clearing these two leaves it the object it made itself.
    owner.mpList[0] = owner.mpList[1] = nullptr;
}

TEST(ObjectFormats, anObjectMetFirstAsAReferenceOnlyIsTheOneItsLaterBodyFills) {
    SerWatch root;
    root.mpOwned = new SerLeaf;
    root.mpOwned->mValue = 7;
    // One leaf under both pointers: it is written first as a reference and then with its body.
    root.mpSeen = root.mpOwned;
    for (const Format& format : kFormats) {
        ZeMemoryStream out;
        ZeSerializer serializer;
        ASSERT_TRUE(format.mpSave(serializer, out, &root)) << format.mpName;
        ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
        std::unique_ptr<ZeObject> made(format.mpLoad(serializer, in));
        const auto* loaded = zeCast<SerWatch>(made.get());
        ASSERT_NE(loaded, nullptr) << format.mpName << ": " << serializer.getError();
        ASSERT_NE(loaded->mpOwned, nullptr) << format.mpName;
        EXPECT_EQ(loaded->mpSeen, loaded->mpOwned) << format.mpName << ": one object for one id";
        EXPECT_EQ(loaded->mpOwned->mValue, 7) << format.mpName;

        // Loaded into a root whose reference already holds a leaf, that leaf is the one filled and shared.
        SerWatch target;
        // Held by the reference alone at first. After the load mpOwned holds it too, so target's
        // destructor frees it.
        auto* held = new SerLeaf;
        target.mpSeen = held;
        ZeMemoryStream again(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
        ASSERT_EQ(format.mpLoadInto(serializer, again, &target), &target)
            << format.mpName << ": " << serializer.getError();
        EXPECT_EQ(target.mpSeen, held) << format.mpName;
        EXPECT_EQ(target.mpOwned, held) << format.mpName;
        EXPECT_EQ(held->mValue, 7) << format.mpName;
    }
}

TEST(ObjectFormats, arrayOfObjectsRoundTripsThroughBothFormats) {
    // A list that does not own its elements may hold one twice.
    ZeArray array;
    for (s32 i = 0; i < 3; ++i) {
        // The values become 0, 10 and 20, and the element in the middle is of the subclass, so the
        // load must restore each element's own class.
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
        EXPECT_FALSE(loaded->isAutoDelete()) << format.mpName;
        for (u32 i = 0; i < 3; ++i) {
            const auto* leaf = zeCast<SerLeaf>(loaded->get(i));
            ASSERT_NE(leaf, nullptr) << format.mpName << " element " << i;
            EXPECT_EQ(leaf->mValue, s32(i) * 10) << format.mpName << " element " << i;
            EXPECT_EQ(zeCast<SerOther>(loaded->get(i)) != nullptr, i == 1)
                << format.mpName << " element " << i;
        }
        EXPECT_EQ(loaded->get(3), loaded->get(0)) << format.mpName;
        // The loaded list does not own its elements. Index 3 repeats index 0, so the loop stops at
        // three to delete each leaf once.
        for (u32 i = 0; i < 3; ++i)
            delete loaded->get(i);
    }
    for (u32 i = 0; i < 3; ++i)
        delete array.get(i);
}

TEST(ObjectFormats, aListThatOwnsItsElementsTakesNoObjectTwice) {
    // The writers write what they are given; the readers refuse what would be deleted twice.
    ZeArray array;
    array.setAutoDelete(true);
    array.add(new SerCounted);
    array.add(array.get(0));
    // Counts the element already in the array, so a failed load must bring the number back to this
    // and not to zero.
    const s32 before = gSerLive;
    for (const Format& format : kFormats) {
        ZeMemoryStream out;
        ZeSerializer serializer;
        ASSERT_TRUE(format.mpSave(serializer, out, &array)) << format.mpName;
        ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
        EXPECT_EQ(format.mpLoad(serializer, in), nullptr) << format.mpName;
        EXPECT_NE(std::string(serializer.getError()).find("second owner"), std::string::npos)
            << format.mpName << ": " << serializer.getError();
        EXPECT_EQ(gSerLive, before) << format.mpName;
    }
    // The array deletes its elements when it goes, so the repeated pointer is taken out first.
    array.set(1, nullptr);
}

TEST(ObjectFormats, stringsHoldingEveryControlByteRoundTrip) {
    std::string controls;
    // Covers 1 to 31, tab and line ends among them. Zero is left out because it would end the C
    // string handed to ZeText.
    for (char c = 1; c < 0x20; ++c)
        controls += c;
    SerLeaf leaf;
    leaf.mLabel = ZeText(controls.c_str());
    for (const Format& format : kFormats) {
        ZeMemoryStream out;
        ZeSerializer serializer;
        ASSERT_TRUE(format.mpSave(serializer, out, &leaf)) << format.mpName;
        ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
        std::unique_ptr<ZeObject> made(format.mpLoad(serializer, in));
        const auto* loaded = zeCast<SerLeaf>(made.get());
        ASSERT_NE(loaded, nullptr) << format.mpName << ": " << serializer.getError();
        EXPECT_EQ(std::string(loaded->mLabel.c_str()), controls) << format.mpName;
    }
}

TEST(ObjectFormats, aSecondObjectForAPointerTheLoadFilledFailsItAndLosesNothing) {
    // SerTwin publishes two "mpBack" entries; a load binds both to the newer one.
    for (const bool isSame : {false, true}) {
        for (const Format& format : kFormats) {
            const s32 before = gSerLive;
            {
                SerTwin twin;
                twin.mpBack = new SerCounted;
                // With isSame both entries name one object, which the load accepts. With two
                // objects the second has no place of its own, and the load must fail with "second
                // object".
                twin.mpTwin = isSame ? twin.mpBack : new SerCounted;
                ZeMemoryStream out;
                ZeSerializer serializer;
                ASSERT_TRUE(format.mpSave(serializer, out, &twin)) << format.mpName;
                ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
                std::unique_ptr<ZeObject> made(format.mpLoad(serializer, in));
                const std::string error = serializer.getError();
                EXPECT_EQ(made != nullptr, isSame) << format.mpName << ": " << error;
                EXPECT_EQ(error.find("second object") != std::string::npos, !isSame)
                    << format.mpName << ": " << error;
            }
            EXPECT_EQ(gSerLive, before) << format.mpName << (isSame ? ", one object twice" : ", two objects");
        }
    }
}

TEST(ObjectFormats, pointersTakeOnlyObjectsOfTheClassTheyWereDeclaredWith) {
    // Written from untyped pointers, read as SerCounted, whose pointers are typed.
    for (const bool isBare : {false, true}) {
        // Gives either a bare ZeObject or a SerStray. Neither is a SerCounted, so a typed pointer
        // must not take it; only the SerStray shows up in gSerLive.
        auto wrong = [&]() -> ZeObject* {
            return isBare ? ZeObject::sClassRecord.create() : static_cast<ZeObject*>(new SerStray);
        };
        SerLoose loose;
        loose.mValue = 12;
        loose.mpBack = wrong();
        loose.mpList[0] = wrong();
        loose.mpList[1] = new SerCounted;
        loose.mpItem[0] = wrong();
        loose.mpItem[1] = loose.mpBack;  // a reference to an object met before
        loose.mItemNum = 2;
        // Taken after the source graph is built. SerLoose is not counted, but its SerCounted and
        // any SerStray objects are.
        const s32 before = gSerLive;

        ZeSerializer serializer;
        ZeMemoryStream binary;
        // The class record passed last makes the file's root load as a SerCounted, though a
        // SerLoose is written.
        ASSERT_TRUE(serializer.saveBinary(binary, 1, &loose, 0, &SerCounted::sClassRecord));
        ZeMemoryStream xmlOut;
        ASSERT_TRUE(serializer.saveXml(xmlOut, "Loose", &loose));
        std::string xml = streamBytes(xmlOut);
        // Here the root's class is changed in the text: 15 is the length of type="SerLoose",
        // quotes included. This has to come before xmlIn is made over the string's bytes.
        xml.replace(xml.find("type=\"SerLoose\""), 15, "type=\"SerCounted\"");
        ZeMemoryStream xmlIn(xml.data(), u32(xml.size()), ZeMemoryStream::AccessRead);
        ZeMemoryStream binaryIn(binary.getBuffer(), binary.tell(), ZeMemoryStream::AccessRead);

        for (const bool isXml : {false, true}) {
            const char* name = isXml ? "xml" : "binary";
            std::unique_ptr<ZeObject> made(isXml ? serializer.loadXml(xmlIn, "Loose")
                                                 : serializer.loadBinary(binaryIn, 1));
            auto* loaded = zeCast<SerCounted>(made.get());
            ASSERT_NE(loaded, nullptr) << name << ": " << serializer.getError();
            EXPECT_EQ(loaded->mValue, 12) << name;
            EXPECT_EQ(loaded->mpBack, nullptr) << name;
            EXPECT_EQ(loaded->mpList[0], nullptr) << name;
            EXPECT_NE(loaded->mpList[1], nullptr) << name << ": a SerCounted still reads";
            // The count survives although both items are dropped, so the list keeps two null
            // places.
            EXPECT_EQ(loaded->mItemNum, 2u) << name;
            EXPECT_EQ(loaded->mpItem[0], nullptr) << name;
            // This was a reference to the object refused for mpBack, so it must come out null as
            // well.
            EXPECT_EQ(loaded->mpItem[1], nullptr) << name;
            EXPECT_EQ(gSerLive, before + 2) << name << ": the root and one SerCounted, no SerStray";
        }
    }
}
