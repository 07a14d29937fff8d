/*
 * Checks that the shader system holds the fur table found under the resource system's root folder,
 * and gives it up when deleted.
 */
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "rFurTable.h"
#include "sResource.h"
#include "sShader.h"

using FurTableRequest = RenderTest;

TEST_F(FurTableRequest, theShaderSystemHoldsTheDataFoldersFurTable) {
    share(640, 480);
    auto* resources = new sResource();
    resources->setRootDirectory(dataFolder().c_str());
    auto* shader = new sShader();
    auto* table = zeCast<rFurTable>(shader->getFurTable());
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->getPath(), "system\\furtable");
    EXPECT_EQ(table->getTables().getLength(), 0u);
    delete shader;
    // RequestFindOnly does not load, so null shows that no reference kept the table alive.
    EXPECT_EQ(
        resources->getResource(&rFurTable::sClassRecord, "system\\furtable", sResource::RequestFindOnly),
        nullptr);
    delete resources;
}
