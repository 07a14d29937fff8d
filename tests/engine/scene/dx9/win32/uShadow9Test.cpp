// The Direct3D 9 program's shadow units on its device: R32F maps of the resolution's size, point-filtered
// samplers without second bindings, the filter level without a fourth quality level, the receivers' filter
// values, and the kinds' draws by quality and pass.
#include "../../win32/ShadowTestSupport.h"
#include "rTexture.h"
#include "sShaderNames.h"

#include <d3d9.h>

namespace {

using namespace shadowtest;

// Checks the shadow units through the textures they own, the shader parameters they register and
// the values they leave in the command context's slots. Units come from make() and are driven
// through setPCFType(), draw() or setupReceivers(); quality and resolution are set on the shared
// shader object, so one setting reaches units made earlier as well as later. Tests therefore set
// them explicitly before the step that depends on them. This helper reads level 0 of a map into a
// zeroed description, so a failed call shows up as a size of 0.
D3DSURFACE_DESC levelDesc(const cTrans::Texture& map) {
    D3DSURFACE_DESC desc = {};
    static_cast<IDirect3DTexture9*>(map.getView())->GetLevelDesc(0, &desc);
    return desc;
}

/// The textures a unit owns.
u32 textureNum(const uShadow& unit) {
    // Depth and blocker maps count separately, so a cascade with all three of each gives 6 and a
    // layout with one of each gives 2.
    u32 n = 0;
    for (u32 i = 0; i < uShadow::kMapNum; ++i)
        n += (unit.getDepthMap(i) != nullptr) + (unit.getBlockerMap(i) != nullptr);
    return n;
}

/// What the receiver set-up hands over for a layout: `texture` for map 0, scaled copies for 1 and 2.
uShadow::Receivers receiversWith(const ZeMatrix& texture, const ZeVector3& lightDir) {
    uShadow::Receivers receivers;
    for (u32 i = 0; i < uShadow::kMapNum; ++i) {
        receivers.mTexture[i] = texture;
        // Makes the three matrices distinguishable: with 1 in that element, maps 0, 1 and 2 get 1,
        // 2 and 3, so an upload to the wrong index is noticed.
        receivers.mTexture[i].m[0][0] += f32(i);
        receivers.mFar[i] = 1000.0f * f32(i + 1);
    }
    receivers.mBoundView = ZeMatrix::identity();
    receivers.mBoundProj.setPerspective(1.0f, 4000.0f, 1.0f, 1.0f);
    receivers.mLightDir = lightDir;
    return receivers;
}

}  // namespace

TEST_F(ShadowTest, mapsAreFloatTargetsOfTheResolutionsSize) {
    struct Case {
        // Resolutions 3 and 7 have no size of their own and get 1024, the same as 1.
        u32 mResolution, mSize;
    } const cases[] = {{0, 512}, {1, 1024}, {2, 2048}, {3, 1024}, {7, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mResolution);
        // Set before the unit is made, because its maps take the size in force at that point.
        mpShader->setShadowResolution(c.mResolution);
        const uShadow& shadow = make<uSpotShadow>();
        ASSERT_NE(shadow.getDepthMap(0), nullptr);
        const D3DSURFACE_DESC desc = levelDesc(*shadow.getDepthMap(0));
        EXPECT_EQ(desc.Width, c.mSize);
        EXPECT_EQ(desc.Height, c.mSize);
        EXPECT_EQ(u32(desc.Format), 114u) << "D3DFMT_R32F";
        EXPECT_EQ(desc.Usage, u32(D3DUSAGE_RENDERTARGET));
        EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
        EXPECT_EQ(shadow.getDepthMap(0)->getFlags(), u32(cTrans::Element::FlagRenderTarget));
    }
    // Returns to the 1024 setting, as the loop above ends on another value; the blocker maps below
    // are expected at 256.
    mpShader->setShadowResolution(1);
    // Six textures for a cascade with blockers, two for the other layouts.
    struct Layout {
        uShadow* mpUnit;
        u32 mTextures;
    } const layouts[] = {{&make<uCascadeLSM>(), 6},
                         {&make<uSingleLSM>(), 2},
                         {&make<uUniformShadow>(), 2},
                         {&make<uSpotShadow>(), 2}};
    for (const Layout& layout : layouts) {
        // Blocker maps exist once this is on, so it has to come before the count.
        layout.mpUnit->setBlockerEnable(true);
        EXPECT_EQ(textureNum(*layout.mpUnit), layout.mTextures);
        EXPECT_EQ(levelDesc(*layout.mpUnit->getBlockerMap(0)).Width, 256u);
        EXPECT_EQ(u32(levelDesc(*layout.mpUnit->getBlockerMap(0)).Format), 114u);
    }
}

