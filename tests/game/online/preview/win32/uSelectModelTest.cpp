/*
 * Places a lobby character preview on a unit line, runs frames and checks its state, position,
 * weapon joints and visibility. Each test first writes the model and motion files it wants found,
 * then places the preview, since loading happens in the frames that follow. The fixture removes
 * and deletes the leftover units afterwards.
 */
#include "OmTestRig.h"
#include "uHm60.h"
#include "uIdNetLobby02.h"
#include "uWp01.h"

namespace {

constexpr u32 kPreviewLine = 13;

class SelectPreviewTest : public OmTestRig {
protected:
    // The units are deleted before the rig shuts down, while the unit manager still exists. Taking
    // the top unit until none is left avoids walking a list that is being changed.
    void TearDown() override {
        for (u32 line : {kPreviewLine, 14u}) {
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
                sUnit::spInstance->removeUnit(unit);
                delete unit;
            }
        }
        OmTestRig::TearDown();
    }
    uIdNetLobby02::uSelectModel* place(u32 modelNo) {
        auto* preview = new uIdNetLobby02::uSelectModel(modelNo);
        preview->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kPreviewLine, preview));
        return preview;
    }
};

}  // namespace

TEST_F(SelectPreviewTest, aPreviewStandsInPlaceTurnedWithTheHumanClassesWeaponJoints) {
    writeModel("model\\hm\\hm60\\hm60");
    writeMotion("motion\\hm\\hm60\\hm60_00");
    uIdNetLobby02::uSelectModel* preview = place(96);
    EXPECT_EQ(preview->mpWepJointTable, uHm60::kData.mpJoints);
    // The model number sits in the code's third and fourth hex digits: 96 is 0x60.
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
    // 96 loads from folder 60 and 98 from 62, but 102 from 74, not 66.
    writeModel("model\\hm\\hm74\\hm74");
    writeMotion("motion\\hm\\hm60\\hm60_00");
    uIdNetLobby02::uSelectModel* preview = place(102);
    EXPECT_EQ(preview->mpWepJointTable, uHm60::kData.mpJoints);
    frame(2);
    EXPECT_EQ(preview->getState(), u32(cUnit::StateAlive));
}

TEST_F(SelectPreviewTest, aPreviewWithoutItsMotionListEnds) {
    // Only the model is written, so the preview cannot come alive.
    writeModel("model\\hm\\hm62\\hm62");
    uIdNetLobby02::uSelectModel* preview = place(98);
    frame();
    EXPECT_NE(preview->getState(), u32(cUnit::StateAlive));
}
