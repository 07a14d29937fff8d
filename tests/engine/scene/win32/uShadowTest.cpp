// Shadow units on the device: maps and settings, the methods' values and the passes they record, read back
// from a recording context.
#include "ShadowTestSupport.h"
#include "ZeRandom.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uFreeCamera.h"
#include "uLight.h"
#include "uSpotLight.h"

#include <cmath>
#include <memory>

namespace {

using namespace shadowtest;

/// What a receiver draw finds of the shadow values.
struct ReceiverView {
    f32 mBias = 0.0f;
    f32 mGroup = 0.0f;
    ZeVector4 mColour;
    ZeVector4 mRange;
    // The raw slot value, compared with the address of a depth map's view.
    uintptr_t mMap = 0;

    // Copies the values out at the moment of the call, because later draws overwrite the same
    // slots. The unit only supplies parameter handles; the group and the colour are read through
    // global names.
    static ReceiverView of(const cTrans& context, const uShadow& any) {
        ReceiverView view;
        view.mBias = floatSlot(context, any.getParam(uShadow::ParamDepthBias));
        view.mGroup = floatSlot(context, CvShadowGroup);
        view.mColour = vectorSlot(context, CvShadowColorCaster);
        view.mRange = vectorSlot(context, any.getParam(uShadow::ParamMapRange));
        view.mMap = context.getSlot(any.getParam(uShadow::ParamPointSamplerNear));
        return view;
    }
};

/// A unit drawn only in receiver passes that notes what each of its draws finds.
class ReceiverProbe : public cUnit {
    ZE_CLASS(ReceiverProbe, cUnit)
public:
    ReceiverProbe() {
        setState(StateAlive);
        setTransMode(4);
    }
    // Runs inside the shadow unit's own draw(), so the entry shows the slots as that receiver pass
    // left them. mpShadow must be set before then, as it is used without a check.
    void draw(cTrans* context) override { mSeen.push_back(ReceiverView::of(*context, *mpShadow)); }

    const uShadow* mpShadow = nullptr;  // for the parameter handles, which every shadow unit shares
    std::vector<ReceiverView> mSeen;
};

ZE_CLASS_DEFINE(ReceiverProbe, cUnit, Unit)

}  // namespace

