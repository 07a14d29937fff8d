// Attaching models to model units in the Direct3D 9 program and the world update: joint-table slots reserved
// per joint group and freed again, no stream-out record, the previous-matrix countdown and the culling
// word's scale and rotation bits.
#include "ModelUnitTestSupport.h"

#include <cmath>

namespace {

/// Two joints in one group, one material, one primitive.
ModelDesc jointModel() {
    ModelDesc d;
    addJointPair(d, 2.0f);
    addPaletteAndPrimitive(d, sShader::hashName("tCvMaterialStandard"));
    // Leaves exactly one palette, because the tests count slots per palette: one palette gives one
    // slot, and the first test appends a copy to get two.
    d.mPalettes.resize(1);
    return d;
}

/// A unit of the model, alive and drawn, moved once.
void prepare(uModel& unit, rModel* model) {
    unit.setModel(model);
    unit.setState(cUnit::StateAlive);
    unit.updateLocalMatrix();
    unit.updateWorldMatrix();
}

}  // namespace

TEST_F(ModelUnitTest, attachingReservesJointSlotsPerGroupAndNullReleasesEverything) {
    ModelDesc d = jointModel();
    d.mPalettes.push_back(d.mPalettes[0]);  // a second group of the two joints
    rModel* model = loadModel("model\\pair", d);
    ASSERT_NE(model, nullptr);
    // Taken after the model is loaded and before the unit exists, so the differences below come
    // from the unit alone.
    const u32 blocks = objectBlocks();
    {
        uModel unit;
        unit.setModel(model);
        EXPECT_EQ(unit.getJointNum(), 2u);
        EXPECT_EQ(unit.getShaderSlotNum(), 2u);
        EXPECT_EQ(objectBlocks(), blocks + 2) << "one block of four joints per group";
        EXPECT_EQ(unit.getShaderSlot(0) >> 24, 1u);
        EXPECT_EQ(unit.getSOInfo(), nullptr) << "no stream-out record in this program";
        EXPECT_EQ(unit.getRenderInfo().mMotionBlurWait, 2u);
        // One reference from loadModel and one held by the attached unit. Detaching drops the
        // count to 1, and the last line of the test gives that one back.
        EXPECT_EQ(refCount<rModel>("model\\pair"), 2);

        unit.setModel(nullptr);
        EXPECT_EQ(unit.getModel(), nullptr);
        EXPECT_EQ(unit.getJointNum(), 0u);
        EXPECT_EQ(unit.getShaderSlotNum(), 0u);
        EXPECT_EQ(unit.getMaterialNum(), 0u);
        EXPECT_EQ(objectBlocks(), blocks);
        EXPECT_EQ(refCount<rModel>("model\\pair"), 1);
        // Covers the whole map, so no joint of the old model may survive detaching. ASSERT stops
        // at the first wrong entry instead of printing up to 256 failures.
        for (u32 j = 0; j < 256; ++j)
            ASSERT_EQ(unit.getJointMap()[j], uModel::kNoJoint) << j;
    }
    model->release();
}

TEST_F(ModelUnitTest, reattachingFreesAndReservesTheSlotsAgainAndRestartsTheCountdown) {
    rModel* model = loadModel("model\\pair", jointModel());
    ASSERT_NE(model, nullptr);
    uModel unit;
    prepare(unit, model);
    // Counted while the unit already holds its block, so an equal count after reattaching means
    // one block freed and one taken; a leak would show as blocks + 1.
    const u32 blocks = objectBlocks();
    // Zeroed so that the 2 expected below must come from setModel. The same pointer is passed
    // again, so an early return for an unchanged model would fail here.
    unit.getRenderInfo().mMotionBlurWait = 0;
    unit.setModel(model);
    EXPECT_EQ(objectBlocks(), blocks) << "the old slots are free before the new ones are taken";
    EXPECT_EQ(unit.getShaderSlotNum(), 1u);
    EXPECT_NE(unit.getShaderSlot(0), uModel::kNoSlot);
    EXPECT_EQ(unit.getRenderInfo().mMotionBlurWait, 2u);
    unit.setModel(nullptr);
    model->release();
}

