/*
 * Breaks a family of five props into fragments that fly off as physics bodies, with one table row
 * per class for the set size, piece count and death effect. The request functions load piece
 * layouts and damaged looks into numbered slots, and bindPieces reads them back by the same
 * numbering. mGITK selects the row, so it must be set before bindPieces or modeHandler4 runs. The
 * sisters inherit the behaviour and bring only their own set, id, request and binding.
 */
#include "uOm8657.h"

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

OM86_MEMBER_DEFINE(8657, uOm86XX)
OM86_MEMBER_DEFINE(8658, uOm8657)
OM86_MEMBER_DEFINE(8659, uOm8657)
OM86_MEMBER_DEFINE(865a, uOm8657)
OM86_MEMBER_DEFINE(865b, uOm8657)
cResMan uOm8657::sResMan;
cResMan uOm8658::sResMan;
cResMan uOm8659::sResMan;
cResMan uOm865a::sResMan;
cResMan uOm865b::sResMan;

namespace {

constexpr uOmInitParam kOm8657Param = {500, 0, 3, 0x17FFF, 2, 5};
constexpr const char* kOm8657Sound = "OM\\OM_8657\\OM_8657";
constexpr const char* kOm8657Concrete = "MT\\MT_CONC\\MT_CONC";
constexpr u32 kOm8657ConcreteTable = 2;
constexpr s32 kOm8657ContactStepsMin = 15;
constexpr u32 kOm8657ListenerKind = 2;

/// One class of the family: its digits, set size, piece count (the intact part included) and death effect.
struct Member {
    u32 mId;
    const char* mpDigits;
    u32 mSetNum;
    u32 mPieceNum;
    u32 mEffect;
};
// The piece count includes intact part 0, so 19 means fragments 1 to 18. The set size must exceed
// the highest slot in use: 8657 needs 32 because its concrete sounds sit in slot 31.
constexpr Member kOm8657Members[] = {
    {0x06865700, "8657", 32, 19, 236}, {0x06865800, "8658", 21, 9, 237},  {0x06865900, "8659", 20, 8, 238},
    {0x06865A00, "865a", 30, 18, 239}, {0x06865B00, "865b", 23, 11, 240},
};

// An id outside the table gives null, which pieceNum turns into 0 and deathEffect into the first
// row's effect, 236.
const Member* findMember(u32 id) {
    for (const Member& m : kOm8657Members) {
        if (m.mId == id)
            return &m;
    }
    return nullptr;
}

bool requestModelAndCollision(cResMan& set, const Member& m) {
    char model[64];
    char collision[64];
    // The five models share the om8657 folder, while each collision lies in a folder named after
    // its own digits.
    std::snprintf(model, sizeof(model), "model\\om\\om8657\\om%s", m.mpDigits);
    std::snprintf(collision, sizeof(collision), "collision\\om\\om%s\\om%s", m.mpDigits, m.mpDigits);
    return set.create(m.mSetNum) && set.setModel(model) && set.setObjAdj(collision) && set.setHit(collision);
}

/// The piece layouts in other slots 1 to P - 1, then the three maps of each damaged look from slot P + 3.
bool requestPiecesAndLooks(cResMan& set, const Member& m) {
    for (u32 i = 1; i < m.mPieceNum; ++i) {
        char layout[64];
        std::snprintf(layout, sizeof(layout), "tool\\Havok\\LinkCollision\\om%s_%02u", m.mpDigits, i);
        if (!set.setOther(i, &rHavokLinkCollisionLayout::sClassRecord, layout))
            return false;
    }
    constexpr const char* kMaps[3] = {"BM", "NM", "MM"};
    for (u32 v = 1; v < uOm8657::kLookNum; ++v) {
        for (u32 k = 0; k < 3; ++k) {
            char path[64];
            std::snprintf(path, sizeof(path), "model\\om\\om8657\\om8657_%s-%02u", kMaps[k], v);
            // Look v starts at slot P + 3v: with 19 pieces, look 1 takes slots 22, 23 and 24. The
            // maps are the same files for all five members; only the slots differ.
            if (!set.setOther(m.mPieceNum + 3 * v + k, &rTexture::sClassRecord, path))
                return false;
        }
    }
    return true;
}

bool om8657RequestEffect(cResMan& set, const Member& m) {
    const u8 list[4] = {u8(m.mEffect), u8(m.mEffect >> 8), 0, 0};
    return set.setEffectList(list, sizeof(list));
}

template <class T>
bool requestSister() {
    // The lookup has to succeed, so each sister needs a table row under the id of its class
    // record.
    const Member& m = *findMember(T::sClassRecord.getId());
    return requestModelAndCollision(T::sResMan, m) && requestPiecesAndLooks(T::sResMan, m) &&
           om8657RequestEffect(T::sResMan, m) && T::sResMan.setSe(kOm8657Sound, 0);
}

/// The constructor's setup, shared by the sisters' factories with their own set and id.
void om8657SetupMember(uOm8657& prop, cResMan& set, u32 id) {
    // For a sister this runs twice: uOm8657's constructor first enters its own set and id, and the
    // sister's constructor then replaces both.
    prop.mpResMan = &set;
    prop.setNetFlag(1);
    prop.mGITK = id;
}

}  // namespace

