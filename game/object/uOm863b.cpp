/*
 * Stands a group of pipes at one of several fixed places and drops them as physics bodies when it
 * is destroyed. initRoutine picks the place; the first call of modeHandler4 makes the bodies and
 * arms the attack node, and later calls write the pipes back from their bodies, re-arm the attack
 * and fade. updateWorldMatrix depends on pipe 0: poses are kept there only once it has a body.
 */
#include "uOm863b.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "sHavok.h"
#include "sVelderEffect.h"

OM86_MEMBER_DEFINE(863b, uOm86XX)
cResMan uOm863b::sResMan;

// Each row is a position and a turn about the Y axis in degrees.
const uOm863b::Placement uOm863b::kPlacement[kRowNum] = {
    {-63025.10f, -8999.655f, -71932.48f, 0.0f}, {-66392.84f, -8999.655f, -71932.48f, 0.0f},
    {-69764.00f, -8999.655f, -71932.48f, 0.0f}, {-82457.30f, -8999.655f, -74949.60f, 90.0f},
    {-89251.47f, -11692.78f, -70247.76f, 0.0f}, {-94610.15f, -11692.77f, -75766.68f, -90.0f},
};

const cHitParamRecord uOm863b::kAttack = {3500,  10000, 10000, 3, 10, 3.0f, 0, 0, 0, 0x0001000008000002ull,
                                          0x800, 0.0f};

namespace {

constexpr uOmInitParam kOm863bParam = {800, 0, 3, 0x6F74, 34, 5};
constexpr u32 kOm863bOtherNum = 5;
constexpr u32 kOm863bMaterialSlot = 4;
constexpr u32 kOm863bMaterialTable = 34;
constexpr u32 kOm863bBreakEffect = 303;
constexpr u32 kIdleEffect = 0x05000155;
constexpr f32 kContactVolume = 2.0f;
constexpr u32 kSynchroBit = 1;
constexpr u32 kAdjustAttr = 0x800;

}  // namespace

uOm863b::uOm863b() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm863b::~uOm863b() {
    // The bodies go first because the layouts they were built from are lent by the set released
    // next.
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(sResMan);
}

bool uOm863b::requestResources() {
    if (!sResMan.create(kOm863bOtherNum) || !sResMan.setModel("model\\om\\om863b\\om863b") ||
        !sResMan.setObjAdj("collision\\om\\om863b\\om863b") ||
        !sResMan.setHit("collision\\om\\om863b\\om863b") ||
        !OmShared::setLayouts(sResMan, 0, kPieceNum, "tool\\Havok\\LinkCollision\\om863b_%02u"))
        return false;
    // Each id is split into four bytes, low byte first: 303 is 0x12F, so it goes in as 2F 01 00
    // 00.
    const u8 effects[8] = {
        u8(kOm863bBreakEffect), u8(kOm863bBreakEffect >> 8), 0, 0, u8(kIdleEffect), u8(kIdleEffect >> 8),
        u8(kIdleEffect >> 16),  u8(kIdleEffect >> 24)};
    return sResMan.setOtherSe(kOm863bMaterialSlot, "MT\\MT_HAVOK_PIPE\\MT_HAVOK_PIPE") &&
           sResMan.setEffectList(effects, sizeof(effects));
}

bool uOm863b::bindResources() {
    if (!holdAndApply(sResMan, requestResources, false))
        return false;
    return OmShared::bindPieceLayouts(sResMan, mpPieceLayout, 0, kPieceNum) &&
           sResMan.registerOtherSe(kOm863bMaterialSlot, this, kOm863bMaterialTable);
}

// The pipes stand at the place and turn of their row (user word 1) with their idle effect.
void uOm863b::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    mUCharFlag0 |= OmShared::kFlag0Bit30;
    setInitParam(&kOm863bParam);
    // A user word past the table falls back to row 0 instead of reading beyond its end.
    const Placement& row = kPlacement[mUserWork[1] < kRowNum ? mUserWork[1] : 0];
    setPos(ZeVector3(row.mX, row.mY, row.mZ));
    // The row moves the object away from where it was set. Matching the old position to it keeps
    // that jump from counting as movement in the distance test of modeHandler4.
    mOldPos = getPos();
    setAngleY(row.mAngle * kDegree);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(kIdleEffect, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
    mSynchroFlag |= kSynchroBit;
    mObjAdj.setNodeAttr(kAdjustAttr);
}