TEST_F(ShadowTest, mapsFollowTheTypeAndTheGraphicsSettings) {
    uShadow& shadow = make<uShadow>();
    EXPECT_EQ(shadow.getShadowMethod(), 0u);
    EXPECT_EQ(shadow.getPCFType(), 1u);
    EXPECT_EQ(shadow.getTransMode(), 1u);
    // The flag of mapNum() picks the kind of map counted: false for depth maps, true for blocker
    // maps.
    ASSERT_EQ(mapNum(shadow, false), 3u);
    EXPECT_EQ(shadow.getDepthMap(2)->getWidth(), 1024u);
    EXPECT_EQ(shadow.getDepthMap(0)->getFormat(), 41u);
    EXPECT_EQ(mapNum(shadow, true), 0u);

    mpShader->setShadowQuality(1);
    // A changed quality takes effect in move(), which also drops the two maps that the new method
    // does not use.
    shadow.move();
    EXPECT_EQ(shadow.getShadowMethod(), 1u) << "quality 1 takes one light-space map";
    EXPECT_EQ(mapNum(shadow, false), 1u);

    mpShader->setShadowQuality(0);
    // The slot and the record count are taken before the draw, so that any upload or record made
    // at quality 0 would show as a difference.
    const uintptr_t type = mTrans.getSlot(shadow.getParam(uShadow::ParamType));
    const u32 items = mTrans.getTagNum();
    shadow.draw(&mTrans);
    EXPECT_EQ(mTrans.getSlot(shadow.getParam(uShadow::ParamType)), type) << "quality 0 uploads nothing";
    EXPECT_EQ(mTrans.getTagNum(), items);
    EXPECT_EQ(mapNum(shadow, false), 1u) << "and keeps its maps";

    struct Case {
        u32 mQuality;
        u32 mType;
        u32 mMethod;
        u32 mPCF;
    };
    // At quality 4 the types 0, 4, 1 and 3 give the methods 0, 1, 2 and 3. Type 4 depends on the
    // quality: method 1 at 0 and 4, but method 0 at 3. The filter level also varies: at quality 4
    // it is 3 for methods 0 and 1, and 2 for methods 2 and 3.
    const Case cases[] = {
        {2, 2, 3, 1}, {1, 2, 3, 1}, {0, 2, 3, 1},  // type 2 is the spot whatever the quality
        {4, 0, 0, 3}, {4, 4, 1, 3}, {4, 1, 2, 2}, {4, 3, 3, 2}, {0, 4, 1, 1}, {3, 4, 0, 2},
    };
    for (const Case& c : cases) {
        mpShader->setShadowQuality(c.mQuality);
        // No move() follows, so the setter itself must work out the method, the filter level and
        // the maps again.
        shadow.setShadowType(c.mType);
        EXPECT_EQ(shadow.getShadowMethod(), c.mMethod) << c.mQuality << " " << c.mType;
        EXPECT_EQ(shadow.getPCFType(), c.mPCF) << c.mQuality << " " << c.mType;
        EXPECT_EQ(mapNum(shadow, false), c.mMethod == 0 ? 3u : 1u);
    }

    // The graphics setting outranks the requested size. Resolutions 0, 1 and 3 give widths of 512,
    // 1024 and 4096 in this test.
    shadow.setMapSize(4096);
    EXPECT_EQ(shadow.getMapSize(), 1024u) << "resolution 1 decides";
    mpShader->setShadowResolution(3);
    shadow.setMapSize(4096);
    EXPECT_EQ(shadow.getDepthMap(0)->getWidth(), 4096u);
    mpShader->setShadowResolution(0);
    shadow.move();
    EXPECT_EQ(shadow.getDepthMap(0)->getWidth(), 512u) << "the next move applies the resolution";

    // Comparing addresses shows whether the maps were made anew, which equal sizes could not tell.
    const cTrans::Texture* before = shadow.getDepthMap(0);
    shadow.setBlockerEnable(false);
    EXPECT_EQ(shadow.getDepthMap(0), before) << "the same value rebuilds nothing";
    shadow.setBlockerEnable(true);
    // The last table row left the unit on method 0, so there is one blocker map for each of its
    // three depth maps. They are 256 wide beside depth maps of 512 here, and beside 1024 in the
    // pass test.
    ASSERT_EQ(mapNum(shadow, true), 3u);
    EXPECT_EQ(shadow.getBlockerMap(1)->getWidth(), 256u);
}

