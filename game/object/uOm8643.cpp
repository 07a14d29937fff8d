/*
 * Runs two destructible towers that share one life cycle and differ mainly in their tables.
 * Binding takes a layout for the intact tower and one for each piece from a resource set shared by
 * the class, and the start routine turns the intact layout into one keyframed body. Step 0 of mode
 * 4 swaps that body for the piece bodies, starts the count-down and sets off the blasts; step 1
 * then repeats, moving the model with the pieces and fading it. Slot s of the layout array makes
 * slot s of the body array, which drives joint s plus the class's joint offset.
 */
#include "uOm8643.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "uShellEffectA3.h"

OM86_MEMBER_DEFINE(8643, uOm86XX)
OM86_MEMBER_DEFINE(863a, uOm86XX)
cResMan uOm8643::sResMan;
cResMan uOm863a::sResMan;

namespace {

// Both classes build their rows here, so just the two points and the destruction level vary: the
// offline rows carry 2500 and 300, the online rows 100 and 1000.
constexpr cShellA3Param towerBlast(s32 point, s16 blownPoint, u32 destructionLevel) {
    return om86::blastRow(
        cHitParamRecord::attack(point, 1000, blownPoint, 5, 10, 5.0f, 10, 0x23, destructionLevel), 2.0f,
        200.0f);
}

constexpr uOmInitParam k8643Param = {4000, 0, 3, 0x00002E74, 20, 5};
constexpr uOmInitParam k863aParam = {2000, 0, 3, 0x04006F74, 20, 5};
constexpr const char* kTowerBank = "MT\\MT_HAVOK_YAGURA\\MT_HAVOK_YAGURA";
constexpr u32 kTowerTable = 20;
constexpr u32 kKeyframed = 1;
constexpr u32 kOm8643SplashEffect = 0x0400012B;
constexpr f32 kOm8643BlastHeight = 690.0f;
constexpr f32 kBlastCorner = -280.0f;

/// How one tower collapses: piece entries `mFirstPiece` to `mPieceNum` - 1, entry s drawn by joint
/// s + `mJointOffset`, listeners on the entries that are multiples of `mListenerStride`.
struct Collapse {
    u32 mEffect;
    u32 mFirstPiece;
    u32 mPieceNum;
    u32 mJointOffset;
    u32 mListenerStride;
    f32 mStrong;
    f32 mMiddle;
    f32 mWeak;
    bool mIsSecondSplashSound;
};
// Entries 1 to 61 fall, entry s on joint s. With a stride of 16 the listeners sit on entries 16,
// 32 and 48, so three pieces report contacts for the whole fall.
constexpr Collapse k8643Collapse = {211, 1, uOm8643::kPieceNum, 0, 16, 0.5f, 0.2f, 0.1f, false};
// Entries 0 to 30 fall, entry s on joint s + 1, so entry 30 moves joint 31. A stride of 8 puts
// listeners on entries 0, 8, 16 and 24.
constexpr Collapse k863aCollapse = {210, 0, uOm863a::kPieceNum, 1, 8, 40.5f, 25.5f, 1.5f, true};

// Packs the collapse effect and the splash effect into one list for the set. Callers pass
// `mEffect` of their Collapse row, the same id startCollapse requests, so the listed and the
// requested effect stay equal when a row changes.
bool om8643SetEffects(cResMan& set, u32 first) {
    const auto list = packEffectIds({first, kOm8643SplashEffect});
    return set.setEffectList(list.data(), list.size());
}

/// The intact tower: a keyframed body that blocks movement, with no contact listener.
void makeIntactBody(uOm86XX& tower, const rHavokLinkCollisionLayout* layout) {
    sHavok* havok = sHavok::spInstance;
    if (!havok)
        return;
    // The material takes the low half and user word 2 the high half: material 5 with a word of 1
    // gives 0x10005.
    const s32 kind = s32(tower.mCharMaterial | (tower.mUserWork[2] << 16));
    tower.mpHavokBody = havok->createShapeBody(kind, layout, -1.0f, tower.getPos(), tower.getAngle(),
                                               OmShared::kBodyFlags, -1.0f, -1.0f, -1.0f, -1.0f);
    if (tower.mpHavokBody)
        havok->setMotionType(kKeyframed, tower.mpHavokBody);
}

/// Step 0 of the collapse, before the blasts: the effect, the splash, the intact body replaced by the
/// pushed piece bodies, the quake and the count-down.
void startCollapse(uOm86XX& tower, rHavokLinkCollisionLayout* const* layouts, cPhysicsBody** bodies,
                   const Collapse& c) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(c.mEffect, nullptr, nullptr, &tower, 0, 0, 0, uOm::kEffectLine);
    OmShared::towerSplash(tower, c.mIsSecondSplashSound);
    sHavok* havok = sHavok::spInstance;
    // The intact body goes before the piece bodies come, because it fills the space they are
    // created in.
    if (havok)
        havok->removeBody(&tower.mpHavokBody);
    // Without a valid hit the pieces are pushed straight up from the tower's position with the
    // weak strength: 0.1 for uOm8643, 1.5 for uOm863a.
    ZeVector3 direction(0.0f, 1.0f, 0.0f);
    ZeVector3 point = tower.getPos();
    f32 factor = c.mWeak;
    // `DmgVec` is used at its own length, not normalised, so a longer vector pushes harder: length
    // 2 with a factor of 0.5 gives a force of length 1.
    if (const cHit::DmgInfo* hit = tower.mHit.mpDmgInfo; hit && hit->Flag) {
        direction = hit->DmgVec;
        point = hit->DmgPos;
        factor = om86::pushStrength(hit->AtckDestructionLevel, c.mStrong, c.mMiddle, c.mWeak);
    }
    const ZeVector3 force = direction * factor;
    const ZeVector3 angles = tower.getAngle();
    // With no physics the loop ends at once, but the lines after it still run, so the tower counts
    // down and fades without pieces.
    for (u32 s = c.mFirstPiece; havok && s < c.mPieceNum; ++s) {
        const uModel::Joint* joint = tower.getJoint(s + c.mJointOffset);
        if (!joint || !layouts[s])
            continue;
        // A piece starts at its joint's world position but with the tower's angles, so a rotation
        // of the joint itself plays no part. The joint matrices must still hold the intact pose
        // here.
        bodies[s] = OmShared::createBody(*havok, tower, layouts[s], joint->mWorldMat.translation(), angles,
                                         OmShared::kBodyFlags);
        if (!bodies[s])
            continue;
        if (s % c.mListenerStride == 0)
            havok->addContactListener(bodies[s], &tower, 1, 0);
        // Each piece gets the same force at the same world point, the place of the hit rather than
        // the piece's own centre.
        havok->applyForce(force, point, OmShared::kPushTime, bodies[s]);
    }
    tower.requestQuake(0);
    tower.mStatus |= uCharacter::StatusDeathAction;
    // Both classes count from this value; uOm863a declares the same 150, so changing its constant
    // alone has no effect on its collapse.
    tower.mFTimer0 = uOm8643::kCollapseFrames;
    tower.setContactsAsleep(true);
}

