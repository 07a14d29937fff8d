/*
 * Checks two helpers of the model particles on hand-made data. One blends the two stored states of
 * a particle into a matrix; the other turns a primitive number into an index of the model's
 * primitive array, with index 0 as its fallback.
 */
#include "EffectModelParticle.h"
#include "ModelTestSupport.h"
#include "cResource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Particle = uEffectEdit::Particle;
namespace MP = EffectModelParticle;

/// A model resource whose primitives are numbered as given.
class NumberedModel : public cResource, public StubModelData {
public:
    explicit NumberedModel(std::vector<u16> numbers) : mPrims(numbers.size()) {
        for (size_t i = 0; i < numbers.size(); ++i)
            mPrims[i].mPart = numbers[i];
        // Taken after the vector has its final size; it does not grow later, so the pointer stays
        // valid.
        mpPrimitive = mPrims.data();
        mPrimitiveNum = u32(mPrims.size());
    }
    ~NumberedModel() override {
        // The base destructors run after mPrims is gone, so they must not find its address any
        // more.
        mpPrimitive = nullptr;
        mPrimitiveNum = 0;
    }

private:
    std::vector<Primitive> mPrims;
};

}  // namespace

TEST(EffectModelParticle, theLerpMatrixBlendsTheRowsAndPositions) {
    // The model part lies directly behind the particle, so one aligned buffer holds both.
    alignas(16) u8 record[sizeof(Particle) + sizeof(MP::Part)] = {};
    auto& particle = *reinterpret_cast<Particle*>(record);
    MP::Part& p = MP::part(particle);
    // Makes slot 1 the current state and slot 0 the previous one.
    particle.mCur = 1;
    particle.mPos[0] = {0, 0, 0};
    particle.mPos[1] = {2, 4, 6};
    for (u32 k = 0; k < 3; ++k) {
        p.mRow[0][k][k] = 1.0f;
        p.mRow[1][k][k] = 3.0f;
    }
    p.mRow[1][0][1] = 2.0f;
    const ZeMatrix at0 = effectParticleMatrixLerp(particle, 0.0f);
    const ZeMatrix half = effectParticleMatrixLerp(particle, 0.5f);
    EXPECT_EQ(at0.m[0][0], 1.0f) << "t 0 is the previous slot";
    EXPECT_EQ(at0.m[3][2], 0.0f);
    EXPECT_EQ(half.m[0][0], 2.0f);
    EXPECT_EQ(half.m[0][1], 1.0f) << "not renormalised";
    EXPECT_EQ(half.m[0][3], 0.0f);
    EXPECT_EQ(half.m[3][0], 1.0f);
    EXPECT_EQ(half.m[3][1], 2.0f);
    EXPECT_EQ(half.m[3][2], 3.0f);
    EXPECT_EQ(half.m[3][3], 1.0f);
}

TEST(EffectModelPrimitive, theFirstPrimitiveOfTheNumberElseIndexZero) {
    // Number 3 occurs twice and gives the first index, 3. Number 4 would be a valid index, but no
    // primitive carries it, so it gives 0.
    NumberedModel model({0, 1, 2, 3, 3});
    struct Case {
        u32 mNumber, mIndex;
    } cases[] = {{3, 3}, {4, 0}, {5, 0}, {1, 1}};
    for (const Case& k : cases)
        EXPECT_EQ(effectModelPrimitive(&model, k.mNumber), k.mIndex) << k.mNumber;
    NumberedModel empty({});
    EXPECT_EQ(effectModelPrimitive(&empty, 0), 0u);
    EXPECT_EQ(effectModelPrimitive(nullptr, 3), 0u);
}
