// The light system's lists and evaluation, read back from a recording context, and the light kinds.
#include "sLight.h"
#include "TransTestSupport.h"
#include "ZeProperty.h"
#include "sShaderNames.h"
#include "uCoord.h"
#include "uCubeMapLight.h"
#include "uGridEnvLight.h"
#include "uLight.h"
#include "uPointLight.h"
#include "uShadowLight.h"
#include "uSpotLight.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds lights by hand and reads back what the light system uploads for them. Lights enter and
// leave the system's lists as they are constructed and destroyed, so a test only creates them,
// sets their state and calls lightAt(). The results sit in the recording context's slots: the
// per-pixel array, the simple array and the ambient term, which array() and records() turn into
// vectors.
class LightTest : public TransTest {
protected:
    // The base fixture has to be set up before start() is called, and both must be done before a
    // test body uses the context.
    void SetUp() override {
        TransTest::SetUp();
        start();
    }
    // Creates a light that mUnits owns and makes it alive, since no unit manager runs here to do
    // so. The reference stays valid when the vector grows because only the owning pointers move.
    // It does not call move(), so a caller that needs the world position or direction must do that
    // after setting the local values.
    template <class T>
    T& make(u8 attr, u32 group = 3) {
        mUnits.push_back(std::make_unique<T>());
        T& light = static_cast<T&>(*mUnits.back());
        light.setState(cUnit::StateAlive);
        light.setAttr(attr);
        light.setGroup(group);
        return light;
    }
    // Red is the channel that tests vary and compare, while the other colour values stay fixed.
    // The default group 3 sets bits 0 and 1. The closing move() brings the position into world
    // space; a later change of mPos needs another one.
    uPointLight& point(u8 attr, const ZeVector3& pos, f32 red = 1.0f, u32 group = 3) {
        uPointLight& light = make<uPointLight>(attr, group);
        light.mPos = pos;
        light.setColor(ZeVector4(red, 0.5f, 0.25f, 0.75f));
        light.move();
        return light;
    }
    // Shadow lights take an intensity in place of attributes and colour, and are kept in a list of
    // their own, counted by getShadowLightNum().
    uPointShadowLight& shadow(u32 group, f32 intensity) {
        mUnits.push_back(std::make_unique<uPointShadowLight>());
        auto& light = static_cast<uPointShadowLight&>(*mUnits.back());
        light.setState(cUnit::StateAlive);
        light.setGroup(group);
        light.mIntensity = intensity;
        light.move();
        return light;
    }
    // Runs the whole evaluation for one place. The mask selects lights by group bits, and by
    // default it lets every group through.
    void lightAt(const ZeVector3& c, u32 mask = 0xFFFFFFFF) {
        mLights.applyLights(&mTrans, ZeVector4(c.x, c.y, c.z, 10.0f), mask);
    }
    // The slot holds an address stored as an integer. An empty slot gives null, which records()
    // turns into an empty vector.
    const sShader::RefArray* array(u32 parameter) const {
        return reinterpret_cast<const sShader::RefArray*>(mTrans.getSlot(parameter));
    }
    /// The uploaded records, four (per-pixel) or two (simple) vectors each.
    std::vector<ZeVector4> records(u32 parameter) const {
        // The vectors are copied out, so results taken earlier can still be compared after the
        // next evaluation. mCount counts vectors and not lights: four per-pixel lights give 16.
        const sShader::RefArray* a = array(parameter);
        return a ? std::vector<ZeVector4>(a->mpData, a->mpData + a->mCount) : std::vector<ZeVector4>();
    }
    // Counts the enable slots that are not zero, which gives the number of lights switched on in
    // the shader.
    u32 enabled(const u32 (&flags)[4]) const {
        u32 n = 0;
        for (u32 flag : flags)
            n += mTrans.getSlot(flag) != 0;
        return n;
    }
    u32 directNum() const {
        return enabled({gCvLightEnable0, gCvLightEnable1, gCvLightEnable2, gCvLightEnable3});
    }
    u32 simpleNum() const {
        return enabled(
            {gCvSimpleLightEnable0, gCvSimpleLightEnable1, gCvSimpleLightEnable2, gCvSimpleLightEnable3});
    }

    // Must be declared before mUnits. Members are destroyed in reverse order, so the lights go
    // first and can still take themselves off the lists of a living system.
    sLight mLights;
    std::vector<std::unique_ptr<cUnit>> mUnits;
};