TEST_F(ShadowTest, targetLightsRandomTablesAndTheKinds) {
    uSpotLight spot;
    spot.setState(cUnit::StateAlive);
    spot.mPos = ZeVector3(1.0f, 2.0f, 3.0f);
    spot.mEnd = 5000.0f;
    spot.move();
    uShadow& shadow = make<uShadow>();
    shadow.mpTargetLight = &spot;
    shadow.move();
    // The cone is still at its default of 45, although the target was set before the move.
    EXPECT_EQ(shadow.mSpotLightCone, 45.0f) << "the target is followed only when enabled";
    shadow.mTargetLightEnable = true;
    shadow.move();
    EXPECT_EQ(shadow.mSpotLightCone, 20.0f);
    EXPECT_EQ(shadow.mSpotLightSpread, 10.0f);
    EXPECT_EQ(shadow.mSpotLightPos.y, 2.0f);
    // The view distance comes from the light's mEnd.
    EXPECT_EQ(shadow.mShadowViewDistance, 5000.0f);
    uInfiniteLight sun;
    sun.setState(cUnit::StateAlive);
    sun.mDir = ZeVector3(1.0f, 0.0f, 0.0f);
    // Given an infinite light, this kind must leave its direction alone, whereas the general unit
    // below accepts the same light.
    uSpotShadow& spotKind = make<uSpotShadow>();
    spotKind.mTargetLightEnable = true;
    spotKind.mpTargetLight = &sun;
    spotKind.move();
    EXPECT_EQ(spotKind.mInfiniteLightDir.x, 0.0f) << "the spot kind follows only spot lights";
    shadow.mpTargetLight = &sun;
    shadow.move();
    // The light's direction is stored negated: (1, 0, 0) on the light becomes x = -1 on the
    // shadow.
    EXPECT_EQ(shadow.mInfiniteLightDir.x, -1.0f);
    // The light still exists here and only its state changes; the next move() sees that and clears
    // the pointer.
    sun.setState(cUnit::StateDying);
    shadow.move();
    EXPECT_EQ(shadow.mpTargetLight, nullptr) << "a dead target is dropped";

    // A copy of the global generator taken before the unit is made. Advanced by 64 draws, it must
    // agree with the global one, which shows exactly how many numbers the constructor used.
    ZeRandom copy = gZeRandom;
    uShadow& a = make<uShadow>();
    for (u32 i = 0; i < 64; ++i)
        copy.next();
    // The global generator is copied before next() is called, so the check itself consumes
    // nothing.
    EXPECT_EQ(copy.next(), ZeRandom(gZeRandom).next()) << "64 draws per unit";
    uShadow& b = make<uShadow>();
    EXPECT_NE(a.getRandomTable()[0].x, b.getRandomTable()[0].x);
    for (u32 i = 0; i < uShadow::kRandomNum; ++i) {
        // Each entry holds two points, xy and zw, and both must lie within the unit disc.
        const ZeVector4& e = a.getRandomTable()[i];
        EXPECT_LE(e.x * e.x + e.y * e.y, 1.0f);
        EXPECT_LE(e.z * e.z + e.w * e.w, 1.0f);
    }
    // The largest draws, words that round to 2^32 as floats, still give radii below 1.
    constexpr u32 kLargestWordState = 0x12DD9BB3;
    // Checks at compile time that this state word really produces the largest output, since the
    // test below would prove nothing otherwise.
    static_assert(ZeRandom::temper(kLargestWordState) == 0xFFFFFFFFu);
    // The global state is put back after the unit is made, so that units made later do not start
    // from the forced words.
    const ZeRandom saved = gZeRandom;
    // As a float, 0xFFFFFFFF rounds up to 2^32, so dividing it by 2^32 would give exactly 1. Two
    // words are forced so that the first two draws both hit this case.
    gZeRandom.mState[0] = gZeRandom.mState[1] = kLargestWordState;
    gZeRandom.mIndex = 0;
    const ZeVector4 largest = make<uShadow>().getRandomTable()[0];
    gZeRandom = saved;
    EXPECT_LT(largest.x, 1.0f);

    // Quality 1 moves the general unit to method 1, so it would show up any kind that let the
    // quality choose its method.
    mpShader->setShadowQuality(1);
    struct Kind {
        uShadow* mpUnit;
        u32 mMethod;
    };
    const Kind kinds[] = {
        {&make<uCascadeLSM>(), 0}, {&make<uSingleLSM>(), 1}, {&make<uUniformShadow>(), 2}, {&spotKind, 3}};
    for (const Kind& k : kinds) {
        k.mpUnit->move();
        EXPECT_EQ(k.mpUnit->getShadowMethod(), k.mMethod) << "the kinds keep their method";
        EXPECT_EQ(k.mpUnit->getPCFType(), 1u);
        EXPECT_EQ(mapNum(*k.mpUnit, false), k.mMethod == 0 ? 3u : 1u);
    }
    // A kind with a fixed method hides the type selector and the cascade threshold, but still
    // offers the filter level and its own reduction curve.
    ZePropertyList list;
    kinds[1].mpUnit->registerProperties(list);
    EXPECT_NE(list.find("mPCFType"), nullptr);
    EXPECT_EQ(list.find("mShadowType"), nullptr);
    EXPECT_NE(list.find("mLSMReductionCurve"), nullptr);
    EXPECT_EQ(list.find("mThreshold0"), nullptr);
}

