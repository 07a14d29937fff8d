// The Direct3D 9 renderer's property list on the Wine device: its entries in order with their types and
// flags, and what reading and writing them does.
#include "RenderTestDevice.h"
#include "ZeProperty.h"
#include "cTransTexture.h"

#include <vector>

namespace {

using P = ZeProperty;

// Registers the properties of a fresh renderer that has had no reset and run no frame, so the
// tests see its starting values.
class RenderProperties9 : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create();
        mpRender->registerProperties(mList);
    }
    // Looks an entry up by name. A missing name is reported as a failure and answered with an
    // empty property, so calls chained to the result do not go through a null pointer.
    P& entry(const char* name) {
        P* found = mList.find(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : mMissing;
    }

    ZePropertyList mList;
    P mMissing;
};

// Compares the list entry by entry from "RenderQualityControl" to its end, so an added, dropped or
// moved entry fails as well as a changed type or flag.
TEST_F(RenderProperties9, listsEveryEntryInOrderWithItsTypeAndFlags) {
    struct Expected {
        const char* mpName;
        u16 mType;
        u16 mFlags;
    };
    const u16 G = P::TypeGroup, U32 = P::TypeU32, U16 = P::TypeU16, B = P::TypeBool, REF = P::TypeClassRef;
    // Names are compared letter by letter, which makes spellings such as "GammaCorrent" and the
    // empty name of the group end part of the check. Several names differ from the accessor behind
    // them, so the table cannot be derived from the class.
    const std::vector<Expected> expected = {
        {"RenderQualityControl", G, 6},
        {"RenderFps", P::TypeF32, 129},
        {"mQuality", U32, 0},
        {"mQualityControl", U32, 0},
        {"mMinQuality", U32, 0},
        {"mMaxQuality", U32, 0},
        {"Presentation", G, 6},
        {"PresentInterval", U32, 130},
        {"PresentThreshold", U32, 130},
        {"mPresentRect", P::TypeRect, 2},
        {"Display", G, 6},
        {"mDisplaySize", P::TypeSize, 3},
        {"mScreenSize", P::TypeSize, 3},
        {"mBaseDisplaySize", P::TypeSize, 3},
        {"BackBufferSize", P::TypeSize, 131},
        {"Gamma Correct", G, 6},
        {"CurveR", P::TypeEaseCurve, 384},
        {"CurveG", P::TypeEaseCurve, 384},
        {"CurveB", P::TypeEaseCurve, 384},
        {"PassProfile", G, 6},
        {"mPassProfile", P::TypeClass, 34},
        {"TransProfile", G, 6},
        {"mTrans", P::TypeClass, 34},
        {"", P::TypeGroupEnd, 2},
        {"Empty SubScene", P::TypeS32, 1},
        {"RenderingMode", G, 6},
        {"mDynamicTrans", B, 0},
        {"mParallelTrans", B, 0},
        {"mParallelRendering", B, 0},
        {"mDisableRendering", B, 0},
        {"mPSGPRCount", U32, 0},
        {"mPersRate", P::TypeF32, 0},
        {"TransElements", G, 6},
        {"Elements", REF, 163},
        {"TempTextures", G, 6},
        {"TempTexture", REF, 163},
        {"FrameTexture", G, 6},
        {"mpScreenTexture", REF, 3},
        {"mpScreenZTexture", REF, 3},
        {"mpReductionScreenTexture", REF, 3},
        {"mpScreenReductionZTexture", REF, 3},
        {"mpCacheFrameTexture", REF, 3},
        {"Store Frame", P::TypeEvent, 10},
        {"Shader", G, 6},
        {"mShaderWarming", B, 2},
        {"Save Log", P::TypeEvent, 10},
        {"Caps", G, 6},
        {"DeviceName", P::TypeCString, 3},
        {"VideoMemory", U32, 3},
        {"VSVersion", U16, 3},
        {"PSVersion", U16, 3},
        {"HDRMSAA", U16, 3},
        {"LDRMSAA", U16, 3},
        {"MDRMSAA", U16, 3},
        {"HDRCSAA", U16, 3},
        {"LDRCSAA", U16, 3},
        {"MDRCSAA", U32, 3},
        {"VTFetch", U32, 3},
        {"GammaCorrent", B, 3},
        {"PureDevice", B, 3},
        {"HDRBlending", B, 3},
        {"HDRFiltering", B, 3},
        {"TexturePow2", B, 3},
        {"RTFormat", U32, 3},
    };
    // Skips what may be registered ahead of the renderer's own entries. If the starting name is
    // missing, the walk ends on null and the first assertion in the loop below stops the test.
    const P* at = mList.first();
    while (at && std::string(at->getName()) != "RenderQualityControl")
        at = at->getNewer();
    for (const Expected& e : expected) {
        // Has to be fatal: the lines after it read through the pointer.
        ASSERT_NE(at, nullptr) << "missing from " << e.mpName;
        EXPECT_STREQ(at->getName(), e.mpName);
        EXPECT_EQ(at->getType(), e.mType) << e.mpName;
        EXPECT_EQ(at->getFlags(), e.mFlags) << e.mpName;
        at = at->getNewer();
    }
    EXPECT_EQ(at, nullptr) << "nothing after the capabilities";
}