// uOm8657.

uOm8657::uOm8657() {
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mDmgHmEfc = 0;
    mDmgRgEfc = 0;
    om8657SetupMember(*this, sResMan, sClassRecord.getId());
}

uOm8657::~uOm8657() {
    // The bodies go before the set that owns their layouts. mpResMan points to the sister's set
    // for a sister, so the right one is released.
    OmShared::removeBodies(mpPieceBody);
    if (mpResMan)
        releaseHeldSet(*mpResMan);
}

u32 uOm8657::pieceNum(u32 id) {
    const Member* m = findMember(id);
    return m ? m->mPieceNum : 0;
}

u32 uOm8657::deathEffect(u32 id) {
    const Member* m = findMember(id);
    return m ? m->mEffect : kOm8657Members[0].mEffect;
}

bool uOm8657::requestResources() {
    const Member& m = kOm8657Members[0];
    return requestModelAndCollision(sResMan, m) && sResMan.setSe(kOm8657Sound, 0) &&
           requestPiecesAndLooks(sResMan, m) && sResMan.setOtherSe(31, kOm8657Concrete) &&
           om8657RequestEffect(sResMan, m);
}

bool uOm8657::bindPieces(cResMan& set) {
    const u32 pieces = pieceNum(mGITK);
    if (!OmShared::bindPieceLayouts(set, mpPieceLayout, 1, pieces))
        return false;
    rTexture** maps[3] = {mpDamageBaseMap, mpDamageNormalMap, mpDamageMaskMap};
    // Starts at 1 because look 0 is the undamaged one and has no maps here; its entries in the
    // three arrays are not filled.
    for (u32 v = 1; v < kLookNum; ++v) {
        for (u32 k = 0; k < 3; ++k) {
            cResource* texture = nullptr;
            if (!set.getOtherTexture(pieces + 3 * v + k, &texture) || !texture)
                return false;
            maps[k][v] = static_cast<rTexture*>(texture);
        }
    }
    return true;
}

bool uOm8657::bindResources() {
    // The concrete sounds are requested and registered for 8657 alone; the sisters' versions of
    // this method leave the step out.
    return holdAndApply(sResMan, requestResources) && bindPieces(sResMan) &&
           sResMan.registerOtherSe(31, this, kOm8657ConcreteTable);
}

void uOm8657::initRoutine() {
    mRno0 = uCharacter::RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    // Part 0 is the intact look and stays shown until modeHandler4 swaps it for the others.
    for (u32 p = 1; p < kPieceSlotNum; ++p)
        uModel::setPartsDisp(p, false);
    setInitParam(&kOm8657Param);
}

void uOm8657::applyMaterial(cTrans* ctx, cMaterial* material) {
    // The base call comes first, so that the damaged maps replace whatever it bound to the same
    // samplers.
    uOm86XX::applyMaterial(ctx, material);
    const u32 look = getUserWork(1);
    // Look 0 and values from kLookNum on keep the model's own maps, and the test also keeps the
    // index inside the arrays.
    if (look == 0 || look >= kLookNum)
        return;
    const rTexture* maps[3] = {mpDamageBaseMap[look], mpDamageNormalMap[look], mpDamageMaskMap[look]};
    const u32 samplers[3] = {CvSamplerAlbedoMap, CvSamplerNormalMap, CvSamplerMaskMap};
    for (u32 k = 0; k < 3; ++k) {
        if (maps[k])
            ctx->setTexture(samplers[k], maps[k]->getTexture());
    }
}

