/*
 * Checks the point light's brightness envelope, its link to a character or an effect, and the
 * defaults of the light parameters. The lights are stepped by calling move directly, so one call
 * is one step of the envelope. A light that is over shows it by leaving the alive state, which is
 * what the tests look for. Values are often set and read through the property list, as an editor
 * would do it.
 */
#include "uVelderPointLight.h"

#include "ZeProperty.h"
#include "sLight.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uCoord.h"
#include "uEffectEdit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void expectColor(const ZeVector4& c, f32 r, f32 g, f32 b, f32 a, const char* what) {
    EXPECT_NEAR(c.x, r, 1e-5f) << what;
    EXPECT_NEAR(c.y, g, 1e-5f) << what;
    EXPECT_NEAR(c.z, b, 1e-5f) << what;
    EXPECT_NEAR(c.w, a, 1e-5f) << what;
}

class PointLightTest : public testing::Test {
protected:
    /// A light made by name, alive on line 4.
    uVelderPointLight* makeLight() {
        const ZeClassInfo* record = ZeClassInfo::findByName("uVelderPointLight");
        EXPECT_NE(record, nullptr);
        auto* light = record ? zeCast<uVelderPointLight>(record->create()) : nullptr;
        if (light) {
            mUnits.addUnit(4, light);
            // The state is set by hand because the unit manager is never moved here to start the
            // light.
            light->setState(cUnit::StateAlive);
        }
        return light;
    }
    bool ended(const cUnit& unit) const { return unit.getState() != cUnit::StateAlive; }

    sLight mLights;
    sUnit mUnits;
};

TEST_F(PointLightTest, theEnvelopeRisesHoldsUntilFinishFadesAndEnds) {
    uVelderPointLight* light = makeLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->mHoldFlag, 1);
    ZePropertyList list;
    light->registerProperties(list);
    list.find("mColor")->setVector4(ZeVector4(0.8f, 0.4f, 0.2f, 1.0f));
    list.find("mAppearFrame")->setF32(10.0f);
    list.find("mKeepFrame")->setF32(0.0f);
    list.find("mVanishFrame")->setF32(20.0f);
    // Setting the life flag starts the envelope in its appear phase, so the three lengths are set
    // before it.
    list.find("mLifeFlag")->setU8(1);
    EXPECT_EQ(light->mLifeRno, uVelderPointLight::LifeAppear);
    for (u32 frame = 1; frame <= 50; ++frame) {
        // With the hold flag on, a keep length of 0 does not end the hold; only Finish does.
        // Called before step 31, it leaves that step at full strength.
        if (frame == 31)
            list.find("Finish")->callEvent();
        light->move();
        // The strength is 0.5 at step 5, 1 from step 10 to 31, 0.95 at step 32 and 0.05 at step
        // 50. The next step ends the light.
        const f32 a = frame < 10 ? f32(frame) / 10.0f : frame <= 31 ? 1.0f : f32(51 - frame) / 20.0f;
        ASSERT_FALSE(ended(*light)) << frame;
        EXPECT_NEAR(light->getColor().x, 0.8f * a, 1e-5f) << frame;
        EXPECT_NEAR(light->getColor().w, a, 1e-5f) << frame;
    }
    light->move();
    EXPECT_TRUE(ended(*light));
}

TEST_F(PointLightTest, channelsAboveOneRiseMoreSlowlyThanLinearly) {
    // At half strength a peak of 2 gives 0.75 and not the linear 1.0. Green is scaled by the same
    // factor and stays at half of red, which keeps the hue, while alpha remains linear at 0.5.
    expectColor(uVelderPointLight::fadeColor(ZeVector4(2.0f, 1.0f, 0.0f, 1.0f), 0.5f), 0.75f, 0.375f, 0.0f,
                0.5f, "bright");
    expectColor(uVelderPointLight::fadeColor(ZeVector4(0.8f, 0.4f, 0.2f, 1.0f), 0.5f), 0.4f, 0.2f, 0.1f, 0.5f,
                "plain");
}

