/*
 * Checks the optional load: a resource with neither a file nor a registered entry gives null,
 * while one that has either is found. The function takes no manager argument, so an sResource must
 * exist before the first call.
 */
#include "ZeFile.h"
#include "ZeTestFolder.h"
#include "cResource.h"
#include "sResource.h"
#include "sVelderMain.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

/// Any file of this class loads; under the native folder.
class rOptionalTest : public cResource {
    ZE_CLASS(rOptionalTest, cResource)
public:
    // The native attribute places the file below "nativePC", where the test writes it.
    rOptionalTest() { mAttr = AttrNative; }
    const char* getExtension() const override { return "opt"; }
    bool load(ZeStream&) override { return true; }
};

}  // namespace

ZE_CLASS_DEFINE(rOptionalTest, cResource, Resource)

TEST(VelderLoadOptional, aMissingFileGivesNullWhileRegisteredResourcesAndPresentFilesAreFound) {
    // Declared first, so the folder outlasts the resource manager.
    ZeTestFolder folder;
    std::filesystem::create_directories(folder.path() / "nativePC" / "bgm");
    std::ofstream(folder.file("nativePC\\bgm\\present.opt")) << "x";
    auto* resources = new sResource;
    resources->setRootDirectory(folder.path().string().c_str());

    EXPECT_EQ(velderLoadOptional(&rOptionalTest::sClassRecord, "bgm\\absent", sResource::RequestLoad),
              nullptr);
    // The failed load must not leave an empty resource registered under that path.
    EXPECT_EQ(resources->getResource(&rOptionalTest::sClassRecord, "bgm\\absent", sResource::RequestFindOnly),
              nullptr);

    cResource* present =
        velderLoadOptional(&rOptionalTest::sClassRecord, "bgm\\present", sResource::RequestLoad);
    ASSERT_NE(present, nullptr);
    EXPECT_TRUE(present->isLoaded());

    // A resource that an archive brought has no file of its own and is still found.
    cResource* entry = resources->createFromEntry(&rOptionalTest::sClassRecord, "bgm\\packed", 0, 2);
    cResource* found =
        velderLoadOptional(&rOptionalTest::sClassRecord, "bgm\\packed", sResource::RequestLoad);
    EXPECT_EQ(found, entry);

    // The same object is released twice, once for its creation and once for the lookup, before the
    // manager is deleted.
    resources->release(found);
    resources->release(entry);
    resources->release(present);
    delete resources;
}
