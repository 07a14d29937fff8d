#include "EffectPointLight.h"
#include "EffectUnitFixture.h"
#include "cEffectLightUnits.h"
#include "uPointLight.h"

using namespace effect_test;

namespace {

using Particle = uEffectEdit::Particle;
namespace PL = EffectPointLight;

/// An effect unit the test can put to sleep.
class uSleepingEffect : public uEffectEdit {
public:
    using uEffectEdit::setSleep;
};

/// Point-light elements played by units on move line 1 of the unit manager, whose lights move on line 30.
class EffectPointLightTest : public EffectUnitTest {
protected:
    /// A light block emitting one particle of colour 0xFF336699, intensity 1 and reach 10 to 20.
    static std::string lightBlock() {
        BlockDesc d;
        d.mType = 15;
        std::string b = elementBlock(d);
        // Room for four particles, but the burst, period and repeat values of 1 make the block
        // emit just one, so live() finds the particle meant.
        setAt<u16>(b, ElementParam::kParticleMax, 4);
        setAt<u16>(b, ElementParam::kBurstRange, 1);
        setAt<u16>(b, ElementParam::kPeriodRange, 1);
        setAt<u16>(b, ElementParam::kRepeatRange, 1);
        setAt<u32>(b, ElementParam::kColorPair, 0xFF336699);
        setAt<u32>(b, ElementParam::kColorPair + 4, 0xFF336699);
        setAt<u16>(b, ElementParam::kLightMask, 0x0104);
        setAt<f32>(b, ElementParam::kWaveValue, 1.0f);
        setAt<u32>(b, PL::kAttr, 0x18);
        setAt<f32>(b, PL::kReachStart, 10.0f);
        setAt<f32>(b, PL::kReachEnd, 20.0f);
        setAt<f32>(b, PL::kScale, 1.0f);
        return b;
    }
    uSleepingEffect& play(const std::string& block) {
        rEffectSetData* data = setData("set" + std::to_string(mHeld.size()), block);
        EXPECT_NE(data, nullptr);
        auto* unit = new uSleepingEffect;
        mpUnits->addUnit(1, unit);
        unit->setState(cUnit::StateAlive);
        EXPECT_TRUE(unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
        return *unit;
    }
    void frame() {
        mpUnits->move();
        // The tests count in these steps: move() followed by move3() is one frame.
        mpUnits->move3();
    }
    static Particle* live(const uEffectEdit& unit) { return unit.getElement(0)->mpActiveTop; }
    // Null means either that no particle lives or that the particle has no light; live() tells the
    // two apart.
    static uSynchroPointLight* light(const uEffectEdit& unit) {
        Particle* particle = live(unit);
        return particle ? static_cast<uSynchroPointLight*>(PL::part(*particle).mpLight) : nullptr;
    }
    static bool alive(const uSynchroPointLight* light) { return light->getState() == cUnit::StateAlive; }

    cEffectLightUnits mLights;
};

TEST_F(EffectPointLightTest, aParticleLoadsItsLightEveryFrame) {
    uEffectEdit& unit = play(lightBlock());
    frame();
    uSynchroPointLight* l = light(unit);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getMoveLine(), 30u);
    EXPECT_TRUE(alive(l));
    EXPECT_EQ(l->mSynchro.mpOwner, &unit);
    // The light is tied to its particle by the particle's address, together with the owning unit.
    EXPECT_EQ(l->mSynchro.mKey[0], reinterpret_cast<uintptr_t>(live(unit)));
    // 0x18 | 0x40 = 0x58.
    EXPECT_EQ(l->getAttr(), 0x58) << "the block's attributes with 0x40";
    EXPECT_EQ(l->getGroup(), 0x0104u);
    // Alpha 255 and intensity 1: each channel / 255; the colour factor stays 1.
    EXPECT_FLOAT_EQ(l->getColor().x, 0x33 / 255.0f);
    // 0x66 is 102, and 102 / 255 = 0.4.
    EXPECT_FLOAT_EQ(l->getColor().y, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(l->getColor().z, 0x99 / 255.0f);
    EXPECT_EQ(l->getColor().w, 1.0f);
    EXPECT_EQ(l->mStart, 10.0f);
    EXPECT_EQ(l->mEnd, 20.0f);
    // The same light has to be reused in later frames and not replaced by a new one.
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(light(unit), l);
        EXPECT_TRUE(alive(l)) << "confirmed every frame";
    }
}

TEST_F(EffectPointLightTest, theLightEndsAFrameAfterItsParticle) {
    struct Case {
        const char* mWhat;
        // Change per step. The scale goes 1, 0.5, 0; the reaches go 10, 5, 0 and 20, 10, 0, so in
        // both cases the particle survives the first frame and ends in the second.
        f32 mScaleSpeed, mStartSpeed, mEndSpeed;
    } cases[] = {
        {"scale 1 at -0.5 reaches 0 in the second step", -0.5f, 0.0f, 0.0f},
        {"reach speeds drive both reaches to 0 in the second step", 0.0f, -5.0f, -10.0f},
    };
    for (const Case& k : cases) {
        std::string block = lightBlock();
        setAt<f32>(block, PL::kScaleSpeed, k.mScaleSpeed);
        setAt<f32>(block, PL::kReachStartSpeed, k.mStartSpeed);
        setAt<f32>(block, PL::kReachEndSpeed, k.mEndSpeed);
        uEffectEdit& unit = play(block);
        frame();
        uSynchroPointLight* l = light(unit);
        ASSERT_NE(l, nullptr) << k.mWhat;
        EXPECT_TRUE(alive(l)) << k.mWhat;
        frame();
        EXPECT_EQ(live(unit), nullptr) << k.mWhat;
        // The light is still there to be read in this frame, as its end has only been requested.
        EXPECT_EQ(l->getState(), cUnit::StateKillRequested) << k.mWhat << ": unconfirmed, it ends itself";
        // Two more frames let the ended light go before the next case starts.
        frame();
        frame();
    }
}

TEST_F(EffectPointLightTest, aParticleWhoseLightDiedGetsANewOne) {
    uEffectEdit& unit = play(lightBlock());
    frame();
    uSynchroPointLight* first = light(unit);
    ASSERT_NE(first, nullptr);
    // Ends the light from outside while its particle lives on. One frame is needed to drop the
    // pointer and another to make the new light.
    first->kill();
    frame();
    EXPECT_EQ(light(unit), nullptr) << "the feed lets go of a light that is no longer alive";
    frame();
    uSynchroPointLight* second = light(unit);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(alive(second));
    // The first is deleted by now; the record of made lights no longer holds it.
    frame();
    // The old pointer serves only as a key for the lookup and is not followed, since the light
    // behind it is gone.
    EXPECT_FALSE(mLights.isAlive(first));
}

TEST_F(EffectPointLightTest, sleepingDropsTheLights) {
    uSleepingEffect& unit = play(lightBlock());
    frame();
    uSynchroPointLight* l = light(unit);
    ASSERT_NE(l, nullptr);
    unit.setSleep(true);
    frame();
    EXPECT_EQ(light(unit), nullptr);
    // The light ends in the same frame in which the sleeping unit lets go of it.
    EXPECT_EQ(l->getState(), cUnit::StateKillRequested);
}

TEST_F(EffectPointLightTest, withoutLightUnitsTheParticleDiesAtCreation) {
    cEffectLight* installed = cEffectLight::spInstance;
    // The instance is absent during both the setup and the first frame, the time in which the
    // particle would get its light. It is put back before the check, so the fixture ends with the
    // instance it started with.
    cEffectLight::spInstance = nullptr;
    uEffectEdit& unit = play(lightBlock());
    frame();
    cEffectLight::spInstance = installed;
    EXPECT_EQ(live(unit), nullptr);
}

}  // namespace
