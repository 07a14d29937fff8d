/*
 * Checks the lobby's preview, globe and celebration models over real unit frames. A test first
 * writes the model, motion and effect files it needs, then creates the object and runs enough
 * frames for the unit to become alive before its position, parts and attributes are read. Units
 * left on the two cleared lines are freed in TearDown, so the raw model pointers in the tests own
 * nothing.
 */
#include "OmTestRig.h"
#include "sInfoManager.h"
#include "uHm60.h"
#include "uIdNetLobby01.h"
#include "uIdNetLobby02.h"
#include "uWp01.h"

namespace {

constexpr u32 kPreviewLine = 13;

}  // namespace

class SelectPreviewTest : public OmTestRig {
protected:
    // Empties the lines before the rig's own teardown, since the loop works through
    // sUnit::spInstance. Each unit is unlinked before it is deleted, and getTop() is asked again
    // every time, until it gives null for an empty line.
    void TearDown() override {
        for (u32 line : {kPreviewLine, 14u}) {
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
                sUnit::spInstance->removeUnit(unit);
                delete unit;
            }
        }
        OmTestRig::TearDown();
    }
    // The unit line holds the preview from here on and TearDown deletes it from there; callers
    // only look through the returned pointer.
    uIdNetLobby02::uSelectModel* place(u32 modelNo) {
        auto* preview = new uIdNetLobby02::uSelectModel(modelNo);
        preview->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kPreviewLine, preview));
        return preview;
    }
};

TEST_F(SelectPreviewTest, aPreviewStandsInPlaceTurnedWithTheHumanClassesWeaponJoints) {
    writeModel("model\\hm\\hm60\\hm60");
    writeMotion("motion\\hm\\hm60\\hm60_00");
    // The folder is the model number in hexadecimal: 96 is 0x60, hence hm60. The unit code carries
    // the same byte: 0x01000000 + (0x60 << 16) = 0x01600000.
    uIdNetLobby02::uSelectModel* preview = place(96);
    EXPECT_EQ(preview->mpWepJointTable, uHm60::kData.mpJoints);
    EXPECT_EQ(preview->getUnitCode(), 0x01600000u);
    frame(2);
    ASSERT_EQ(preview->getState(), u32(cUnit::StateAlive));
    EXPECT_EQ(preview->getPos(), ZeVector3(-390.0f, -95.0f, 3.0f));
    EXPECT_EQ(preview->getDirAngle(), 1152);
    preview->setVisible(true);
    frame();
    EXPECT_NE(preview->getAttr() & cUnit::AttrTrans, 0u);
    EXPECT_EQ(preview->mIsHidden, 0);
    preview->setVisible(false);
    frame();
    EXPECT_EQ(preview->getAttr() & cUnit::AttrTrans, 0u);
    EXPECT_EQ(preview->mIsHidden, 1);
}

TEST_F(SelectPreviewTest, theModel102PreviewLoadsFromTheFolderOf74AndTakesTheFirstClassesJoints) {
    // 102 is 0x66, yet only hm74 is written, so the preview can become alive only through the
    // exception for this number. Its motion and joints are those of hm60.
    writeModel("model\\hm\\hm74\\hm74");
    writeMotion("motion\\hm\\hm60\\hm60_00");
    uIdNetLobby02::uSelectModel* preview = place(102);
    EXPECT_EQ(preview->mpWepJointTable, uHm60::kData.mpJoints);
    frame(2);
    EXPECT_EQ(preview->getState(), u32(cUnit::StateAlive));
}

TEST_F(SelectPreviewTest, aPreviewWithoutItsMotionListEnds) {
    writeModel("model\\hm\\hm62\\hm62");
    // 98 is 0x62, so the model is there and the missing motion list is what keeps the unit from
    // staying alive.
    uIdNetLobby02::uSelectModel* preview = place(98);
    frame();
    EXPECT_NE(preview->getState(), u32(cUnit::StateAlive));
}

TEST_F(SelectPreviewTest, theGlobeRestsWithTheMeshGroupOfItsLevelAndShowsOnlyWithTheBackdrop) {
    writeModel("model\\om\\omc705\\omc705");
    writeModel("model\\om\\omc707\\omc707");
    writeMotion("motion\\om\\omc707\\omc707");
    writeEffects({0x6000069, 0x2000054, 0x6000070, 0x600006f, 0x5000156, 0x5000157, 0x5000158});
    auto backdrop = std::make_unique<uIdNetLobby01>();
    uIdNetLobby01::uLobbyModel* globe = backdrop->getGlobe();
    ASSERT_NE(globe, nullptr);
    EXPECT_EQ(backdrop->mGlobeLevel, 2u) << "no matches";
    frame(3);
    ASSERT_EQ(globe->getState(), u32(cUnit::StateAlive));
    EXPECT_EQ(globe->getPos(), ZeVector3(1000.0f, 0.0f, -100.0f));
    EXPECT_TRUE(globe->isPartsDisp(0));
    EXPECT_FALSE(globe->isPartsDisp(1));
    // Level 2 shows group 3, one above its own number, together with group 0.
    EXPECT_TRUE(globe->isPartsDisp(3)) << "the group of level 2";
    EXPECT_EQ(globe->getAttr() & cUnit::AttrTrans, 0u) << "hidden while the backdrop is";
    backdrop->mIsVisible = true;
    frame();
    EXPECT_NE(globe->getAttr() & cUnit::AttrTrans, 0u);
    // The globe is still read after its backdrop is destroyed: it lives on as a unit, and its
    // owner pointer has to be null by then or it would dangle.
    backdrop.reset();
    frame(2);
    EXPECT_EQ(globe->mpOwner, nullptr) << "the globe forgot its backdrop";
}

TEST_F(SelectPreviewTest, celebrationModelsStandAtTheCentreTurnedHalfway) {
    writeModel("model\\om\\omc705\\omc705");
    writeModel("model\\om\\omc707\\omc707");
    writeMotion("motion\\om\\omc707\\omc707");
    writeEffects({0x6000069, 0x2000054, 0x6000070, 0x600006f, 0x5000156, 0x5000157, 0x5000158});
    // The counter is read while the backdrop is constructed, so it is set just before and cleared
    // right after, which also keeps the 100 out of later tests.
    sInfoManager::spInstance->mGame.mNetResultCounter[1] = 100;
    auto backdrop = std::make_unique<uIdNetLobby01>();
    sInfoManager::spInstance->mGame.mNetResultCounter[1] = 0;
    ASSERT_EQ(backdrop->mModelNum, 2u);
    uIdNetLobby01::uLobbyModel* models[2] = {backdrop->mpModel[0], backdrop->mpModel[1]};
    backdrop->mIsVisible = true;
    frame(3);
    for (uIdNetLobby01::uLobbyModel* model : models) {
        ASSERT_EQ(model->getState(), u32(cUnit::StateAlive));
        EXPECT_EQ(model->getPos(), ZeVector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(model->getDirAngle(), 2046);
        EXPECT_NE(model->getAttr() & cUnit::AttrTrans, 0u);
    }
    EXPECT_EQ(models[1]->mSubKind, 1);
    backdrop.reset();
}
