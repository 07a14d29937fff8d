#include "EffectModelDraw.h"
#include "EffectCurve.h"
#include "EffectKeyTrack.h"
#include "EffectModelParticle.h"
#include "ModelUnitTestSupport.h"
#include "QuadModelFixture.h"
#include "SetDataBuilder.h"
#include "cEffectDraw.h"
#include "rEffectSetData.h"
#include "sEffect.h"
#include "sPrim.h"
#include "sShaderNames.h"

#include <cstring>

using namespace effect_file;

namespace {

namespace MP = EffectModelParticle;

using Particle = uEffectEdit::Particle;

/// An effect unit whose interpolation rate the test sets.
class uRateEffect : public uEffectEdit {
public:
    void setRate(f32 t) { mTimeInterpolationRate = t; }
};

/// Model particles recorded into a context over plain memory on the device: a one-quad model with a base
/// texture, played by a unit at (10, 0, 0) and seen from (0, 0, -10).
class EffectModelDraw : public effect_test::QuadModelTest {
protected:
    void SetUp() override {
        ModelContextTest::SetUp();
        mpPrim = std::make_unique<sPrim>(1024);
        mpEffect = std::make_unique<sEffect>();
        writeQuadScene();
    }
    void TearDown() override {
        mUnit.reset();
        for (cResource* r : mHeld)
            r->release();
        mpEffect.reset();
        mpPrim.reset();
        ModelContextTest::TearDown();
    }
    /// A model particle element over `model` with a curve table of `curveBytes`.
    static BlockDesc desc(const char* model, u32 curveBytes = 0) {
        BlockDesc d;
        d.mType = 5;
        d.mNames = {{0x120, model}};
        d.mSizeD = curveBytes;
        return d;
    }
    /// Its block emitting one attached particle in its first step, colour 0xFF804020, wave value 0.5, size
    /// 2, scale (1, 1, 1), with room for the curve seeds.
    static std::string block(const BlockDesc& d) {
        std::string b = elementBlock(d);
        b[ElementParam::kLayoutRow] = 1;
        putValue<u16>(b, ElementParam::kParticleMax, 4);
        putValue<u16>(b, ElementParam::kBurstRange, 1);
        putValue<u16>(b, ElementParam::kPeriodRange, 1);
        putValue<u16>(b, ElementParam::kRepeatRange, 1);
        putValue<u32>(b, ElementParam::kColorPair, 0xFF804020);
        putValue<u32>(b, ElementParam::kColorPair + 4, 0xFF804020);
        putValue<f32>(b, ElementParam::kWaveValue, 0.5f);
        putValue<f32>(b, MP::kSize, 2.0f);
        for (u32 axis = 0; axis < 3; ++axis)
            putValue<f32>(b, MP::kScale + 16 * axis, 1.0f);
        return b;
    }
    uRateEffect& play(const std::string& bytes) {
        const std::string name = "effect\\set" + std::to_string(mHeld.size());
        writeFile(name, "esd", buildSetData(bytes));
        auto* data = load<rEffectSetData>(name.c_str());
        EXPECT_NE(data, nullptr);
        mHeld.push_back(data);
        mUnit = std::make_unique<uRateEffect>();
        const ZeVector3 at(10.0f, 0.0f, 0.0f);
        EXPECT_TRUE(mUnit->setupSetData(nullptr, 0, &at, nullptr, 0, data));
        mUnit->move();
        return *mUnit;
    }
    /// The world matrix in the context after the element's draw; null while none was ever recorded.
    const ZeVector4* drawn(uEffectEdit& unit, bool lerp) {
        mDraw.drawElement(unit, &mTrans, *unit.getElement(0), nullptr, lerp);
        return reinterpret_cast<const ZeVector4*>(mTrans.getSlot(gCvWorld));
    }

    static Particle* live(const uEffectEdit& unit) { return unit.getElement(0)->mpActiveTop; }

