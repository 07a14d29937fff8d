/*
 * Records what a model with a freeze material puts into the draw context, pass by pass. Each case
 * notes getTagNum() before model.draw() and decodes the items added since, so earlier scenes do
 * not count. The first test follows the coating from the model's fields to the constants; the
 * second calls cFreezeLook::write() alone to see which vectors are written again.
 */
#include "FreezeDrawSupport.h"
#include "cFreezeLook.h"
#include "uVelderActorModel.h"

#include <memory>

namespace {

class VelderActorModelDrawTest : public FreezeUnitTest<uVelderActorModel> {
protected:
    /// The unit of the model with a freeze material of variants (2, 1, 1) and transparency 0.5 as material 1.
    uVelderActorModel& unit() {
        uVelderActorModel& model = newUnit();
        setFreezeMaterial(model);
        return model;
    }
};

TEST_F(VelderActorModelDrawTest, theModelPassDrawsTheCoatingOverTheFreezePrimitivesOnly) {
    uVelderActorModel& model = unit();
    ASSERT_NE(zeCast<cMaterialFreeze>(model.getMaterial(1)), nullptr);

    // No coating: the depth pre-pass of the standard primitive, then both primitives.
    newScene(1);
    u32 before = mTrans.getTagNum();
    model.draw(&mTrans);
    EXPECT_EQ(drawnIndices(before), (std::vector<u32>{0, 0, 4}));

    // A band of 0 with radius 0 coats: both primitives, then the freeze one again with the coating.
    model.mSphereBandWidth = 0.0f;
    model.mSphereCenter = {1.0f, 2.0f, 3.0f};
    model.mTransmit = {0.1f, 0.2f, 0.3f};
    model.mIceTransparency = 0.6f;
    model.mNormalBias = 0.5f;
    newScene(1);
    before = mTrans.getTagNum();
    model.draw(&mTrans);
    const std::vector<Drawn> items = drawn(before);
    // Three items, as without the coating, but the start indices are now 0, 4, 4 where they were
    // 0, 0, 4, so the count alone would not tell the two cases apart.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].mStartIndex, 0u);
    EXPECT_EQ(items[1].mStartIndex, 4u);
    EXPECT_EQ(items[2], (Drawn{4, uVelderActorModel::kCoatingBlend, uVelderActorModel::kCoatingDepth}));
    EXPECT_EQ(s32(mTrans.getTechnique()), cFreezeLook::findTechnique());
    // The variants (2, 1, 1) fold into one number with the weights 1, 7 and 35: 2 + 7 + 35 = 44,
    // read from the 21 bits above the shift.
    EXPECT_EQ((mTrans.getSelect() >> cTrans::SelectVariantShift) & 0x1FFFFF, 2u + 7u + 35u)
        << "the pipeline of the three variants";
    expectVector(vectorAt(mTrans, gCvSphericalSectioningCenter), ZeVector4(1.0f, 2.0f, 3.0f, 0.0f),
                 "gCvSphericalSectioningCenter");
    expectVector(vectorAt(mTrans, gCvSphericalSectioningRadius), ZeVector4(0.0f, 0.0f, 0.0f, 0.0f),
                 "gCvSphericalSectioningRadius");
    expectVector(vectorAt(mTrans, gCvLightMapScale), ZeVector4(0.1f, 0.2f, 0.3f, 1.0f), "gCvLightMapScale");
    expectVector(vectorAt(mTrans, gCvFresnelFactor), ZeVector4(0.05f, -0.9f, 16.0f, 1.0f),
                 "gCvFresnelFactor");
    expectVector(vectorAt(mTrans, gCvDetailFactor), ZeVector4(15.0f / 640.0f, 15.0f / 480.0f, 1.5f, 0.0f),
                 "gCvDetailFactor");
    // mIceTransparency 0.6 times the material's 0.5 gives 0.3.
    EXPECT_NEAR(floatAt(mTrans, gCvBlendFactor), 0.3f, 1e-6f) << "the coating's opacity x the material's";

    // Other passes draw the standard way, the coating or not.
    newScene(2);
    // The coating fields are still set from above, so the pass number alone turns the coating off.
    before = mTrans.getTagNum();
    model.draw(&mTrans);
    EXPECT_EQ(drawnIndices(before), (std::vector<u32>{0, 4}));

    // Without a model: nothing.
    model.setModel(nullptr);
    newScene(1);
    before = mTrans.getTagNum();
    model.draw(&mTrans);
    EXPECT_TRUE(drawn(before).empty());
}

TEST_F(VelderActorModelDrawTest, theLookWritesOnlyTheVectorsThatChanged) {
    newScene(1);
    cFreezeLook look;
    look.mSphereCenter = {1.0f, 2.0f, 3.0f};
    look.mNormal = {1.0f, 2.0f, 1.0f, 0.0f};
    look.write(&mTrans);
    const u32 used = mTrans.getUsed();
    // The slot addresses stand for the writes: a vector that is written again gets a new address,
    // an unchanged one keeps its slot. Changing y of the normal must therefore move that slot and
    // leave the centre's alone.
    const uintptr_t centre = mTrans.getSlot(gCvSphericalSectioningCenter);
    const uintptr_t normal = mTrans.getSlot(gCvDetailFactor);
    look.write(&mTrans);
    EXPECT_EQ(mTrans.getUsed(), used) << "nothing written again";
    look.mNormal.y = 3.0f;
    look.write(&mTrans);
    EXPECT_EQ(mTrans.getSlot(gCvSphericalSectioningCenter), centre);
    EXPECT_NE(mTrans.getSlot(gCvDetailFactor), normal);
    expectVector(vectorAt(mTrans, gCvDetailFactor), ZeVector4(1.0f, 3.0f, 1.0f, 0.0f), "gCvDetailFactor");
}

}  // namespace
