#include "rCollada.h"
#include "ColladaTestSupport.h"
#include "ZeColladaScene.h"
#include "ZeProperty.h"
#include "ZeTestFolder.h"
#include "ZeTestStream.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

/// A resource manager over a scratch data folder; "dae" files lie in its resource folder.
class ColladaResourceTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(mFolder.path() / "resource");
        std::filesystem::create_directories(mFolder.path() / "nativePC");
        mpManager = new sResource;
        mpManager->setRootDirectory(mFolder.path().string().c_str());
    }
    void TearDown() override {
        delete mpManager;
        std::filesystem::current_path(mStart);
    }

    void writeDae(const std::string& name, const std::string& text) {
        std::ofstream(mFolder.path() / "resource" / (name + ".dae"), std::ios::binary) << text;
    }
    rCollada* get(const std::string& name) {
        return static_cast<rCollada*>(
            mpManager->getResource(&rCollada::sClassRecord, name.c_str(), sResource::RequestLoad));
    }

    std::filesystem::path mStart = std::filesystem::current_path();
    ZeTestFolder mFolder;
    sResource* mpManager = nullptr;
};

TEST_F(ColladaResourceTest, anEmptyRootLoadsIntoTheRootAlone) {
    writeDae("empty", "<COLLADA xmlns=\"x\" version=\"1.1.0\"/>");
    rCollada* resource = get("empty");
    ASSERT_NE(resource, nullptr);
    EXPECT_TRUE(resource->isLoaded());
    EXPECT_STREQ(resource->getExtension(), "dae");
    EXPECT_EQ(resource->getAttr(), 2u);
    EXPECT_EQ(resource->getCollada().getRoot().getFirstChild(), nullptr);
    EXPECT_STREQ(resource->getCollada().getRoot().getXmlns().c_str(), "x");
    ZeTestStream native;
    EXPECT_FALSE(resource->saveNative(native));
    EXPECT_FALSE(resource->create());
    resource->release();
}

TEST_F(ColladaResourceTest, aDocumentOfAnotherVersionSaysItsLibrariesWereNotRead) {
    struct Case {
        const char* mName;
        const char* mVersion;  // null: no attribute, and the root keeps its "1.1.0"
        bool mMessage;
    } const cases[] = {
        {"current", "1.1.0", false}, {"later", "1.4.1", true}, {"unversioned", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const std::string version = c.mVersion ? std::string(" version=\"") + c.mVersion + "\"" : "";
        writeDae(c.mName,
                 "<COLLADA xmlns=\"x\"" + version +
                     "><asset/><library_geometries><geometry id=\"g\"/></library_geometries></COLLADA>");
        testing::internal::CaptureStdout();
        rCollada* resource = get(c.mName);
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_NE(resource, nullptr);
        EXPECT_TRUE(resource->isLoaded());
        EXPECT_NE(resource->getCollada().getRoot().getAsset(), nullptr);
        const std::string message = std::string(c.mName) + ".dae: COLLADA version \"" +
                                    (c.mVersion ? c.mVersion : "") +
                                    "\", not 1.1.0: its libraries were not read";
        EXPECT_EQ(output.find(message) != std::string::npos, c.mMessage) << output;
        resource->release();
    }
}

TEST_F(ColladaResourceTest, aSavedResourceLoadsAgainIntoTheSameTree) {
    writeDae("scene", kColladaEveryClass);
    rCollada* resource = get("scene");
    ASSERT_NE(resource, nullptr);
    ZeTestStream saved;
    EXPECT_TRUE(resource->save(saved));
    writeDae("again", saved.mBytes);
    rCollada* again = get("again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(colladaDump(again->getCollada().getRoot()), colladaDump(resource->getCollada().getRoot()));
    again->release();
    resource->release();
}

TEST_F(ColladaResourceTest, releasingTheLastReferenceFreesTheTree) {
    writeDae("scene", kColladaEveryClass);
    const u32 before = colladaStaticUsed();
    rCollada* resource = get("scene");
    ASSERT_NE(resource, nullptr);
    EXPECT_GT(colladaStaticUsed(), before);
    resource->addRef();
    resource->release();
    EXPECT_NE(resource->getCollada().getRoot().getFirstChild(), nullptr);
    resource->release();
    EXPECT_EQ(colladaStaticUsed(), before);
}

TEST_F(ColladaResourceTest, theTreeIsReachedThroughTheProperties) {
    writeDae("scene", kColladaEveryClass);
    rCollada* resource = get("scene");
    ASSERT_NE(resource, nullptr);
    ZePropertyList resourceList;
    resource->registerProperties(resourceList);
    ASSERT_NE(resourceList.find("mPath"), nullptr);
    ZeProperty* collada = resourceList.findTyped("mCollada", ZeProperty::TypeClass);
    ASSERT_NE(collada, nullptr);
    ZePropertyList documentList;
    collada->getObject()->registerProperties(documentList);
    ZeProperty* root = documentList.findTyped("mRoot", ZeProperty::TypeClass);
    ASSERT_NE(root, nullptr);
    ZePropertyList rootList;
    root->getObject()->registerProperties(rootList);
    EXPECT_STREQ(rootList.find("mVersion")->getText(), "1.1.0");
    ZeProperty* asset = rootList.findTyped("Asset", ZeProperty::TypeClassRef);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->getObject(), resource->getCollada().getRoot().getAsset());
    ZeProperty* geometry = rootList.findTyped("Geometry", ZeProperty::TypeClassRef);
    ASSERT_NE(geometry, nullptr);
    ZePropertyList libraryList;
    geometry->getObject()->registerProperties(libraryList);
    ASSERT_NE(libraryList.find("mType"), nullptr);
    EXPECT_EQ(libraryList.find("mType")->getInteger(), s32(ZeCollada::COLLADA::LibraryGeometry));
    ZeProperty* elements = libraryList.find("Element");
    ASSERT_EQ(elements->getCount(), 1u);
    elements->setIndex(0);
    EXPECT_STREQ(elements->getObject()->getClassInfo()->getName(), "ZeCollada::Geometry");
    resource->release();
}

}  // namespace