TEST_F(ShadowTest, mapsArePointFilteredAndClampedWithoutSecondSamplers) {
    const uShadow& shadow = make<uShadow>();
    struct Case {
        uShadow::Param mParam;
        u32 mAddress;
    } const cases[] = {
        {uShadow::ParamSamplerNear, sShader::AddressClamp},
        {uShadow::ParamSamplerFar, sShader::AddressClamp},
        {uShadow::ParamBlockerSamplerMiddle, sShader::AddressClamp},
        {uShadow::ParamRandomSampler, sShader::AddressWrap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mParam);
        const sShader::ParameterDesc& record = mpShader->getParameterDesc(shadow.getParam(c.mParam));
        EXPECT_EQ(record.getMinFilter(), u32(sShader::FilterPoint));
        EXPECT_EQ(record.getMagFilter(), u32(sShader::FilterPoint));
        EXPECT_EQ(record.getMipFilter(), u32(sShader::FilterPoint));
        EXPECT_EQ(record.getAddressU(), c.mAddress);
        EXPECT_EQ(record.getAddressV(), c.mAddress);
    }
    // A negative result means that no parameter of this name is registered.
    EXPECT_LT(mpShader->lookupParameter(sShader::hashName("CvSamplerPointShadowNear")), 0);
}

TEST_F(ShadowTest, theFilterLevelFollowsTheQualityWithoutAFourthLevel) {
    // A request of 3 by "ShadowQuality" (a spot layout, which level 4 would have taken to 2); a changed
    // level rebuilds the maps, an unchanged one does not.
    struct Case {
        // The order of the cases matters, since each is compared with the level the one before it
        // left. Going from quality 3 to 4 raises the level from 2 to 3 and rebuilds; 9 and 0 then
        // stay at 3 and keep the map.
        u32 mQuality, mLevel;
    } const cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {9, 3}, {0, 3}};
    uSpotShadow& shadow = make<uSpotShadow>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mQuality);
        mpShader->setShadowQuality(c.mQuality);
        const u32 previous = shadow.getPCFType();
        // Held, so that new maps cannot take its place.
        cTrans::Texture* held = shadow.getDepthMap(0);
        held->addRef();
        shadow.setPCFType(3);
        EXPECT_EQ(shadow.getPCFType(), c.mLevel);
        EXPECT_EQ(shadow.getDepthMap(0) != held, c.mLevel != previous) << "maps made anew";
        // Gives back the reference taken above, whether or not the unit has replaced the map.
        mpRender->releaseElement(held);
    }
}

TEST_F(ShadowTest, theKindsUploadTheQualitysFilterLevelAndRecordNothingAtQualityZeroOrInPass16) {
    uSingleLSM& shadow = make<uSingleLSM>();
    shadow.setPCFType(3);
    struct Case {
        u32 mQuality, mPassKind;
        bool mRecords;
        // The value expected in the slot after draw(). Quality 4 uploads 0 and still records,
        // unlike quality 0, so a zero here does not mean that nothing was drawn. Where mRecords is
        // false this field is not read.
        f32 mPCF;
    } const cases[] = {
        {1, 1, true, 1.0f}, {2, 2, true, 1.0f},  {3, 1, true, 2.0f},
        {4, 1, true, 0.0f}, {0, 1, false, 0.0f}, {2, 16, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mQuality * 100 + c.mPassKind);
        mpShader->setShadowQuality(c.mQuality);
        start();
        cTrans::Block& block = mTrans.getBlock();
        block.setPassKind(c.mPassKind);
        // Read before draw(), so that a case which records nothing can show that the slot kept its
        // earlier value.
        const uintptr_t pcf = mTrans.getSlot(shadow.getParam(uShadow::ParamPCF));
        const u32 items = mTrans.getTagNum();
        shadow.draw(&mTrans);
        EXPECT_EQ(mTrans.getTagNum() != items, c.mRecords);
        if (c.mRecords) {
            EXPECT_EQ(scalar(shadow, uShadow::ParamPCF), c.mPCF);
            EXPECT_EQ(scalar(shadow, uShadow::ParamType), 1.0f);
        } else {
            EXPECT_EQ(mTrans.getSlot(shadow.getParam(uShadow::ParamPCF)), pcf);
        }
        EXPECT_EQ(shadow.getDepthMap(1), nullptr) << "one map at every quality";
    }
}

