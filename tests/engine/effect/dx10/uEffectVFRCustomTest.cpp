/*
 * Steps custom particles of uEffectVFR by hand and checks what each birth, update or follow leaves
 * in their records. Each test fills a VfrEntry, has the fixture build a generator from it, births
 * a particle and compares fields after every call. Per-step values live in pairs of slots picked
 * by mState, so the expectations index a slot through mState or its complement. The entry must be
 * complete before the generator is made, while mParticleScale may change between updates.
 */
#include "EffectVFRFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

using EffectVFRCustomTest = EffectVFRUnitTest;

/// A unit that gives its custom particles a block and draw scratch of their own.
class OwnCustom : public uEffectVFR {
public:
    // 40 is deliberately no multiple of 16: the record grows by 48, which the follow test below
    // relies on.
    u32 getCustomBlockSize(const ZeByteSpan&) override { return 40; }
    u32 getCustomDrawSize(const ZeByteSpan&) override { return 96; }
};

// The cast has no runtime check, so the particle must come from a generator whose records are
// CustomParticle.
U::CustomParticle& custom(U::Particle& p) { return static_cast<U::CustomParticle&>(p); }

}  // namespace

TEST_F(EffectVFRCustomTest, birthsTakeMirrorBitsWithoutPatternsAndUnclampedRanges) {
    VfrEntry e = endlessEntry(16);
    e.rate(0, 0).particles(2).type<u16>(64, 0x0C00).type<f32>(24, 200.0f).type<f32>(32, 1.5f);
    U::Generator& g = make(e);
    ASSERT_FALSE(vfrHasPatternSet(g));
    auto& p = custom(born(g, 40));
    // The expected mirror bits are drawn again from index 41, one past the 40 handed to born. The
    // check therefore depends on the order of random draws in a birth.
    u32 cursor = 41;
    mpUnit->useRandomIndex(&cursor);
    const u16 mirror = vfrRandomMirror(g.mTypeParam, *mpUnit);
    u32 key[2];
    vfrBirthKey(g, key, mirror);
    EXPECT_EQ(p.mKey[0], key[0]) << "the mirror bits in the key";
    EXPECT_EQ(p.mPattern.mFlags, 0u) << "no pattern record";
    EXPECT_EQ(p.mPatternPos[0], 0.0f);
    EXPECT_EQ(p.mIntensity, 200.0f) << "a range is not clamped";
    EXPECT_EQ(p.mSize[0], 1.5f * g.mParticleScale);

    VfrEntry tracked = e;
    // The copy changes only the intensity source: the same 200 now comes from a track key and is
    // capped at 127.
    tracked.typeTrack<u16>(20, vfrTrack({floatKey(0, 200.0f)}));
    U::Generator& tg = make(tracked);
    EXPECT_EQ(custom(born(tg)).mIntensity, 127.0f) << "a track is";
}

TEST_F(EffectVFRCustomTest, sizesGrowDieAndFollowTheScale) {
    VfrEntry e = endlessEntry(16);
    e.rate(0, 0).particles(2).type<f32>(32, 1.0f).type<f32>(40, -0.25f);
    U::Generator& g = make(e);
    g.mParticleScale = 2.0f;
    auto& p = custom(born(g));
    // A size of 1.0 loses 0.25 a step, and the slot holds the size times the scale: 1.5, 1.0, then
    // 0.5. These are exact binary fractions, so plain equality works.
    const f32 sizes[] = {0.75f, 0.5f, 0.25f};
    for (f32 size : sizes) {
        update(g);
        ASSERT_EQ(p.mAlive, 1);
        EXPECT_EQ(p.mSize[p.mState], 2.0f * size);
    }
    // The fourth step would bring 0.25 down to 0 and write the slot not in use now, so that slot's
    // old value is kept for comparison.
    const u32 dying = p.mState ^ 1;
    const f32 kept = p.mSize[dying];
    U::CustomParticle* address = &p;
    update(g);
    EXPECT_EQ(g.mpActiveHead, nullptr) << "dies at 0";
    EXPECT_EQ(address->mSize[dying], kept) << "the dying step writes no slot";

    // A size track below 0 gives 0 and the particle lives; a constant size follows the scale.
    VfrEntry negative = endlessEntry(16);
    negative.rate(0, 0).particles(1).typeTrack<u16>(22, vfrTrack({floatKey(0, 1.0f), floatKey(1, -3.0f)}));
    U::Generator& ng = make(negative);
    auto& q = custom(born(ng));
    update(ng);
    EXPECT_EQ(q.mSizeValue, 0.0f);
    EXPECT_EQ(q.mAlive, 1);

    VfrEntry constant = endlessEntry(16);
    constant.rate(0, 0).particles(1).type<f32>(32, 3.0f);
    U::Generator& cg = make(constant);
    auto& r = custom(born(cg));
    // The slot is rebuilt from the unscaled 3.0 on each step: 3 * 2 = 6, then 3 * 0.5 = 1.5.
    // Scaling the previous slot instead would give 3.
    cg.mParticleScale = 2.0f;
    update(cg);
    EXPECT_EQ(r.mSize[r.mState], 6.0f);
    cg.mParticleScale = 0.5f;
    update(cg);
    EXPECT_EQ(r.mSize[r.mState], 1.5f);
}

