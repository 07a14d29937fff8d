/*
 * Loads a model through a resource set and binds it to a physics unit and a plain one, checking
 * the class recorded in the set, the largest joint number and the reference counts. The model is
 * built in memory and written to disk first, so the set loads it by path.
 */
#include "ModelUnitTestSupport.h"
#include "cResMan.h"
#include "uHavokModel.h"

namespace {

constexpr u32 kTechnique = 0x1234ABCD;

/// Three joints numbered 0, 9 and 4 in array order.
ModelDesc numberedJoints() {
    ModelDesc d;
    // The largest number stands in the middle, so neither the last joint's number, 4, nor the
    // joint count, 3, can pass for the expected 9.
    const u8 numbers[] = {0, 9, 4};
    for (u32 j = 0; j < 3; ++j) {
        d.mJoints.push_back(modelJoint(numbers[j], j ? 0 : 0xFF, 0xFF, {0.0f, f32(j), 0.0f}, 1.0f, 1.0f));
        d.mLocal.push_back(ZeMatrix::identity());
        d.mInverse.push_back(ZeMatrix::identity());
        // Maps number to array index: 9 gives 1 and 4 gives 2.
        d.mJointMap[numbers[j]] = u8(j);
    }
    addPaletteAndPrimitive(d, kTechnique);
    return d;
}

}  // namespace

class ResManModelTest : public ModelUnitTest {
protected:
    void TearDown() override {
        ModelUnitTest::TearDown();
        // The game's main object of later tests makes a renderer while a main window is set.
        sApp::spMainWindow = nullptr;
    }
};

TEST_F(ResManModelTest, applyModelBindsTheSetsModelAndGivesPhysicsModelsTheirLargestJointNumber) {
    writeFile("model\\numbered", "mod", buildModel(numberedJoints()));
    cResMan set;
    uHavokModel physics;
    EXPECT_FALSE(set.applyModel(&physics)) << "no item";
    ASSERT_TRUE(set.create(0));
    EXPECT_FALSE(set.applyModel(&physics)) << "no model in the set";
    ASSERT_TRUE(set.setModel("model\\numbered"));
    rModel* model = set.getItem()->mpModel;
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(set.applyModel(nullptr));

    ASSERT_TRUE(set.applyModel(&physics));
    EXPECT_EQ(physics.getModel(), model);
    EXPECT_EQ(physics.mJointNoMax, 9u);
    EXPECT_EQ(set.getItem()->mpUnitClass, &uHavokModel::sClassRecord);
    uModel plain;
    ASSERT_TRUE(set.applyModel(&plain)) << "any model unit takes the model";
    EXPECT_EQ(plain.getModel(), model);
    EXPECT_EQ(set.getItem()->mpUnitClass, &uModel::sClassRecord);
    EXPECT_EQ(refCount<rModel>("model\\numbered"), 3) << "the set's and each unit's";

    // The units let go before the set does, and the count must then fall from 3 to 0.
    physics.setModel(nullptr);
    plain.setModel(nullptr);
    set.release();
    EXPECT_EQ(set.getItem(), nullptr);
    EXPECT_EQ(refCount<rModel>("model\\numbered"), 0);
}
