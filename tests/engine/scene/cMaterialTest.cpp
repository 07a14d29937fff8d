/*
 * Checks how materials turn their type, blend, pipeline and map settings into state codes, sort
 * keys and shader parameters. Settings go in through setters or the published property list;
 * results come back from getters or, after apply or setSortKey, from the key, block and parameter
 * slots of the recording context. Tests that record call start() first to get that context. The
 * expected pipeline numbers rest on the six fragments of the fixture's package, which must be
 * loaded before a material can find its technique. Further tests follow reference counts through
 * cloning and release, and compare the property rows of each class.
 */
#include "cMaterial.h"
#include "MaterialTestSupport.h"
#include "ZePropertyTable.h"
#include "cMaterialStandard.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sShaderNames.h"

namespace {

/// A material's sort-key layer and order bits after setSortKey.
struct SortKey {
    // Bits 20 to 23 of the key.
    u32 mLayer;
    // The low 20 bits of the key.
    u32 mOrder;
};

// Starts from a key with a known top byte and empty lower bits, so what is read back comes from
// setSortKey alone. A key of 0x1F278005 gives layer 2 and order 0x78005.
SortKey sortKeyOf(cTrans& trans, const cMaterial& material, u32 order) {
    trans.setKey(0x1F000000);
    material.setSortKey(&trans, order);
    EXPECT_EQ(trans.getKey() & 0xFF000000, 0x1F000000u) << "the scene and sub-scene bits stay";
    return {(trans.getKey() >> 20) & 0xF, trans.getKey() & 0xFFFFF};
}

/// A texture resource without a device texture, held by the test.
rTexture* looseTexture(const char* name) {
    // The new texture starts with one reference, which belongs to the caller and has to be
    // released at the end of the test.
    auto* texture = new rTexture();
    texture->setPath(name);
    return texture;
}

}  // namespace

