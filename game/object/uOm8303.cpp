/*
 * Runs a hazard whose hit nodes, effect and frame work are all picked by user word 1, plus a
 * second object whose model parts are hidden while its hit volumes stay. Binding takes hold of the
 * class's shared resource set, then builds the nodes; modeAction later finds those same nodes by
 * index, so the two must agree on their order. The timer that paces the volume attack is started
 * in initRoutine and counted in modeAction. When an attack lands, onAttackContact screens the
 * victim and passes the node to onHit for the effect and sound.
 */
#include "uOm8303.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

namespace {

constexpr uOmInitParam kOm8303InitParam = {100, 100, 0, 0x17FFF, 5, 0};
constexpr cHitParamRecord kJetAttack = {100, 3000, 100, 5, 10, 5.0f, 10, 0, 0, 0x301, 0x1, 0.0f};
constexpr cHitParamRecord kVolumeAttack = {10, 1000, 10000, 5, 10, 5.0f, 10, 0, 0, 0x1000000133, 0x1, 0.0f};
constexpr f32 kSphereRadius = 100.0f;
constexpr f32 kJetRadius = 40.0f;
constexpr f32 kJetBottom = 40.0f;
constexpr f32 kJetTop = 120.0f;
constexpr u32 kVolumesArmed = 1u << 30;  // of `mUCharFlag0`
constexpr u32 kPartsDrawn = 256;

}  // namespace

uOm8303::uOm8303() { mpResMan = &sResMan; }

// Matches the hold that requestHeldSet takes in bindResources; the set is static and shared by all
// objects of the class.
uOm8303::~uOm8303() { releaseHeldSet(sResMan); }

bool uOm8303::requestResources() {
    constexpr u32 kEffects[] = {kJetEffect, kGlowEffect, 0x000000C0};
    constexpr auto list = packEffectIds(kEffects);
    return sResMan.create(0) && sResMan.setHit("collision\\om\\om8303\\om8303_s122") &&
           sResMan.setEffectList(list.data(), list.size());
}

bool uOm8303::initNodeSet() {
    // A failed node set kills the object here, and the false result then makes bindResources fail
    // as well.
    if (mHit.init(this, 1, true))
        return true;
    kill();
    return false;
}

// The hit set is built by the variant: one damage sphere that takes shots, one capsule attack standing
// over the jet, or the attack volumes of the collision file, each with a fresh hit id.
bool uOm8303::bindResources() {
    if (!requestHeldSet(sResMan, requestResources))
        return false;
    switch (getUserWork(kVariantWord)) {
    case VariantSphere: {
        if (!initNodeSet())
            return false;
        if (cHitTree::Node* node = mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeSphere)) {
            node->setPoint(0, getPos());
            node->setPoint(1, getPos());
            node->mRadius = kSphereRadius;
            node->mRadiusTimeNow = 0;
            node->mpUnit = this;
            node->mEntry = true;
            node->mUniqueID = cHitUniqueID::newId();
        }
        break;
    }
    case VariantJet: {
        if (!initNodeSet())
            return false;
        if (cHitTree::Node* node = mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule)) {
            // The radius reaches past both ends: 40 - 40 = 0 up to 120 + 40 = 160 above the
            // object's position, so the jet starts level with it.
            node->setPoint(0, getPos() + ZeVector3(0.0f, kJetBottom, 0.0f));
            node->setPoint(1, getPos() + ZeVector3(0.0f, kJetTop, 0.0f));
            node->mRadius = kJetRadius;
            node->mRadiusTimeNow = 0;
            node->mpUnit = this;
            node->mEntry = true;
            node->mUniqueID = cHitUniqueID::newId();
            node->setAtckParam(&kJetAttack);
        }
        break;
    }
    case VariantVolumes:
        // The nodes come from the collision file here, so it has to be applied before the loop can
        // look them up.
        if (!sResMan.applyHit(this))
            return false;
        for (u32 i = 0; i < kVolumeNodeNum; ++i) {
            if (cHitTree::Node* node = mHit.getNode(i)) {
                node->mEntry = true;
                // Each volume has an id of its own, so being struck by one does not use up the
                // strike of another.
                node->mUniqueID = cHitUniqueID::newId();
                node->setAtckParam(&kVolumeAttack);
            }
        }
        break;
    default:
        break;
    }
    return true;
}

