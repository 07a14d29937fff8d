// The depth of field and the motion blur in the Direct3D 9 program: one depth-of-field path with this
// program's formats, the motion blur's velocity path with the device's stencil states.
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uDOFFilter.h"
#include "uFreeCamera.h"
#include "uMotionBlurFilter.h"

#include <array>
#include <d3d9.h>
#include <vector>

// Fixture that gives the filter tests a camera system of their own, looking through `mEye`. The
// system is handed the address of `mEye`, a member, so the camera outlives the system deleted in
// TearDown. Filters are locals of each test and are gone before that.
class DepthOfField9 : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        mpCameras = new sCamera();
        mEye.mNearPlane = 10.0f;
        mEye.mFarPlane = 4000000.0f;
        mEye.mTargetPos = {0.0f, 0.0f, -1.0f};
        mpCameras->setCamera(0, &mEye);
    }
    void TearDown() override {
        // Both qualities live in the shader system the tests change, so they are put back while
        // the base fixture still stands; otherwise a later test could start at the last quality
        // tried here.
        mpShader->setFilterQuality(1);
        mpShader->setMotionBlurQuality(uMotionBlurFilter::QualityLow);
        delete mpCameras;
        FilterTest::TearDown();
    }
    sCamera* mpCameras = nullptr;
    uFreeCamera mEye;
};

TEST_F(DepthOfField9, onlyTheHalfSizePathDrawsAndTheOtherQualitiesHoldAtMostTheFullTarget) {
    auto dof = makeFilter<uDOFFilter>("uDOFFilter");
    EXPECT_EQ(dof->mpDiaphragm, nullptr) << "no aperture without the sprite path";
    // Quality 0 holds no targets, 1 the two half-size ones, 2 only the accumulation texture. Going
    // from 1 to 2 also shows that the half-size targets are dropped, and that holding a texture
    // does not mean drawing.
    struct Case {
        u32 mQuality;
        bool mHalf, mFull, mDraws;
    } const cases[] = {{0, false, false, false}, {1, true, false, true}, {2, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mQuality);
        mpShader->setFilterQuality(c.mQuality);
        // The targets follow the quality in move3, not in the setter, so it has to run before they
        // are looked at and before draw.
        dof->move3();
        EXPECT_EQ(dof->getTarget(0) != nullptr, c.mHalf);
        EXPECT_EQ(dof->getTarget(1) != nullptr, c.mHalf);
        EXPECT_EQ(dof->mpTempAccTexture != nullptr, c.mFull);
        if (c.mHalf) {
            EXPECT_EQ(dof->getTarget(0)->getWidth(), 320u);
            EXPECT_EQ(dof->getTarget(0)->getFormat(), u32(D3DFMT_A8R8G8B8));
        }
        if (c.mFull) {
            EXPECT_EQ(dof->mpTempAccTexture->getFormat(), u32(D3DFMT_A16B16G16R16F));
        }
        dof->draw(&scene());
        EXPECT_EQ(mTrans.getTagNum() != 0, c.mDraws);
    }
}