TEST_F(RenderProperties9, theAccessorsReadAndWriteTheRenderer) {
    sRender& render = *mpRender;
    // Clears the dirty mark, so that finding it set further down can only be the work of the
    // property's setter.
    render.applyGamma();
    ASSERT_FALSE(render.isGammaDirty());
    const ZeEaseCurve green = {0.25f, 0.75f};
    // Struct values go in and out through a pointer to the value. This entry leads to curve 1 of
    // the three and leaves its neighbours alone.
    entry("CurveG").setValue(&green);
    EXPECT_EQ(render.getGammaCurve(1).p1, 0.25f);
    EXPECT_EQ(render.getGammaCurve(1).p2, 0.75f);
    EXPECT_EQ(render.getGammaCurve(0).p2, 0.66666f) << "the other curves stay";
    EXPECT_TRUE(render.isGammaDirty());
    ZeEaseCurve read;
    ASSERT_TRUE(entry("CurveG").getValue(&read));
    EXPECT_EQ(read.p2, 0.75f);

    // An interval of 2 is kept as given, while 9 is not accepted and is stored as 0. The renderer
    // and the property must agree on the stored value, not on the written one.
    for (const auto& [written, stored] : {std::pair{2u, 2u}, {9u, 0u}}) {
        entry("PresentInterval").setU32(written);
        EXPECT_EQ(render.getPresentInterval(), stored) << written;
        EXPECT_EQ(entry("PresentInterval").getU32(), stored) << written;
    }
    entry("PresentThreshold").setU32(5);
    EXPECT_EQ(entry("PresentThreshold").getU32(), 0u) << "its setter does nothing";

    sRender::Size size;
    // This entry gives the size of the display mode, which may differ from the 1280 by 720 that
    // "mScreenSize" gives.
    ASSERT_TRUE(entry("BackBufferSize").getValue(&size));
    EXPECT_EQ(size.w, render.getDisplayModeSize().w);
    EXPECT_EQ(size.h, render.getDisplayModeSize().h);
    ASSERT_TRUE(entry("mScreenSize").getValue(&size));
    EXPECT_EQ(size.w, 1280);
    EXPECT_EQ(size.h, 720);
    // Not the current mode: this entry gives the largest size the display offers.
    ASSERT_TRUE(entry("mDisplaySize").getValue(&size));
    EXPECT_EQ(size.w, render.getLargestDisplaySize().w);
    EXPECT_EQ(size.h, render.getLargestDisplaySize().h);

    EXPECT_EQ(entry("RenderFps").getF32(), 0.0f) << "before the first frame";
    // The value comes from a static counter of cTrans, not from a member of this renderer.
    EXPECT_EQ(entry("Empty SubScene").getInteger(), cTrans::getSubSceneCounter());
    EXPECT_EQ(entry("mPSGPRCount").getU32(), 80u);
    EXPECT_EQ(entry("mPersRate").getF32(), 0.5f);
    // A bool entry is written as a byte.
    entry("mDisableRendering").setU8(1);
    EXPECT_TRUE(render.isRenderingDisabled());
    EXPECT_STREQ(entry("DeviceName").getText(), render.getDeviceName());
    EXPECT_EQ(entry("RTFormat").getU32(), render.getCaps().mRTFormat);
    EXPECT_EQ(entry("VTFetch").getU32(), render.getCaps().mVTFetch);

    // The request must be off beforehand, or the check after the event would prove nothing.
    ASSERT_FALSE(render.isStoreFrameRequested());
    entry("Store Frame").callEvent();
    EXPECT_TRUE(render.isStoreFrameRequested()) << "the next frame stores its picture";
}

// Indexed entries show one table element at a time: setIndex selects it and getObject returns it.
// The properties were registered before the temporary texture existed, so the matching counts also
// show that the count is read from the table and not fixed at registration.
TEST_F(RenderProperties9, theTablesListTheirElementsAndTemporaryTextureEntries) {
    sRender& render = *mpRender;
    P& elements = entry("Elements");
    // Guards the index below: with an empty table the unsigned 0 - 1 would wrap round to a huge
    // value.
    ASSERT_GT(render.getElementNum(), 0u);
    EXPECT_EQ(elements.getCount(), render.getElementNum());
    elements.setIndex(render.getElementNum() - 1);
    EXPECT_EQ(elements.getObject(), render.getElement(render.getElementNum() - 1));

    // The call adds a record to the table and hands out a reference of its own, which the test has
    // to release.
    cTrans::Texture* texture = render.getTempTexture("Test", "Props", 16, 16, kTestTargetFormat, 0);
    ASSERT_NE(texture, nullptr);
    P& temp = entry("TempTexture");
    ASSERT_EQ(temp.getCount(), render.getTempTextureNum());
    // Takes the last record as that of the texture just asked for; its reference count below bears
    // this out.
    temp.setIndex(render.getTempTextureNum() - 1);
    ZeObject* record = temp.getObject();
    ASSERT_EQ(record, render.getTempTextureRecord(render.getTempTextureNum() - 1));
    ZePropertyList recordList;
    record->registerProperties(recordList);
    ASSERT_NE(recordList.find("RefCount"), nullptr);
    EXPECT_EQ(recordList.find("RefCount")->getInteger(), 2) << "the table's and ours";
    // Gives back the test's reference, leaving the table's own. Compacting may then shorten the
    // table, and the property's count has to follow.
    render.releaseElement(texture);
    render.compactTempTextures();
    EXPECT_EQ(temp.getCount(), render.getTempTextureNum());
}

}  // namespace
