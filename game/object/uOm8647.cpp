/*
 * Runs a window of two glass panes that break separately, and registers nine variants as children
 * of its class record. A damage hook swaps a pane's intact parts for a broken frame, marks its bit
 * in `mBreakSide`, starts its flight timer and creates two piece bodies. While the bit is set,
 * update moves the joints with the bodies, then fades the fallen glass, and the matrix pass
 * converts those joints to the object's space. Clearing the bit ends all of this for the pane.
 */
#include "uOm8647.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "ZeMatrix.h"
#include "cHitTree.h"
#include "cObjAdjTree.h"
#include "cResMan.h"
#include "sHavok.h"

#include <cmath>

OM86_MEMBER_DEFINE(8647, uOm86XX)
cResMan uOm8647::sResMan;

// The digits serve as class name, text and hex number at once: 866d gives the class uOm866d, the
// name "uOm866d" and the id 0x06866d00. They must therefore be valid hex digits, without a prefix.
#define OM8647_VARIANT_DEFINE(Digits)                                                                        \
    constinit ZeClassRecord<uOm##Digits> uOm##Digits::sClassRecord{"uOm" #Digits, &uOm8647::sClassRecord,    \
                                                                   ZeHeapSlot::Unit, 0x06##Digits##00, 0};   \
    static const ZeClassRegistration sOm8647VariantRegistration##Digits{uOm##Digits::sClassRecord};

OM8647_VARIANT_DEFINE(866d)
OM8647_VARIANT_DEFINE(866e)
OM8647_VARIANT_DEFINE(866f)
OM8647_VARIANT_DEFINE(8670)
OM8647_VARIANT_DEFINE(8671)
OM8647_VARIANT_DEFINE(8672)
OM8647_VARIANT_DEFINE(8673)
OM8647_VARIANT_DEFINE(8674)
OM8647_VARIANT_DEFINE(8675)

namespace {

constexpr uOmInitParam kOm8647InitParam = {160, 0, 1, 0x04017FFF, 6, 5};
constexpr u8 kOm8647FadedOut = 3;
constexpr s32 kPieceKind = 3;

/// One pane, by the index of its `mBreakSide` bit: 0 is the pane of damage part 1, 1 that of part 0.
struct Pane {
    // The index of a row and its damage part are crossed, so use this field for nodes and the row
    // index for bits and timers.
    u32 mPart;  // the damage part, also its hit and push-apart node
    u32 mJoint[2];
    u32 mSlot[2];
    u32 mIntact[2];
    u32 mBrokenFrame;
    u32 mFlight[2];
    u32 mFading[2];
    u32 mMaterial;  // entry of `mMaterialTransparency`
    u32 mEffect;
};
// Traced for a hit on damage part 0: row 1 matches, `mBreakSide` gains the value 2, joints 1 and 2
// follow the bodies in slots 0 and 1, and broken frame 5 appears.
constexpr Pane kPanes[2] = {
    {1, {3, 4}, {2, 3}, {3, 4}, 6, {9, 10}, {13, 14}, 2, 318},
    {0, {1, 2}, {0, 1}, {1, 2}, 5, {7, 8}, {11, 12}, 0, 319},
};

}  // namespace

uOm8647::uOm8647() {
    mpResMan = &sResMan;
    mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    setNetFlag(1);
}

uOm8647::~uOm8647() {
    // The bodies go first, as the layouts they came from belong to the set.
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(sResMan);
}

