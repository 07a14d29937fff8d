// The mirror's records: the reflected sub-scene with its copy and blur, the hidden state's single clear,
// the output setter and the working targets.
#include "uMirror.h"
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShaderNames.h"
#include "sUnit.h"

#include <cmath>
#include <cstring>

namespace {

/// A unit of the mirror's pass: it notes what the render state holds when it is drawn.
class ViewUnit : public cUnit {
public:
    // The values are copied because the mirror changes the block only around its units; culling,
    // for one, is swapped back before draw() returns.
    void draw(cTrans* context) override {
        const cTrans::Block& block = context->getBlock();
        ++mDraws;
        mKind = block.mFlags & 0xFF;
        mSwapped = (block.mFlags & 0x100) != 0;
        mView = block.mView;
        for (u32 i = 0; i < 6; ++i)
            mPlanes[i] = block.mPlane[i];
    }
    u32 mDraws = 0, mKind = 0;
    bool mSwapped = false;
    ZeMatrix mView;
    ZePlane mPlanes[6];
};

// The caller holds the new texture's reference and has to release it, as TearDown() does.
rRenderTargetTexture* makeOutput(u32 width, u32 height) {
    auto* output = new rRenderTargetTexture();
    output->createTarget(1, rTexture::Kind2D, 28, width, height, false);
    return output;
}

class MirrorTest : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        mpOutput = makeOutput(128, 64);
        // Looked up by name, so a wrong name would make the checks for missing blur draws pass for
        // nothing; the first test therefore requires a non-zero result.
        mGaussian = mpShader->getTechnique("tCvFilterGaussianBlur");
        mUnits = std::make_unique<sUnit>();
        mpUnit = new ViewUnit;
        mpUnit->setTransMode(2);
        mUnits->addUnit(5, mpUnit);
        mpUnit->setState(cUnit::StateAlive);
    }
    void TearDown() override {
        // The units go first, while the output and the base fixture's objects still exist.
        mUnits.reset();
        mpOutput->release();
        FilterTest::TearDown();
    }
    /// A mirror of 100 x 100 at the origin facing +z with the test's output and its targets.
    FilterPtr<uMirror> makeMirror() {
        auto mirror = makeFilter<uMirror>("uMirror");
        // The output has to be set before move3(), which takes the size of the working targets
        // from it. Without one, move3() makes no targets.
        mirror->setRTTex(mpOutput);
        mirror->move();
        mirror->move3();
        return mirror;
    }
    /// The main scene seen from `eye` looking down -z.
    cTrans& from(const ZeVector3& eye) {
        // Recording starts afresh here, so the records and tag counts read afterwards belong to
        // this one view.
        cTrans& trans = start(0x20000, 0x1000);
        lookFrom(trans, eye);
        return trans;
    }
    std::vector<u32> clearFlags() const {
        std::vector<u32> out;
        for (u32 item : itemsOf(cTrans::CommandClear))
            out.push_back(record<cTrans::ClearRecord>(item).mFlags);
        return out;
    }

    rRenderTargetTexture* mpOutput = nullptr;
    std::unique_ptr<sUnit> mUnits;
    ViewUnit* mpUnit = nullptr;
    u32 mGaussian = 0;
};