// The jet and the glows show their effects from the start; the attack volumes start counting
// `kRearmFrames` to their next fresh hit id.
void uOm8303::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOm8303InitParam);
    setJumpRno4();
    const ZeVector3 at = getPos();
    sVelderEffect* effects = sVelderEffect::getInstance();
    switch (getUserWork(kVariantWord)) {
    case VariantJet:
        if (effects)
            effects->requestEffectKind6(kJetEffect, &at, nullptr, nullptr, 0, 0, 0, kEffectLine, -1);
        break;
    case 2:
    case 3:
        if (effects)
            effects->requestEffectKind5(kGlowEffect, &at, nullptr, nullptr, 0, 0, 0, kEffectLine, -1);
        break;
    case VariantVolumes:
        mUCharFlag0 |= kVolumesArmed;
        // bindResources has already given the nodes their first ids, so the first renewal is a
        // full period away.
        mFTimer0 = kRearmFrames;
        break;
    default:
        break;
    }
}

void uOm8303::update() { OmShared::updateModesOnly(*this); }

// A fresh hit id lets an attack strike the same unit again: the jet takes one every frame, the volumes
// every `kRearmFrames`.
void uOm8303::modeAction() {
    switch (getUserWork(kVariantWord)) {
    case VariantJet:
        if (cHitTree::Node* node = mHit.getNode(0))
            node->mUniqueID = cHitUniqueID::newId();
        break;
    case VariantVolumes:
        mFTimer0 -= om86::gameSpeed();
        if (mFTimer0 > 0.0f)
            break;
        // The overshoot is dropped: at a game speed of 4 the timer goes 30, 26 and so on to 2 and
        // -2, so the ids renew every eighth frame.
        mFTimer0 = kRearmFrames;
        for (u32 i = 0; i < kVolumeNodeNum; ++i) {
            if (cHitTree::Node* node = mHit.getNode(i))
                node->mUniqueID = cHitUniqueID::newId();
        }
        break;
    default:
        break;
    }
}

void uOm8303::modeHandler4() {
    if (mRno2 == 0)
        end();
}

void uOm8303::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    // The base handling runs for every victim; the test below only decides on the effect and
    // sound.
    uCharacter::onAttackContact(attack, damage, victim);
    const auto* character = zeCast<uCharacter>(victim);
    if (character && character->mGroup == GroupHuman && character->mMutekiTimer <= 0.0f)
        onHit(attack);
}

void uOm8303::onHit(cHitTree::Node* node) {
    // The attack record is read below, so a node without one is turned away along with the damage
    // nodes.
    if (!node || (node->mType != cHitTree::Node::TypeContact && node->mType != cHitTree::Node::TypeRay) ||
        !node->mpAtckParam)
        return;
    const cHitParam& record = *node->mpAtckParam;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(kHitEffect, &record.mPos, &record.mVec, nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kHitBank, kHitSound, this, record.mPos, this, 1);
}

uOm8606::uOm8606() {
    mpResMan = &sResMan;
    mScrAdj.setup(0.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
}

uOm8606::~uOm8606() { releaseHeldSet(sResMan); }

bool uOm8606::requestResources() {
    return sResMan.create(0) && sResMan.setModel("model\\om\\om8604\\om8604") &&
           sResMan.setHit("collision\\om\\om8606\\om8606");
}

bool uOm8606::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this) && sResMan.applyHit(this);
}

void uOm8606::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    // All part numbers from 0 to 255 are switched off, as the model is bound in bindResources but
    // must not show.
    for (u32 part = 0; part < kPartsDrawn; ++part)
        setPartsDisp(part, false);
}