TEST_F(LightTest, listsHoldAThousandAndTwentyFourAndRemovalMovesTheLastLightUp) {
    std::vector<std::unique_ptr<uInfiniteLight>> many;
    // One light more than the list can hold. The surplus one is constructed normally but never
    // listed, and its destruction must leave the list intact too.
    for (u32 i = 0; i < sLight::kListMax + 1; ++i)
        many.push_back(std::make_unique<uInfiniteLight>());
    EXPECT_EQ(mLights.getLightNum(), sLight::kListMax);
    for (u32 i = 0; i < sLight::kListMax; ++i)
        EXPECT_NE(mLights.getLight(i), many.back().get());
    many.clear();
    EXPECT_EQ(mLights.getLightNum(), 0u);
    EXPECT_FALSE(mLights.removeLight(nullptr));

    std::vector<uPointShadowLight*> shadows;
    for (u32 i = 0; i < sLight::kListMax + 1; ++i)
        shadows.push_back(new uPointShadowLight());
    EXPECT_EQ(mLights.getShadowLightNum(), sLight::kListMax);
    // Deleting in creation order starts at the front of the full list, and the unlisted light
    // comes last.
    for (uPointShadowLight* light : shadows)
        delete light;
    EXPECT_EQ(mLights.getShadowLightNum(), 0u);

    uPointLight* six[6];
    // Each light's x position is its index, which later identifies it in the uploaded records.
    for (u32 i = 0; i < 6; ++i)
        six[i] = &point(uLight::ATTR_DIRECT, ZeVector3(f32(i), 0.0f, 0.0f));
    lightAt(ZeVector3());
    std::vector<ZeVector4> taken = records(gCvLightParam);
    // Six lights qualify but only four fit: 4 lights times 4 vectors is 16. The second vector of a
    // record holds the position, hence the index 4 * i + 1 below.
    ASSERT_EQ(taken.size(), 16u) << "the first four in list order";
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(taken[4 * i + 1].x, f32(i));

    EXPECT_TRUE(mLights.removeLight(six[0]));
    EXPECT_EQ(mLights.getLight(0), six[5]) << "the last light takes the removed one's place";
    // After the removal five lights count and slot 5 is past the end, though it still holds its
    // old pointer. Code that walks the list must stop at getLightNum() and not look for null.
    EXPECT_EQ(mLights.getLight(5), six[5]) << "the vacated slot is left as it was";
    lightAt(ZeVector3());
    taken = records(gCvLightParam);
    ASSERT_EQ(taken.size(), 16u);
    // The order is now 5, 1, 2, 3, 4, so the first record has x = 5 and the second x = 1. Removal
    // changes which four lights are taken.
    EXPECT_EQ(taken[1].x, 5.0f);
    EXPECT_EQ(taken[5].x, 1.0f);

    ZePropertyList list;
    mLights.registerProperties(list);
    ZeProperty* lights = list.find("mpLight");
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->getFlags(), 0xA3);
    // The published count is the number of lights listed at present, 6 - 1 = 5, and not the
    // capacity.
    EXPECT_EQ(lights->getCount(), 5u);
    EXPECT_EQ(mLights.getGroupNum(), 16u);
    EXPECT_STREQ(mLights.getGroupTable()[15].mpName, "GROUP_15");
    // Each entry's value is a bit, so entry 15 is 1 << 15 = 0x8000.
    EXPECT_EQ(mLights.getGroupTable()[15].mValue, 0x8000u);
}

TEST_F(LightTest, noLightsUploadOnlyTheEmptyAmbientTerm) {
    // The slots are remembered so that the test can require them to be unchanged, whatever they
    // held before.
    const uintptr_t param = mTrans.getSlot(gCvLightParam);
    const uintptr_t simple = mTrans.getSlot(gCvLightSimple);
    lightAt(ZeVector3());
    EXPECT_EQ(directNum(), 0u);
    EXPECT_EQ(simpleNum(), 0u);
    EXPECT_EQ(mTrans.getSlot(gCvLightParam), param);
    EXPECT_EQ(mTrans.getSlot(gCvLightSimple), simple);
    const std::vector<ZeVector4> sh = records(gCvSHc);
    ASSERT_EQ(sh.size(), 7u);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(sh[i].x + sh[i].y + sh[i].z + sh[i].w, 0.0f);
    // The last component of the seventh vector is 1 even when no light contributes.
    EXPECT_EQ(sh[6].w, 1.0f);
}