TEST_F(ShadowTest, methodsUploadTheirRangesMatricesAndSpotValues) {
    uShadow& shadow = make<uShadow>();
    shadow.mInfiniteLightDir = normalize(ZeVector3(0.0f, -1.0f, 0.3f));
    shadow.draw(&mTrans);
    EXPECT_EQ(scalar(shadow, uShadow::ParamType), 0.0f);
    EXPECT_EQ(scalar(shadow, uShadow::ParamPCF), 1.0f);
    const ZeVector4 range = vector(shadow, uShadow::ParamMapRange);
    // With a near distance of 16 and a depth of 8176 the cascades end at 16 + 8176 / 12 = 697.33,
    // 16 + 8176 / 4 = 2060 and 16 + 8176 = 8192.
    EXPECT_NEAR(range.x, 697.33f, 0.05f);
    EXPECT_NEAR(range.y, 2060.0f, 0.1f);
    EXPECT_NEAR(range.z, 8192.0f, 0.5f);
    EXPECT_NEAR(vector(shadow, uShadow::ParamMapRangeGrad).x, 5.0f / 8192.0f, 1e-6f);
    EXPECT_FALSE(equalMatrices(textureMatrix(shadow, 0), textureMatrix(shadow, 1)));
    EXPECT_FALSE(equalMatrices(textureMatrix(shadow, 1), textureMatrix(shadow, 2)));
    // A point halfway into the near cascade lands inside map 0.
    const ZeVector4 p = transform4(ZeVector3(0.0f, 0.0f, 300.0f), textureMatrix(shadow, 0));
    EXPECT_GT(p.x / p.w, 0.0f);
    EXPECT_LT(p.x / p.w, 1.0f);
    EXPECT_GT(p.y / p.w, 0.0f);
    EXPECT_LT(p.y / p.w, 1.0f);

    // The reduction: half the range along the view, all of it across.
    uSingleLSM& single = make<uSingleLSM>();
    single.mLSMMaxReduction = 0.5f;
    single.mLSMReductionCurve = ZeEaseCurve{1.0f / 3.0f, 2.0f / 3.0f};
    struct Case {
        ZeVector3 mLight;
        f32 mFar;
    };
    // A light along the view gets the full reduction, 0.5 * 8176 + 16 = 4104. A light straight
    // down gets none and keeps 8192.
    const Case cases[] = {{{0.0f, 0.0f, 1.0f}, 0.5f * 8176.0f + 16.0f}, {{0.0f, -1.0f, 0.0f}, 8192.0f}};
    for (const Case& c : cases) {
        // Each draw needs a fresh start, so that the values read back come from this case and not
        // from the one before.
        start();
        single.mInfiniteLightDir = c.mLight;
        single.draw(&mTrans);
        EXPECT_NEAR(vector(single, uShadow::ParamMapRange).z, c.mFar, 0.5f) << c.mLight.y;
        // The unused matrices are uploaded as identity, so cascade matrices from an earlier unit
        // do not linger in the slots.
        EXPECT_TRUE(equalMatrices(textureMatrix(single, 1), ZeMatrix::identity())) << "one map: identity";
        EXPECT_TRUE(equalMatrices(textureMatrix(single, 2), ZeMatrix::identity()));
    }
    // The unit asks for no reduction at all, so the far value of 0.8 * 8176 + 16 = 6556.8 can only
    // come from the quality.
    single.mLSMMaxReduction = 0.0f;
    single.mInfiniteLightDir = ZeVector3(0.0f, 0.0f, 1.0f);
    mpShader->setShadowQuality(1);
    start();
    single.draw(&mTrans);
    EXPECT_NEAR(vector(single, uShadow::ParamMapRange).z, 0.8f * 8176.0f + 16.0f, 0.5f)
        << "quality 1 reduces by at least 0.2";

    // Uniform: the 2000 x 2000 square around the camera's target (500 ahead) fills the map.
    mpShader->setShadowQuality(2);
    uUniformShadow& uniform = make<uUniformShadow>();
    start();
    uniform.draw(&mTrans);
    const ZeMatrix t = textureMatrix(uniform, 0);
    // Opposite corners of the square, x from -1000 to 1000 and z from -500 to 1500. They must map
    // exactly one texture width and height apart, starting at 0. The absolute difference and the
    // minimum make the check independent of the direction in which the axes run.
    const ZeVector4 lo = transform4(ZeVector3(-1000.0f, 0.0f, 500.0f - 1000.0f), t);
    const ZeVector4 hi = transform4(ZeVector3(1000.0f, 0.0f, 500.0f + 1000.0f), t);
    EXPECT_NEAR(std::fabs(lo.x - hi.x), 1.0f, 1e-3f) << "a vertical light looks with up (0, 0, 1)";
    EXPECT_NEAR(std::fabs(lo.y - hi.y), 1.0f, 1e-3f);
    EXPECT_NEAR(std::min(lo.x, hi.x), 0.0f, 1e-3f);
    EXPECT_NEAR(std::min(lo.y, hi.y), 0.0f, 1e-3f);

    uSpotShadow& spot = make<uSpotShadow>();
    spot.mSpotLightPos = ZeVector3(0.0f, 1000.0f, 0.0f);
    spot.mSpotLightDir = ZeVector3(0.0f, -1.0f, 0.0f);
    start();
    spot.draw(&mTrans);
    const ZeVector4 param = vector(spot, uShadow::ParamSpotLightParam);
    // The cosines are of half angles: the default cone of 45 degrees gives 22.5, and the full
    // field of 60 gives 30. The factor 0.017453292 turns degrees into radians.
    EXPECT_NEAR(param.x, std::cos(22.5f * 0.017453292f), 1e-6f);
    EXPECT_NEAR(param.y, std::cos(30.0f * 0.017453292f), 1e-6f);
    // The third value is 0.8 of the view distance, 6553.6 here.
    EXPECT_EQ(param.z, 0.8f * 8192.0f);
    // The edge of a 60-degree field: a point 30 degrees off the axis reaches the map's border.
    const ZeVector4 edge =
        transform4(ZeVector3(std::tan(30.0f * 0.017453292f) * 500.0f, 500.0f, 0.0f), textureMatrix(spot, 0));
    // The point lies 500 below the light and about 288.7 to the side. The border may be at 0 or at
    // 1, and both are 0.5 from the centre.
    EXPECT_NEAR(std::fabs(edge.x / edge.w - 0.5f), 0.5f, 1e-4f);

    mpShader->setShadowQuality(4);
    start();
    spot.draw(&mTrans);
    EXPECT_EQ(scalar(spot, uShadow::ParamPCF), 3.0f) << "a kind uploads the quality's level";
    EXPECT_EQ(vector(spot, uShadow::ParamRandomFactor).x, 0.0f) << "but no random-disc values";
}

