/*
 * Checks a model's freeze coating by stepping updateFreeze one frame at a time and reading the
 * public fields, then checks the property pages and the defaults of a request object. The coating
 * works as a small state machine: mFreezeSet starts it, each update counts mFreezeTimeNow down,
 * and clearing the flag sends it back to FreezeStart at the next update. Textures and material
 * factors are chosen when the coating starts. The model tests need a CharacterMain, which the
 * fixture creates first and destroys last.
 */
#include "uVelderActorModel.h"
#include "CharacterTestSupport.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "uPublicReq.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps a CharacterMain alive around the model under test. TearDown drops the model first, and the
// order of the two members gives the same result if they are destroyed without it.
class VelderActorModelTest : public testing::Test {
protected:
    void SetUp() override { mpMain.reset(makeCharacterMain()); }
    void TearDown() override {
        mpModel.reset();
        mpMain.reset();
    }
    // A second call replaces the model, so a reference from an earlier call is no longer valid.
    // Each test here calls it once.
    uVelderActorModel& model() {
        mpModel = std::make_unique<uVelderActorModel>();
        return *mpModel;
    }

    std::unique_ptr<CharacterMain> mpMain;
    std::unique_ptr<uVelderActorModel> mpModel;
};

TEST_F(VelderActorModelTest, theCoatingFadesInOverItsTimeAndStopsAtOnce) {
    uVelderActorModel& m = model();
    EXPECT_FALSE(m.hasCoating()) << "radius 0, band -1";
    // With a time of 5, one update takes 1 off the time left, and the transparency is 1 minus that
    // rest divided by 5: a rest of 4 gives 0.2, a rest of 3 gives 0.4.
    m.mFreezeTimeMax = 5.0f;
    m.mFreezeSet = true;
    const f32 expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (u32 frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        m.updateFreeze();
        EXPECT_NEAR(m.mIceTransparency, expected[frame], 1e-5f);
        // The band width decides here: -1 means no coating, while 0 already counts as one, even
        // with a radius of 0.
        EXPECT_TRUE(m.hasCoating()) << "band 0 with radius 0 still coats";
    }
    EXPECT_EQ(m.mFreezeRno, u32(uVelderActorModel::FreezeDone));
    // One update more than the fade needs, to show that the finished state holds at 1 and does not
    // run past it.
    m.updateFreeze();
    EXPECT_EQ(m.mIceTransparency, 1.0f) << "done";

    // Cleared midway the coating is off at once; set again it fades in from transparent.
    m.mFreezeSet = false;
    // This update must come between clearing and setting the flag. updateFreeze sees just the
    // flag's value when it runs, so without the call the change would go unnoticed and the fade
    // would not restart.
    m.updateFreeze();
    m.mFreezeSet = true;
    m.updateFreeze();
    m.updateFreeze();
    EXPECT_NEAR(m.mIceTransparency, 0.4f, 1e-5f);
    m.mFreezeSet = false;
    m.updateFreeze();
    // A single update after clearing is enough, even in the middle of a fade; there is no fade
    // out.
    EXPECT_EQ(m.mSphereBandWidth, -1.0f);
    EXPECT_EQ(m.mFreezeRno, u32(uVelderActorModel::FreezeStart));
    EXPECT_FALSE(m.hasCoating());
    m.mFreezeSet = true;
    m.updateFreeze();
    EXPECT_NEAR(m.mIceTransparency, 0.2f, 1e-5f) << "restarted";
    // The time left was filled up to 5 again before the first step, so nothing of the aborted fade
    // remains.
    EXPECT_EQ(m.mFreezeTimeNow, 4.0f);
}

TEST_F(VelderActorModelTest, carbonSwitchesTheTexturesAndTheFactors) {
    uVelderActorModel& m = model();
    // The pointers have to be null before they are overwritten below, or the textures they held
    // would be lost.
    for (rTexture* texture :
         {m.mpIceBase, m.mpIceNormal, m.mpIceMask, m.mpCarbonBase, m.mpCarbonNormal, m.mpCarbonMask})
        EXPECT_EQ(texture, nullptr) << "no data folder: the files are missing";
    // Six textures of the model's own, let go with it.
    rTexture* const fake[] = {new rTexture, new rTexture, new rTexture,
                              new rTexture, new rTexture, new rTexture};
    // Six different objects, so that a mix-up between ice and carbon, or between base, normal and
    // mask, shows up in the pointer comparison.
    m.mpIceBase = fake[0];
    m.mpIceNormal = fake[1];
    m.mpIceMask = fake[2];
    m.mpCarbonBase = fake[3];
    m.mpCarbonNormal = fake[4];
    m.mpCarbonMask = fake[5];
    // Carbon comes first on purpose of the check: the ice factors 0.05, 16 and 15 equal the
    // constructor's defaults, so they prove something only after carbon has replaced them.
    const struct {
        bool mIsCarbon;
        rTexture* mpBase;
        rTexture* mpNormal;
        rTexture* mpMask;
        f32 mFresnelFactor, mSpecularPow, mNormalFactor;
    } cases[] = {{true, fake[3], fake[4], fake[5], 0.0f, 1.0f, 0.0f},
                 {false, fake[0], fake[1], fake[2], 0.05f, 16.0f, 15.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mIsCarbon);
        // The update with the flag cleared returns the state to FreezeStart. The next one then
        // chooses again, and by that time mIsCarbon must already hold its new value.
        m.mFreezeSet = false;
        m.updateFreeze();
        m.mIsCarbon = c.mIsCarbon;
        m.mFreezeSet = true;
        m.updateFreeze();
        EXPECT_EQ(m.mpFreezeTexBase, c.mpBase);
        EXPECT_EQ(m.mpFreezeTexNormal, c.mpNormal);
        EXPECT_EQ(m.mpFreezeTexMask, c.mpMask);
        EXPECT_EQ(m.mFresnelFactor, c.mFresnelFactor);
        EXPECT_EQ(m.mSpecularPow, c.mSpecularPow);
        EXPECT_EQ(m.mNormalFactor, c.mNormalFactor);
    }
}

