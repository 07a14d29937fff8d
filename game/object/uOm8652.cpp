/*
 * Breaks two props into thrown physics pieces, with shared helpers for setup, the impact point,
 * the throw and the countdown. uOm8652 swaps its intact mesh parts for fragment parts; its piece
 * numbers are filtered by isPiece and mapped to joints by pieceJoint. uOm8667 counts its pieces
 * from 0 with matching joint numbers, and puts a chosen rock texture on its material. In both,
 * mRno2 goes from 0 for the throw to 1 for following the bodies, and the world matrix update
 * treats only pieces that have a body.
 */
#include "uOm8652.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cResMan.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rHavokLinkCollisionLayout.h"
#include "rTexture.h"
#include "sHavok.h"
#include "sShaderNames.h"
#include "sVelderEffect.h"

#include <cstdio>

OM86_MEMBER_DEFINE(8652, uOm86XX)
OM86_MEMBER_DEFINE(8667, uOm86XX)
cResMan uOm8652::sResMan;
cResMan uOm8667::sResMan;

namespace {

constexpr uOmInitParam k8652Param = {100, 0, 1, 0x17FFF, 22, 5};
constexpr uOmInitParam k8667Param = {160, 0, 1, 0x17FFF, 5, 5};
constexpr u32 k8652Effect = 291;
constexpr u32 k8667Effect = 321;
constexpr u32 k8667EffectArgument = 255;
constexpr s32 kOm8652RockSound = 13;
constexpr s32 kOm8652ContactStepsMin = 15;
constexpr u32 kContactPointsMax = 3;  // more than this many merged points sound
constexpr u32 kOm8652ListenerKind = 2;
constexpr u32 kOm8652MetalTable = 22;
constexpr u32 kIntactParts[] = {0, 13, 14, 15, 16};

// The set comes in as an argument because each of the two classes has a static one of its own.
void setupSplit(uOm86XX& prop, cResMan& set) {
    prop.mpResMan = &set;
    prop.mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    prop.setNetFlag(1);
    prop.mDmgHmEfc = 0;
    prop.mDmgRgEfc = 0;
}

bool om8652RequestEffect(cResMan& set, u32 id) {
    // These ids do not fit in one byte, so they are stored low byte first: 291 becomes 35 and 1,
    // since 35 + 256 = 291, and 321 becomes 65 and 1.
    const u8 list[4] = {u8(id), u8(id >> 8), 0, 0};
    return set.setEffectList(list, sizeof(list));
}

/// The impact point of the last valid hit record, else the object's position.
ZeVector3 impactPoint(const uOm86XX& prop) {
    const cHit::DmgInfo* hit = prop.mHit.mpDmgInfo;
    return hit && hit->Flag ? hit->DmgPos : prop.getPos();
}

/// A piece's body at the joint `jointNo` thrown from `centre`; null without the joint or the body. Odd
/// piece numbers listen to their contacts.
cPhysicsBody* throwPiece(uOm86XX& prop, u32 piece, u32 jointNo, const rHavokLinkCollisionLayout* layout,
                         const ZeVector3& centre, f32 strength) {
    sHavok* havok = sHavok::spInstance;
    const uModel::Joint* joint = prop.getJoint(jointNo);
    if (!havok || !joint)
        return nullptr;
    // The body starts at the joint's position but takes the object's angles; the joint's own
    // rotation is not used.
    const ZeVector3 p = joint->mWorldMat.translation();
    cPhysicsBody* body = havok->createShapeBody(s32(prop.mCharMaterial), layout, -1.0f, p, prop.getAngle(), 0,
                                                0.1f, 0.05f, 0.5f, 0.4f);
    if (!body)
        return nullptr;
    if (piece & 1)
        havok->addContactListener(body, &prop, kOm8652ListenerKind, 0);
    OmShared::pushAway(*havok, body, p, centre, strength);
    return body;
}

void om8652CountDown(uOm86XX& prop) { OmShared::breakFade(prop); }

void startSplit(uOm86XX& prop) {
    prop.mRno0 = uCharacter::RoutineUpdate;
    // The qualified name bypasses virtual dispatch. A plain call would land in the derived
    // initRoutine, which calls this helper, and recurse without end.
    prop.uOm::initRoutine();
    prop.setJumpRno4();
}

}  // namespace

// uOm8652.

uOm8652::uOm8652() { setupSplit(*this, sResMan); }

uOm8652::~uOm8652() {
    // The bodies are removed while the layouts they were built on are still held by the set.
    OmShared::removeBodies(mpPieceBody, kPieceSlotNum);
    releaseHeldSet(sResMan);
}