    std::unique_ptr<sPrim> mpPrim;
    std::unique_ptr<sEffect> mpEffect;
    cEffectDraw mDraw;
    std::unique_ptr<uRateEffect> mUnit;
    std::vector<cResource*> mHeld;
};

TEST_F(EffectModelDraw, aParticleDrawsItsPrimitiveAtItsPlaceScaledByItsColour) {
    uRateEffect& unit = play(block(desc("effect\\quad")));
    const ZeVector4* world = drawn(unit, false);
    ASSERT_NE(world, nullptr);
    // Transposed rows: the translation in the fourth components, the size on the diagonal.
    EXPECT_FLOAT_EQ(world[0].w, 10.0f);
    EXPECT_FLOAT_EQ(world[1].w, 0.0f);
    EXPECT_FLOAT_EQ(world[2].w, 0.0f);
    EXPECT_FLOAT_EQ(world[0].x, 2.0f);
    EXPECT_FLOAT_EQ(world[2].z, 2.0f);
    const auto* scale = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(gCvBaseMapScale));
    ASSERT_NE(scale, nullptr);
    // Colour scale trunc(0.5 x 256) = 128: each channel / 255 x 0.5.
    EXPECT_NEAR(scale->x, 0x80 / 255.0f * 0.5f, 1e-5f);
    EXPECT_NEAR(scale->y, 0x40 / 255.0f * 0.5f, 1e-5f);
    EXPECT_NEAR(scale->z, 0x20 / 255.0f * 0.5f, 1e-5f);

    // The interpolating draw at 0 records the plain draw's matrix.
    ZeVector4 plain[4];
    std::memcpy(plain, world, sizeof(plain));
    unit.setRate(0.0f);
    const ZeVector4* lerped = drawn(unit, true);
    ASSERT_NE(lerped, nullptr);
    EXPECT_EQ(std::memcmp(plain, lerped, sizeof(plain)), 0);
}

TEST_F(EffectModelDraw, theTurnedModeTurnsOnlyTheRotationTowardTheEye) {
    std::string bytes = block(desc("effect\\quad"));
    putValue<u32>(bytes, ElementParam::kDrawFlag, MP::kTurnKeyFlag);
    bytes[MP::kAttitude + 14] = 4;  // the reference axis: +z
    uRateEffect& unit = play(bytes);
    const ZeVector4* world = drawn(unit, false);
    ASSERT_NE(world, nullptr);
    // The eye at (0, 0, -10) sees the particle at (10, 0, 0) along (1, 0, 1) / sqrt 2: the z row turns
    // onto it; the model stays at the particle.
    const f32 k = 2.0f / std::sqrt(2.0f);
    EXPECT_NEAR(world[0].z, k, 1e-4f);
    EXPECT_NEAR(world[1].z, 0.0f, 1e-4f);
    EXPECT_NEAR(world[2].z, k, 1e-4f);
    EXPECT_FLOAT_EQ(world[0].w, 10.0f);
    EXPECT_FLOAT_EQ(world[2].w, 0.0f);
}

TEST_F(EffectModelDraw, aModelWithoutPrimitivesDrawsNothingWhileItsParticlesLive) {
    ModelDesc d;
    d.mTextures = {"texture\\base"};
    d.mMaterials.push_back(modelMaterial(sShader::hashName("tCvMaterialStandard"), 2, 2, {1}));
    writeFile("effect\\empty", "mod", buildModel(d));
    uRateEffect& unit = play(block(desc("effect\\empty")));
    ASSERT_NE(unit.getElement(0)->mpActiveTop, nullptr);
    const uintptr_t before = mTrans.getSlot(gCvWorld);
    drawn(unit, false);
    EXPECT_EQ(mTrans.getSlot(gCvWorld), before) << "no world matrix recorded";
}