TEST_F(DepthOfField9, theMotionBlurStencilsThroughTheDeviceStatesAndFinishesByQuality) {
    auto blur = makeFilter<uMotionBlurFilter>("uMotionBlurFilter");
    ZePropertyList list;
    blur->registerProperties(list);
    for (const char* texture : {"mpAccBuf", "mpVelocityMap", "mpTempTexture"})
        EXPECT_EQ(list.find(texture), nullptr) << texture;
    ASSERT_NE(blur->mpTempTexture, nullptr);
    EXPECT_EQ(blur->mpTempTexture->getFormat(), u32(D3DFMT_A8R8G8B8));

    // Qualities 1 to 3 end in pass 3 + quality, so 2 ends in 5; the values 5 and 9 end in pass 4
    // like quality 1.
    struct Case {
        u32 mQuality, mFinish;
    } const cases[] = {{1, 4}, {2, 5}, {3, 6}, {5, 4}, {9, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mQuality);
        mpShader->setMotionBlurQuality(c.mQuality);
        blur->draw(&scene());
        // The selection still holds the last pass drawn, which makes it the finishing one.
        EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, c.mFinish);
    }
    // The copy's stamp: enable, reference 0, always, write mask, replace; then off.
    const std::vector<u32> stencil = itemsOf(cTrans::CommandStencil);
    // Stops the test before the loop below reads the first six entries of a shorter list.
    ASSERT_GE(stencil.size(), 6u);
    const u32 stamp[6][2] = {{D3DRS_STENCILENABLE, 1}, {D3DRS_STENCILREF, 0},
                             {D3DRS_STENCILFUNC, 8},   {D3DRS_STENCILWRITEMASK, 0xFF},
                             {D3DRS_STENCILPASS, 3},   {D3DRS_STENCILENABLE, 0}};
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(record<cTrans::StencilRecord>(stencil[i]).mField, stamp[i][0]) << i;
        EXPECT_EQ(record<cTrans::StencilRecord>(stencil[i]).mValue, stamp[i][1]) << i;
    }
    // One bit for each stencil state from 52 to 59: state 57 sets 1 << 5 = 0x20. Any other state
    // sets 0x100, which breaks the comparison. 0xFB lacks only bit 2, state 54, the depth-fail
    // operation.
    u32 fields = 0;
    for (u32 item : stencil) {
        const u32 field = record<cTrans::StencilRecord>(item).mField;
        fields |= field >= 52 && field <= 59 ? 1u << (field - 52) : 0x100;
    }
    EXPECT_EQ(fields, 0xFBu) << "enable, fail, pass, function, reference, mask and write mask only";
    EXPECT_EQ(scalar(gCvStretchMotionBlur), 1.0f) << "the switch as a float";

    mpShader->setMotionBlurQuality(uMotionBlurFilter::QualityDX10);
    blur->draw(&scene());
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "no accumulation path";
    // Back to a quality that draws, since the checks below need recorded passes.
    mpShader->setMotionBlurQuality(uMotionBlurFilter::QualityLow);
    blur->mDisableCamera = true;
    cTrans& trans = scene();
    lookFrom(trans, {1.0f, 2.0f, 3.0f});
    blur->draw(&trans);
    // The slot holds the address of the matrix, not its values. The matrix is transposed, so the x
    // translation of the view, m[3][0], is the w of its first row.
    const auto* previous = reinterpret_cast<const ZeVector4*>(trans.getSlot(gCvPrevView));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous[0].w, trans.getBlock().mView.m[3][0]) << "the current view as the previous one";

    // The models draw their velocities only with the stretch on.
    sUnit units;
    auto* model = new VelocityUnit;
    model->setTransMode(cTrans::Block::PassMain | cTrans::Block::PassVelocity);
    units.addUnit(5, model);
    model->setState(cUnit::StateAlive);
    for (bool stretch : {true, false}) {
        SCOPED_TRACE(stretch);
        blur->mStretchBlur = stretch;
        // The count adds up over draws; without the reset the run with the stretch off would still
        // see the 1 of the run before.
        model->mDraws = 0;
        blur->draw(&scene());
        EXPECT_EQ(model->mDraws, stretch ? 1u : 0u);
        EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, 4u) << "the final pass either way";
    }
}

TEST_F(DepthOfField9, theVelocityPassQueuesItsReservedCommands) {
    auto blur = makeFilter<uMotionBlurFilter>("uMotionBlurFilter");
    // Turning the stretch off drops the command at order 4096 and leaves the other at 4098, so
    // orders are fixed and not renumbered.
    struct Case {
        bool mStretch;
        std::vector<std::array<u32, 4>> mRecords;  // the three words and the order bits of the key
    } const cases[] = {
        {true, {{0, 0x70, 0x10, 4096}, {0, 0x20, 0x60, 4098}}},
        {false, {{0, 0x20, 0x60, 4098}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mStretch);
        blur->mStretchBlur = c.mStretch;
        blur->draw(&scene());
        std::vector<std::array<u32, 4>> records;
        // Each entry is an index into the context's items, good for both the record and its key.
        // The mask keeps the low 20 bits of the key, the order, and cuts off the layer above them.
        for (u32 item : itemsOf(cTrans::CommandReserved)) {
            const auto& reserved = record<cTrans::ReservedRecord>(item);
            records.push_back({reserved.mWord[0], reserved.mWord[1], reserved.mWord[2],
                               mTrans.getItems()[item].mKey & 0xFFFFF});
        }
        EXPECT_EQ(records, c.mRecords);
    }
}

TEST_F(DepthOfField9, theFinalBlurTurnsTheStencilOffBeforeItsResolve) {
    auto blur = makeFilter<uMotionBlurFilter>("uMotionBlurFilter");
    blur->draw(&scene());
    const std::vector<u32> draws = itemsOf(cTrans::CommandDraw);
    const std::vector<u32> stencil = itemsOf(cTrans::CommandStencil);
    const std::vector<u32> resolves = itemsOf(cTrans::CommandResolve);
    ASSERT_FALSE(draws.empty());
    ASSERT_FALSE(stencil.empty());
    // Exactly one resolve, so the comparison below cannot pick a later one by chance.
    ASSERT_EQ(resolves.size(), 1u);
    const auto& last = record<cTrans::StencilRecord>(stencil.back());
    // These compare item indices, not keys: the last stencil command must lie between the last
    // draw and the resolve.
    EXPECT_GT(stencil.back(), draws.back()) << "after the final pass";
    EXPECT_LT(stencil.back(), resolves.back()) << "before the resolve";
    EXPECT_EQ(last.mField, u32(D3DRS_STENCILENABLE));
    EXPECT_EQ(last.mValue, 0u);
}