bool uOm8652::requestResources() {
    if (!sResMan.create(31) || !sResMan.setModel("model\\om\\om8652\\om8652") ||
        !sResMan.setObjAdj("collision\\om\\om8652\\om8652") ||
        !sResMan.setHit("collision\\om\\om8652\\om8652") || !sResMan.setSe("OM\\OM_8652\\OM_8652", 0))
        return false;
    // The slot number is the piece number, so binding finds each layout again by the same index.
    // Piece 7 would load the name ending in 07; numbers that isPiece rejects load nothing and
    // leave their slot empty.
    for (u32 i = 1; i < kPieceSlotNum; ++i) {
        char layout[64];
        std::snprintf(layout, sizeof(layout), "tool\\Havok\\LinkCollision\\om8652-%02u", i);
        if (isPiece(i) && !sResMan.setOther(i, &rHavokLinkCollisionLayout::sClassRecord, layout))
            return false;
    }
    return sResMan.setOtherSe(30, "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL") &&
           om8652RequestEffect(sResMan, k8652Effect);
}

bool uOm8652::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    for (u32 i = 1; i < kPieceSlotNum; ++i) {
        if (!isPiece(i))
            continue;
        rHavokLinkCollisionLayout* layout = OmShared::otherLayout(sResMan, i);
        // One missing layout fails the whole binding, so after a success each real piece from 1 up
        // has its layout.
        if (!layout)
            return false;
        mpPieceLayout[i] = layout;
    }
    return sResMan.registerOtherSe(30, this, kOm8652MetalTable);
}

void uOm8652::initRoutine() {
    startSplit(*this);
    // Everything is hidden first and the intact parts are then shown again. The break does the
    // opposite with the same list, so a change to kIntactParts affects both states.
    for (u32 p = 0; p < kPieceSlotNum; ++p)
        uModel::setPartsDisp(p, false);
    for (u32 p : kIntactParts)
        uModel::setPartsDisp(p, true);
    setInitParam(&k8652Param);
}

void uOm8652::updateWorldMatrix() {
    // The inverse of the object's world matrix brings the pieces' world poses into the object's
    // frame. This is done ahead of the base update, which then runs with the new piece locals.
    const ZeMatrix toObject = inverse(getOwnWorldMatrix());
    for (u32 i = 0; i < kPieceSlotNum; ++i) {
        if (uModel::Joint* joint = mpPieceBody[i] ? getJoint(pieceJoint(i)) : nullptr)
            om86::setPieceLocal(*joint, toObject);
    }
    uOm86XX::updateWorldMatrix();
}

void uOm8652::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactEffect(*this, record, kOm8652ContactStepsMin);
}

void uOm8652::modeHandler3() { OmShared::hitShakeShort(*this); }

// The first frame swaps the intact parts for the fragments, each thrown from the impact point by the
// attack's strength; then they follow their bodies until the break timer ends the prop.
void uOm8652::modeHandler4() {
    if (mRno2 == 0) {
        mStatus |= StatusDeathAction;
        mObjAdj.mSleep = true;
        mScrAdj.mSleep = true;
        mFTimer0 = kBreakFrames;
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 0);
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffect(k8652Effect, nullptr, nullptr, this, 0, 0, 0, 0);
        // Showing all parts has to come before hiding the intact ones; in the other order the
        // intact model would reappear among its fragments.
        for (u32 p = 0; p < kPieceSlotNum; ++p)
            uModel::setPartsDisp(p, true);
        for (u32 p : kIntactParts)
            uModel::setPartsDisp(p, false);
        const cHit::DmgInfo* hit = mHit.mpDmgInfo;
        // Without a valid hit record there is no attack strength to read, and the pieces get just
        // 0.1.
        const f32 strength =
            hit && hit->Flag ? om86::pushStrength(hit->AtckDestructionLevel, 40.0f, 20.0f, 0.1f) : 0.1f;
        const ZeVector3 centre = impactPoint(*this);
        for (u32 i = 1; i < kPieceSlotNum; ++i) {
            if (isPiece(i))
                mpPieceBody[i] = throwPiece(*this, i, pieceJoint(i), mpPieceLayout[i], centre, strength);
        }
        // There is no return here, so the new bodies are followed and the countdown starts in the
        // same call as the throw.
        mRno2 = 1;
    }
    if (mRno2 != 1)
        return;
    for (u32 i = 0; i < kPieceSlotNum; ++i)
        OmShared::followBody(*this, pieceJoint(i), mpPieceBody[i]);
    om8652CountDown(*this);
}

// uOm8667.

uOm8667::uOm8667() {
    setupSplit(*this, sResMan);
    mGITK = sClassRecord.getId();
}

uOm8667::~uOm8667() {
    OmShared::removeBodies(mpPieceBody, kPieceNum);
    releaseHeldSet(sResMan);
}