TEST_F(MirrorTest, theDefaultsTheWeightsAndTheTargetsFollowTheOutput) {
    auto mirror = makeFilter<uMirror>("uMirror");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->getTransMode(), 1);
    EXPECT_EQ(mirror->getTransView(), 15);
    EXPECT_EQ(mirror->getFar(), 1000.0f);
    EXPECT_EQ(mirror->mClearColor, 0xFF808080u);
    ASSERT_NE(mirror->getShader(), nullptr) << "the package held from the start";
    EXPECT_NE(mGaussian, 0u);

    const ZeVector4* w = uMirror::getGaussianWeights();
    f32 sum = 0.0f;
    for (u32 k = 0; k < uMirror::kWeightNum; ++k) {
        sum += w[k].x;
        EXPECT_EQ(w[k].x, w[k].w);
        // Nine weights mirror around entry 4, so 8 - k is the partner of k and never drops below
        // 0.
        EXPECT_EQ(w[k].x, w[8 - k].x) << "symmetric";
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    // Neighbouring entries of a Gaussian with a deviation of one step: exp(0) / exp(-0.5) =
    // exp(0.5), about 1.649. Taking the ratio leaves the normalisation out.
    EXPECT_NEAR(w[4].x / w[5].x, std::exp(0.5f), 1e-5f);

    mirror->setFar(0.25f);
    EXPECT_EQ(mirror->getFar(), 1.0f) << "kept at least 1";

    // Only render-target textures are taken; the old one stays.
    mirror->setRTTex(nullptr);
    auto* plain = new rTexture();
    mirror->setRTTex(plain);
    EXPECT_EQ(mirror->getRTTex(), nullptr);
    mirror->move3();
    EXPECT_EQ(mirror->getTempTarget(), nullptr) << "nothing to size them by";
    mirror->setRTTex(mpOutput);
    mirror->setRTTex(plain);
    // The refused texture neither replaces the output nor clears it.
    EXPECT_EQ(mirror->getRTTex(), mpOutput);
    plain->release();

    mirror->move3();
    ASSERT_NE(mirror->getTempTarget(), nullptr);
    EXPECT_EQ(mirror->getTempTarget()->getWidth(), 128u);
    EXPECT_EQ(mirror->getTempTarget()->getHeight(), 64u);
    EXPECT_EQ(mirror->getTempTarget()->getFormat(), 10u) << "16-bit float";
    ASSERT_NE(mirror->getBlurTarget(), nullptr);
    EXPECT_EQ(mirror->getBlurTarget()->getWidth(), 128u);
    EXPECT_EQ(mirror->getBlurTarget()->getFormat(), 28u);
    cTrans::Texture* const blur = mirror->getBlurTarget();
    // A second move3() with the same output must keep the target, otherwise the textures would be
    // made anew on every move.
    mirror->move3();
    EXPECT_EQ(mirror->getBlurTarget(), blur) << "made again only after a new output";

    ZePropertyList list;
    mirror->registerProperties(list);
    for (const char* name :
         {"Coord", "mPos", "mAngle", "mQuat", "mpParent", "mParentNo", "Debug", "mReflection", "mWmat",
          "Mirror", "mDrawDist", "mClearColor", "mRectSize", "mFar", "mpRTTex", "mBlur", "mDisp", "mMSAA"})
        EXPECT_NE(list.find(name), nullptr) << name;
    struct Flags {
        const char* mName;
        u16 mFlags;
    } const flags[] = {{"mPos", 0x600},       {"mAngle", 0x82}, {"mQuat", 0x400}, {"mpParent", 0x10},
                       {"mReflection", 0x01}, {"mWmat", 0x01},  {"mFar", 0x80}};
    for (const Flags& f : flags) {
        const ZeProperty* property = list.find(f.mName);
        ASSERT_NE(property, nullptr) << f.mName;
        EXPECT_EQ(property->getFlags(), f.mFlags) << f.mName;
    }
    // Writing through the property has to run the same limit as setFar(): 0 comes back as 1
    // instead of reaching the field unchanged.
    list.find("mFar")->setF32(0.0f);
    EXPECT_EQ(mirror->getFar(), 1.0f);
}

