/*
 * Takes a concrete prop through two stages, whole and crumbling, on one resource set kept per
 * class. Binding takes hold of the set and fills the layout array; the crumble handler then builds
 * a physics body on each layout at the joint of the same number and starts the timer. From its
 * next call on, that handler copies the bodies' poses back and runs the fade, while the world
 * matrix update keeps those poses. Joint, layout slot and body share one index, 0 to 24.
 */
#include "uOm8649.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cResMan.h"
#include "sHavok.h"

OM86_MEMBER_DEFINE(8649, uOm86XX)
cResMan uOm8649::sResMan;

namespace {

constexpr uOmInitParam kOm8649Param = {100, 0, 3, 0x04017FFF, 2, 5};
constexpr u32 kOm8649OtherNum = 26;
constexpr u32 kOm8649MaterialSlot = 25;
constexpr u32 kOm8649MaterialTable = 2;
constexpr u32 kOm8649BreakEffect = 222;
constexpr u32 kListenerNum = 3;  // pieces 0 to 2 report contacts
constexpr f32 kOm8649Nudge = 0.005f;

}  // namespace

uOm8649::uOm8649() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    mUCharFlag1 &= ~Flag1Alive;
    setNetFlag(1);
}

uOm8649::~uOm8649() {
    // The bodies go first, because they were built on layouts that belong to the set released on
    // the next line.
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(sResMan);
}

bool uOm8649::requestResources() {
    if (!sResMan.create(kOm8649OtherNum) || !sResMan.setModel("model\\om\\om8649\\om8649") ||
        !sResMan.setObjAdj("collision\\om\\om8649\\om8649") ||
        !sResMan.setHit("collision\\om\\om8649\\om8649") ||
        !OmShared::setLayouts(sResMan, 0, kPieceNum, "tool\\Havok\\LinkCollision\\om8649_%02u"))
        return false;
    const u8 effects[4] = {u8(kOm8649BreakEffect), 0, 0, 0};
    // Slot 25 is the first one after the piece layouts in 0 to 24, which uses up the 26 slots
    // created above.
    return sResMan.setOtherSe(kOm8649MaterialSlot, "MT\\MT_CONC\\MT_CONC") &&
           sResMan.setEffectList(effects, sizeof(effects)) && sResMan.setSe("OM\\OM_8649\\OM_8649", 0);
}

bool uOm8649::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    return OmShared::bindPieceLayouts(sResMan, mpPieceLayout, 0, kPieceNum) &&
           sResMan.registerOtherSe(kOm8649MaterialSlot, this, kOm8649MaterialTable);
}

void uOm8649::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kOm8649Param);
}

void uOm8649::update() { OmShared::updateFromBody(*this); }

void uOm8649::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactEffect(*this, record, OmShared::kContactSteps);
}

void uOm8649::modeHandler3() { OmShared::hitShakeNarrow(*this); }

// The first frame turns every fragment joint into a body nudged upward (the first few report contacts)
// and takes the whole structure's node out of the hits and push-apart; then the fragments follow their
// bodies and fade at the end of `kFallFrames`.
void uOm8649::modeHandler4() {
    // This runs on every call, not just the first, so the hit tree is kept awake through the fall
    // as well.
    mHit.mSleep = false;
    if (mRno2 == 0) {
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 0);
        requestOwnEffect(kOm8649BreakEffect);
        const ZeVector3 force(0.0f, kOm8649Nudge, 0.0f);
        if (sHavok* havok = sHavok::spInstance) {
            for (u32 k = 0; k < kPieceNum; ++k) {
                const Joint* joint = getJoint(k);
                // A missing joint or a failed body leaves a null entry, and the remaining pieces
                // still crumble.
                if (!joint)
                    continue;
                mpPieceBody[k] = OmShared::createBody(*havok, *this, mpPieceLayout[k],
                                                      joint->mWorldMat.translation(), getAngle(), 0);
                if (!mpPieceBody[k])
                    continue;
                if (k < kListenerNum)
                    havok->addContactListener(mpPieceBody[k], this, 1, 0);
                havok->applyForce(force, getPos(), OmShared::kPushTime, mpPieceBody[k]);
            }
        }
        if (cVelderTree::Node* node = mHit.getNode(kOffNode))
            node->mEntry = false;
        if (cVelderTree::Node* node = mObjAdj.getNode(kOffNode))
            node->mEntry = false;
        requestQuake(0);
        mStatus |= StatusDeathAction;
        setContactsAsleep(true);
        mFTimer0 = kFallFrames;
        mRno2 = 1;
        // The write-back and the fade start on the next call, when the bodies already exist and
        // the timer is set.
        return;
    }
    if (mRno2 != 1)
        return;
    OmShared::writeBackPieces(*this, mpPieceBody, kPieceNum);
    OmShared::breakFade(*this, true);
}

void uOm8649::updateWorldMatrix() {
    // The body of piece 0 stands for the whole crumble: while it is null, no piece poses are kept
    // and the update is the plain base one.
    if (mpPieceBody[0])
        OmShared::keepPiecePoses(*this, mpPieceBody, kPieceNum);
    uOm86XX::updateWorldMatrix();
}
