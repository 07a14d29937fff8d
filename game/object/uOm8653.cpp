/*
 * Runs a metal prop that shakes under hits and, once destroyed, flies off as a single physics
 * body. The constructor picks the set that all instances share, bindResources fills it and takes
 * the piece layout from it, and both mode handlers step forward by mRno2. The flying body is made
 * in the first step of modeHandler4, and its contacts then come back through onPhysicsContact.
 */
#include "uOm8653.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cResMan.h"
#include "sHavok.h"
#include "sVelderSound.h"

OM86_MEMBER_DEFINE(8653, uOm86XX)
cResMan uOm8653::sResMan;

namespace {

constexpr uOmInitParam kOm8653InitParam = {500, 0, 3, 0x04017FFF, 22, 5};
constexpr u32 kOm8653Effect = 292;
constexpr u32 kOm8653MetalTable = 22;
constexpr f32 kMutekiStart = 30.0f;
constexpr f32 kOm8653ShakeFrames = 12.0f;
constexpr s32 kOm8653LandingSound = 13;
constexpr u32 kContactPointsMin = 4;
constexpr f32 kStrongThrow = 8.0f;
constexpr f32 kOm8653Throw = 5.0f;
constexpr u32 kOm8653BodyFilter = 256;

}  // namespace

uOm8653::uOm8653() {
    mpResMan = &sResMan;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm8653::~uOm8653() { releaseHeldSet(sResMan); }

bool uOm8653::requestResources() {
    const u32 effects[] = {kOm8653Effect};
    return OmShared::requestSingleSet(sResMan, 2, "8653", "OM\\OM_8653\\OM_8653",
                                      "tool\\Havok\\LinkCollision\\om8653",
                                      "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", effects, 1);
}

bool uOm8653::bindResources() {
    return requestHeldSet(sResMan, requestResources) &&
           OmShared::bindSingleSet(*this, sResMan, mpPieceLayout) &&
           sResMan.registerOtherSe(1, this, kOm8653MetalTable);
}

void uOm8653::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kOm8653InitParam);
    // Only lifts a timer that is too short: 10 becomes 30, while 45 stays as it is.
    if (mMutekiTimer < kMutekiStart)
        mMutekiTimer = kMutekiStart;
}

void uOm8653::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    // A contact of 3 points stops here, and one of 4 goes on to both sounds.
    if (!contact || contact->mHitCount < kContactPointsMin)
        return;
    OmShared::playSetSound(*this, kOm8653LandingSound, contact->mPosition, 1);
    OmShared::contactSurfaceSound(record);
}

void uOm8653::modeHandler3() {
    if (mRno2 == 0) {
        startQuake(kOm8653ShakeFrames, &mShakeSize, QuakePosition);
        if (mMutekiTimer < 0.0f)
            mMutekiTimer = 0.0f;
        mShakeSize = -mShakeSize;
        mRno2 = 1;
    } else if (mRno2 == 1) {
        // From the second call on the speed is cleared each time, and nothing in this handler
        // leaves the step again.
        mSpd = ZeVector3();
    }
}

// Destroyed by a hit with a record, the prop becomes one body thrown along the hit, harder for a strong
// attack; it tumbles for `kFlightFrames`, then fades and ends.
void uOm8653::modeHandler4() {
    switch (mRno2) {
    case 0: {
        requestOwnEffect(kOm8653Effect);
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 1);
        setContactsAsleep(true);
        const cHit::DmgInfo* hit = mHit.mpDmgInfo;
        sHavok* havok = sHavok::spInstance;
        // Without a flagged hit there is no direction to throw along, so no body is made; the
        // timer and the fade below still run, and the prop still ends.
        if (hit && hit->Flag && havok) {
            const HavokInfo info(getPos(), ZeVector3(1.0f, 1.0f, 1.0f), -1.0f, s32(mCharMaterial), 0, 0.0f,
                                 0.0f, 1.0f, 0.1f, kOm8653BodyFilter);
            mpHavokBody =
                havok->createShapeBodyFromInfo(mpPieceLayout, getOwnWorldMatrix().getEulerZXY(), info);
            if (mpHavokBody) {
                havok->addContactListener(mpHavokBody, this, 2, 0);
                const f32 strength =
                    (hit->AtckDestructionLevel & cHitAttr::DestructionStrong) ? kStrongThrow : kOm8653Throw;
                havok->applyForce(hit->DmgVec * strength, hit->DmgPos, OmShared::kPushTime, mpHavokBody);
            }
        }
        mFTimer0 = 0.0f;
        mRno2 = 1;
        break;
    }
    case 1:
        readBodyTransform();
        // Counted in game speed, so at half speed the 200 frames take 400 calls.
        mFTimer0 += om86::gameSpeed();
        if (mFTimer0 >= kFlightFrames)
            mRno2 = 2;
        break;
    case 2:
        readBodyTransform();
        mOmTransparency -= kFadeStep * om86::gameSpeed();
        // Ends one fade step short of zero: from 1.0 at normal speed that takes about 49 calls.
        if (mOmTransparency <= kFadeStep)
            end();
        break;
    default:
        break;
    }
}