void uOm8657::updateWorldMatrix() {
    // Fragment joints follow their bodies in world space, so they are turned into object space
    // before the base update runs. Joints without a body are left alone.
    const ZeMatrix toObject = inverse(getOwnWorldMatrix());
    for (u32 i = 0; i < kPieceSlotNum - 1; ++i) {
        if (uModel::Joint* joint = mpPieceBody[i] ? getJoint(i) : nullptr)
            om86::setPieceLocal(*joint, toObject);
    }
    uOm86XX::updateWorldMatrix();
}

void uOm8657::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactEffect(*this, record, kOm8657ContactStepsMin);
}

void uOm8657::modeHandler3() { OmShared::hitShakeShort(*this); }

// The first frame swaps the whole look for the fragments, each a body pushed away from the last hit (or
// the centre) by the attack's strength; the odd ones report contacts. Then the fragments follow their
// bodies and fade at the end of `kBreakFrames`.
void uOm8657::modeHandler4() {
    sHavok* havok = sHavok::spInstance;
    if (mRno2 == 0) {
        mStatus |= StatusDeathAction;
        mDrawPassReq &= u8(~uOm::kDrawPassBit3);
        mObjAdj.mSleep = true;
        mScrAdj.mSleep = true;
        mFTimer0 = kBreakFrames;
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffect(deathEffect(mGITK), nullptr, nullptr, this, 0, 0, 0, 0);
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 0);
        uModel::setPartsDisp(0, false);
        for (u32 p = 1; p < kPieceSlotNum; ++p)
            uModel::setPartsDisp(p, true);
        const ZeVector3 angles = getAngle();
        const cHit::DmgInfo* hit = mHit.mpDmgInfo;
        const bool isHit = hit && hit->Flag;
        // Without a flagged hit the fragments burst outward from the prop's own position, at
        // strength 5.
        const ZeVector3 centre = isHit ? hit->DmgPos : getPos();
        const f32 strength = isHit ? om86::pushStrength(hit->AtckDestructionLevel, 9.0f, 7.0f, 5.0f) : 5.0f;
        const u32 pieces = pieceNum(mGITK);
        // Starts at 1, past the intact part. A fragment that lacks a joint or a body is skipped
        // and the others still fly; with no physics at all, the fade below runs just the same.
        for (u32 d = 1; d < pieces && havok; ++d) {
            const uModel::Joint* joint = getJoint(d);
            if (!joint)
                continue;
            const ZeVector3 p = joint->mWorldMat.translation();
            // The body starts at its joint's position but takes its rotation from the whole prop.
            mpPieceBody[d] = havok->createShapeBody(s32(mCharMaterial), mpPieceLayout[d], -1.0f, p, angles, 0,
                                                    0.1f, 0.05f, 0.5f, 0.4f);
            if (!mpPieceBody[d])
                continue;
            // With 19 pieces, bodies 1 to 18 are made and the nine odd ones report to
            // onPhysicsContact.
            if (d & 1)
                havok->addContactListener(mpPieceBody[d], this, kOm8657ListenerKind, 0);
            OmShared::pushAway(*havok, mpPieceBody[d], p, centre, strength);
        }
        mRno2 = 1;
    }
    // The first call passes this test as well, having just set mRno2 to 1, so following and fading
    // begin in the frame of the break.
    if (mRno2 != 1)
        return;
    OmShared::writeBackPieces(*this, mpPieceBody, kPieceSlotNum);
    OmShared::breakFade(*this);
}

// The sister models: the family's behaviour on their own sets.

#define OM8657_SISTER_DEFINE(Digits)                                                                         \
    uOm##Digits::uOm##Digits() { om8657SetupMember(*this, sResMan, sClassRecord.getId()); }                  \
    bool uOm##Digits::requestResources() { return requestSister<uOm##Digits>(); }                            \
    bool uOm##Digits::bindResources() {                                                                      \
        return holdAndApply(sResMan, requestResources) && bindPieces(sResMan);                               \
    }

// Inside each sister, sResMan and requestResources name the class's own statics, which hide those
// of uOm8657. That is why bindResources is defined again for each one instead of being inherited.
OM8657_SISTER_DEFINE(8658)
OM8657_SISTER_DEFINE(8659)
OM8657_SISTER_DEFINE(865a)
OM8657_SISTER_DEFINE(865b)

#undef OM8657_SISTER_DEFINE
