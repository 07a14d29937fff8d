#include "ResFixture.h"
#include "ZeError.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"
#include "ZeTestFolder.h"
#include "rArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

/// An object holding a resource reference as a field and through accessors.
class TestHolder : public ZeObject {
public:
    cResource* mpField = nullptr;
    cResource* mpHeld = nullptr;  // behind the accessors; the setter takes its own reference

    const void* get() const { return mpHeld; }
    void set(cResource* resource) {
        if (resource)
            resource->addRef();
        cResource::replaceRef(mpHeld, resource);
    }
};

const void* holderGet(ZeObject* owner, u32, void* scratch) {
    cResource* held = static_cast<TestHolder*>(owner)->mpHeld;
    std::memcpy(scratch, &held, sizeof(held));
    return scratch;
}

void holderSet(ZeObject* owner, const void* value, u32) {
    cResource* resource = nullptr;
    std::memcpy(&resource, value, sizeof(resource));
    static_cast<TestHolder*>(owner)->set(resource);
}

/// A registered object with a resource field, as object files hold them.
class ResHolder : public ZeObject {
    ZE_CLASS(ResHolder, ZeObject)
public:
    ~ResHolder() override {
        if (mpField)
            mpField->release();
    }
    void registerProperties(ZePropertyList& list) override {
        ZeObject::registerProperties(list);
        ZeProperty entry;
        entry.initCustom(this, "mpField", "resource", &mpField, 0, 0);
        list.add(entry);
    }

    cResource* mpField = nullptr;
};

/// A text resource that may also be made empty, without a file, when its `create` is allowed to.
class rTestMade : public rTestText {
    ZE_CLASS(rTestMade, rTestText)
public:
    rTestMade() { mAttr |= AttrCreatable; }
    bool create() override {
        ++sCreated;
        return sCreates;
    }

    static inline bool sCreates = true;
    static inline s32 sCreated = 0;
};

std::string streamText(ZeMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

}  // namespace

ZE_CLASS_DEFINE(ResHolder, ZeObject, Default)
ZE_CLASS_DEFINE(rTestMade, rTestText, Resource)

TEST(ResourceKey, hashesNamesWithoutCaseOverTheRandomTable) {
    struct Case {
        const char* a;
        const char* b;
    };
    const Case same[] = {{"abc", "ABC"}, {"Stage\\A", "stage\\a"}, {"em\\Em0010", "EM\\em0010"}};
    for (const Case& c : same) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(sResource::hashName(c.a), sResource::hashName(c.b));
    }
    EXPECT_EQ(sResource::hashName("abc"), 0x32F431DAu);
    EXPECT_EQ(sResource::hashName(""), 0u);
    // The terminator enters the last pair, so one-character names all share one hash.
    EXPECT_EQ(sResource::hashName("a"), sResource::hashName("Z"));
    EXPECT_NE(sResource::hashName("abc"), sResource::hashName("abd"));

    const u64 text = sResource::makeKey(&rTestText::sClassRecord, "abc");
    const u64 fail = sResource::makeKey(&rTestFail::sClassRecord, "abc");
    EXPECT_EQ(text >> 32, rTestText::sClassRecord.getId());
    EXPECT_EQ(u32(text), 0x32F431DAu);
    EXPECT_NE(text, fail);
    EXPECT_EQ(u32(text), u32(fail));
}

TEST_F(ResTest, pathsJoinTheFolderNameAndExtensionAndFlattenOnRequest) {
    makeManager();
    mpManager->setRootDirectory("C:\\game");
    EXPECT_STREQ(mpManager->getNativePath(), "C:\\game\\nativePC");
    EXPECT_STREQ(mpManager->getResourcePath(), "C:\\game\\resource");
    rTestText native;
    native.setPath("a\\b");
    rTestGate source;
    source.setPath("a\\b");
    char path[256];
    mpManager->makePath(&native, path, sizeof(path), false);
    EXPECT_STREQ(path, "C:\\game\\nativePC\\a\\b.ttx");
    mpManager->makePath(&native, path, sizeof(path), true);
    EXPECT_STREQ(path, "C:\\gamenativePCab.ttx");
    mpManager->makePath(&source, path, sizeof(path), false);
    EXPECT_STREQ(path, "C:\\game\\resource\\a\\b.gate");
    mpManager->makePath(nullptr, path, sizeof(path), false);
    EXPECT_STREQ(path, "");
}