/// Step 1: the pieces' write-back, then the count-down with its fade and the end.
void fallStep(uOm86XX& tower, cPhysicsBody* const* bodies, const Collapse& c) {
    // Entry 0 of uOm8643's array stays null for its whole life, since its collapse starts at entry
    // 1; the range passed here still begins at 0.
    OmShared::writeBackPieces(tower, bodies, c.mPieceNum, c.mJointOffset);
    OmShared::breakFade(tower, true);
}

/// The point `offset` from the tower's position, turned with it.
ZeVector3 turned(const uOm86XX& tower, const ZeVector3& offset) {
    // The offset is rotated before the position is added, so it is in the tower's own axes: after
    // a half turn about Y, (-280, 690, 0) lands at +280 in x from the tower.
    return tower.getPos() + transformVector(offset, quatToMatrix(tower.getQuat()));
}

}  // namespace

const cShellA3Param uOm8643::kBlast[2] = {towerBlast(2500, 300, 4), towerBlast(100, 1000, 4)};
const cShellA3Param uOm863a::kBlast[2] = {towerBlast(2500, 300, 0x40), towerBlast(100, 1000, 0x40)};

// uOm8643.

uOm8643::uOm8643() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    // Cleared for this class alone; the constructor of uOm863a leaves the flag as its base set it.
    mUCharFlag1 &= ~Flag1Alive;
    setNetFlag(1);
}