TEST_F(MaterialTest, renderStateCodesFollowTypeBlendZWriteAndAlphaReference) {
    struct Case {
        const char* mpWhat;
        u32 mFirstType;  // 0: none before
        u32 mType;
        u32 mBlend;
        bool mZWrite;
        u32 mAlphaRef;
        u32 mBlendCode;
        u32 mDepthCode;
    };
    // The alpha reference sits in the depth code times 0x800: 0x80 gives 0x40000 and 0x10 gives
    // 0x8000. Types 1 and 4 show a fixed 0x4000 there whatever mAlphaRef says. Depth write adds 2,
    // as between 0x27D042A1 and 0x27D042A3, and type 4 never gets it here.
    const Case cases[] = {
        {"opaque with depth write", 0, 1, 0, true, 8, 0x01220122, 0x27D042A3},
        {"opaque without depth write", 0, 1, 0, false, 8, 0x01220122, 0x27D042A1},
        {"alpha-tested, reference 0x80", 0, 2, 0, true, 0x80, 0x01220122, 0x27D002A5 + 0x40000 + 2},
        {"blended: depth write ignored", 0, 4, 0, true, 0x80, 0x02A20625, 0x27D042A5},
        {"blended additive", 0, 4, 1, false, 0, 0x02A20225, 0x27D042A5},
        {"blended subtractive", 0, 4, 2, false, 0, 0x02A20265, 0x27D042A5},
        {"blend 3 is alpha", 0, 4, 3, false, 0, 0x02A20625, 0x27D042A5},
        {"blend 7 is alpha", 0, 4, 7, false, 0, 0x02A20625, 0x27D042A5},
        {"blended with reference", 0, 8, 1, true, 0x10, 0x02A20225, 0x27D002A5 + 0x8000 + 2},
        {"type 16 after 2 keeps the codes", 2, 16, 1, true, 0x80, 0x01220122, 0x27D002A5 + 0x40000 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        cMaterial material;
        // A new material has the opaque codes before anything is set.
        EXPECT_EQ(material.getBlendState(), 0x01220122u);
        EXPECT_EQ(material.getDepthState(), 0x27D042A3u);
        // Prepares codes for type 16 to leave alone. With type 2 and reference 0x80 in place, the
        // later switch to 16 with Blend 1 must change neither code.
        if (c.mFirstType) {
            material.setType(c.mFirstType);
            material.setAlphaRef(c.mAlphaRef);
        }
        ZePropertyList list;
        material.registerProperties(list);
        // Written through the published properties, so their write paths are tested and not just
        // the setters. mAlphaRef comes last: the 0x40000 of the alpha-tested row shows that a
        // reference written after the type still reaches the depth code.
        list.find("Type")->setU32(c.mType);
        list.find("Blend")->setU32(c.mBlend);
        list.find("ZWrite")->setU8(c.mZWrite);
        list.find("mAlphaRef")->setU32(c.mAlphaRef);
        EXPECT_EQ(material.getBlendState(), c.mBlendCode);
        EXPECT_EQ(material.getDepthState(), c.mDepthCode);
    }
}

TEST_F(MaterialTest, sortKeysPlaceEachTypeInItsLayer) {
    cTrans& trans = start();
    // The order is the number the caller passes to setSortKey; the key is what should come out.
    // Pipeline 5 is the same for all rows.
    struct Case {
        const char* mpWhat;
        u32 mType;
        f32 mTransparency;
        bool mZThrough;
        u32 mOrder;
        SortKey mKey;
    };
    // Type 1, SolidPriority 1, Skin 0 and pipeline 5 give the order bits 0x78005.
    const Case cases[] = {
        {"opaque", 1, 1.0f, false, 0x12345, {2, 0x78005}},
        {"alpha-tested", 2, 1.0f, false, 0x12345, {3, 0x78005}},
        {"blended", 4, 1.0f, false, 0x12345, {5, 0x45 << 10 | 5}},
        {"type 16", 16, 1.0f, false, 0x12345, {5, 0x45 << 10 | 5}},
        {"blended with reference", 8, 1.0f, false, 0x123456, {6, 0x23456}},
        {"faded opaque", 1, 0.999f, false, 0x12345, {6, 0x12346}},
        {"faded alpha-tested", 2, 0.999f, false, 0x12345, {6, 0x12347}},
        {"faded opaque through", 1, 0.999f, true, 0x12345, {8, 0x80000 | 0x12346}},
        {"faded at the order's end", 1, 0.5f, true, 0x7FFFF, {8, 0x80000}},
    };
    // Solid types ignore the passed order: 1 << 18 | 7 << 15 | 5 is 0x78005. Type 4 puts the low
    // byte of the order above the pipeline, so 0x12345 gives 0x45 << 10 | 5. Type 8 keeps the low
    // 20 bits, so 0x123456 gives 0x23456.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        cMaterial material;
        material.setType(c.mType);
        // Anything below 1 counts as faded, even 0.999. The material then leaves its solid layer
        // for layer 6, or layer 8 with ZThrough, and its order grows by 1 for type 1 and by 2 for
        // type 2.
        material.setTransparency(c.mTransparency);
        material.setZThrough(c.mZThrough);
        material.setPipeline(5);
        const SortKey key = sortKeyOf(trans, material, c.mOrder);
        EXPECT_EQ(key.mLayer, c.mKey.mLayer);
        // In the last row 0x7FFFF + 1 carries into bit 19, the bit ZThrough sets as well, so the
        // result is plain 0x80000.
        EXPECT_EQ(key.mOrder, c.mKey.mOrder);
    }
    cMaterialStandard skinned;
    // pipeline(3, 1, 0, 0, 0, 0) is 3 + 7 = 10. The skin enters the key as 7 - 3 = 4 in the bits
    // from 15 up, above the pipeline and below the priority.
    skinned.setPipeline(pipeline(3, 1, 0, 0, 0, 0));
    skinned.setSolidPriority(2);
    EXPECT_EQ(sortKeyOf(trans, skinned, 0).mOrder, 2u << 18 | 4u << 15 | 10u) << "higher skins sort first";
    cMaterialStandard screen;
    // SCREENMAP alone moves the material to layer 8, without fading or ZThrough. The expected
    // order is 0x7FFFE plus 2.
    screen.setPipeline(pipeline(0, 0, 0, 0, 0, 6));
    const SortKey key = sortKeyOf(trans, screen, 0x7FFFE);
    EXPECT_EQ(key.mLayer, 8u);
    EXPECT_EQ(key.mOrder, 0x80000u);
}

