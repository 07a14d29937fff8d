#include "uOm830d.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cMissionStage.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

#include <algorithm>

namespace {

constexpr uOmInitParam kPipeParam = {300, 0, 3, 0x17FFF, 34, 5};
constexpr uOmInitParam kPlateParam = {5000, 0, 3, 0x14000000, 22, 5};
constexpr u32 kOm830dMotionDynamic = 0;
constexpr u32 kOm830dMotionFixed = 2;
constexpr u32 kPipeTable = 34;
constexpr u32 kPlateTable = 22;
constexpr u64 kNodePipe = 0x800;
constexpr u64 kNodePlate = 0x400;
constexpr s32 kOm830dFallSound = 12;
constexpr s32 kOm830dMagmaSound = 8;
constexpr f32 kFallVolume = 1.2f;
constexpr f32 kOm830dImpactVolume = 2.0f;
constexpr f32 kFadeScale = 0.9f;
constexpr f32 kPushFrames = 60.0f;
constexpr f32 kPieceForceFrames = 30.0f;
constexpr f32 kOm830dRowHeight = -13290.103f;
constexpr f32 kPlateRise = 37.0f;
constexpr u32 kPlateMaterialBits = 0x05020000;
constexpr u32 kWholePlate = 8;  // the model part of the unbroken plate
constexpr f32 kOm830dShortVector = 1.1920929e-7f;

const cHitParam::Param kOm830dFallAttack = {.Point = 3500,
                                            .ShrinkPoint = 10000,
                                            .BlownPoint = 10000,
                                            .HitStopTimer = 3,
                                            .HitBackTimer = 10,
                                            .HitBackSpeed = 3.0f,
                                            .MutekiTimer = 0,
                                            .CriticalRatio = 0,
                                            .Attribute = 0x0001000008000002ull,
                                            .DestructionLevel = 0x800,
                                            .DecPowerRatio = 0.0f};

// The plates' places on the magma stage, by user word 1.
constexpr uOm830e::Row kOm830dRows[uOm830e::kRowNum] = {
    {-88661.578f, -80128.992f, 0.0f},  {-89660.258f, -80128.992f, 0.0f},  {-90658.938f, -80128.992f, 0.0f},
    {-91657.609f, -80128.992f, 0.0f},  {-92656.289f, -80128.992f, 0.0f},  {-93654.961f, -80128.992f, 0.0f},
    {-94653.641f, -80128.992f, 0.0f},  {-94653.641f, -76032.445f, 0.0f},  {-93654.961f, -76032.445f, 0.0f},
    {-92656.289f, -76032.445f, 0.0f},  {-91657.609f, -76032.445f, 0.0f},  {-90658.938f, -76032.445f, 0.0f},
    {-89660.258f, -76032.445f, 0.0f},  {-88661.578f, -76032.445f, 0.0f},  {-92156.141f, -79079.398f, 90.0f},
    {-92156.141f, -78080.719f, 90.0f}, {-92156.141f, -77082.047f, 90.0f}, {-88752.562f, -79079.398f, 90.0f},
    {-88752.562f, -78080.719f, 90.0f}, {-88752.562f, -77082.047f, 90.0f}, {-89248.203f, -74982.852f, 90.0f},
    {-88147.688f, -74982.852f, 90.0f}, {-89248.203f, -73984.180f, 90.0f}, {-88147.688f, -73984.180f, 90.0f},
    {-89248.203f, -72985.500f, 90.0f}, {-88147.688f, -72985.500f, 90.0f}, {-89248.203f, -71986.820f, 90.0f},
    {-88147.688f, -71986.820f, 90.0f}, {-90348.719f, -70988.148f, 90.0f}, {-89248.203f, -70988.148f, 90.0f},
    {-88147.688f, -70988.148f, 90.0f}, {-90348.719f, -69989.469f, 90.0f}, {-89248.203f, -69989.469f, 90.0f},
    {-88147.688f, -69989.469f, 90.0f},
};

/// The effect list of two 32-bit ids.
bool om830dSetEffects(cResMan& set, u32 first, u32 second) {
    const auto list = packEffectIds({first, second});
    return set.setEffectList(list.data(), list.size());
}

void markNodes(cObjAdj& adjust, u64 bit) {
    for (u32 i = 0; i < adjust.getNum(); ++i) {
        if (cObjAdjTree::Node* node = adjust.getNode(i))
            node->mAttr |= bit;
    }
}

cPhysicsBody* shapeBody(const rHavokLinkCollisionLayout* layout, u32 material, const ZeVector3& at,
                        const ZeVector3& angles) {
    sHavok* havok = sHavok::spInstance;
    if (!havok || !layout)
        return nullptr;
    return havok->createShapeBody(s32(material), layout, -1.0f, at, angles, OmShared::kBodyFlags, -1.0f,
                                  -1.0f, -1.0f, -1.0f);
}

}  // namespace