TEST_F(MirrorTest, aVisibleMirrorRendersTheReflectedViewAndCopiesIt) {
    auto mirror = makeMirror();
    cTrans& trans = from({0.0f, 0.0f, 500.0f});
    // Copied before the draw, as the expected matrix needs the main scene's own view.
    const ZeMatrix view = trans.getBlock().mView;
    mirror->draw(&trans);

    ASSERT_EQ(mpUnit->mDraws, 1u);
    EXPECT_EQ(mpUnit->mKind, 2u) << "the mirror's pass byte";
    EXPECT_TRUE(mpUnit->mSwapped) << "culling swapped for the units";
    EXPECT_EQ(trans.getBlock().mFlags & 0x100, 0u) << "and swapped back";
    // With row vectors the left factor acts first: a point is mirrored in the world and then seen
    // by the unchanged camera. The eye at z = 500 thus acts like one at -500.
    const ZeMatrix reflected = mirror->mReflection * view;
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c)
            EXPECT_NEAR(mpUnit->mView.m[r][c], reflected.m[r][c], 1e-4f) << r << "," << c;
    }
    // The first culling plane is the glass itself, facing the room.
    EXPECT_NEAR(mpUnit->mPlanes[0].nz, 1.0f, 1e-6f);
    // A normal of +z with distance 0 keeps what has z above 0, so units between the reflected eye
    // and the glass are culled and cannot block the image.
    EXPECT_NEAR(mpUnit->mPlanes[0].dist, 0.0f, 1e-6f);
    // The far plane: the corners pushed from the reflected eye (500 behind) by mFar / 500 of their distance.
    const f32 reach = 1000.0f;
    // The plane meets the z axis at -dist / nz. The glass is 500 from the reflected eye, so its
    // corners move on by 1000 / 500 = 2 times that distance, from z = 0 to z = 1000.
    EXPECT_NEAR(-mpUnit->mPlanes[5].dist / mpUnit->mPlanes[5].nz, reach, 1e-2f);

    ASSERT_EQ(itemsOf(cTrans::CommandSubScene).size(), 2u);
    EXPECT_STREQ(record<cTrans::SubSceneRecord>(itemsOf(cTrans::CommandSubScene)[0]).mpName, "Mirror");
    const std::vector<u32> depthOnly = itemsOf(cTrans::CommandDepthOnly);
    ASSERT_EQ(depthOnly.size(), 2u);
    EXPECT_EQ(record<cTrans::ValueRecord>(depthOnly[0]).mValue, 1u);
    EXPECT_EQ(record<cTrans::ValueRecord>(depthOnly[1]).mValue, 0u);
    // The highest value the 20 order bits can hold puts the switch back behind the other entries
    // of its group.
    EXPECT_EQ(mTrans.getItems()[depthOnly[1]].mKey & 0xFFFFF, 0xFFFFFu);
    // 7 contains 4, the flag the hidden state uses alone, and two more. A single entry also shows
    // that the output gets no clear of its own here.
    EXPECT_EQ(clearFlags(), std::vector<u32>{7}) << "the temporary target only";
    const std::vector<u32> copies = drawsOf(tCvRGBICopy, 0);
    ASSERT_EQ(copies.size(), 1u);
    const auto& copy = record<cTrans::DrawRecord>(copies[0]);
    EXPECT_EQ(copy.mDrawState, 0x07C842A0u);
    EXPECT_EQ(copy.mBlend, 0x01220122u);
    EXPECT_EQ((mTrans.getItems()[copies[0]].mKey >> 20) & 0xF, 9u);
    EXPECT_TRUE(drawsOf(mGaussian, 0).empty()) << "no blur at 0";
    // The callback belongs to the hidden state's clear, so a rendered mirror must not record one.
    EXPECT_TRUE(itemsOf(cTrans::CommandCallback).empty());
}