TEST_F(MaterialTest, pipelinesSplitIntoFragmentsAndFragmentsComposePipelines) {
    cMaterialStandard material;
    EXPECT_EQ(material.getTechnique(), s32(tCvMaterialStandard));
    ASSERT_EQ(material.getFragmentNum(), 6u);
    // The strides are 1, 7, 28, 56, 168 and 336, so this is 4 + 21 + 28 + 112 + 0 + 2016 = 2181.
    // Going back, a selection is the number divided by its stride, modulo its option count: 2181 /
    // 7 = 311, and 311 % 4 = 3 for "Detail".
    const u32 p = pipeline(4, 3, 1, 2, 0, 6);
    material.setPipeline(p);
    const u32 selections[] = {4, 3, 1, 2, 0, 6};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(material.getFragment(i), selections[i]) << i;

    ZePropertyList list;
    material.registerProperties(list);
    EXPECT_STREQ(list.find("TechniqueName")->getText(), "tCvMaterialStandard");
    ZeProperty* names = list.find("Pipeline");
    ASSERT_EQ(names->getCount(), 6u);
    // setIndex chooses the fragment that the following getText reads; the text is the name of the
    // option selected there.
    names->setIndex(5);
    EXPECT_STREQ(names->getText(), "SCREENMAP");
    names->setIndex(1);
    EXPECT_STREQ(names->getText(), "THREE");

    // A name that no fragment offers leaves the pipeline as it was.
    material.setPipelineName("nothing offers this");
    EXPECT_EQ(material.getPipeline(), p);
    // The match ignores case and applies to all fragments that offer the name. "Mask" is on
    // already, "Fog" goes to 1 and "Screen" to 4, the place of "ON" in its list.
    material.setPipelineName("on");  // "Mask", "Fog" and "Screen" offer it
    EXPECT_EQ(material.getPipeline(), pipeline(4, 3, 1, 2, 1, 4));
    EXPECT_EQ(material.getFragment(4), 0u) << "names leave the selections alone";

    ZeProperty* fragment = list.find("Fragment");
    // Writing one selection rebuilds the whole pipeline from the stored selections. These still
    // date from setPipeline, so the "Fog" and "Screen" values set by name are lost again.
    fragment->setIndex(1);
    fragment->setU32(2);
    EXPECT_EQ(material.getPipeline(), pipeline(4, 2, 1, 2, 0, 6)) << "composed from the selections";

    // 23 is skin 2 plus 7 * 3. setSkin replaces the skin part and keeps the rest, which gives 24.
    material.setPipeline(23);
    material.setSkin(3);
    EXPECT_EQ(material.getPipeline(), 24u);
    EXPECT_EQ(material.getSkin(), 3u);
}

TEST_F(MaterialTest, aMaterialWithoutTechniqueHasNoFragments) {
    cMaterial material;
    EXPECT_EQ(material.getTechnique(), -1);
    EXPECT_EQ(material.getFragmentNum(), 0u);
    // Without a technique the number is stored as it is and cannot be split, so the fragment below
    // reads 0.
    material.setPipeline(40);
    EXPECT_EQ(material.getPipeline(), 40u);
    EXPECT_EQ(material.getFragment(1), 0u);
    material.setPipelineName("S1");
    EXPECT_EQ(material.getPipeline(), 40u);
    // Composing from no fragments gives 0, so this call wipes the 40 even though fragment 3 does
    // not exist.
    material.setFragment(3, 0);
    EXPECT_EQ(material.getPipeline(), 0u);
    ZePropertyList list;
    material.registerProperties(list);
    // The text must be an empty string and not null; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(list.find("TechniqueName")->getText(), "");
    EXPECT_EQ(list.find("Pipeline")->getCount(), 0u);
}