TEST_F(PointLightTest, anEmptyEnvelopeOrALostCharacterEndsTheLightOnTheNextStep) {
    uVelderPointLight* empty = makeLight();
    ASSERT_NE(empty, nullptr);
    empty->setLifeFlag(true);
    // The hold flag is on by default, so without this call the light would stay in its hold.
    empty->finish();
    empty->move();
    EXPECT_TRUE(ended(*empty));

    auto* character = new uCoord;
    mUnits.addUnit(5, character);
    // The character must be alive before it is handed over, because the setter refuses a unit that
    // is not.
    character->setState(cUnit::StateAlive);
    uVelderPointLight* follower = makeLight();
    ASSERT_NE(follower, nullptr);
    follower->setChar(character);
    EXPECT_EQ(follower->getChar(), character);
    follower->mJointNo = 255;
    follower->mJointOfs = ZeVector3(0.0f, 5.0f, 0.0f);
    follower->move();
    EXPECT_FALSE(ended(*follower));
    // The character was not moved, so only the offset of 5 shows in the position.
    EXPECT_NEAR(follower->mPos.y, 5.0f, 1e-5f);
    // Asking for the character's end is enough: on its next step the light drops the pointer and
    // ends too.
    character->setState(cUnit::StateKillRequested);
    follower->move();
    EXPECT_TRUE(ended(*follower));
    EXPECT_EQ(follower->getChar(), nullptr);

    // The setter keeps only live units.
    uVelderPointLight* other = makeLight();
    ASSERT_NE(other, nullptr);
    other->setChar(character);
    EXPECT_EQ(other->getChar(), nullptr);
}

TEST_F(PointLightTest, aFollowedEffectEndsTheLightOnceItSleeps) {
    auto* effect = new uEffectEdit;
    mUnits.addUnit(5, effect);
    effect->setState(cUnit::StateAlive);
    uVelderPointLight* follower = makeLight();
    ASSERT_NE(follower, nullptr);
    follower->setEffect(effect);
    follower->move();
    EXPECT_FALSE(ended(*follower)) << "a running effect keeps the light";
    ZePropertyList list;
    effect->registerProperties(list);
    ASSERT_NE(list.find("Sleep"), nullptr);
    list.find("Sleep")->setU8(1);
    // Makes sure the property really set the sleep bit before the light's reaction to it is
    // judged.
    ASSERT_NE(effect->getEditFlag() & uEffectEdit::EditSleep, 0u);
    follower->move();
    EXPECT_TRUE(ended(*follower)) << "a finished effect lets the light go";
}

TEST(EffectLightParam, defaultsReadBackThroughItsProperties) {
    const ZeClassInfo* record = ZeClassInfo::findByName("sVelderEffect::LightParam");
    ASSERT_NE(record, nullptr);
    // The caller owns the created object, and it is declared before the list that refers to it.
    std::unique_ptr<ZeObject> param(record->create());
    ASSERT_NE(param, nullptr);
    ZePropertyList list;
    param->registerProperties(list);
    for (const char* name : {"mObjColor", "mBgColor"})
        expectColor(list.find(name)->getVector4(), 0.748068f, 0.374062f, 0.22446f, 0.0f, name);
    const struct {
        const char* name;
        f32 value;
    } floats[] = {{"mObjStart", 15.0f},   {"mObjEnd", 650.0f},  {"mBgStart", 15.0f},   {"mBgEnd", 650.0f},
                  {"mAppearFrame", 0.0f}, {"mKeepFrame", 3.0f}, {"mVanishFrame", 0.0f}};
    // These defaults are stored values and not computed ones, so they are compared exactly.
    for (const auto& f : floats)
        EXPECT_EQ(list.find(f.name)->getF32(), f.value) << f.name;
    // Here the hold is off by default, unlike in the light itself.
    EXPECT_FALSE(list.find("mHoldFlag")->getU8());
    for (const char* group : {"Obj Light Attenuation", "Bg Light Attenuation", "Life"})
        EXPECT_NE(list.find(group), nullptr) << group;
}

}  // namespace