TEST_F(EffectModelDraw, sizesAndScalesMoveByTheirSpeeds) {
    struct Case {
        const char* mWhat;
        f32 mSize, mSizeSpeed, mScaleSpeed;
        std::vector<f32> mSizes, mScales;  // after each step
        bool mDies;                        // after the last
    } cases[] = {
        {"size 1 at -0.5", 1.0f, -0.5f, 0.0f, {0.5f}, {1.0f}, true},
        {"size speed 0: the scale goes on through 0",
         1.0f,
         0.0f,
         -0.6f,
         {1.0f, 1.0f, 1.0f},
         {0.4f, -0.2f, -0.8f},
         false},
    };
    for (const Case& k : cases) {
        std::string bytes = block(desc("effect\\quad"));
        putValue<f32>(bytes, MP::kSize, k.mSize);
        putValue<f32>(bytes, MP::kSizeSpeed, k.mSizeSpeed);
        putValue<f32>(bytes, MP::kScaleSpeed, k.mScaleSpeed);
        uRateEffect& unit = play(bytes);
        for (size_t i = 0; i < k.mSizes.size(); ++i) {
            if (i > 0)
                unit.move();
            Particle* particle = live(unit);
            ASSERT_NE(particle, nullptr) << k.mWhat << " step " << i;
            const MP::Part& p = MP::part(*particle);
            const u32 c = particle->mCur;
            EXPECT_FLOAT_EQ(p.mSize[c], k.mSizes[i]) << k.mWhat;
            EXPECT_FLOAT_EQ(p.mScale[c][0], k.mScales[i]) << k.mWhat;
            // No turn: row 0 is the x axis times size x scale (mirrored below 0).
            EXPECT_NEAR(p.mRow[c][0][0], k.mSizes[i] * k.mScales[i], 1e-5f) << k.mWhat;
        }
        unit.move();
        EXPECT_EQ(live(unit) == nullptr, k.mDies) << k.mWhat;
    }
}

TEST_F(EffectModelDraw, curvesSetTheSizeAndTheAngles) {
    // A size curve read every step gives 0 without a speed and does not kill; a held rotation curve keeps
    // the birth angles (no rotation speed is drawn). Curve table of nine entries: curve 6 (one float key 0)
    // at 36, curve 8 (one short-vector key (1024, 512, 0), held) at 56.
    const BlockDesc d = desc("effect\\quad", 36 + 8 + 12 + 8 + 16);
    std::string bytes = block(d);
    const u32 at = blockLayout(d).mD;
    putValue<u32>(bytes, at + 4 * 6, 36);
    putValue<u32>(bytes, at + 4 * 8, 56);
    putValue<u16>(bytes, at + 36, 1);
    putValue<u16>(bytes, at + 56, 1);
    bytes[at + 56 + EffectCurve::kHold] = 1;
    putValue<s16>(bytes, at + 64 + 4, 1024);
    putValue<s16>(bytes, at + 64 + 8, 512);
    putValue<s16>(bytes, MP::kRotationSpeed, 100);
    uRateEffect& unit = play(bytes);
    for (int step = 0; step < 3; ++step) {
        if (step > 0)
            unit.move();
        Particle* particle = live(unit);
        ASSERT_NE(particle, nullptr) << step;
        const MP::Part& p = MP::part(*particle);
        EXPECT_EQ(particle->mPtclFlag & (MP::FlagSizeCurve | MP::FlagRotationCurve), MP::FlagSizeCurve);
        EXPECT_EQ(p.mSize[particle->mCur], 0.0f);
        EXPECT_FLOAT_EQ(p.mAngle[particle->mCur][0], 1024 * kEffectAngleUnit) << step;
        EXPECT_FLOAT_EQ(p.mAngle[particle->mCur][1], 512 * kEffectAngleUnit) << step;
    }
}

TEST_F(EffectModelDraw, rotationSpeedsTurnTheAnglesEveryStep) {
    std::string bytes = block(desc("effect\\quad"));
    putValue<s16>(bytes, MP::kAttitude, 1024);
    putValue<s16>(bytes, MP::kRotationSpeed + 4, 16);
    uRateEffect& unit = play(bytes);
    unit.move();
    Particle* particle = live(unit);
    ASSERT_NE(particle, nullptr);
    const MP::Part& p = MP::part(*particle);
    EXPECT_FLOAT_EQ(p.mAngle[particle->mCur][0], 1024 * kEffectAngleUnit);
    EXPECT_FLOAT_EQ(p.mAngle[particle->mCur][1], 2 * 16 * kEffectAngleUnit) << "two steps";
    EXPECT_FLOAT_EQ(p.mAngle[particle->mCur ^ 1][1], 16 * kEffectAngleUnit);
}

}  // namespace