TEST_F(MaterialTest, applySelectsTheTechniqueAndWritesCodesAndBaseParameters) {
    cTrans& trans = start();
    cMaterialStandard material;
    material.setPipeline(pipeline(2, 1, 0, 0, 0, 0));
    material.setType(2);
    material.setBaseMapFactor(ZeVector4(0.5f, 0.25f, 1.0f, 0.8f));
    material.setTransparency(0.5f);
    // The second argument ends up in the low byte of the select word, with the pipeline in the 21
    // bits above it.
    material.apply(&trans, 3);
    EXPECT_EQ(trans.getTechnique(), tCvMaterialStandard);
    EXPECT_EQ(trans.getSelect() & 0xFF, 3u);
    EXPECT_EQ((trans.getSelect() >> 8) & 0x1FFFFF, material.getPipeline());
    EXPECT_EQ(trans.getBlock().mDrawState, material.getDepthState());
    // Type 2 has the opaque blend code of its own. apply replaces it because the transparency is
    // below 1, while the depth code stays that of the type.
    EXPECT_EQ(trans.getBlock().mBlend, 0x02A20625u) << "faded materials blend";
    f32 blendFactor;
    // The slot carries the bits of a float in its low 32 bits, so they are copied into a float and
    // not converted as a number.
    const u32 bits = u32(trans.getSlot(gCvBlendFactor));
    std::memcpy(&blendFactor, &bits, 4);
    // The w of the base map factor times the transparency: 0.8 * 0.5.
    EXPECT_FLOAT_EQ(blendFactor, 0.4f);
    EXPECT_TRUE(sameVector(vector(gCvBaseMapScale), ZeVector4(1.0f, 1.0f, 1.0f, 1.0f))) << "no base map";

    material.setTransparency(1.0f);
    material.apply(&trans, 3);
    EXPECT_EQ(trans.getBlock().mBlend, 0x01220122u);
    // Read after an apply with the same settings, so growth can come from the repeated call alone.
    const u32 used = trans.getUsed();
    material.apply(&trans, 3);
    EXPECT_EQ(trans.getUsed(), used) << "a second apply adds no parameter data";
}

