/*
 * Checks how cModelEffectSource changes where an effect element places particles on a strip
 * attached to a model. The fixture links an actor with a two-joint model, a strip of one point and
 * a hand-filled element, and the test spawns on that strip before and after a source exists. It
 * then moves the actor and checks that the attached particle goes along.
 */
#include "cModelEffectSource.h"
#include "EffectFileBuilder.h"
#include "EffectMotion.h"
#include "ModelTestSupport.h"
#include "ModelUnitTestSupport.h"
#include "SetDataRefs.h"
#include "rEffectStrip.h"
#include "sEffect.h"
#include "uActorModel.h"

#include <memory>

using namespace effect_file;

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

void expectNear(const ZeVector3& a, const ZeVector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class ModelEffectSourceTest : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        mpModel = loadModel("chara\\skin", jointZeroAndFiveModel());
        ASSERT_NE(mpModel, nullptr);
        mpEffect = std::make_unique<sEffect>();
        // One point one to the side, bound wholly to joint number 5.
        StripPart part;
        part.mPoints = {stripPoint({1, 0, 0}, {0, 1, 0}, {5, 0, 0, 0}, {255, 0, 0, 0})};
        ASSERT_TRUE(loadBytes(mStrip, buildStrip({part}, 2)));
        mRefs.mpStrip = &mStrip;
        mElement.mpSetEntry = &mRefs;
        mElement.mWorldMat = ZeMatrix::identity();
        // The shape block starts right behind the Particle, in the spare 32 bytes at the end of
        // mRecord.
        mElement.mShapeOffset = sizeof(Particle);
        mElement.mPathByte[2] = 0x41;  // by the serial, through the model
        mActor.setModel(mpModel);
        mActor.getMotion(0).mAttr = 0;
        mUnit.setModel(&mActor);
    }
    // The unit lets go of the actor before anything else is taken down. googletest runs this even
    // when an ASSERT in SetUp fails, hence the null check on mpModel.
    void TearDown() override {
        mUnit.setModel(nullptr);
        mRefs = SetDataRefs();
        mpEffect.reset();
        if (mpModel)
            mpModel->release();
        ModelUnitTest::TearDown();
    }
    // setPos is followed by move() so that the actor has processed its new place before a spawn or
    // an attached move reads it.
    void moveActor(const ZeVector3& pos) {
        mActor.setPos(pos);
        mActor.move();
    }
    Particle& particle() { return *reinterpret_cast<Particle*>(mRecord); }

    rModel* mpModel = nullptr;
    std::unique_ptr<sEffect> mpEffect;
    rEffectStrip mStrip;
    SetDataRefs mRefs;
    Element mElement{};
    uActorModel mActor;
    uEffectEdit mUnit;
    alignas(16) u8 mRecord[sizeof(Particle) + 32] = {};
};

TEST_F(ModelEffectSourceTest, skinnedStripsCarryAttachedParticlesWithTheirJoints) {
    moveActor({3, 0, 0});
    EffectMotion::SpawnPoint& record = EffectMotion::block<EffectMotion::SpawnPoint>(mElement, particle());
    ZeVector3 point, dir;
    ASSERT_TRUE(mUnit.spawnOnPath(mElement, true, 0, record, point, dir));
    // The actor stands at x = 3 and the point lies 1 to the side, giving x = 4; the binding to
    // joint number 5 has no effect yet.
    expectNear(point, {4, 0, 0}, "without a model source: the unit's joint 0");

    // The source is not handed to the unit: its existence alone makes the same spawnOnPath call
    // below give another result.
    cModelEffectSource source;
    EXPECT_EQ(source.getJointNum(mActor), 2u);
    const uCoord plain;
    EXPECT_EQ(source.getJointNum(plain), 0u) << "not a model unit";
    ASSERT_TRUE(mUnit.spawnOnPath(mElement, true, 0, record, point, dir));
    // Joint number 5 adds 10 in y to the earlier (4, 0, 0). The direction stays (0, 1, 0), as an
    // offset does not turn it.
    expectNear(point, {4, 10, 0}, "skinned to joint number 5");
    expectNear(dir, {0, 1, 0}, "its direction");

    // Only z changes, from 0 to 7, so the particle must go from (4, 10, 0) to (4, 10, 7). This
    // relies on the record filled by the second spawn.
    moveActor({3, 0, 7});
    EXPECT_EQ(effectMoveAttached(mElement, mUnit, particle(), false), 0x1180u);
    expectNear(particle().mPos[0], {4, 10, 7}, "carried with the model");
}

}  // namespace