TEST_F(ModelUnitTest, worldUpdatesMarkScaledAndRotatedUnits) {
    rModel* model = loadModel("model\\pair", jointModel());
    ASSERT_NE(model, nullptr);
    // The z scales 1.005 and 1.02 bracket the tolerance: the first still counts as unscaled. A
    // negative scale sets the rotated bit and not the scaled one, and the last row marks a unit as
    // scaled through a motion layer although its own scale is 1.
    struct Case {
        const char* mName;
        ZeVector3 mScale;
        f32 mTurn;  // about y, radians
        u16 mLayerAttr;
        bool mIsScaled, mIsRotated;
    } const cases[] = {
        {"plain", {1, 1, 1}, 0.0f, 0, false, false},
        {"z 1.02", {1, 1, 1.02f}, 0.0f, 0, true, false},
        {"z 1.005", {1, 1, 1.005f}, 0.0f, 0, false, false},
        {"positive scales", {2, 3, 0.5f}, 0.0f, 0, true, false},
        {"a mirroring scale", {-1, 1, 1}, 0.0f, 0, false, true},
        {"turned", {1, 1, 1}, 0.3f, 0, false, true},
        {"a layer that scales joints", {1, 1, 1}, 0.0f, uModel::Motion::AttrScale, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uModel unit;
        unit.setModel(model);
        unit.setState(cUnit::StateAlive);
        unit.setScale(c.mScale);
        // Half-angle form of a turn about y: 0.3 gives about (0, 0.149, 0, 0.989), and 0 gives the
        // identity.
        unit.setQuat(ZeQuaternion(0.0f, std::sin(c.mTurn / 2), 0.0f, std::cos(c.mTurn / 2)));
        // The level shares a word with the two flag bits. The world update must change the flags
        // and leave this 2 in the low byte, which is checked below.
        unit.getRenderInfo().setVFCullLevel(2);
        unit.getMotion(1).mAttr = c.mLayerAttr;
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        const u32 word = unit.getRenderInfo().mVFCullLevel;
        EXPECT_EQ((word & uModel::RenderInfo::CullScaled) != 0, c.mIsScaled);
        EXPECT_EQ((word & uModel::RenderInfo::CullRotated) != 0, c.mIsRotated);
        EXPECT_EQ(word & 0xFF, 2u);
        unit.setModel(nullptr);
    }
    model->release();
}

TEST_F(ModelUnitTest, aUnitNotDrawnInAWorldUpdateRestartsTheCountdown) {
    rModel* model = loadModel("model\\pair", jointModel());
    ASSERT_NE(model, nullptr);
    uModel unit;
    prepare(unit, model);
    struct Case {
        const char* mName;
        u32 mState;
        bool mIsTrans, mIsDrawEnabled;
        u32 mCountdown;
    } const cases[] = {
        {"drawn", cUnit::StateAlive, true, true, 0},
        {"draw flag clear", cUnit::StateAlive, false, true, 2},
        {"second draw flag clear", cUnit::StateAlive, true, false, 2},
        {"not yet alive", cUnit::StateCreated, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The unit is shared by all rows, so a 2 left by one row must not satisfy the next.
        // Starting from 0 also shows that a drawn unit stays at 0 and does not wrap below it.
        unit.getRenderInfo().mMotionBlurWait = 0;
        unit.setState(c.mState);
        unit.setTrans(c.mIsTrans);
        unit.setDrawEnable(c.mIsDrawEnabled);
        unit.updateWorldMatrix();
        EXPECT_EQ(unit.getRenderInfo().mMotionBlurWait, c.mCountdown);
    }
    unit.setModel(nullptr);
    model->release();
}