TEST_F(ResTest, requestsShareOneResourceByCountAndTheLastReleaseDeletesIt) {
    writeFile("sub\\Hello", "ttx", textFile("hello"));
    makeManager();
    cResource* first = mpManager->getResource(&rTestText::sClassRecord, "sub\\Hello", sResource::RequestLoad);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<rTestText*>(first)->text(), "hello");
    EXPECT_EQ(first->getState(), cResource::StateLoaded);
    EXPECT_EQ(first->getSize(), 13u);
    EXPECT_EQ(first->getRefCount(), 1);

    cResource* second =
        mpManager->getResource(&rTestText::sClassRecord, "SUB\\hello", sResource::RequestLoad);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_EQ(rTestText::sLoads.load(), 1);
    EXPECT_STREQ(first->getPath(), "sub\\Hello");

    const u64 key = first->getID();
    cResource* byId = mpManager->getResourceById(key);
    EXPECT_EQ(byId, first);
    first->addRef();
    EXPECT_EQ(first->getRefCount(), 4);
    for (s32 count = 3; count >= 1; --count) {
        first->release();
        EXPECT_EQ(first->getRefCount(), count);
    }
    EXPECT_EQ(rTestText::sLive.load(), 1);
    first->release();
    EXPECT_EQ(rTestText::sLive.load(), 0);
    EXPECT_EQ(mpManager->getResourceById(key), nullptr);
}

TEST_F(ResTest, holdRefTakesTheNewReferenceBeforeGivingTheHeldOneBack) {
    writeFile("One", "ttx", textFile("one"));
    writeFile("Two", "ttx", textFile("two"));
    makeManager();
    cResource* one = mpManager->getResource(&rTestText::sClassRecord, "One", sResource::RequestLoad);
    cResource* two = mpManager->getResource(&rTestText::sClassRecord, "Two", sResource::RequestLoad);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    cResource* held = nullptr;
    cResource::holdRef(held, one);
    EXPECT_EQ(held, one);
    EXPECT_EQ(one->getRefCount(), 2);
    one->release();
    // Holding the only reference again keeps the resource alive with the same count.
    cResource::holdRef(held, one);
    EXPECT_EQ(held, one);
    EXPECT_EQ(rTestText::sLive.load(), 2);
    EXPECT_EQ(one->getRefCount(), 1);
    cResource::holdRef(held, two);
    EXPECT_EQ(held, two);
    EXPECT_EQ(rTestText::sLive.load(), 1);
    EXPECT_EQ(two->getRefCount(), 2);
    cResource::holdRef(held, nullptr);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(two->getRefCount(), 1);
    two->release();
    EXPECT_EQ(rTestText::sLive.load(), 0);
}

TEST_F(ResTest, requestFlagsSetQualityAndAttributes) {
    struct Case {
        u32 flags;
        u32 quality;
        u32 attr;
    };
    const Case cases[] = {
        {sResource::RequestLoad, 2, cResource::AttrNative},
        {sResource::RequestLoad | sResource::RequestQuality0, 0, cResource::AttrNative},
        {sResource::RequestLoad | sResource::RequestQuality1 | sResource::RequestQuality0, 1,
         cResource::AttrNative},
        {sResource::RequestLoad | sResource::RequestQuality3 | sResource::RequestQuality1, 3,
         cResource::AttrNative},
        {sResource::RequestLoad | sResource::RequestQuality4 | sResource::RequestQuality3, 4,
         cResource::AttrNative},
        {sResource::RequestLoad | sResource::RequestStreamed, 2,
         cResource::AttrNative | cResource::AttrStreamed},
    };
    writeFile("q", "ttx", textFile("q"));
    makeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        cResource* resource = mpManager->getResource(&rTestText::sClassRecord, "q", c.flags);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->getQuality(), c.quality);
        EXPECT_EQ(resource->getAttr(), c.attr);
        resource->release();
    }
}