TEST_F(EffectVFRCustomTest, aFollowReplacesWithoutAgeingAndADerivedUnitSizesItsBlock) {
    VfrEntry e = endlessEntry(16);
    e.rate(0, 0).particles(1).type<f32>(32, 1.0f);
    U::Generator& g = make(e);
    auto& p = custom(born(g));
    update(g);
    // The follow works on the record in place, so the bytes are copied first. The copy starts at
    // mSize, which lines its first bytes up with the memcmp below.
    std::vector<u8> before(reinterpret_cast<u8*>(&p) + offsetof(U::Particle, mSize),
                           reinterpret_cast<u8*>(&p) + sizeof(U::CustomParticle));
    const u32 age = p.mAge, state = p.mState;
    mpUnit->setPos({3, 0, 0});
    mpUnit->updateWorldMatrix();
    mpUnit->updateGenerator(g);
    mpUnit->customFollow(g);
    EXPECT_EQ(p.mAge, age);
    EXPECT_EQ(p.mState, state);
    EXPECT_EQ(p.mPos[0].x, 3.0f) << "glued to the generator";
    EXPECT_EQ(std::memcmp(before.data(), &p.mSize, sizeof(p.mSize)), 0) << "channels unchanged";

    auto* own = new OwnCustom;
    mpUnits->addUnit(8, own);
    own->setState(cUnit::StateAlive);
    own->setEffectList(withoutTextures(list("ownCustom", {e})));
    ASSERT_EQ(own->getGeneratorNum(), 1u);
    const U::Generator& og = *own->getGenerator(0);
    // Both generators come from the same entry, so the difference in record size is the custom
    // block alone.
    EXPECT_EQ(og.mRecordSize, g.mRecordSize + 48) << "its block, 16-byte aligned";
    EXPECT_GE(own->getDrawWorkSize(), 96u) << "its scratch";
}

TEST_F(EffectVFRCustomTest, aFadeChangesOnlyTheColourSlot) {
    VfrEntry e = endlessEntry(16);
    e.rate(0, 0).particles(1).type<f32>(24, 50.0f).type<u32>(56, 0xFF808080).type<u32>(60, 0xFF808080);
    e.mEmitMode = 1;
    e.envelope<u16>(0x0, 4).envelope<u16>(0x4, 4).envelope<u16>(0x8, 4);
    U::Generator& g = make(e);
    auto& p = custom(born(g));
    update(g);
    // Read after the update, because mState names the slot that the step has just written.
    const u32 k = p.mState;
    EXPECT_EQ(p.mStoredColor, 0xFF808080u) << "stored unfaded";
    EXPECT_NE(p.mColor[k], p.mStoredColor) << "the slot faded in";
    EXPECT_EQ(p.mColor[k] & 0x00FFFFFF, 0x808080u) << "mode 1 fades the alpha only";
    EXPECT_EQ(p.mDrawIntensity[k], 50.0f) << "the intensity is not faded";
}