void uOm863b::update() { OmShared::updateFromBody(*this); }

// The bit is raised again while the pipes stand and while they react to a hit; modeHandler4 does
// not raise it.
void uOm863b::modeAction() { mSynchroFlag |= kSynchroBit; }

void uOm863b::modeHandler3() {
    mSynchroFlag |= kSynchroBit;
    OmShared::hitShakeNarrow(*this);
}

void uOm863b::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactSoundEffect(*this, record, kContactVolume);
}

// The first frame drops each pipe as a body thrown down and back along the object's own axes, spinning,
// and arms the falling attack. Then the pipes follow their bodies; the attack re-enters every
// `kRearmFrames` while the object still moves, and the pipes fade and end after `kFallFrames`.
void uOm863b::modeHandler4() {
    if (mRno2 == 0) {
        requestOwnEffect(kOm863bBreakEffect);
        const ZeMatrix turn = quatToMatrix(getQuat());
        // Both vectors are given in the object's own axes. A row with turn 0 keeps (0, -10, -10);
        // a turn of 90 puts the backward part on the world x axis and leaves the downward part as
        // it is.
        const ZeVector3 velocity = transformVector(ZeVector3(0.0f, -10.0f, -10.0f), turn);
        const ZeVector3 spin = transformVector(ZeVector3(-3.0f, 0.0f, 0.0f), turn);
        if (sHavok* havok = sHavok::spInstance) {
            for (u32 k = 0; k < kPieceNum; ++k) {
                const Joint* joint = getJoint(k);
                if (!joint)
                    continue;
                mpPieceBody[k] =
                    OmShared::createBody(*havok, *this, mpPieceLayout[k], joint->mWorldMat.translation(),
                                         getAngle(), OmShared::kBodyFlags);
                if (!mpPieceBody[k])
                    continue;
                havok->addContactListener(mpPieceBody[k], this, 1, 0);
                havok->setAngularVelocity(spin, mpPieceBody[k]);
                havok->setLinearVelocity(velocity, mpPieceBody[k]);
            }
        }
        if (cHitTree::Node* node = mHit.getNode(kAttackNode)) {
            node->mEntry = true;
            // The id is drawn once. Re-arming further down sets only mEntry, so the whole fall
            // keeps the same hit id.
            node->mUniqueID = cHitUniqueID::newId();
            node->setAtckParam(&kAttack);
        }
        requestQuake(0);
        mStatus |= StatusDeathAction;
        mFTimer1 = kRearmFrames;
        setContactsAsleep(false);
        mFTimer0 = kFallFrames;
        mRno2 = 1;
        return;
    }
    if (mRno2 != 1)
        return;
    mHit.mSleep = false;
    OmShared::writeBackPieces(*this, mpPieceBody, kPieceNum);
    const f32 speed = om86::gameSpeed();
    mFTimer1 -= speed;
    // While the object is too still the timer is not reset and stays at or below zero, so the
    // attack returns on the first frame with enough movement.
    if (mFTimer1 <= 0.0f && length(getPos() - mOldPos) > kRearmMove) {
        if (cHitTree::Node* node = mHit.getNode(kAttackNode))
            node->mEntry = true;
        mFTimer1 = kRearmFrames;
    }
    OmShared::breakFade(*this, true);
}

void uOm863b::updateWorldMatrix() {
    // Before the break there are no bodies and the layer below works alone. Afterwards pipe 0 is
    // handled first by itself, and pipes 1 and up are then placed relative to the root.
    if (mpPieceBody[0]) {
        OmShared::keepPiecePoses(*this, mpPieceBody, 1);
        OmShared::keepPiecePosesUnderRoot(*this, mpPieceBody, 1, kPieceNum);
    }
    uOm86XX::updateWorldMatrix();
}