TEST_F(LightTest, recordsFollowTheLightTypes) {
    // An infinite light with the reach bit reaches everything.
    uInfiniteLight& sun = make<uInfiniteLight>(uLight::ATTR_DIRECT | uLight::ATTR_RANGE);
    // A light without a position is uploaded as a point very far along its direction: y = 1
    // becomes 5e9. The inverse range is 0, so distance takes nothing away, and the axis in the
    // third vector is the negated direction.
    sun.mDir = ZeVector3(0.0f, 1.0f, 0.0f);
    sun.setColor(ZeVector4(0.5f, 0.25f, 1.0f, 0.5f));
    uPointLight& lamp =
        point(uLight::ATTR_DIRECT | uLight::ATTR_SIMPLE | uLight::ATTR_RANGE, ZeVector3(1, 2, 3));
    // These are set after point() has already called move(). The records still show 10 and 1 / (50
    // - 10) = 1/40, so the range is read when the lights are evaluated.
    lamp.mStart = 10.0f;
    lamp.mEnd = 50.0f;
    uSpotLight& spot = make<uSpotLight>(uLight::ATTR_DIRECT | uLight::ATTR_RANGE);
    spot.mPos = ZeVector3(0.0f, 0.0f, -100.0f);
    // Without this call the record would not carry the position set just above.
    spot.move();
    lightAt(ZeVector3());
    EXPECT_EQ(directNum(), 3u);
    EXPECT_EQ(simpleNum(), 1u) << "a point light with both bits is in both arrays";
    const std::vector<ZeVector4> d = records(gCvLightParam);
    ASSERT_EQ(d.size(), 12u);
    // Records follow list order: infinite, point, spot. Each one holds colour with range start,
    // position with inverse range, axis, and cone values with the colour's w. The spot's 1/2900
    // comes from a range of 100 to 3000.
    const ZeVector4 expected[12] = {{0.5f, 0.25f, 1.0f, 0.0f},
                                    {0.0f, 5e9f, 0.0f, 0.0f},
                                    {0.0f, -1.0f, 0.0f, 0.0f},
                                    {0.0f, 0.0f, 0.5f, 1.0f},
                                    {1.0f, 0.5f, 0.25f, 10.0f},
                                    {1.0f, 2.0f, 3.0f, 1.0f / 40.0f},
                                    {0, 0, 0, 1},
                                    {0.0f, 0.0f, 0.75f, 1.0f},
                                    {1.0f, 1.0f, 1.0f, 100.0f},
                                    {0.0f, 0.0f, -100.0f, 1.0f / 2900.0f},
                                    {0.0f, 0.0f, 1.0f, 1.0f},
                                    {}};
    for (u32 i = 0; i < 11; ++i) {
        EXPECT_FLOAT_EQ(d[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(d[i].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(d[i].z, expected[i].z) << i;
        EXPECT_FLOAT_EQ(d[i].w, expected[i].w) << i;
    }
    EXPECT_NEAR(d[11].x, std::cos(15.0f * 0.017453292f), 1e-6f);
    // The last vector holds the cosine of the outer half angle, 15 degrees, and the inverse of the
    // cosine difference to the inner one, 10 degrees. That difference is only about 0.019, so
    // small rounding errors grow in the inverse and the tolerance is wider.
    EXPECT_NEAR(d[11].y, 1.0f / (std::cos(10.0f * 0.017453292f) - std::cos(15.0f * 0.017453292f)), 1e-2f);
    EXPECT_EQ(d[11].z, 1.0f);
    EXPECT_EQ(d[11].w, 0.0f);
    const std::vector<ZeVector4> s = records(gCvLightSimple);
    // A simple record keeps just the first two vectors, colour with range start and position with
    // inverse range.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].w, 10.0f);
    EXPECT_FLOAT_EQ(s[1].w, 1.0f / 40.0f);

    mpShader->setLighting(0);
    // With this second simple light both arrays have more candidates than the single one each may
    // take.
    point(uLight::ATTR_SIMPLE, ZeVector3());
    lightAt(ZeVector3());
    EXPECT_EQ(directNum(), 1u) << "\"Lighting\" LOW takes one of each";
    EXPECT_EQ(simpleNum(), 1u);
    EXPECT_EQ(records(gCvLightParam).size(), 4u);
}

TEST_F(LightTest, shadowLightsDimTheirGroupsByTheStrongestInfluence) {
    uPointLight& a = point(uLight::ATTR_DIRECT, ZeVector3(), 1.0f, 0x1);
    point(uLight::ATTR_DIRECT, ZeVector3(), 1.0f, 0x2);
    point(uLight::ATTR_DIRECT, ZeVector3(), 1.0f, 0x4);
    point(uLight::ATTR_DIRECT, ZeVector3(), 1.0f, 0x10000);
    // The first shadow light covers bits 0 and 1, the second bit 0 alone. The third has full
    // intensity but no group, and the fourth would reach 16 groups but is no longer alive, so
    // neither may change a result.
    shadow(0x3, 0.75f);
    shadow(0x1, 0.5f);
    shadow(0x0, 1.0f);
    shadow(0xFFFF, 2.0f).setState(cUnit::StateKillRequested);
    lightAt(ZeVector3());
    std::vector<ZeVector4> d = records(gCvLightParam);
    ASSERT_EQ(d.size(), 16u);
    // The colour is scaled by 1 - 0.75 = 0.25. Adding the two influences would give 1 - 1.25 =
    // -0.25 instead.
    EXPECT_FLOAT_EQ(d[0].x, 0.25f) << "the larger of 0.75 and 0.5, not the sum";
    EXPECT_FLOAT_EQ(d[4].x, 0.25f);
    EXPECT_FLOAT_EQ(d[8].x, 1.0f) << "group 2 has no shadow light";
    EXPECT_FLOAT_EQ(d[12].x, 1.0f) << "groups above bit 15 are never shadowed";

    shadow(0x1, 1.5f);
    a.setAttr(uLight::ATTR_DIRECT | uLight::ATTR_NEGATIVE);
    // Mask 0x1 leaves only the first light, hence a single record of four vectors.
    lightAt(ZeVector3(), 0x1);
    d = records(gCvLightParam);
    ASSERT_EQ(d.size(), 4u);
    // The shadow factor is not clamped: 1 - 1.5 = -0.5. Red becomes -1 * -0.5 = 0.5 and green -0.5
    // * -0.5 = 0.25.
    EXPECT_FLOAT_EQ(d[0].x, 0.5f) << "negated colour times an inverted shadow factor";
    EXPECT_FLOAT_EQ(d[0].y, 0.25f);
}

TEST_F(LightTest, ambientTermsPassKindsAndDeadLights) {
    uInfiniteLight& sun = make<uInfiniteLight>(uLight::ATTR_SH | uLight::ATTR_NEGATIVE);
    sun.mDir = ZeVector3(0.0f, 0.0f, 1.0f);
    lightAt(ZeVector3());
    const std::vector<ZeVector4> positive = records(gCvSHc);
    ASSERT_EQ(positive.size(), 7u);
    // The light points along z, so the z coefficient of the first channel tells whether it
    // contributed. This value is the reference for the checks below.
    EXPECT_GT(positive[0].z, 0.0f) << "the negative bit leaves the ambient term as the light gives it";
    EXPECT_EQ(directNum(), 0u);

    mTrans.getBlock().setPassKind(cTrans::Block::PassEnvMapFace);
    lightAt(ZeVector3());
    EXPECT_EQ(records(gCvSHc)[0].z, 0.0f) << "pass kind 16 takes only lights with 0x80";
    sun.setAttr(uLight::ATTR_SH | uLight::ATTR_SPECIAL_PASS);
    // Refreshes the ambient term directly, without going through applyLights().
    mLights.applySH(&mTrans, ZeVector3(), 0xFFFFFFFF);
    EXPECT_EQ(records(gCvSHc)[0].z, positive[0].z);

    sun.setState(cUnit::StateKillRequested);
    mLights.applySH(&mTrans, ZeVector3(), 0xFFFFFFFF);
    EXPECT_EQ(records(gCvSHc)[0].z, 0.0f) << "a light leaving the alive state stops at once";
    // Made alive again first, so that the view mask alone can explain the zero that follows.
    sun.setState(cUnit::StateAlive);
    sun.setTransView(0x2);
    mLights.applySH(&mTrans, ZeVector3(), 0xFFFFFFFF);
    EXPECT_EQ(records(gCvSHc)[0].z, 0.0f) << "not in viewport 0's view mask";
}

// Checks the seven packed vectors against a direct sum over the nine coefficients of each colour
// channel. Both sides must give the same value for a given normal, so a change to the packing has
// to be matched by the shader expression written out here.
TEST_F(LightTest, packedAmbientTermEvaluatesLikeTheNineCoefficients) {
    uInfiniteLight& sun = make<uInfiniteLight>(uLight::ATTR_SH);
    sun.mDir = normalize(ZeVector3(0.3f, 0.8f, -0.5f));
    sun.setColor(ZeVector4(1.0f, 0.5f, 0.25f, 1.0f));
    lightAt(ZeVector3());
    const std::vector<ZeVector4> p = records(gCvSHc);
    ASSERT_EQ(p.size(), 7u);
    uLight::SHCoef coef;
    ASSERT_TRUE(sun.getInfluence(ZeVector3(), coef));
    const f32 pi = 3.14159265f;
    // Each factor is the basis function's normalisation times the weight of its band for diffuse
    // light, 1, 2/3 and 1/4. For the second band that is sqrt(3) / (2 sqrt(pi)) * 2/3 = sqrt(3) /
    // (3 sqrt(pi)).
    const f32 k[9] = {1.0f / (2.0f * std::sqrt(pi)),
                      std::sqrt(3.0f) / (3.0f * std::sqrt(pi)),
                      std::sqrt(3.0f) / (3.0f * std::sqrt(pi)),
                      std::sqrt(3.0f) / (3.0f * std::sqrt(pi)),
                      std::sqrt(15.0f) / (8.0f * std::sqrt(pi)),
                      std::sqrt(15.0f) / (8.0f * std::sqrt(pi)),
                      std::sqrt(5.0f) / (16.0f * std::sqrt(pi)),
                      std::sqrt(15.0f) / (8.0f * std::sqrt(pi)),
                      std::sqrt(15.0f) / (16.0f * std::sqrt(pi))};
    // The axis normals make the mixed products zero and isolate single terms; the last two normals
    // bring in xy, yz and zx.
    const ZeVector3 normals[] = {{0, 0, 1},
                                 {1, 0, 0},
                                 {0, -1, 0},
                                 normalize(ZeVector3(1, 1, 1)),
                                 normalize(ZeVector3(-0.2f, 0.7f, 0.4f))};
    for (const ZeVector3& n : normals) {
        const f32 basis[9] = {1.0f,
                              -n.y,
                              n.z,
                              -n.x,
                              n.x * n.y,
                              -n.y * n.z,
                              3.0f * n.z * n.z - 1.0f,
                              -n.x * n.z,
                              n.x * n.x - n.y * n.y};
        const f32 quad[3] = {p[6].x, p[6].y, p[6].z};
        for (u32 c = 0; c < 3; ++c) {
            f32 direct = 0.0f;
            // Coefficients are stored channel by channel, kBlock values apart, so channel c starts
            // at c * kBlock.
            for (u32 i = 0; i < 9; ++i)
                direct += k[i] * coef.v[c * uLight::SHCoef::kBlock + i] * basis[i];
            const ZeVector4& a = p[c];
            const ZeVector4& b = p[3 + c];
            // The first three vectors hold the linear terms and the constant per channel, the next
            // three the quadratic terms. The basis function 3z^2 - 1 is split: its z^2 part goes
            // to b.z and its -1 into the constant a.w. The x^2 - y^2 term no longer fits and comes
            // from the seventh vector.
            const f32 shader = a.x * n.x + a.y * n.y + a.z * n.z + a.w + b.x * n.x * n.y + b.y * n.y * n.z +
                               b.z * n.z * n.z + b.w * n.z * n.x + quad[c] * (n.x * n.x - n.y * n.y);
            EXPECT_NEAR(shader, direct, 1e-5f);
        }
    }
}

TEST_F(LightTest, lightKindsFallOffAndReach) {
    uPointLight& lamp = point(uLight::ATTR_DIRECT, ZeVector3());
    uLight::SHCoef coef;
    struct Case {
        f32 distance;
        bool lit;
        f32 weight;
    };
    // Full strength up to 100, then a linear fall to 3000: at 1550 the weight is (3000 - 1550) /
    // 2900 = 0.5. At exactly 3000 the light still reports a hit, with weight 0, and one unit
    // further it reports none.
    for (const Case& c : {Case{50.0f, true, 1.0f}, Case{100.0f, true, 1.0f}, Case{1550.0f, true, 0.5f},
                          Case{3000.0f, true, 0.0f}, Case{3001.0f, false, 0.0f}}) {
        // Cleared so that a coefficient left over from the previous distance cannot satisfy the
        // check.
        coef = {};
        EXPECT_EQ(lamp.getInfluence(ZeVector3(c.distance, 0.0f, 0.0f), coef), c.lit) << c.distance;
        if (c.lit) {
            EXPECT_NEAR(coef.v[0], c.weight * 0.8340965f, 1e-4f) << c.distance;
        }
    }

    uSpotLight& spot = make<uSpotLight>(uLight::ATTR_DIRECT);
    spot.move();
    // Measures the cone alone. The point is 50 units away, nearer than the range start of 100, so
    // distance does not weaken it. The result -1 means the light does not reach the point at all,
    // which a weight of 0 could not express.
    auto spotWeight = [&](f32 degrees) {
        uLight::SHCoef record;
        const f32 r = degrees * 0.017453292f;
        if (!spot.getInfluence(ZeVector3(std::sin(r) * 50.0f, 0.0f, std::cos(r) * 50.0f), record))
            return -1.0f;
        return record.v[0] / 0.8340965f;
    };
    EXPECT_NEAR(spotWeight(0.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(spotWeight(9.9f), 1.0f, 1e-4f) << "full within half of cone - spread";
    EXPECT_LT(spotWeight(12.5f), 1.0f);
    EXPECT_GT(spotWeight(12.5f), 0.0f);
    EXPECT_EQ(spotWeight(15.5f), -1.0f);
    // The cone is read at evaluation, so no move() is needed. With spread equal to cone the inner
    // half angle becomes 0 and only the axis itself has full strength.
    spot.mSpread = spot.mCone;
    EXPECT_NEAR(spotWeight(0.0f), 1.0f, 1e-4f);
    EXPECT_LT(spotWeight(5.0f), 1.0f) << "spread = cone: the soft edge starts at the axis";
    EXPECT_GT(spotWeight(5.0f), 0.0f);
    spot.mTargetMode = true;
    spot.mTargetPos = spot.mPos;
    // The target coincides with the light, so the difference has length zero and cannot be
    // normalised. The direction must stay zero instead of turning into NaN.
    spot.move();
    EXPECT_EQ(lengthSq(spot.mWorldDir), 0.0f) << "a target on the light keeps a zero direction";
    EXPECT_EQ(spotWeight(0.0f), -1.0f);

    uHemiSphereLight& hemi = make<uHemiSphereLight>(uLight::ATTR_SH);
    EXPECT_EQ(hemi.getDiffuseFactor(), 0.0f);
    // This kind keeps only 0x02 of the requested 0x0A, while the point light below accepts both
    // bits. Attributes read back may therefore differ from those set.
    hemi.setAttr(0x0A);
    EXPECT_EQ(hemi.getAttr(), 0x02);
    lamp.setAttr(0x0A);
    EXPECT_EQ(lamp.getAttr(), 0x0A);

    // Leaves target mode again, because the zero direction from the block above would make the box
    // tests meaningless.
    spot.mTargetMode = false;
    spot.mDir = ZeVector3(0.0f, 0.0f, 1.0f);
    spot.move();
    struct BoxCase {
        ZeAabb box;
        bool spotSees;
        bool lampSees;
    };
    // The boxes lie ahead on the axis, far to the side, behind the light and beyond the range of
    // 3000. The spot sees only the first. The point light has no direction and rejects only the
    // last.
    for (const BoxCase& c : {BoxCase{{{-10, -10, 100}, {10, 10, 120}}, true, true},
                             BoxCase{{{2000, -10, 100}, {2100, 10, 120}}, false, true},
                             BoxCase{{{-10, -10, -200}, {10, 10, -100}}, false, true},
                             BoxCase{{{4000, 0, 0}, {4100, 10, 10}}, false, false}}) {
        EXPECT_EQ(spot.overlapsBox(c.box), c.spotSees) << c.box.min.x << " " << c.box.min.z;
        EXPECT_EQ(lamp.overlapsBox(c.box), c.lampSees) << c.box.min.x << " " << c.box.min.z;
    }
}

TEST_F(LightTest, synchronisedLightsLiveWhileConfirmed) {
    uPointLight owner;
    owner.setState(cUnit::StateAlive);
    // The light is tied to its owner and the two numbers, and confirm() below has to name the same
    // three.
    uSynchroPointLight light(&owner, 7, 9);
    light.setState(cUnit::StateAlive);
    for (u32 frame = 0; frame < 3; ++frame) {
        owner.setTrans(frame != 1);
        // Confirmation comes before move3(), and one call covers a single frame. The owner is
        // hidden in frame 1, which hides the light but does not end it.
        light.mSynchro.confirm(&owner, 7, 9);
        light.move3();
        EXPECT_EQ(light.getState(), cUnit::StateAlive);
        EXPECT_EQ(light.isTrans(), frame != 1) << "drawn exactly when the owner is";
    }
    light.move3();
    EXPECT_EQ(light.getState(), cUnit::StateKillRequested) << "one frame without confirmation";
}

TEST_F(LightTest, shadowLightShapes) {
    uPointShadowLight& p = shadow(0x1, 0.8f);
    EXPECT_FLOAT_EQ(p.getInfluence(ZeVector3(50, 0, 0)), 0.8f);
    // 1550 is midway between 100 and 3000, so half of the intensity 0.8 remains.
    EXPECT_FLOAT_EQ(p.getInfluence(ZeVector3(1550, 0, 0)), 0.4f);
    EXPECT_EQ(p.getInfluence(ZeVector3(3000, 0, 0)), 0.0f);

    uSpotShadowLight spot;
    // Without a spread the inner and outer angles are equal and their cosine difference is 0, a
    // case the falloff must handle without dividing by it. At 14 degrees, just inside the half
    // angle of 15, the influence is still whole.
    spot.mSpread = 0.0f;
    spot.move();
    const f32 inside = 14.0f * 0.017453292f;
    EXPECT_FLOAT_EQ(spot.getInfluence(ZeVector3(std::sin(inside) * 50.0f, 0.0f, std::cos(inside) * 50.0f)),
                    1.0f)
        << "spread 0: a hard edge";
    EXPECT_TRUE(spot.overlapsSphere(sphereAt(ZeVector3(0, 0, 0), 5.0f))) << "the apex in the sphere";
    // The box surrounds the axis, so only its depth of 0.1 to 0.9 can exclude it.
    EXPECT_FALSE(spot.overlapsBox(ZeAabb({-5, -5, 0.1f}, {5, 5, 0.9f}))) << "less than one unit ahead";
    spot.mTargetMode = true;
    spot.mTargetPos = ZeVector3();
    spot.move();
    EXPECT_EQ(lengthSq(spot.mWorldDir), 0.0f);

    uCapsuleShadowLight capsule;
    capsule.mPosB = ZeVector3(1000, 0, 0);
    capsule.move();
    // Distance is measured to the segment and not to an end point: x = 500 lies along it, which
    // leaves 1550 in y and a weight of 0.5.
    EXPECT_FLOAT_EQ(capsule.getInfluence(ZeVector3(500, 1550, 0)), 0.5f);
    EXPECT_TRUE(capsule.overlapsBox(ZeAabb({500, 3400, 0}, {510, 3410, 10})));
    EXPECT_FALSE(capsule.overlapsSphere(sphereAt(ZeVector3(500, 5000, 0), 10.0f)));

    uCuboidShadowLight cuboid;
    // Faces are distances from the centre, so the box reaches from y = -100 to y = 500.
    // adjustCenter() keeps the box where it is and moves the centre to (500 - 100) / 2 = 200, with
    // 600 / 2 = 300 to either face.
    cuboid.mTopFace = 500.0f;
    cuboid.mBottomFace = 100.0f;
    cuboid.adjustCenter();
    EXPECT_EQ(cuboid.mTopFace, 300.0f);
    EXPECT_EQ(cuboid.mBottomFace, 300.0f);
    EXPECT_FLOAT_EQ(cuboid.mCenter.y, 200.0f);
    cuboid.move();
    // The top face is at 200 + 300 = 500. The influence fades inside the box and has reached 0 at
    // the face.
    EXPECT_NEAR(cuboid.getInfluence(ZeVector3(0, 500, 0)), 0.0f, 1e-5f) << "on the top face";
    EXPECT_NEAR(cuboid.getInfluence(ZeVector3(450, 200, 0)), 0.5f, 1e-5f) << "90 % of the half extent";
    EXPECT_NEAR(cuboid.getInfluence(ZeVector3(0, 200, 0)), 1.0f, 1e-5f);
    cuboid.setAngle(ZeVector3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(cuboid.getAngle().y, 1.0f, 1e-5f);
    // A quaternion and its negation describe the same rotation; the sign is settled by keeping w
    // at zero or above.
    EXPECT_GE(cuboid.mQuat.w, 0.0f);
}

TEST_F(LightTest, parentsCarryLightsUntilTheyDie) {
    uCoord parent;
    parent.setState(cUnit::StateAlive);
    parent.setPos(ZeVector3(10.0f, 20.0f, 30.0f));
    parent.setAngle(ZeVector3(0.0f, 1.5707964f, 0.0f));
    // The local matrix has to be current before the world matrix is built from it.
    parent.updateLocalMatrix();
    parent.updateWorldMatrix();
    const ZeMatrix& m = *parent.getWorldMatrix(-1);
    // Works out the expected values independently, with row vectors: the components scale rows 0
    // to 2, and row 3 adds the translation for points only. A direction must not be translated.
    auto carried = [&](const ZeVector3& v, bool isPoint) {
        ZeVector3 r = m.row(0) * v.x + m.row(1) * v.y + m.row(2) * v.z;
        return isPoint ? r + m.row(3) : r;
    };
    uSpotLight& spot = make<uSpotLight>(uLight::ATTR_DIRECT);
    spot.mPos = ZeVector3(1.0f, 2.0f, 3.0f);
    spot.mpParent = &parent;
    spot.move();
    const ZeVector3 pos = carried(spot.mPos, true);
    const ZeVector3 dir = carried(spot.mDir, false);
    EXPECT_FLOAT_EQ(spot.mWorldPos.x, pos.x);
    EXPECT_FLOAT_EQ(spot.mWorldPos.z, pos.z);
    EXPECT_NEAR(spot.mWorldDir.x, dir.x, 1e-6f);
    EXPECT_NEAR(spot.mWorldDir.z, dir.z, 1e-6f);
    // A quarter turn about y carries the spot's z axis onto the x axis. The absolute value leaves
    // the sense of the turn open, which the comparison with dir has already checked.
    EXPECT_NEAR(std::fabs(spot.mWorldDir.x), 1.0f, 1e-5f) << "the axis turned with the parent";

    spot.mTargetMode = true;
    spot.mpTarget = &parent;
    // A zero offset puts the target at the parent's origin, row 3 of its matrix. The light itself
    // is offset by 1, 2, 3, so the two points differ and a direction exists.
    spot.mTargetPos = ZeVector3();
    spot.move();
    const ZeVector3 toTarget = normalize(m.row(3) - pos);
    EXPECT_NEAR(spot.mWorldDir.x, toTarget.x, 1e-5f);
    EXPECT_NEAR(spot.mWorldDir.y, toTarget.y, 1e-5f);

    // The light does not own its parent or target and has to let go of both once they leave the
    // alive state. From then on its local position counts as the world position, hence x = 1.
    parent.setState(cUnit::StateDying);
    spot.move();
    EXPECT_EQ(spot.mpParent, nullptr) << "a dead parent is dropped";
    EXPECT_EQ(spot.mpTarget, nullptr);
    EXPECT_EQ(spot.mWorldPos.x, 1.0f);
}

// Pins down the order, names and flags of the properties each light kind publishes. Adding, moving
// or reflagging a property means updating the matching list here.
TEST_F(LightTest, publishedListsFollowTheirTables) {
    struct Entry {
        const char* name;
        u16 flags;
    };
    // Entries before skip belong to the unit base class and are not compared. Their number is
    // measured on a plain cUnit, so the lists below need not change when the base does.
    auto check = [](ZeObject& object, u32 skip, std::vector<Entry> expected) {
        ZePropertyList list;
        object.registerProperties(list);
        std::vector<Entry> actual;
        for (u32 i = skip; i < list.count(); ++i)
            actual.push_back({list.at(i)->getName(), list.at(i)->getFlags()});
        // A failed size check returns from the lambda only: the loop below cannot run past the
        // shorter list, and the other light kinds are still checked.
        ASSERT_EQ(actual.size(), expected.size()) << object.getClassInfo()->getName();
        for (u32 i = 0; i < actual.size(); ++i) {
            EXPECT_STREQ(actual[i].name, expected[i].name) << i;
            EXPECT_EQ(actual[i].flags, expected[i].flags) << expected[i].name;
        }
    };
    cUnit plain;
    ZePropertyList base;
    plain.registerProperties(base);
    const u32 unitNum = base.count();
    // Every lighting kind tested here starts with these five entries, and its own follow.
    const std::vector<Entry> light = {
        {"mAttr", 0x80}, {"mGroup", 0}, {"mPriority", 0x80}, {"mColor", 0}, {"mDiffuseFactor", 0x80}};
    uPointLight point;
    std::vector<Entry> expected = light;
    for (Entry e : std::vector<Entry>{{"Coord", 6},
                                      {"mPos", 0},
                                      {"mpParent", 0x10},
                                      {"mParentNo", 0},
                                      {"Attenuation", 6},
                                      {"mStart", 0},
                                      {"mEnd", 0}})
        expected.push_back(e);
    check(point, unitNum, expected);
    uSpotLight spot;
    expected = light;
    for (Entry e : std::vector<Entry>{{"Coord", 6},
                                      {"mPos", 0},
                                      {"mDir", 0},
                                      {"mTargetPos", 0},
                                      {"mTargetMode", 0},
                                      {"mpParent", 0x10},
                                      {"mParentNo", 0},
                                      {"mpTarget", 0x10},
                                      {"mTargetNo", 0},
                                      {"", 2},
                                      {"Attenuation", 6},
                                      {"mStart", 0},
                                      {"mEnd", 0},
                                      {"mCone", 0},
                                      {"mSpread", 0},
                                      {"", 2}})
        expected.push_back(e);
    check(spot, unitNum, expected);
    // Both cuboid lights end with the box and its decay.
    const std::vector<Entry> box = {{"Coord", 6},      {"mCenter", 0},          {"mAngle", 0x82},
                                    {"mQuat", 0},      {"mTopFace", 0},         {"mBottomFace", 0},
                                    {"mFrontFace", 0}, {"mBackFace", 0},        {"mLeftFace", 0},
                                    {"mRightFace", 0}, {"Adjust center", 0x0A}, {"Attenuation", 6},
                                    {"mDecayStart", 0}};
    uCuboidShadowLight cuboid;
    // Shadow lights do not share that beginning. They publish group and intensity first, and their
    // group has flags 0x80 where the lighting kinds have 0.
    expected = {{"mGroup", 0x80}, {"mIntensity", 0}, {"mpParent", 0x10}, {"mParentNo", 0}};
    expected.insert(expected.end(), box.begin(), box.end());
    check(cuboid, unitNum, expected);
    uCuboidCubeMapLight cubeMap;
    expected = light;
    for (Entry e : std::vector<Entry>{{"mpCubeMap", 0x80},
                                      {"SH Factor", 2},
                                      {"FactorR", 0x21},
                                      {"FactorG", 0x21},
                                      {"FactorB", 0x21},
                                      {"", 2}})
        expected.push_back(e);
    expected.insert(expected.end(), box.begin(), box.end());
    check(cubeMap, unitNum, expected);
    // This kind adds only two entries and publishes neither coordinates nor an attenuation range.
    uGridEnvLight grid;
    expected = light;
    expected.push_back({"mAffectiveRadius", 0});
    expected.push_back({"mpGridEnvLight", 0x80});
    check(grid, unitNum, expected);
}

}  // namespace