// The pipe.

uOm830d::uOm830d() {
    mpResMan = &sResMan;
    mScrAdj.setup(10.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

// The guard bit the release sets skips the rock's part.
uOm830d::~uOm830d() { releaseHeldSet(sResMan); }

bool uOm830d::requestResources() {
    return sResMan.create(2) && sResMan.setModel("model\\om\\om830d\\om830d") &&
           sResMan.setObjAdj("collision\\om\\om830d\\om830d") &&
           sResMan.setHit("collision\\om\\om830d\\om830d") && sResMan.setSe("OM\\OM_830D\\OM_830D", 0) &&
           sResMan.setOther(0, &rHavokLinkCollisionLayout::sClassRecord,
                            "tool\\Havok\\LinkCollision\\om830d") &&
           sResMan.setOtherSe(1, "MT\\MT_HAVOK_PIPE\\MT_HAVOK_PIPE") &&
           om830dSetEffects(sResMan, kGlowEffect, 0x12D);
}

void uOm830d::releaseResources() { sResMan.release(); }

bool uOm830d::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    mpLayout = OmShared::otherLayout(sResMan, 0);
    return mpLayout && sResMan.registerOtherSe(1, this, kPipeTable);
}

void uOm830d::initRoutine() {
    initRock();
    setJumpRno4();
    setInitParam(&kPipeParam);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(kGlowEffect, nullptr, nullptr, this, 0, 1, 0, kEffectLine, 0);
    mSynchroFlag |= 1;
    mpHavokBody = shapeBody(mpLayout, mCharMaterial, getPos(), getAngle());
    if (mpHavokBody)
        sHavok::spInstance->setMotionType(kOm830dMotionFixed, mpHavokBody);
    markNodes(mObjAdj, kNodePipe);
}

void uOm830d::modeAction() { mSynchroFlag |= 1; }

void uOm830d::modeHandler3() {
    mStatus &= ~StatusDeathAction;
    mMutekiTimer = std::max(mMutekiTimer, 1.0f);
}

// The topple. Its first frame plays the fall sound, effect and quake; for a hit with a record the fixed
// body turns dynamic and is pushed in the plane toward the damage point, at a point `kPushHeight` up; and
// the falling attack is armed with a fresh hit id.
void uOm830d::modeHandler4() {
    const f32 step = om86::gameSpeed();
    switch (mRno2) {
    case 0: {
        const ZeVector3 at = getPos();
        if (sVelderSound* sound = sVelderSound::spInstance) {
            rSoundRequest* bank = sResMan.getSound(0);
            sound->playSeAt(bank, kOm830dFallSound, this, at, this, 1);
            sound->setSeVolume(bank, kOm830dFallSound, this, kFallVolume, 1);
        }
        requestOwnEffect(kToppleEffect);
        const cHit::DmgInfo* record = mHit.mpDmgInfo;
        if (record && record->Flag && mpHavokBody) {
            ZeVector3 d(record->DmgPos.x - at.x, 0.0f, record->DmgPos.z - at.z);
            const f32 l = length(d);
            if (l >= kOm830dShortVector)
                d = d * (1.0f / l);
            sHavok* havok = sHavok::spInstance;
            havok->setMotionType(kOm830dMotionDynamic, mpHavokBody);
            havok->addContactListener(mpHavokBody, this, 2, 0);
            havok->applyForce(d * kPushForce,
                              ZeVector3(record->DmgPos.x, at.y + kPushHeight, record->DmgPos.z), kPushFrames,
                              mpHavokBody);
        }
        if (cHitTree::Node* node = mHit.getNode(kAttackNode)) {
            node->mEntry = true;
            node->mUniqueID = cHitUniqueID::newId();
            node->setAtckParam(&kOm830dFallAttack);
        }
        requestQuake(0);
        mStatus |= StatusDeathAction;
        mFTimer1 = kReentryFrames;
        mFTimer0 = kLifeFrames;
        setContactsAsleep(false);
        mAttackTimer = 0.0f;
        mRno2 = 1;
        break;
    }
    // The fall: the pipe follows its body, its attack node entered again every `kReentryFrames`; its hits
    // stop after `kAttackFrames`, and it fades and ends after `kLifeFrames`.
    case 1:
        setContactsAsleep(false);
        readBodyTransform();
        mFTimer1 -= step;
        if (mFTimer1 <= 0.0f) {
            if (cHitTree::Node* node = mHit.getNode(kAttackNode))
                node->mEntry = true;
            mFTimer1 += kReentryFrames;
        }
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f) {
            end();
            setTrans(false);
        } else if (mFTimer0 < om86::kFadeFrames) {
            scaleTransparency(kFadeScale);
        }
        mAttackTimer += step;
        if (mAttackTimer > kAttackFrames)
            mHit.mSleep = true;
        break;
    default:
        break;
    }
}