TEST_F(VelderActorModelTest, theDefaultsAndTheFreezePagesFollowTheActorModelsProperties) {
    uVelderActorModel& m = model();
    EXPECT_EQ(m.mSphereBandWidth, -1.0f);
    EXPECT_EQ(m.mFresnelBias, -0.9f);
    EXPECT_EQ(m.mFresnelFactor, 0.05f);
    EXPECT_EQ(m.mSpecularPow, 16.0f);
    EXPECT_EQ(m.mNormalFactor, 15.0f);
    // The default is fully faded in although the coating is off, so the first update of a fade has
    // to bring it down to its starting step.
    EXPECT_EQ(m.mIceTransparency, 1.0f);
    EXPECT_EQ(m.mTransmit, ZeVector3(0.3f, 0.3f, 0.3f));
    EXPECT_EQ(m.mFreezeRadius, 1000.0f);
    EXPECT_EQ(m.mFreezeTimeMax, 5.0f);
    EXPECT_EQ(m.mFreezeTimeNow, 5.0f);

    // A plain uActorModel supplies the expected beginning of the list, so a property added to that
    // class does not break this test.
    ZePropertyList base;
    uActorModel plain;
    plain.registerProperties(base);
    ZePropertyList list;
    m.registerProperties(list);
    // Stops the test here if nothing was added, which also keeps the indices of the loop below
    // within list.
    ASSERT_GT(list.count(), base.count());
    for (u32 i = 0; i < base.count(); ++i)
        ASSERT_EQ(std::string(list.at(i)->getName()), base.at(i)->getName()) << i;
    std::vector<std::string> names;
    for (u32 i = base.count(); i < list.count(); ++i)
        names.emplace_back(list.at(i)->getName());
    // The order counts, and mFreezeSet and mFreezeTimeMax each appear on two pages, so the names
    // are compared as a sequence and not as a set.
    const std::vector<std::string> expected = {"Freeze",
                                               "Set",
                                               "mFreezeSet",
                                               "mFreezeTimeMax",
                                               "mIsCarbon",
                                               "",
                                               "Control",
                                               "mFreezeSet",
                                               "mFreezeRno",
                                               "mFreezeRadius",
                                               "mFreezeTimeMax",
                                               "mFreezeTimeNow",
                                               "",
                                               "Sphere",
                                               "mSphereCenter",
                                               "mSphereRadius",
                                               "mSphereBandWidth",
                                               "",
                                               "Material",
                                               "mFresnelBias",
                                               "mFresnelFactor",
                                               "mEnvmapPower",
                                               "mSpecularPow",
                                               "mNormalBias",
                                               "mNormalFactor",
                                               "mFogEnable",
                                               "mIceTransparency",
                                               "mTransmit",
                                               "",
                                               "Textures",
                                               "mpFreezeTexBase",
                                               "mpFreezeTexNormal",
                                               "mpFreezeTexMask",
                                               "mpIceBase",
                                               "mpIceNormal",
                                               "mpIceMask",
                                               "mpCarbonBase",
                                               "mpCarbonNormal",
                                               "mpCarbonMask",
                                               "",
                                               ""};
    EXPECT_EQ(names, expected);
    // mpMontage is not among the names above, so it comes from the uActorModel part and serves as
    // the known resource property to compare with.
    EXPECT_EQ(list.find("mpIceBase")->getType(), list.find("mpMontage")->getType()) << "the resource handler";
    EXPECT_EQ(uVelderActorModel::sClassRecord.getParent(), &uActorModel::sClassRecord);
    // The object is created through its registered name alone, and the unique_ptr takes it over.
    // The cast then shows that the name leads to this class.
    std::unique_ptr<ZeObject> made(ZeClassInfo::findByName("uVelderActorModel")->create());
    EXPECT_NE(zeCast<uVelderActorModel>(made.get()), nullptr);
}

// Uses no fixture, so the request is constructed without this test setting up a CharacterMain.
TEST(PublicReq, theConstructorClearsTheRequestAndDrawsInPassOne) {
    uPublicReq req;
    EXPECT_FALSE(req.mIsSet);
    EXPECT_EQ(req.mReqId, 0);
    EXPECT_EQ(req.mIsCreated, 0);
    EXPECT_EQ(req.mIntervalTimer, 0.0f);
    // The loops cover the whole of both parameter arrays, whatever their length.
    for (s32 value : req.mParam)
        EXPECT_EQ(value, 0);
    for (f32 value : req.mParamF)
        EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(req.mpTrail, nullptr);
    EXPECT_EQ(req.mpBlur, nullptr);
    EXPECT_EQ(req.getTransMode(), 1);
    // The first check covers the class the object reports for itself, the second that the class
    // can be found by its name.
    EXPECT_EQ(req.getClassInfo(), &uPublicReq::sClassRecord);
    EXPECT_NE(ZeClassInfo::findByName("uPublicReq"), nullptr);
}

}  // namespace