uOm8643::~uOm8643() {
    // The bodies were built from layouts borrowed from the set, so they must go while the set is
    // still held.
    OmShared::removeBodies(mpPieceBody, kPieceNum);
    releaseHeldSet(sResMan);
}

bool uOm8643::requestResources() {
    // The 64 slots are shared out as 1 to 61 for the pieces, 62 for the sound bank and 63 for the
    // intact tower. Slot 0 gets no layout, which keeps slot, entry and joint numbers equal.
    if (!sResMan.create(64) || !sResMan.setModel("model\\om\\om8643\\om8643") ||
        !sResMan.setObjAdj("collision\\om\\om8643\\om8643") ||
        !sResMan.setHit("collision\\om\\om8643\\om8643") ||
        !OmShared::setLayouts(sResMan, 1, kPieceNum, "tool\\Havok\\LinkCollision\\om8643-%02u"))
        return false;
    return sResMan.setOtherSe(62, kTowerBank) &&
           sResMan.setOther(kTowerSlot, &rHavokLinkCollisionLayout::sClassRecord,
                            "tool\\Havok\\LinkCollision\\om8643") &&
           om8643SetEffects(sResMan, k8643Collapse.mEffect);
}

bool uOm8643::bindResources() {
    if (!holdAndApply(sResMan, requestResources, false))
        return false;
    // A single missing layout fails the whole bind, so a bound tower has entries 1 to 61 filled.
    // The loop skips entry 0, which has no resource and would fail it.
    for (u32 i = 1; i < kPieceNum; ++i) {
        mpPieceLayout[i] = OmShared::otherLayout(sResMan, i);
        if (!mpPieceLayout[i])
            return false;
    }
    if (!sResMan.registerOtherSe(62, this, kTowerTable))
        return false;
    mpLinkLayout = OmShared::otherLayout(sResMan, kTowerSlot);
    return mpLinkLayout != nullptr;
}

void uOm8643::initRoutine() {
    // Each bit of user word 1 leaves out one section: its mesh parts and one push-apart node.
    static constexpr struct {
        u32 mFirstPart;
        u32 mLastPart;
        s32 mExtraPart;  // -1: none
        u32 mPushNode;
    } kSections[] = {{46, 49, 61, 5}, {50, 53, -1, 4}, {54, 57, -1, 3}, {58, 60, -1, 2}};
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&k8643Param);
    // The bits are independent and add up: a word of 5 has bits 0 and 2, so parts 46 to 49, 61 and
    // 54 to 57 are hidden and push nodes 5 and 3 switched off. A word of 0 keeps the full tower.
    for (u32 bit = 0; bit < 4; ++bit) {
        if (!(mUserWork[1] & (1u << bit)))
            continue;
        const auto& section = kSections[bit];
        for (u32 part = section.mFirstPart; part <= section.mLastPart; ++part)
            uModel::setPartsDisp(part, false);
        if (section.mExtraPart >= 0)
            uModel::setPartsDisp(u32(section.mExtraPart), false);
        // Mesh and push node are switched off together; otherwise characters would still be pushed
        // away by a section nobody can see.
        if (cVelderTree::Node* node = mObjAdj.getNode(section.mPushNode))
            node->mEntry = false;
    }
    makeIntactBody(*this, mpLinkLayout);
}

void uOm8643::update() { OmShared::updateFromBody(*this); }

void uOm8643::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactSoundEffect(*this, record);
}

void uOm8643::modeHandler3() { OmShared::clearReactionMark(*this); }