bool uOm8647::requestResources() {
    // Each effect id is stored as four bytes, lowest first: 318 is 0x13E, so its bytes are 0x3E,
    // 0x01, 0, 0. The two ids must match `mEffect` in kPanes.
    constexpr u8 kEffects[8] = {u8(318), u8(318 >> 8), 0, 0, u8(319), u8(319 >> 8), 0, 0};
    if (!sResMan.create(5) || !sResMan.setArchive("om8647") ||
        !sResMan.setModel("model\\om\\om8647\\om8647") || !sResMan.setHit("collision\\om\\om8647\\om8647") ||
        !sResMan.setObjAdj("collision\\om\\om8647\\om8647") ||
        !sResMan.setEffectList(kEffects, sizeof(kEffects)) || !sResMan.setSe("OM\\OM_8647\\OM_8647", 0) ||
        !OmShared::setLayouts(sResMan, 0, kPieceNum, "tool\\Havok\\LinkCollision\\om8647_%02u", 1))
        return false;
    return sResMan.setOtherSe(4, "MT\\MT_GLASS\\MT_GLASS");
}

bool uOm8647::bindResources() {
    // The set has to be held before anything is applied from it, and the first failure stops the
    // rest.
    if (!requestHeldSet(sResMan, requestResources) || !sResMan.applyModel(this) || !sResMan.applyHit(this) ||
        !sResMan.applyObjAdj(this) || !sResMan.applySound(this, 0))
        return false;
    return OmShared::bindPieceLayouts(sResMan, mpPieceLayout, 0, kPieceNum) &&
           sResMan.registerOtherSe(4, this, OmShared::kGlassTable);
}

// Calls cUnit's version directly, passing over any override in the classes between.
void uOm8647::kill() { cUnit::kill(); }

void uOm8647::initRoutine() {
    mRno0 = RoutineUpdate;
    mRno3 = 0;
    uOm::initRoutine();
    setJumpRno4();
    // Parts 5 and 6 are the broken frames of the two panes and stay hidden until damagePartHook
    // shows them.
    uModel::setPartsDisp(5, false);
    uModel::setPartsDisp(6, false);
    setInitParam(&kOm8647InitParam);
    // Raises the timer to the minimum at least; a longer one already running is kept.
    mMutekiTimer = std::fmax(mMutekiTimer, OmShared::kMutekiMin);
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    // Each pane's hit node runs from its joints' origin to a point 330 up and 170 to its side.
    for (u32 n = 0; n < 2; ++n) {
        cHitTree::Node* node = mHit.getNode(n);
        if (!node)
            continue;
        // Node 0 is the pane of damage part 0, row 1 of kPanes, and lies on the positive x side;
        // node 1 mirrors it.
        node->mX0 = n == 0 ? 170.0f : -170.0f;
        node->mY0 = 330.0f;
        node->mX1 = 0.0f;
        node->mY1 = 0.0f;
    }
}

bool uOm8647::damagePartHook(u32 part, s32 damage, u32 flags, u32 flags2) {
    for (u32 p = 0; p < 2; ++p) {
        const Pane& pane = kPanes[p];
        const u8 bit = u8(1u << p);
        // A pane whose bit is set is passed over, so more damage during the flight or fade can't
        // restart its timer or replace its bodies.
        if (pane.mPart != part || (mBreakSide & bit))
            continue;
        uModel::setPartsDisp(pane.mIntact[0], false);
        uModel::setPartsDisp(pane.mIntact[1], false);
        uModel::setPartsDisp(pane.mBrokenFrame, true);
        OmShared::setNode(*this, pane.mPart, false);
        requestOwnEffect(pane.mEffect);
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 1);
        mBreakSide |= bit;
        mPieceTimer[p] = kFlightFrames;
        createPieceBodies(p);
    }
    // The base hook gets the damage whether or not a pane broke. Its result is dropped, and the
    // caller is given false each time.
    uOm86XX::damagePartHook(part, damage, flags, flags2);
    return false;
}