TEST_F(ShadowTest, passesRecordTheirSubScenesAndTheReceiversRestoreTheScene) {
    uUniformShadow& shadow = make<uUniformShadow>();
    shadow.mShadowGroup = 3;
    shadow.mShadowDepthBias = 0.25f;
    shadow.setBlockerEnable(true);
    // A copy, not a reference, because the draw changes the block while it runs.
    const cTrans::Block before = mTrans.getBlock();
    shadow.draw(&mTrans);
    const auto markers = records<cTrans::SubSceneRecord>(cTrans::CommandSubScene);
    // Each pass records two markers, so entries 0 and 2 are the ones that open the caster and the
    // blocker pass.
    ASSERT_EQ(markers.size(), 4u) << "a caster and a blocker pass";
    EXPECT_STREQ(markers[0]->mpName, "ShadowCast");
    EXPECT_EQ(markers[0]->mColour, 0xFFFFFFFFu);
    EXPECT_STREQ(markers[2]->mpName, "ShadowBlock");
    EXPECT_EQ(markers[2]->mNumber, markers[0]->mNumber + 1) << "consecutive numbers, casters first";
    const auto clears = records<cTrans::ClearRecord>(cTrans::CommandClear);
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0]->mFlags, 5u);
    // White and depth 1 are the farthest values, so texels that no caster covers stay unshadowed.
    EXPECT_EQ(clears[0]->mColour, 0xFFFFFFFFu);
    EXPECT_EQ(clears[0]->mDepth, 1.0f);
    const auto targets = records<cTrans::TargetRecord>(cTrans::CommandRenderTarget);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0]->mWidth, 1024u);
    EXPECT_EQ(targets[1]->mWidth, 256u);
    // The sort key belongs to the item and not to the record, so the items are walked here. The
    // cast reads mType before the kind is known, which relies on all records keeping that field in
    // the same place.
    for (u32 i = 0; i < mTrans.getTagNum(); ++i) {
        const auto* record = static_cast<const cTrans::ClearRecord*>(mTrans.getRecord(mTrans.getItems()[i]));
        if (record->mType == cTrans::CommandClear) {
            EXPECT_EQ((mTrans.getItems()[i].mKey >> 20) & 0xF, 0u);
            EXPECT_EQ(mTrans.getItems()[i].mKey & 0xFFFFF, 0x8000u);
        }
    }

    const cTrans::Block& after = mTrans.getBlock();
    // The low byte of the flags holds the pass kind.
    EXPECT_EQ(after.mFlags & 0xFF, 1u) << "the pass kind is back";
    EXPECT_TRUE(equalMatrices(after.mView, before.mView));
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(after.mPlane[i].dist, before.mPlane[i].dist) << "and the culling planes";
    // Casters and receivers share this slot. It ends with mViewDepthBias, not with the 0.25 set
    // above for mShadowDepthBias.
    EXPECT_EQ(scalar(shadow, uShadow::ParamDepthBias), shadow.mViewDepthBias) << "the receivers' bias last";
    const ZeVector4 pcf = vector(shadow, uShadow::ParamPCFRadius);
    // One texel of the 1024 map, followed by the map's width.
    EXPECT_EQ(pcf.x, 1.0f / 1024.0f);
    EXPECT_EQ(pcf.y, 1024.0f);
    EXPECT_NE(mTrans.getSlot(CvShadowBlocker), 0u);
    EXPECT_EQ(mTrans.getSlot(shadow.getParam(uShadow::ParamBlockerSamplerNear)),
              reinterpret_cast<uintptr_t>(shadow.getBlockerMap(0)->getView()));
    // The sampler of the second map is cleared to 0, so a map bound by a cascade unit cannot
    // remain there.
    EXPECT_EQ(mTrans.getSlot(shadow.getParam(uShadow::ParamSamplerMiddle)), 0u) << "one map binds one set";

    // Random-disc filtering by method, the radius reset whatever it held.
    ASSERT_NE(shadow.getNoiseTexture(), nullptr);
    const f32 noise = f32(shadow.getNoiseTexture()->getTexture()->getWidth());
    mpShader->setShadowQuality(0);
    struct Case {
        u32 mType;
        ZeVector3 mLight;
        f32 mRadius;
        f32 mFactor;
    };
    // 8.704 is 0.0085 * 1024, the radius scaled by the map's width; type 2 takes 0.0085 unscaled.
    // The factor of type 0 falls from 1 to 0.1 when the light turns from along the view to across
    // it, while type 1 keeps 1 even across.
    const Case cases[] = {
        {0, {0.0f, 0.0f, 1.0f}, 8.704f, 1.0f},
        {0, {0.0f, -1.0f, 0.0f}, 8.704f, 0.1f},
        {1, {0.0f, -1.0f, 0.0f}, 8.704f, 1.0f},
        {2, {0.0f, -1.0f, 0.0f}, 0.0085f, 0.1f},
    };
    uShadow& unit = make<uShadow>();
    for (const Case& c : cases) {
        unit.setShadowType(c.mType);
        // Must follow setShadowType(), which chooses a filter level of its own and would replace
        // the 3.
        unit.setPCFType(3);
        // An arbitrary value that the draw must overwrite with kRandomRadius.
        unit.mRandomPCFRadius = 5.0f;
        unit.mInfiniteLightDir = c.mLight;
        // Quality 0 records nothing, so it is raised for the draw alone. No move() runs in
        // between, so the level set by hand stays in force.
        mpShader->setShadowQuality(2);
        start();
        unit.draw(&mTrans);
        mpShader->setShadowQuality(0);
        const ZeVector4 radius = vector(unit, uShadow::ParamPCFRadius);
        EXPECT_NEAR(radius.z, c.mRadius, 1e-4f) << c.mType;
        EXPECT_EQ(radius.w, 1.0f / noise);
        EXPECT_NEAR(vector(unit, uShadow::ParamRandomFactor).y, c.mFactor, 1e-5f) << c.mType;
        EXPECT_EQ(unit.mRandomPCFRadius, uShadow::kRandomRadius);
    }
}