void uOm830d::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && contact)
        sound->playImpactSe(*contact, mCharMaterial, kOm830dImpactVolume);
}

// The plate.

uOm830e::uOm830e() {
    mpResMan = &sResMan;
    mScrAdj.setup(10.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm830e::~uOm830e() {
    if (sHavok* havok = sHavok::spInstance) {
        for (cPhysicsBody*& body : mpBody) {
            if (body)
                havok->removeBody(&body);
        }
    }
    releaseHeldSet(sResMan);
}

const uOm830e::Row& uOm830e::getRow(u32 word) { return kOm830dRows[word < kRowNum ? word : 0]; }

bool uOm830e::requestResources() {
    if (!sResMan.create(10) || !sResMan.setModel("model\\om\\om830e\\om830e") ||
        !sResMan.setObjAdj("collision\\om\\om830e\\om830e") ||
        !sResMan.setHit("collision\\om\\om830e\\om830e") || !sResMan.setSe("OM\\OM_830E\\OM_830E", 0) ||
        !sResMan.setOther(0, &rHavokLinkCollisionLayout::sClassRecord,
                          "tool\\Havok\\LinkCollision\\om830e") ||
        !OmShared::setLayouts(sResMan, 1, kPieceNum + 1, "tool\\Havok\\LinkCollision\\om830e_%02u"))
        return false;
    return sResMan.setOtherSe(9, "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL") &&
           om830dSetEffects(sResMan, 0x12E, kMagmaEffect);
}

void uOm830e::releaseResources() { sResMan.release(); }

bool uOm830e::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    for (u32 n = 0; n <= kPieceNum; ++n) {
        mpLayout[n] = OmShared::otherLayout(sResMan, n);
        if (!mpLayout[n])
            return false;
    }
    return sResMan.registerOtherSe(9, this, kPlateTable);
}

// The plate takes the area of the current mission stage (bits 8 to 11 of its number), every frame.
void uOm830e::updateAreaWords() {
    const s8 area = s8((cMissionStage::mMissionStageNo >> 8) & 0xF);
    mPlayerStageNo[0] = mPlayerStageNo[1] = area;
    mAreaStageNo = 2;
}

cPhysicsBody* uOm830e::makeBody(u32 index, const ZeVector3& at) {
    const u32 material = index == 0 ? mCharMaterial | kPlateMaterialBits : mCharMaterial;
    return shapeBody(mpLayout[index], material, at, getAngle());
}

// The plate stands whole at the place and turn of its row (user word 1), raised just above the floor, on
// a fixed body of the whole plate.
void uOm830e::initRoutine() {
    mOmTransFlag = 0x80000000u;
    initRock();
    setJumpRno4();
    for (u32 part = 0; part < kPieceNum; ++part)
        uModel::setPartsDisp(part, false);
    uModel::setPartsDisp(kWholePlate, true);
    setInitParam(&kPlateParam);
    const Row& row = getRow(getUserWork(1));
    setPos(ZeVector3(row.mX, kOm830dRowHeight + kPlateRise, row.mZ));
    mOldPos = getPos();
    setAngleY(row.mYaw * kDegree);
    mpBody[0] = makeBody(0, getPos());
    if (mpBody[0])
        sHavok::spInstance->setMotionType(kOm830dMotionFixed, mpBody[0]);
    updateAreaWords();
    markNodes(mObjAdj, kNodePlate);
}

void uOm830e::update() {
    updateAreaWords();
    updateModesOnly();
}

// The first frame swaps the whole plate for its eight parts, each a body pushed out from the centre; the
// odd ones listen for contacts. Then each part follows its body; one that touched magma loses its body,
// plays the magma sound and sinks, and the parts fade out once `kPieceFrames` run out.
void uOm830e::breakApart() {
    sHavok* havok = sHavok::spInstance;
    switch (mRno2) {
    case 0: {
        mStatus |= StatusDeathAction;
        for (u32 part = 0; part < kPieceNum; ++part)
            uModel::setPartsDisp(part, true);
        uModel::setPartsDisp(kWholePlate, false);
        setContactsAsleep(true);
        if (havok && mpBody[0])
            havok->removeBody(&mpBody[0]);
        const ZeVector3 at = getPos();
        requestOwnEffect(kBreakEffect);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeAt(sResMan.getSound(0), 12, this, at, this, 0);
        for (u32 n = 1; n <= kPieceNum; ++n) {
            ZeVector3 joint = at;
            if (hasJoint(n))
                getJointWorldPos(joint, n);
            mpBody[n] = makeBody(n, joint);
            if (!mpBody[n])
                continue;
            if (n & 1)
                havok->addContactListener(mpBody[n], this, 0, n);
            havok->applyForce(normalize(joint - at) * kPushForce, at, kPieceForceFrames, mpBody[n]);
        }
        mFTimer0 = kPieceFrames;
        mRno2 = 1;
        break;
    }
    // The parts follow their bodies; one that touched magma sinks from then on.
    case 1: {
        const f32 step = om86::gameSpeed();
        for (u32 n = 1; n <= kPieceNum; ++n) {
            uModel::Joint* joint = getJoint(n);
            if (mpBody[n]) {
                OmShared::followBody(*this, n, mpBody[n]);
                if (mContactMask & (1u << n)) {
                    havok->removeBody(&mpBody[n]);
                    const ZeVector3 at = joint ? joint->mWorldMat.translation() : getPos();
                    if (sVelderEffect* effects = sVelderEffect::getInstance())
                        effects->requestEffectKind4(kMagmaEffect, 0, &at, nullptr, nullptr, 0, 0, 0,
                                                    kEffectLine);
                    if (sVelderSound* sound = sVelderSound::spInstance)
                        sound->playSeByNameAt("MT\\MT_MAGMA\\MT_MAGMA", kOm830dMagmaSound, this, at, this, 1);
                }
            } else if (joint) {
                joint->mWorldMat.m[3][1] -= kSinkSpeed * step;
            }
        }
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f)
            end();
        else if (mFTimer0 < om86::kFadeFrames)
            scaleTransparency(kFadeScale);
        break;
    }
    default:
        break;
    }
}

void uOm830e::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    if (!contact || !(contact->mMeshFlags & 3))
        return;
    const u32 material = (contact->mMeshFlags & 1) ? contact->mMaterialA : contact->mMaterialB;
    if (u8(material) == kMagmaMaterial && contact->mUserWord < 32)
        mContactMask |= 1u << contact->mUserWord;
}

void uOm830e::updateWorldMatrix() {
    const uModel::Joint* root = getJoint(0);
    if (root) {
        const ZeMatrix toRoot = inverse(root->mWorldMat);
        for (u32 n = 1; n <= kPieceNum; ++n) {
            uModel::Joint* joint = getJoint(n);
            if (joint && (mpBody[n] || (mContactMask & (1u << n))))
                om86::setPieceLocal(*joint, toRoot);
        }
    }
    uOm8301::updateWorldMatrix();
}