TEST_F(ShadowTest, receiversTakeTheRandomDiscValuesTheMatricesAndTheSwitchesAsFloats) {
    mpShader->setShadowQuality(0);  // keeps a request of 3
    uCascadeLSM& cascade = make<uCascadeLSM>();
    uSpotShadow& spot = make<uSpotShadow>();
    for (uShadow* unit : {static_cast<uShadow*>(&cascade), static_cast<uShadow*>(&spot)}) {
        unit->setPCFType(3);
        ASSERT_EQ(unit->getPCFType(), 3u);
    }
    // A zero on the diagonal makes the determinant 0, so the matrix has no inverse and the
    // fallback is exercised.
    ZeMatrix singular = ZeMatrix::identity();
    singular.m[2][2] = 0.0f;
    ZeMatrix view;
    mCamera.getViewMatrix(&view);
    // The camera looks along z; a light along -y crosses the view at a right angle.
    const ZeVector3 across(0.0f, -1.0f, 0.0f);
    struct Case {
        const char* mName;
        uShadow* mpUnit;
        ZeVector3 mLight;
        // The cascade uploads its radius multiplied by the map size, 0.0085 x 1024 = 8.704, while
        // the spot passes 0.02 through. The factor is 0.1 for a light at right angles to the view
        // and 1 for one along it.
        f32 mRadius, mRadiusUploaded, mFactor;
    } const cases[] = {
        {"cascade across the view", &cascade, across, 0.0085f, 8.704f, 0.1f},
        {"cascade along the view", &cascade, {0.0f, 0.0f, 1.0f}, 0.0085f, 8.704f, 1.0f},
        {"spot: the radius as set", &spot, across, 0.02f, 0.02f, 0.1f},
    };
    const f32 noise = f32(cascade.getNoiseTexture()->getTexture()->getWidth());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        start();
        c.mpUnit->mRandomPCFRadius = c.mRadius;
        c.mpUnit->mShadowMask = true;
        c.mpUnit->setupReceivers(&mTrans, receiversWith(singular, c.mLight));
        const ZeVector4 radius = vector(*c.mpUnit, uShadow::ParamPCFRadius);
        // One texel of a 1024 map; w is likewise one texel of the noise texture.
        EXPECT_EQ(radius.x, 1.0f / 1024.0f);
        EXPECT_NEAR(radius.z, c.mRadiusUploaded, 1e-5f);
        EXPECT_EQ(radius.w, 1.0f / noise);
        // The scaling must not be written back to the member, or the radius would grow by 1024
        // with each further set-up.
        EXPECT_EQ(c.mpUnit->mRandomPCFRadius, c.mRadius) << "used as set";
        EXPECT_NEAR(vector(*c.mpUnit, uShadow::ParamRandomFactor).y, c.mFactor, 1e-6f);
        const ZeVector4 inverse = vector(*c.mpUnit, uShadow::ParamInvFactorNear);
        EXPECT_EQ(inverse.x, 1.0f) << "a singular matrix inverts to the identity";
        EXPECT_EQ(inverse.y, 0.0f);
        EXPECT_EQ(inverse.z, 1.0f);
        // All three matrices go up; the samplers of maps the layout lacks keep their bindings.
        for (u32 i = 0; i < uShadow::kMapNum; ++i) {
            const ZeMatrix t = textureMatrix(*c.mpUnit, i);
            EXPECT_EQ(t.m[0][0], 1.0f + f32(i)) << i;
            const uintptr_t bound =
                mTrans.getSlot(c.mpUnit->getParam(uShadow::Param(uShadow::ParamSamplerNear + i)));
            // The spot owns just map 0, so its slots 1 and 2 are expected to stay 0, while the
            // cascade must have a view bound in all three.
            EXPECT_EQ(bound, c.mpUnit->getDepthMap(i)
                                 ? reinterpret_cast<uintptr_t>(c.mpUnit->getDepthMap(i)->getView())
                                 : 0u)
                << i;
        }
        // mShadowMask was set above and goes up as 1; blockers were never enabled on these units,
        // so that switch is 0.
        EXPECT_EQ(floatSlot(mTrans, CvShadowMask), 1.0f);
        EXPECT_EQ(floatSlot(mTrans, CvShadowBlocker), 0.0f);
    }
}

TEST_F(ShadowTest, withoutItsFirstMapTheReceiverPassTouchesNothing) {
    uUniformShadow& shadow = make<uUniformShadow>();
    // Takes away the map that setupReceivers() needs, while the parameters stay registered and
    // their slots can still be read.
    shadow.releaseMaps();
    // A copy by value, so later changes to the live block cannot alter what it is compared with.
    const cTrans::Block before = mTrans.getBlock();
    const uintptr_t range = mTrans.getSlot(shadow.getParam(uShadow::ParamMapRange));
    shadow.setupReceivers(&mTrans, receiversWith(ZeMatrix::identity(), {0.0f, -1.0f, 0.0f}));
    EXPECT_EQ(mTrans.getTagNum(), 0u);
    EXPECT_EQ(mTrans.getBlock().mFlags, before.mFlags);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(mTrans.getBlock().mPlane[i].dist, before.mPlane[i].dist);
    // The slot still holds what was read before the call, so the early exit comes ahead of the
    // parameter uploads as well as the flags and planes.
    EXPECT_EQ(mTrans.getSlot(shadow.getParam(uShadow::ParamMapRange)), range);
}