TEST_F(ResTest, findOnlyReturnsNullQuietlyAndCreatesNothing) {
    makeManager();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(mpManager->getResource(&rTestText::sClassRecord, "absent", sResource::RequestFindOnly),
              nullptr);
    EXPECT_EQ(mpManager->getResource(&rTestText::sClassRecord, "absent",
                                     sResource::RequestFindOnly | sResource::RequestLoad),
              nullptr);
    EXPECT_EQ(mpManager->getResource(&rTestText::sClassRecord, "absent", 0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(rTestText::sLive.load(), 0);
}

TEST_F(ResTest, hasFileLooksInTheClassesFolderWithItsExtensionAndOpensNothing) {
    writeFile("sub\\Here", "ttx", textFile("here"));
    writeFile("Source", "gate", "", false);
    writeFile("Wrong", "gate", "");
    makeManager();
    struct Case {
        const ZeClassInfo* record;
        const char* name;
        bool exists;
    };
    const Case cases[] = {
        {&rTestText::sClassRecord, "sub\\Here", true},    {&rTestText::sClassRecord, "SUB\\HERE", true},
        {&rTestText::sClassRecord, "sub\\Absent", false}, {&rTestGate::sClassRecord, "Source", true},
        {&rTestGate::sClassRecord, "Wrong", false},  // the native folder is not this class's
        {&cResource::sClassRecord, "sub\\Here", false},   {nullptr, "sub\\Here", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mpManager->hasFile(c.record, c.name, sResource::RequestLoad), c.exists);
    }
    EXPECT_EQ(mpManager->getResource(&rTestText::sClassRecord, "sub\\Here", sResource::RequestFindOnly),
              nullptr);
    EXPECT_TRUE(loadLog().empty());
    EXPECT_EQ(rTestText::sLive.load(), 0);
}

TEST_F(ResTest, aKeyWhoseProbeSlotsAreAllTakenGivesResourcesThatAreUsedButNotFoundAgain) {
    writeFile("crowded", "ttx", textFile("c"));
    makeManager();
    // Every probe bucket of the key filled by resources whose first bucket it is.
    const u64 key = sResource::makeKey(&rTestText::sClassRecord, "crowded");
    std::map<u32, u32> room;  // probe bucket -> slots still free
    for (u32 shift = 0; shift < sResource::kProbeNum; ++shift)
        room[u32(key >> shift) & (sResource::kBucketNum - 1)] = sResource::kBucketSlotNum;
    std::set<u32> hashes = {u32(key)};
    std::vector<cResource*> fillers;
    for (u32 i = 0; !room.empty(); ++i) {
        std::string name = "k";
        name += std::to_string(i);
        const u32 hash = sResource::hashName(name.c_str());
        const auto bucket = room.find(hash & (sResource::kBucketNum - 1));
        if (bucket == room.end() || !hashes.insert(hash).second)
            continue;
        fillers.push_back(mpManager->createFromEntry(&rTestText::sClassRecord, name.c_str(), 0, 2));
        ASSERT_NE(fillers.back(), nullptr) << name;
        if (--bucket->second == 0)
            room.erase(bucket);
    }

    testing::internal::CaptureStdout();
    const s32 fillerNum = s32(fillers.size());
    // Each request makes its own copy: nothing finds the earlier one.
    cResource* entry = mpManager->createFromEntry(&rTestText::sClassRecord, "crowded", 0, 2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getRefCount(), 1);
    cResource* loaded = mpManager->getResource(&rTestText::sClassRecord, "crowded", sResource::RequestLoad);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, entry);
    EXPECT_TRUE(loaded->isLoaded());
    EXPECT_EQ(loaded->getRefCount(), 1);
    cResource* queued = mpManager->getResource(&rTestText::sClassRecord, "crowded", sResource::RequestQueue);
    ASSERT_NE(queued, nullptr);
    EXPECT_NE(queued, loaded);
    waitIdle();
    EXPECT_TRUE(queued->isLoaded());
    EXPECT_EQ(queued->getRefCount(), 1);
    EXPECT_EQ(mpManager->getResourceById(key), nullptr);
    EXPECT_EQ(mpManager->getResource(&rTestText::sClassRecord, "crowded", sResource::RequestFindOnly),
              nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("crowded"), std::string::npos);
    EXPECT_EQ(rTestText::sLive.load(), fillerNum + 3);
    // Released, they go without touching the fillers' slots.
    for (cResource* copy : {entry, loaded, queued})
        copy->release();
    EXPECT_EQ(rTestText::sLive.load(), fillerNum);
    for (cResource* filler : fillers)
        EXPECT_EQ(mpManager->getResourceById(filler->getID()), filler);

    fillers.back()->release();
    fillers.back()->release();
    fillers.pop_back();
    cResource* admitted = mpManager->getResource(&rTestText::sClassRecord, "crowded", sResource::RequestLoad);
    ASSERT_NE(admitted, nullptr);
    EXPECT_EQ(mpManager->getResourceById(key), admitted);
    admitted->release();
    admitted->release();
    for (cResource* filler : fillers) {
        filler->release();
        filler->release();
    }
}

TEST_F(ResTest, namesKeepSixtyThreeCharacters) {
    makeManager();
    const std::string name63(63, 'n');
    rTestText resource;
    resource.setPath(name63.c_str());
    EXPECT_EQ(std::string(resource.getPath()), name63);
    resource.setPath((name63 + "xyz").c_str());
    EXPECT_EQ(std::string(resource.getPath()), name63);
}

TEST_F(ResTest, badFilesAndFailingClassesGiveNullAndLeaveNothingBehind) {
    writeFile("empty", "ttx", "");
    writeFile("short", "ttx", std::string("TTX\0\x09", 5));
    writeFile("long", "ttx", textFile("abc").substr(0, 10));
    writeFile("fails", "ttx", textFile("fine"));
    makeManager();
    const struct {
        const ZeClassInfo* record;
        const char* name;
    } cases[] = {{&rTestText::sClassRecord, "empty"},
                 {&rTestText::sClassRecord, "short"},
                 {&rTestText::sClassRecord, "long"},
                 {&rTestFail::sClassRecord, "fails"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mpManager->getResource(c.record, c.name, sResource::RequestLoad), nullptr);
        EXPECT_EQ(mpManager->getResource(c.record, c.name, sResource::RequestFindOnly), nullptr);
    }
    EXPECT_EQ(rTestText::sLive.load(), 0);
}

TEST_F(ResTest, missingRequiredFileEndsTheProgramWithItsPath) {
    makeManager();
    // At once on the calling thread, and on the loader thread.
    for (const u32 flags : {u32(sResource::RequestLoad), u32(sResource::RequestQueue)}) {
        SCOPED_TRACE(flags);
        EXPECT_EXIT(
            {
                zeSetMessageHandler(kZeFatalHandler, fatalToStderr, 0);
                mpManager->getResource(&rTestText::sClassRecord, "sub\\missing", flags);
                waitIdle();
            },
            testing::ExitedWithCode(1),
            "ERR0A : Failed to open file .*restest9?\\\\nativePC\\\\sub\\\\missing\\.ttx\n");
    }
}

TEST_F(ResTest, theCreateFlagMakesACreatableResourceWhoseFileIsMissing) {
    makeManager();
    writeFile("sub\\present", "ttx", textFile("on disk"));
    rTestMade::sCreated = 0;
    const u32 flags = sResource::RequestLoad | sResource::RequestCreate;
    auto* made =
        static_cast<rTestMade*>(mpManager->getResource(&rTestMade::sClassRecord, "sub\\gone", flags));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isLoaded());
    EXPECT_EQ(made->text(), "");
    EXPECT_EQ(rTestMade::sCreated, 1);
    EXPECT_EQ(mpManager->getResource(&rTestMade::sClassRecord, "sub\\gone", flags), made);
    EXPECT_EQ(rTestMade::sCreated, 1);
    auto* present =
        static_cast<rTestMade*>(mpManager->getResource(&rTestMade::sClassRecord, "sub\\present", flags));
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present->text(), "on disk");
    EXPECT_EQ(rTestMade::sCreated, 1);
    for (cResource* resource :
         {static_cast<cResource*>(made), static_cast<cResource*>(made), static_cast<cResource*>(present)})
        mpManager->release(resource);
    EXPECT_EQ(rTestText::sLive.load(), 0);

    // Otherwise the missing-file rule holds: without the flag, for a class that cannot be created,
    // and when `create` answers false.
    const struct {
        const ZeClassInfo* record;
        u32 flags;
        bool creates;
    } cases[] = {{&rTestMade::sClassRecord, sResource::RequestLoad, true},
                 {&rTestText::sClassRecord, flags, true},
                 {&rTestMade::sClassRecord, flags, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EXIT(
            {
                zeSetMessageHandler(kZeFatalHandler, fatalToStderr, 0);
                rTestMade::sCreates = c.creates;
                mpManager->getResource(c.record, "sub\\gone", c.flags);
            },
            testing::ExitedWithCode(1), "ERR0A : Failed to open file .*sub\\\\gone\\.ttx\n");
    }
}