TEST_F(MaterialTest, standardParametersOfANewMaterialAndAfterWrites) {
    cTrans& trans = start();
    // The screen detail factor further down is worked out from this rectangle.
    trans.getBlock().mViewportRect = {0, 0, 1280, 720};
    cMaterialStandard material;
    material.apply(&trans, 0);
    EXPECT_TRUE(sameVector(vector(gCvDetailFactor), ZeVector4(0.0f, 0.0f, 0.0f, 0.5f)));
    EXPECT_TRUE(sameVector(vector(gCvParallaxFactor), ZeVector4(0.0f, 0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(sameVector(vector(gCvLightMapScale), ZeVector4(1.0f, 1.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(sameVector(vector(gCvFresnelFactor), ZeVector4()));
    EXPECT_EQ(trans.getSlot(gCvOverlapDepthBias), 0u);

    ZePropertyList list;
    material.registerProperties(list);
    // The flip shows up as the sign of z in the parallax factor, 1 before and -1 after.
    list.find("NormalMapFlip")->setU8(1);
    EXPECT_EQ(list.find("NormalMapFlip")->getU8(), 1u);
    list.find("LightMapFactor")->setVector4(ZeVector4(2.0f, 3.0f, 4.0f, 9.0f));
    ZeProperty* uv = list.find("UVOffset");
    EXPECT_EQ(uv->getCount(), 3u);
    // Offsets 1 and 2 share one parameter, as its xy and zw, while offset 0 has a parameter to
    // itself. The differing values would show a swapped index.
    uv->setIndex(1);
    uv->setVector4(ZeVector4(0.125f, 0.0625f, 0.0f, 0.0f));
    uv->setIndex(2);
    uv->setVector4(ZeVector4(0.5f, 0.25f, 0.0f, 0.0f));
    uv->setIndex(0);
    uv->setVector4(ZeVector4(0.75f, 1.5f, 0.0f, 0.0f));
    // Type 4 brings in the overlap depth bias, which was 0 for the new material above.
    material.setType(4);
    material.apply(&trans, 0);
    EXPECT_EQ(vector(gCvParallaxFactor).z, -1.0f);
    EXPECT_TRUE(sameVector(vector(gCvLightMapScale), ZeVector4(2.0f, 3.0f, 4.0f, 1.0f)))
        << "stored with w 0, uploaded with 1";
    EXPECT_TRUE(sameVector(vector(gCvUVScroll2), ZeVector4(0.125f, 0.0625f, 0.5f, 0.25f)));
    EXPECT_TRUE(sameVector(vector(gCvUVScroll), ZeVector4(0.75f, 1.5f, 0.0f, 0.0f)));
    f32 bias;
    const u32 bits = u32(trans.getSlot(gCvOverlapDepthBias));
    std::memcpy(&bias, &bits, 4);
    EXPECT_EQ(bias, 1.0f / 65535.0f);

    // Selects SCREEN in "DetailMode". With a wrap of 720 on the 1280 x 720 viewport the factor
    // becomes 1280 / 720 and 720 / 720.
    material.setPipeline(pipeline(0, 0, 0, 2, 0, 0));
    material.setDetailWrap(720.0f);
    material.apply(&trans, 0);
    const ZeVector4 detail = vector(gCvDetailFactor);
    EXPECT_FLOAT_EQ(detail.x, 1.7777778f);
    EXPECT_FLOAT_EQ(detail.y, 1.0f);
    EXPECT_EQ(detail.z, 0.0f);
    EXPECT_EQ(detail.w, 0.0f);
    const u32 used = trans.getUsed();
    material.apply(&trans, 0);
    EXPECT_EQ(trans.getUsed(), used) << "the screen detail factor is written once";

    material.setType(1);
    // Back to type 1 and "DetailMode" NONE, with SCREENMAP selected. That alone makes an unfaded
    // opaque material blend, and it uses the screen detail factor as well.
    material.setPipeline(pipeline(0, 0, 0, 0, 0, 6));
    material.apply(&trans, 0);
    EXPECT_EQ(trans.getBlock().mBlend, 0x02A20625u) << "screen-map materials blend";
    EXPECT_FLOAT_EQ(vector(gCvDetailFactor).y, 1.0f);
}

TEST_F(MaterialTest, fogFollowsTheViewportFogAndTheSwitch) {
    cTrans& trans = start();
    cMaterialStandard material;
    // No sCamera exists yet. apply has to cope with that and turns fog off.
    material.apply(&trans, 0);
    EXPECT_EQ(trans.getSlot(gCvFogEnable), 0u) << "no camera system";
    // Constructing the camera system is enough for apply to find it; it is not passed in.
    sCamera camera;
    camera.getViewport(0).mFogColor = ZeVector4(0.5f, 0.5f, 0.5f, 1.0f);
    material.apply(&trans, 0);
    EXPECT_EQ(trans.getSlot(gCvFogEnable), 1u);
    material.setFog(false);
    material.apply(&trans, 0);
    EXPECT_EQ(trans.getSlot(gCvFogEnable), 0u);
    material.setFog(true);
    // The switch is on again, so the 0 in w is what turns fog off. Fog needs both the switch and a
    // fog colour whose w is not 0.
    camera.getViewport(0).mFogColor.w = 0.0f;
    material.apply(&trans, 0);
    EXPECT_EQ(trans.getSlot(gCvFogEnable), 0u);
}

TEST_F(MaterialTest, clonesCopySettingsAndMapsButNotFogTransparencyOrSelections) {
    rTexture* base = looseTexture("tex\\base");
    rTexture* normal = looseTexture("tex\\normal");
    cMaterialStandard material;
    material.setBaseMap(base);
    material.setMap(cMaterialStandard::MapNormal, normal);
    material.setType(8);
    material.setPipeline(pipeline(1, 2, 1, 0, 1, 3));
    material.setFog(false);
    material.setEnvMapBias(5);
    material.setUVOffsetFlag(true);
    material.setTransparency(0.25f);
    material.setFresnelFactor(0.75f);
    material.setLightMapScale(ZeVector3(2.0f, 2.0f, 2.0f));
    // One reference is the test's and one the material's.
    EXPECT_EQ(base->getRefCount(), 2);

    cMaterial* copy = material.clone();
    ASSERT_NE(copy, nullptr);
    // A second pointer to the clone, not a second reference, so there is one release through copy.
    auto* standard = zeCast<cMaterialStandard>(copy);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->getRenderAttr(), material.getRenderAttr());
    EXPECT_EQ(standard->getDepthState(), material.getDepthState());
    EXPECT_EQ(standard->getPipeline(), material.getPipeline());
    // The pipeline was copied with "Detail" 2, but the selection behind it is 0. A later
    // setFragment on the clone would compose from its own selections and not from the copied
    // pipeline.
    EXPECT_EQ(standard->getFragment(1), 0u) << "selections keep the constructor's";
    // The source has transparency 0.25 and fog switched off; the clone starts with the defaults
    // for both.
    EXPECT_EQ(standard->getTransparency(), 1.0f);
    EXPECT_TRUE(standard->getFog());
    EXPECT_EQ(standard->getEnvMapBias(), 5u);
    EXPECT_TRUE(standard->isUVOffset());
    EXPECT_EQ(standard->getFresnelFactor(), 0.75f);
    EXPECT_EQ(standard->getLightMapScale().x, 2.0f);
    EXPECT_EQ(standard->getBaseMap(), base);
    EXPECT_EQ(standard->getMap(cMaterialStandard::MapNormal), normal);
    // Held by the test, the source and the clone.
    EXPECT_EQ(base->getRefCount(), 3);
    EXPECT_EQ(normal->getRefCount(), 3);
    // The clone's last reference, so it is deleted and its maps go back from 3 to 2.
    copy->release();
    EXPECT_EQ(base->getRefCount(), 2);
    // Setting null gives up the material's reference and leaves the test's.
    material.setMap(cMaterialStandard::MapNormal, nullptr);
    EXPECT_EQ(normal->getRefCount(), 1);
    normal->release();
    material.setBaseMap(nullptr);
    base->release();
}

TEST_F(MaterialTest, referencesAreInterlockedAndTheLastOneDeletes) {
    rTexture* base = looseTexture("tex\\base");
    // Made with new because the last release deletes it; a material on the stack must not be
    // released this way.
    auto* material = new cMaterialStandard();
    material->setBaseMap(base);
    material->addRef();
    EXPECT_EQ(material->getRefCount(), 2);
    material->release();
    // The first release leaves the material alive, so it still holds its map.
    EXPECT_EQ(base->getRefCount(), 2);
    material->release();
    EXPECT_EQ(base->getRefCount(), 1) << "the destructor gave the map back";
    base->release();
}

#if ZE_DX10
TEST_F(MaterialTest, freezeMaterialsStartBlendedAndUploadTheirSphere) {
    cTrans& trans = start();
    // Created by class name, the way a class is made when its type is known only at run time. The
    // object comes with one reference, released at the end.
    ZeObject* object = ZeClassInfo::findByName("cMaterialFreeze")->create();
    auto* freeze = zeCast<cMaterialFreeze>(object);
    ASSERT_NE(freeze, nullptr);
    EXPECT_EQ(freeze->getTechnique(), mpShader->lookupTechnique(sShader::hashName("tCvMaterialFreeze")));
    EXPECT_EQ(freeze->getFragmentNum(), 6u);
    EXPECT_EQ(freeze->getType(), 8u);
    // The constructor leaves the code that type 4 has, without depth write, although the type is
    // 8.
    EXPECT_EQ(freeze->getDepthState(), 0x27D042A5u);
    EXPECT_EQ(freeze->getBlendState(), 0x02A20625u);
    EXPECT_EQ(freeze->getSpecularPow(), 8.0f);
    EXPECT_EQ(freeze->getEnvMapPower(), 1.0f);
    EXPECT_EQ(freeze->getDetailWrap(), 5.0f);
    EXPECT_EQ(freeze->mSphereBandWidth, -1.0f);
    const SortKey key = sortKeyOf(trans, *freeze, 0x345);
    EXPECT_EQ(key.mLayer, 6u);
    EXPECT_EQ(key.mOrder, 0x345u);

    freeze->mSphereCenter = ZeVector3(1.0f, 2.0f, 3.0f);
    freeze->mSphereRadius = 4.0f;
    freeze->apply(&trans, 0);
    EXPECT_TRUE(sameVector(vector(gCvSphericalSectioningCenter), ZeVector4(1.0f, 2.0f, 3.0f, 0.0f)));
    // Radius and band width share one parameter, as x and y. The -1 is the untouched default.
    EXPECT_TRUE(sameVector(vector(gCvSphericalSectioningRadius), ZeVector4(4.0f, -1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(sameVector(vector(gCvLightMapScale), ZeVector4(0.33f, 0.33f, 0.33f, 1.0f)));
    EXPECT_TRUE(sameVector(vector(gCvLightMapScale2), ZeVector4(0.33f, 0.33f, 0.33f, 1.0f)));
    const u32 used = trans.getUsed();
    freeze->apply(&trans, 0);
    EXPECT_EQ(trans.getUsed(), used);

    freeze->setZWrite(true);
    // The write works the code out again from type 8 and alpha reference 8: 8 * 2048 is 0x4000,
    // and depth write adds 2, giving 0x27D042A7.
    EXPECT_EQ(freeze->getDepthState(), 0x27D002A5u + 8 * 2048 + 2) << "a later write gives the type 8 codes";
    cMaterial* copy = freeze->clone();
    ASSERT_NE(zeCast<cMaterialFreeze>(copy), nullptr) << "clones come from the source's class record";
    copy->release();
    freeze->release();
}
#endif

TEST_F(MaterialTest, publishedListsFollowTheirTables) {
    using P = ZeProperty;
    constexpr u16 kGroup = 0x06;
    const u16 kResource = kZeResourceRow;
    // The rows are compared in order. Flag 0x20 appears in "Pipeline", "Fragment" and "UVOffset",
    // the properties the tests above address by index.
    const ZePropertyRow base[] = {
        {"Material", P::TypeGroup, kGroup},  {"TechniqueName", P::TypeString, 0x83},
        {"mPipeline", P::TypeU32, 0x02},     {"Pipeline", P::TypeString, 0xA1},
        {"Skin", P::TypeU32, 0x83},          {"ID", P::TypeU32, 0x80},
        {"mRefCount", P::TypeS32, 0x03},     {"Type", P::TypeU32, 0x80},
        {"Blend", P::TypeU32, 0x80},         {"ZWrite", P::TypeBool, 0x80},
        {"ZThrough", P::TypeBool, 0x80},     {"mAlphaRef", P::TypeU32, 0x80},
        {"SolidPriority", P::TypeU32, 0x80}, {"Fragment", P::TypeU32, 0xA2},
        {"", P::TypeGroupEnd, 0x02},         {"Base", P::TypeGroup, kGroup},
        {"BaseMap", kResource, 0x80},        {"BaseMapFactor", P::TypeVector4, 0x80},
        {"Transparency", P::TypeF32, 0x80},
    };
    const ZePropertyRow standard[] = {
        {"Bump", P::TypeGroup, kGroup},
        {"NormalMap", kResource, 0x80},
        {"DetailMap", kResource, 0x80},
        {"HeightMap", kResource, 0x80},
        {"NormalMapFlip", P::TypeBool, 0x80},
        {"ParallaxFactor", P::TypeFloat2, 0x80},
        {"DetailWrap", P::TypeF32, 0x80},
        {"DetailPower", P::TypeF32, 0x80},
        {"Specular", P::TypeGroup, kGroup},
        {"MaskMap", kResource, 0x80},
        {"GlossMap", kResource, 0x80},
        {"SpecularPow", P::TypeF32, 0x80},
        {"FresnelFactor", P::TypeF32, 0x80},
        {"FresnelBias", P::TypeF32, 0x80},
        {"Environment", P::TypeGroup, kGroup},
        {"EnvMap", kResource, 0x80},
        {"EnvMapPower", P::TypeF32, 0x80},
        {"EnvMapBias", P::TypeU32, 0x80},
        {"Lighting", P::TypeGroup, kGroup},
        {"LightMap", kResource, 0x80},
        {"ShadowMap", kResource, 0x80},
        {"OcclusionMap", kResource, 0x80},
        {"LightMapFactor", P::TypeVector3, 0x80},
        {"AmbientOccBias", P::TypeF32, 0x80},
        {"Etc", P::TypeGroup, kGroup},
        {"AdditionalMap", kResource, 0x80},
        {"UVOffset", P::TypeFloat2, 0xA0},
        {"BaseBlendFactor", P::TypeF32, 0x80},
        {"Fog", P::TypeBool, 0x80},
    };
    const ZePropertyRow freeze[] = {
        {"Freeze Sphere", P::TypeGroup, kGroup}, {"mSphereCenter", P::TypeVector3, 0},
        {"mSphereRadius", P::TypeF32, 0},        {"mSphereBandWidth", P::TypeF32, 0},
        {"mTransmit", P::TypeVector4, 0},
    };
    // The expected list grows along the class hierarchy: a derived class publishes the rows of its
    // base first and then its own.
    std::vector<ZePropertyRow> rows(std::begin(base), std::end(base));
    {
        // The block ends the life of the list and then of the material before the next class is
        // checked, and frees both names for reuse.
        cMaterial material;
        ZePropertyList list;
        material.registerProperties(list);
        expectPropertyRows(list, 0, rows);
    }
    rows.insert(rows.end(), std::begin(standard), std::end(standard));
    {
        cMaterialStandard material;
        ZePropertyList list;
        material.registerProperties(list);
        expectPropertyRows(list, 0, rows);
    }
#if ZE_DX10
    // Built for Direct3D 10 alone, like the freeze material's own test. Its rows follow those of
    // the standard material.
    rows.insert(rows.end(), std::begin(freeze), std::end(freeze));
    cMaterialFreeze material;
    ZePropertyList list;
    material.registerProperties(list);
    expectPropertyRows(list, 0, rows);
#endif
}