TEST_F(ShadowTest, twoUnitsInOneSceneEachShowTheirOwnValuesToTheirReceivers) {
    sUnit units;
    auto* probe = new ReceiverProbe();
    units.addUnit(0, probe);
    uUniformShadow& first = make<uUniformShadow>();
    // The two units differ in every value that the probe reads. These fractions are exact in
    // binary, so they can be compared for equality.
    first.mViewDepthBias = 0.125f;
    first.mShadowGroup = 1;
    first.mShadowColor = {0.0f, 0.0f, 0.0f, 0.5f};
    uSpotShadow& second = make<uSpotShadow>();
    second.mViewDepthBias = 0.375f;
    second.mShadowGroup = 2;
    second.mShadowColor = {1.0f, 0.0f, 0.0f, 0.25f};
    second.mSpotLightPos = ZeVector3(0.0f, 1000.0f, 0.0f);
    second.mSpotLightDir = ZeVector3(0.0f, -1.0f, 0.0f);
    // One unit serves for both draws, since only its handles are used and not its values.
    probe->mpShadow = &first;

    // Both units draw into one context without a new start, so the second overwrites the slots of
    // the first. Only the probe's notes keep what the first unit's receivers saw.
    first.draw(&mTrans);
    second.draw(&mTrans);
    ASSERT_EQ(probe->mSeen.size(), 2u) << "one receiver pass per unit, no caster pass";
    struct Expected {
        const uShadow* mpUnit;
        f32 mFar;
    };
    // The uniform shadow's range also covers the distance behind the view, so its far value is a
    // sum; the spot's is its view distance alone.
    const Expected expected[] = {
        {&first, first.mBackforwardViewDistance + first.mShadowViewDistance},
        {&second, second.mShadowViewDistance},
    };
    for (u32 i = 0; i < 2; ++i) {
        const ReceiverView& seen = probe->mSeen[i];
        const uShadow& unit = *expected[i].mpUnit;
        EXPECT_EQ(seen.mBias, unit.mViewDepthBias) << i;
        EXPECT_EQ(seen.mGroup, f32(unit.mShadowGroup)) << i;
        EXPECT_EQ(seen.mColour.x, unit.mShadowColor.x) << i;
        EXPECT_EQ(seen.mColour.w, unit.mShadowColor.w) << i;
        EXPECT_EQ(seen.mRange.z, expected[i].mFar) << i;
        EXPECT_EQ(seen.mMap, reinterpret_cast<uintptr_t>(unit.getDepthMap(0)->getView())) << i;
    }
    // Nothing is put back after a receiver pass, so reading through the first unit's handles gives
    // the second unit's values.
    const ReceiverView after = ReceiverView::of(mTrans, first);
    EXPECT_EQ(after.mBias, second.mViewDepthBias) << "later draws see the last unit's values";
    EXPECT_EQ(after.mGroup, 2.0f);
    EXPECT_EQ(after.mColour.x, 1.0f);
    EXPECT_EQ(after.mMap, reinterpret_cast<uintptr_t>(second.getDepthMap(0)->getView()));
}