TEST_F(ResTest, typeRecordsListEveryResourceClassWithItsExtension) {
    makeManager();
    ASSERT_GE(mpManager->getTypeInfoNum(), 5u);
    EXPECT_STREQ(mpManager->getTypeInfo(0).getName(), "cResource");
    EXPECT_STREQ(mpManager->getTypeInfo(0).getExtension(), "");
    bool seenText = false;
    for (u32 i = 0; i < mpManager->getTypeInfoNum(); ++i) {
        const sResource::TypeInfo& info = mpManager->getTypeInfo(i);
        if (std::string(info.getName()) != "rTestText")
            continue;
        seenText = true;
        EXPECT_STREQ(info.getExtension(), "ttx");
        EXPECT_EQ(info.mAttr, cResource::AttrNative);
        EXPECT_STREQ(info.getSuperName(), "cResource");
        EXPECT_EQ(info.getObjectSize(), sizeof(rTestText));
    }
    EXPECT_TRUE(seenText);
    EXPECT_EQ(rTestText::sLive.load(), 0);
}

TEST_F(ResTest, qualityPropertyReplacesOnlyTheThreeBits) {
    rTestText resource;
    ZePropertyList list;
    resource.registerProperties(list);
    ZeProperty* quality = list.find("mQuality");
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->getFlags(), 0x91);
    quality->setU32(5);
    EXPECT_EQ(resource.getQuality(), 5u);
    quality->setU32(9);
    EXPECT_EQ(resource.getQuality(), 1u);
    ZeProperty* path = list.find("mPath");
    ASSERT_NE(path, nullptr);
    resource.setPath("kept");
    path->setText(ZeText("other"));
    EXPECT_STREQ(resource.getPath(), "kept");
}