bool uOm8667::requestResources() {
    if (!sResMan.create(23) || !sResMan.setModel("model\\om\\om8667\\om8667") ||
        !sResMan.setObjAdj("collision\\om\\om8667\\om8667") ||
        !sResMan.setHit("collision\\om\\om8667\\om8667") || !om8652RequestEffect(sResMan, k8667Effect) ||
        !sResMan.setSe("OM\\OM_8667\\OM_8667", 0) ||
        !OmShared::setLayouts(sResMan, 0, kPieceNum, "tool\\Havok\\LinkCollision\\om8667_%02u"))
        return false;
    // Each index takes two neighbouring slots: a = 0 uses 4 and 5, and a = 1 uses 6 and 7 for the
    // maps ending in 01 and 11. The piece layouts from slot 0 must therefore end before 4, and the
    // maps before the rock sounds in 22.
    for (u32 a = 0; a < kBaseMapNum; ++a) {
        char mapA[64];
        char mapB[64];
        std::snprintf(mapA, sizeof(mapA), "model\\om\\om8667\\om8667_BM-0%u", a);
        std::snprintf(mapB, sizeof(mapB), "model\\om\\om8667\\om8667_BM-1%u", a);
        if (!sResMan.setOther(4 + 2 * a, &rTexture::sClassRecord, mapA) ||
            !sResMan.setOther(5 + 2 * a, &rTexture::sClassRecord, mapB))
            return false;
    }
    return sResMan.setOtherSe(22, "MT\\MT_ROCK\\MT_ROCK");
}

bool uOm8667::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    if (!OmShared::bindPieceLayouts(sResMan, mpPieceLayout, 0, kPieceNum))
        return false;
    for (u32 a = 0; a < kBaseMapNum; ++a) {
        cResource* mapA = nullptr;
        cResource* mapB = nullptr;
        if (!sResMan.getOtherTexture(4 + 2 * a, &mapA) || !mapA ||
            !sResMan.getOtherTexture(5 + 2 * a, &mapB) || !mapB)
            return false;
        // The casts rely on requestResources having loaded these slots as rTexture.
        mpRockBaseMapA[a] = static_cast<rTexture*>(mapA);
        mpRockBaseMapB[a] = static_cast<rTexture*>(mapB);
    }
    return sResMan.registerOtherSe(22, this, OmShared::kRockTable);
}

void uOm8667::initRoutine() {
    startSplit(*this);
    // Bits 0x2002 are cleared and 0x8000 is set, while the other light group bits keep their
    // values.
    mLightGroup = (mLightGroup & ~0x2002u) | 0x8000u;
    setInitParam(&k8667Param);
}

void uOm8667::applyMaterial(cTrans* ctx, cMaterial* material) {
    // The base goes first, so that the rock map set below replaces whatever albedo map it bound.
    uOm86XX::applyMaterial(ctx, material);
    // User work 2 picks the pair and falls back to 0 when out of range, which keeps the array
    // access in bounds. User work 1 picks within the pair: 1 means map A, any other value map B.
    const u32 entry = getUserWork(2) < kBaseMapNum ? getUserWork(2) : 0;
    const rTexture* map = getUserWork(1) == 1 ? mpRockBaseMapA[entry] : mpRockBaseMapB[entry];
    if (map)
        ctx->setTexture(CvSamplerAlbedoMap, map->getTexture());
}

void uOm8667::updateWorldMatrix() {
    const ZeMatrix toObject = inverse(getOwnWorldMatrix());
    // Piece and joint numbers are the same here, so no mapping is needed.
    for (u32 i = 0; i < kPieceNum; ++i) {
        if (uModel::Joint* joint = mpPieceBody[i] ? getJoint(i) : nullptr)
            om86::setPieceLocal(*joint, toObject);
    }
    uOm86XX::updateWorldMatrix();
}

void uOm8667::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    // Contacts reported again within 15 steps are dropped before the sound, so a piece that keeps
    // touching does not repeat it on every step.
    if (!contact || contact->mStepsSinceReport < kOm8652ContactStepsMin)
        return;
    // Four or more merged points are needed for the sound, but the impact effect below is
    // requested for lighter contacts too.
    if (contact->mHitCount > kContactPointsMax)
        OmShared::playSetSound(*this, kOm8652RockSound, contact->mPosition, 0);
    OmShared::contactImpactEffect(*this, record, kOm8652ContactStepsMin);
}

void uOm8667::modeHandler3() { OmShared::hitShakeShort(*this); }

void uOm8667::modeHandler4() {
    if (mRno2 == 0) {
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffect(k8667Effect, nullptr, nullptr, this, k8667EffectArgument, 0, 0, 0);
        OmShared::playSetSound(*this, kOm8652RockSound, getPos(), 0);
        const ZeVector3 centre = impactPoint(*this);
        // The strength is a fixed 5.0, so the force of the attack does not matter here; the hit
        // only sets the point the pieces fly from.
        for (u32 i = 0; i < kPieceNum; ++i)
            mpPieceBody[i] = throwPiece(*this, i, i, mpPieceLayout[i], centre, 5.0f);
        mStatus |= StatusDeathAction;
        mFTimer0 = kBreakFrames;
        mObjAdj.mSleep = true;
        mScrAdj.mSleep = true;
        mRno2 = 1;
        return;  // the bodies are followed from the next frame
    }
    if (mRno2 != 1)
        return;
    for (u32 i = 0; i < kPieceNum; ++i)
        OmShared::followBody(*this, i, mpPieceBody[i]);
    om8652CountDown(*this);
}