void uOm8647::createPieceBodies(u32 pane) {
    sHavok* havok = sHavok::spInstance;
    if (pane >= 2 || !havok)
        return;
    const Pane& p = kPanes[pane];
    for (u32 i = 0; i < 2; ++i) {
        const Joint* joint = getJoint(p.mJoint[i]);
        // A missing joint stops the work, but a body already made for the first piece stays and is
        // removed with the others.
        if (!joint)
            return;
        // Position and angles come from the joint's world matrix, so the glass starts flying from
        // exactly where the joint was.
        const HavokInfo info(joint->mWorldMat.translation(), ZeVector3(1.0f, 1.0f, 1.0f), -1.0f, kPieceKind,
                             0, 0.0f, 0.0f, 1.0f, 0.1f, OmShared::kPieceFilter);
        mpPieceBody[p.mSlot[i]] =
            havok->createShapeBodyFromInfo(mpPieceLayout[p.mSlot[i]], joint->mWorldMat.getEulerZXY(), info);
    }
}

void uOm8647::followPieceBodies(u32 pane) {
    sHavok* havok = sHavok::spInstance;
    if (pane >= 2 || !havok)
        return;
    const Pane& p = kPanes[pane];
    for (u32 i = 0; i < 2; ++i) {
        cPhysicsBody* body = mpPieceBody[p.mSlot[i]];
        if (!body)
            return;
        OmShared::followBody(*this, p.mJoint[i], body);
    }
}

void uOm8647::update() {
    uOm::update();
    const f32 speed = om86::gameSpeed();
    // The cast drops the fraction: speed 1 gives 3 and speed 0.5 gives 1. Speed 0.2 would give 0
    // and the fade would never end, hence the minimum of 1.
    u8 fade = u8(s32(3.0f * speed));
    if (fade == 0)
        fade = 1;
    sHavok* havok = sHavok::spInstance;
    // A broken pane's glass flies on its bodies until its timer runs out; the bodies then go, the glass
    // stays where it lies in its fading look, and its material fades by three a frame at normal speed.
    for (u32 pane = 0; pane < 2; ++pane) {
        const Pane& p = kPanes[pane];
        const u8 bit = u8(1u << pane);
        if (!(mBreakSide & bit))
            continue;
        followPieceBodies(pane);
        if (mPieceTimer[pane] > 0.0f) {
            mPieceTimer[pane] -= speed;
            // While time is left the pane just flies. On the pass where the timer runs out the
            // parts are swapped, and the fade starts on the next update.
            if (mPieceTimer[pane] > 0.0f)
                continue;
            for (u32 slot : p.mSlot) {
                if (havok)
                    havok->removeBody(&mpPieceBody[slot]);
            }
            for (u32 i = 0; i < 2; ++i) {
                uModel::setPartsDisp(p.mFlight[i], false);
                uModel::setPartsDisp(p.mFading[i], true);
            }
            continue;
        }
        mMaterialTransparency[p.mMaterial] = u8(mMaterialTransparency[p.mMaterial] - fade);
        mPieceTimer[pane] = 0.0f;
        // At normal speed a value above 3 keeps at least 1 after losing 3, so it meets this limit
        // before it could wrap: 6 goes to 3 and the fade is over.
        if (mMaterialTransparency[p.mMaterial] <= kOm8647FadedOut) {
            uModel::setPartsDisp(p.mFading[0], false);
            uModel::setPartsDisp(p.mFading[1], false);
            mBreakSide &= u8(~bit);
        }
    }
}

void uOm8647::updateWorldMatrix() {
    // Built from rotation and position only. The inverse takes world poses to the object's space:
    // with an unrotated object at x = 100, a piece at x = 150 comes out at 50.
    ZeMatrix object = quatToMatrix(getQuat());
    object.setRow(3, getPos(), 1.0f);
    const ZeMatrix toObject = inverse(object);
    for (u32 pane = 0; pane < 2; ++pane) {
        if (!(mBreakSide & (1u << pane)))
            continue;
        for (u32 joint : kPanes[pane].mJoint) {
            // This must come before the base call, which works out the matrices from the local
            // poses. A missing joint is skipped without stopping the other.
            if (Joint* j = getJoint(joint))
                om86::setPieceLocal(*j, toObject);
        }
    }
    uOm86XX::updateWorldMatrix();
}

#undef OM8647_VARIANT_DEFINE