TEST_F(ResTest, resourcePropertiesWriteClassAndPathAndReadThroughTheManager) {
    writeFile("ref", "ttx", textFile("r"));
    makeManager();
    ZePropertyCustomType* handler = ZeProperty::findCustomType("resource");
    ASSERT_NE(handler, nullptr);

    TestHolder holder;
    ZeProperty field;
    field.initCustom(&holder, "mpField", "resource", &holder.mpField, 0, 0);
    ZeProperty accessor;
    accessor.initCustomAccessor(&holder, "mpHeld", "resource", holderGet, holderSet, 0, nullptr, nullptr);

    ZeXmlAttribute pairs[4];
    ASSERT_EQ(handler->writeValue(field, pairs, 4), 2u);
    EXPECT_STREQ(pairs[0].mpName, "rtype");
    EXPECT_STREQ(pairs[0].mpValue, "null");
    EXPECT_STREQ(pairs[1].mpName, "path");
    EXPECT_STREQ(pairs[1].mpValue, "");

    const ZeXmlAttribute read[] = {{"rtype", "rTestText"}, {"path", "ref"}};
    handler->readValue(field, read, 2);
    handler->readValue(accessor, read, 2);
    ASSERT_NE(holder.mpField, nullptr);
    EXPECT_EQ(holder.mpField, holder.mpHeld);
    EXPECT_EQ(holder.mpField->getRefCount(), 2);
    ASSERT_EQ(handler->writeValue(field, pairs, 4), 2u);
    EXPECT_STREQ(pairs[0].mpValue, "rTestText");
    EXPECT_STREQ(pairs[1].mpValue, "ref");

    // Reading again gives the old reference back first; an unknown class stores null.
    handler->readValue(field, read, 2);
    EXPECT_EQ(holder.mpHeld->getRefCount(), 2);
    const ZeXmlAttribute unknown[] = {{"rtype", "rNoSuchClass"}, {"path", "ref"}};
    handler->readValue(field, unknown, 2);
    EXPECT_EQ(holder.mpField, nullptr);
    EXPECT_EQ(holder.mpHeld->getRefCount(), 1);
    holder.set(nullptr);
}