TEST_F(MirrorTest, aPositiveBlurAddsTheTwoGaussianPasses) {
    auto mirror = makeMirror();
    mirror->mBlur = 2.0f;
    cTrans& trans = from({0.0f, 0.0f, 500.0f});
    mirror->draw(&trans);
    const std::vector<u32> first = drawsOf(mGaussian, 0), second = drawsOf(mGaussian, 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // Both passes carry the same order bits, so those cannot tell them apart; their place in the
    // list has to put pass 0 before pass 1.
    EXPECT_LT(first[0], second[0]);
    for (u32 item : {first[0], second[0]})
        EXPECT_EQ(mTrans.getItems()[item].mKey & 0xFFFFF, 1u) << "order 1 of group 9";
}

TEST_F(MirrorTest, aHiddenMirrorClearsOnceUntilANewOutputIsSet) {
    auto mirror = makeMirror();
    struct Step {
        const char* mWhat;
        ZeVector3 mEye;
        bool mRenders, mClears;
    } const steps[] = {
        {"the eye in the plane", {0.0f, 0.0f, 0.0f}, false, true},
        {"behind", {0.0f, 0.0f, -500.0f}, false, false},
        {"in front again", {0.0f, 0.0f, 500.0f}, true, false},
        {"behind a second time", {0.0f, 0.0f, -500.0f}, false, false},
        {"beyond the draw distance", {0.0f, 0.0f, 5000000.0f}, false, false},
    };
    // The steps share one mirror and depend on their order. The third renders without resetting
    // the cleared state, which is why the fourth, behind the glass again, records nothing.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mWhat);
        mpUnit->mDraws = 0;
        cTrans& trans = from(step.mEye);
        mirror->draw(&trans);
        EXPECT_EQ(mpUnit->mDraws, step.mRenders ? 1u : 0u);
        if (step.mClears) {
            EXPECT_EQ(clearFlags(), std::vector<u32>{4});
            EXPECT_EQ(record<cTrans::ClearRecord>(itemsOf(cTrans::CommandClear)[0]).mColour, 0xFF808080u);
            ASSERT_EQ(itemsOf(cTrans::CommandCallback).size(), 1u);
            EXPECT_FALSE(mirror->isCleared()) << "set by the rendering thread";
            // The flag changes only when the recorded callback runs. Running it here is what lets
            // the next hidden step expect no clear.
            runCallbacks();
            EXPECT_TRUE(mirror->isCleared());
        } else if (!step.mRenders) {
            // Hidden and already cleared means no entry at all, not an empty sub-scene.
            EXPECT_EQ(mTrans.getTagNum(), 0u);
        }
    }
    // This is the same texture as before: the setter resets the cleared state even when the
    // pointer does not change.
    mirror->setRTTex(mpOutput);
    EXPECT_FALSE(mirror->isCleared());
    mirror->draw(&from({0.0f, 0.0f, -500.0f}));
    EXPECT_EQ(clearFlags(), std::vector<u32>{4}) << "a new output is cleared again";
}

TEST_F(MirrorTest, nothingIsDrawnWithoutAnOutputOrOutsideTheMainScene) {
    auto mirror = makeFilter<uMirror>("uMirror");
    mirror->move();
    mirror->draw(&from({0.0f, 0.0f, 500.0f}));
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "no output";
    auto ready = makeMirror();
    cTrans& trans = from({0.0f, 0.0f, 500.0f});
    // Set after from(), which starts the recording and sets up the main scene. The pass kind alone
    // stops this draw, since the eye stands in front of the glass.
    trans.getBlock().setPassKind(cTrans::Block::PassReflection);
    ready->draw(&trans);
    EXPECT_EQ(mTrans.getTagNum(), 0u) << "pass byte 2";
    // A mirror turned away from the view's frustum is hidden: it clears.
    ready->mPos = {0.0f, 0.0f, 1000.0f};
    // The new position takes effect through move(). The glass now lies 500 behind an eye that
    // looks down -z.
    ready->move();
    ready->draw(&from({0.0f, 0.0f, 500.0f}));
    EXPECT_EQ(mpUnit->mDraws, 0u);
    // The clear is still due, because the draw in the reflection pass returned without recording
    // or marking one.
    EXPECT_EQ(clearFlags(), std::vector<u32>{4});
}

}  // namespace
