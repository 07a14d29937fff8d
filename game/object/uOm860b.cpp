/*
 * Plays an animated object until it dies, then hands its joints to linked physics bodies for a
 * timed collapse. modeHandler4 creates the bodies, throws the first one and counts down, while
 * afterJointUpdate copies their poses to the joints as long as mBodiesActive is set. The
 * constraint layout loaded at binding is needed for both steps.
 */
#include "uOm860b.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "rHavokConstraintLayout.h"
#include "sHavok.h"

OM86_MEMBER_DEFINE(860b, uOm86XX)

namespace {

constexpr uOmInitParam kOm860bInitParam = {500, 100, 0, 0x04017FFF, 11, 0};
constexpr const char* kOm860bModel = "model\\om\\om860b\\om860b";
constexpr const char* kOm860bCollision = "collision\\om\\om860b\\om860b";
constexpr const char* kOm860bMotion = "motion\\om\\om860b\\om860b";
constexpr f32 kOm860bShakeFrames = 12.0f;
constexpr f32 kOm860bMutekiFloor = 15.0f;
constexpr f32 kOm860bThrow = 50.0f;
constexpr f32 kOm860bSpin = 10.0f;
constexpr f32 kCollapseFrames = 150.0f;

}  // namespace

uOm860b::uOm860b() { mScrAdj.setup(30.0f, 50.0f, ZeVector3(), kScrAdjAttribute, 1); }

uOm860b::~uOm860b() {
    removeBodies();
    if (mpConstraint)
        mpConstraint->release();
}

bool uOm860b::bindResources() {
    return loadModel(kOm860bModel) && loadObjAdj(kOm860bCollision) && loadHit(kOm860bCollision) &&
           loadMotion(kOm860bMotion, 0) && loadHavokConstraint(&mpConstraint, kOm860bModel);
}

void uOm860b::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, 0);
    setInitParam(&kOm860bInitParam);
}

// Bodies go before the constraint layout that describes them, the same order as in the destructor.
void uOm860b::onDie() {
    uOm86XX::onDie();
    removeBodies();
    cResource::replaceRef(mpConstraint);
}

void uOm860b::modeHandler3() {
    reactionStep([&] {
        const ZeVector3 size(2.0f, 1.0f, 2.0f);
        startQuake(kOm860bShakeFrames, &size, QuakeAngle);
        // Only raises the timer: 20 stays 20, 4 becomes 15.
        if (mMutekiTimer < kOm860bMutekiFloor)
            mMutekiTimer = kOm860bMutekiFloor;
    });
}

void uOm860b::modeHandler4() {
    sHavok* havok = sHavok::spInstance;
    if (mRno2 == 0) {
        mBodiesActive = 1;
        // The body table holds 11: a longer layout makes no bodies rather than writing past it.
        if (havok && mpConstraint && mpConstraint->getInfoNum() <= kBodyNum)
            havok->createJointBodies(this, mpConstraint, mpBody);
        // With no hit record the direction stays zero and the throw is purely upward.
        ZeVector3 direction = mHit.mpDmgInfo ? mHit.mpDmgInfo->DmgVec : ZeVector3();
        if (length(direction) >= kTiny)
            direction = normalize(direction);
        sVelderMain* main = sVelderMain::getInstance();
        f32 factor = 1.0f;
        // Benchmark mode keeps the factor at 1, so the throw does not vary with the random
        // generator.
        if (main && !(main->mSystemFlag & sVelderMain::SystemBenchmark))
            factor = main->getRandom().nextFloat();
        // The factor scales only the push along the hit. Direction (1, 0, 0) with factor 0.5 gives
        // (25, 50, 0), and the spin below becomes (250, 0, 0).
        const ZeVector3 velocity = direction * (kOm860bThrow * factor) + ZeVector3(0.0f, kOm860bThrow, 0.0f);
        if (havok) {
            havok->setLinearVelocity(velocity, mpBody[0]);
            havok->setAngularVelocity(ZeVector3(kOm860bSpin * velocity.x, 0.0f, kOm860bSpin * velocity.z),
                                      mpBody[0]);
        }
        mStatus |= StatusDeathAction;
        mFTimer0 = kCollapseFrames;
        mRno2 = 1;
    } else if (mRno2 == 1) {
        mFTimer0 -= om86::gameSpeed();
        if (mFTimer0 <= 0.0f) {
            // Cleared before the end so that afterJointUpdate stops driving the joints from the
            // bodies.
            mBodiesActive = 0;
            end();
        }
    }
}

void uOm860b::afterJointUpdate() {
    if (mBodiesActive && mpBody[0])
        applyBodiesToJoints(mpConstraint, mpBody);
}

void uOm860b::removeBodies() { OmShared::removeBodies(mpBody); }