TEST_F(ResTest, objectFilesCarryResourceFieldsByClassAndPath) {
    writeFile("sub\\ref", "ttx", textFile("r"));
    makeManager();
    ResHolder holder;
    holder.mpField = mpManager->getResource(&rTestText::sClassRecord, "sub\\ref", sResource::RequestLoad);
    ASSERT_NE(holder.mpField, nullptr);

    ZeMemoryStream xml;
    ZeSerializer serializer;
    ASSERT_TRUE(serializer.saveXml(xml, "Doc", &holder)) << serializer.getError();
    const std::string text = streamText(xml);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("ctype=\"resource\" rtype=\"rTestText\" path=\"sub\\ref\""), std::string::npos)
        << text;
    ZeMemoryStream binary;
    ASSERT_TRUE(serializer.saveBinary(binary, 1, &holder)) << serializer.getError();

    for (const bool isXml : {true, false}) {
        SCOPED_TRACE(isXml);
        ResHolder copy;
        std::string bytes = isXml ? text : streamText(binary);
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        ZeObject* loaded =
            isXml ? serializer.loadXml(stream, "Doc", &copy) : serializer.loadBinary(stream, 1, &copy);
        ASSERT_EQ(loaded, &copy) << serializer.getError();
        EXPECT_EQ(copy.mpField, holder.mpField);
        EXPECT_EQ(holder.mpField->getRefCount(), 2);
    }
    EXPECT_EQ(holder.mpField->getRefCount(), 1);
}

TEST_F(ResTest, saveRemoteWritesTheRemoteInformationBesideTheFolders) {
    makeManager();
    mpManager->getRemoteInfo().mPCName.assign("builder");
    mpManager->getRemoteInfo().mFolderName.assign("D:\\share");
    ZePropertyList list;
    mpManager->registerProperties(list);
    ZeProperty* action = list.find("SaveRemote");
    ASSERT_NE(action, nullptr);
    action->callEvent();

    ZeFile file((mRoot + "\\remote.xml").c_str(), ZeFile::ModeRead);
    ZeFileStream stream(&file);
    sResource::RemoteInfo read;
    ZeSerializer serializer;
    EXPECT_EQ(serializer.loadXml(stream, "RemoteInfo", &read), &read) << serializer.getError();
    EXPECT_STREQ(read.mPCName.c_str(), "builder");
    EXPECT_STREQ(read.mFolderName.c_str(), "D:\\share");
}