void uOm8643::modeHandler4() {
    if (mRno2 == 0) {
        startCollapse(*this, mpPieceLayout, mpPieceBody, k8643Collapse);
        // The two loops give four blasts at height 690, at (-280, -280), (-280, 0), (0, -280) and
        // (0, 0) in the tower's own x and z.
        for (f32 x : {kBlastCorner, 0.0f}) {
            for (f32 z : {kBlastCorner, 0.0f})
                OmShared::startBlast(*this, turned(*this, ZeVector3(x, kOm8643BlastHeight, z)), kBlast[0],
                                     kBlast[1]);
        }
        // Moving on at once makes step 0 run a single time; staying in it would create the pieces
        // and blasts again on the next call.
        mRno2 = 1;
    } else if (mRno2 == 1) {
        fallStep(*this, mpPieceBody, k8643Collapse);
    }
}

void uOm8643::updateWorldMatrix() {
    // The piece poses are dealt with before the base class works out the matrices, so that its
    // pass starts from them.
    OmShared::keepPiecePoses(*this, mpPieceBody, kPieceNum);
    uOm86XX::updateWorldMatrix();
}

// uOm863a.

uOm863a::uOm863a() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    setNetFlag(1);
}

uOm863a::~uOm863a() {
    OmShared::removeBodies(mpPieceBody, kPieceNum);
    releaseHeldSet(sResMan);
}

bool uOm863a::requestResources() {
    // Here the pieces start at slot 0: 0 to 30 are pieces, 31 is the intact tower and 32 the sound
    // bank, 33 in all. Changing `kPieceNum` means moving the other two as well.
    if (!sResMan.create(33) || !sResMan.setModel("model\\om\\om863a\\om863a") ||
        !sResMan.setObjAdj("collision\\om\\om863a\\om863a") ||
        !sResMan.setHit("collision\\om\\om863a\\om863a") ||
        !OmShared::setLayouts(sResMan, 0, kPieceNum, "tool\\Havok\\LinkCollision\\om863a_%02u"))
        return false;
    return sResMan.setOther(kTowerSlot, &rHavokLinkCollisionLayout::sClassRecord,
                            "tool\\Havok\\LinkCollision\\om863a") &&
           sResMan.setOtherSe(32, kTowerBank) && om8643SetEffects(sResMan, k863aCollapse.mEffect);
}

bool uOm863a::bindResources() {
    if (!holdAndApply(sResMan, requestResources, false))
        return false;
    for (u32 k = 0; k < kPieceNum; ++k) {
        mpPieceLayout[k] = OmShared::otherLayout(sResMan, k);
        if (!mpPieceLayout[k])
            return false;
    }
    // Both conditions must hold, and the sound table is not registered when the intact layout is
    // missing.
    mpLinkLayout = OmShared::otherLayout(sResMan, kTowerSlot);
    return mpLinkLayout && sResMan.registerOtherSe(32, this, kTowerTable);
}

void uOm863a::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&k863aParam);
    makeIntactBody(*this, mpLinkLayout);
}

void uOm863a::update() { OmShared::updateFromBody(*this); }

void uOm863a::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactSoundEffect(*this, record);
}

void uOm863a::modeHandler3() { OmShared::clearReactionMark(*this); }

void uOm863a::modeHandler4() {
    if (mRno2 == 0) {
        startCollapse(*this, mpPieceLayout, mpPieceBody, k863aCollapse);
        // The smaller tower has one blast, straight above its origin in its own axes, where
        // uOm8643 has four.
        OmShared::startBlast(*this, turned(*this, ZeVector3(0.0f, kOm8643BlastHeight, 0.0f)), kBlast[0],
                             kBlast[1]);
        mRno2 = 1;
    } else if (mRno2 == 1) {
        fallStep(*this, mpPieceBody, k863aCollapse);
    }
}

void uOm863a::updateWorldMatrix() {
    // The offset must be the one used to create and write back the pieces, or body k would be
    // paired with joint k instead of k + 1.
    OmShared::keepPiecePoses(*this, mpPieceBody, kPieceNum, k863aCollapse.mJointOffset);
    uOm86XX::updateWorldMatrix();
}