TEST_F(ResTest, archiveEntriesAreCreatedOnceAndLoadedFromTheirStream) {
    makeManager();
    std::string good = textFile("entry");
    ZeMemoryStream goodStream(good.data(), u32(good.size()), ZeMemoryStream::AccessRead);
    cResource* loaded = mpManager->loadFromEntry(&rTestText::sClassRecord, goodStream, "arc\\one", 3);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getState(), cResource::StateLoaded);
    EXPECT_EQ(loaded->getAttr(), cResource::AttrNative | cResource::AttrArchive);
    EXPECT_EQ(loaded->getSize(), u32(good.size()));
    EXPECT_EQ(loaded->getQuality(), 3u);
    EXPECT_EQ(static_cast<rTestText*>(loaded)->text(), "entry");

    // Registered already: returned as it is, not read again.
    goodStream.seek(0, ZeStream::OriginBegin);
    EXPECT_EQ(mpManager->loadFromEntry(&rTestText::sClassRecord, goodStream, "ARC\\ONE", 2), loaded);
    EXPECT_EQ(mpManager->createFromEntry(&rTestText::sClassRecord, "arc\\one", 99, 2), loaded);
    EXPECT_EQ(loaded->getRefCount(), 3);
    EXPECT_EQ(rTestText::sLoads.load(), 1);

    cResource* created = mpManager->createFromEntry(&rTestText::sClassRecord, "arc\\two", 1234, 1);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getState(), 0);
    EXPECT_EQ(created->getSize(), 1234u);
    EXPECT_EQ(created->getAttr(), cResource::AttrNative | cResource::AttrArchive);

    std::string bad = good.substr(0, 6);
    ZeMemoryStream badStream(bad.data(), u32(bad.size()), ZeMemoryStream::AccessRead);
    EXPECT_EQ(mpManager->loadFromEntry(&rTestText::sClassRecord, badStream, "arc\\bad", 2), nullptr);
    ZeMemoryStream emptyStream(bad.data(), 0, ZeMemoryStream::AccessRead);
    EXPECT_EQ(mpManager->loadFromEntry(&rTestText::sClassRecord, emptyStream, "arc\\empty", 2), nullptr);
    EXPECT_EQ(mpManager->getResource(&rTestText::sClassRecord, "arc\\bad", sResource::RequestFindOnly),
              nullptr);

    for (u32 i = 0; i < 3; ++i)
        loaded->release();
    created->release();
}

TEST_F(ResTest, buildArchivesLoadsTheArchiveOfEveryListFileUnderTheResourceFolder) {
    ZeFile::createDirectory((mRoot + "\\resource\\stage\\").c_str());
    ZeFile::createDirectory((mRoot + "\\resource\\.hidden\\").c_str());
    ZeFile::createDirectory((mRoot + "\\nativePC\\stage\\").c_str());
    writeFile("stage\\s101.arc", "xml", "<list/>", false);
    writeFile("stage\\notes", "xml", "<notes/>", false);
    writeFile("top.ARC", "XML", "<list/>", false);
    writeFile(".hidden\\x.arc", "xml", "<list/>", false);
    for (const char* name : {"stage\\s101", "top"}) {
        const std::string text = textFile(std::string(name) + " entry");
        rArchiveWriter writer;
        ASSERT_TRUE(writer.add(&rTestText::sClassRecord, (std::string(name) + "_entry").c_str(), text.data(),
                               u32(text.size())));
        ZeMemoryStream packed;
        ASSERT_TRUE(writer.write(packed));
        writeFile(name, "arc", streamText(packed));
    }
    makeManager();
    ZePropertyList list;
    mpManager->registerProperties(list);
    ZeProperty* action = list.find("Build Archive");
    ASSERT_NE(action, nullptr);
    action->callEvent();
    EXPECT_TRUE(mpManager->isBuildComplete());
    EXPECT_EQ(loadLog(), (std::vector<std::string>{"top_entry", "stage\\s101_entry"}));
}
