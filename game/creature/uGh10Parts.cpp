// The outer parts, the core of the model-10 creature and its twenty feet.
#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cHitParam.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uGh10.h"
#include "uOm.h"

namespace {

// Nodes 48 to 59 belong to the twelve parts. gh10PartOfNode turns a node into its part, and
// sPartTable holds the way back, so a renumbered node has to change in both.
constexpr u32 kFirstPartNode = 48;
constexpr u32 kFinalNodeA = 60;
constexpr u32 kFinalNodeB = 61;
constexpr u32 kCoreShellPart = 26;
constexpr u32 kBodyPart = 9;
constexpr u32 kBodyPartDestroyed = 41;
constexpr u32 kCoreOpenMax = 6;
constexpr u32 kGh10PickupAmount = 650;
constexpr u32 kGh10PickupNum = 4;
constexpr f32 kGh10PickupSpeed = 10.0f;
constexpr u32 kBreakSe = 53;
constexpr f32 kLiftRise = 10.0f;
constexpr f32 kStillDistance = 20.0f;
constexpr f32 kSetOffFrames = 8.0f;
constexpr u32 kGh10DustEffect = 0x400006A;
constexpr u32 kNormalSteps[uGh10::FootEffectControl::kSeRowNum] = {180, 181, 182, 182, 182,
                                                                   183, 183, 183, 184, 184};
// Indexed by the same row as the table above, so both need kSeRowNum entries in the same order:
// row 3 gives 182 for a normal step and 187 for a heavy one.
constexpr u32 kHeavySteps[uGh10::FootEffectControl::kSeRowNum] = {185, 186, 187, 187, 187,
                                                                  188, 188, 188, 189, 189};

// The core effects of status 1, each alive while its core part is.
constexpr u32 kCoreEffects[4][2] = {
    {0x5000065, 0x400}, {0x5000066, 0x800}, {0x5000067, 0x1000}, {0x5000068, 0x2000}};

/// The synchro bit of an intact part.
constexpr u32 intactBit(u32 part) { return 0x4u << part; }

/// The tint entry of a part.
constexpr u32 tintEntry(u32 part) {
    // The entries don't follow the part order: parts 0 to 3 take 6 to 9, parts 4 to 7 take 2 to 5
    // and parts 8 to 11 take 10 to 13. Entries 14 and 15 stay free for the destroyed core.
    return part < 4 ? 6 + part : part < 8 ? 2 + (part - 4) : 10 + (part - 8);
}

/// The part of a damage node; -1 for none.
s32 gh10PartOfNode(u32 node) {
    if (node >= kFirstPartNode && node <= 55)
        return s32(node - kFirstPartNode);
    // These four nodes run backward against the parts: node 56 is part 11 and node 59 is part 8.
    if (node >= 56 && node <= 59)
        return s32(11 - (node - 56));
    return -1;
}

f32 lifeRatio(const uGh10& creature, u32 part) {
    const s32 max = creature.getPartsLifeMax(part);
    // A part without a maximum counts as full, which also keeps the division away from zero.
    return max != 0 ? f32(creature.getPartsLife(part)) / f32(max) : 1.0f;
}

}  // namespace

// The rows stand in part order because the break, core and synchro code index them by part number.
// The masks of the broken looks start above the intact bits, which end at 4 << 11 = 0x2000 for
// part 11.
const uGh10::PartRow uGh10::sPartTable[kPartNum] = {
    {0, 48, 12, 14, 22, 0x8000, 0x82, 0x92},   {1, 49, 12, 15, 23, 0x10000, 0x84, 0x93},
    {2, 50, 12, 16, 24, 0x20000, 0x86, 0x94},  {3, 51, 12, 17, 25, 0x40000, 0x88, 0x95},
    {4, 52, 12, 10, 18, 0x80000, 0x81, 0x8e},  {5, 53, 12, 11, 19, 0x100000, 0x83, 0x8f},
    {6, 54, 12, 12, 20, 0x200000, 0x85, 0x90}, {7, 55, 12, 13, 21, 0x400000, 0x87, 0x91},
    {8, 59, 0, 33, 37, 0x2000000, 0, 0x8a},    {9, 58, 0, 34, 38, 0x4000000, 0, 0x8b},
    {10, 57, 0, 35, 39, 0x8000000, 0, 0x8c},   {11, 56, 0, 36, 40, 0x10000000, 0, 0x8d},
};

void uGh10::DmgPartsBreakControl::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "DmgPartsBreakControl");
    list.add(P("mIsMove", P::TypeBool, 0, this, &mIsMove));
    list.add(P("mEfcType", P::TypeU32, 0, this, &mEfcType));
    list.add(P("mWaitTimer", P::TypeF32, 0, this, &mWaitTimer));
    list.add(P("mOffPartsNo", P::TypeU32, 0, this, &mOffPartsNo));
    list.add(P("mOnPartsNo", P::TypeU32, 0, this, &mOnPartsNo));
    list.add(P("mSynchroFlag", P::TypeU32, 0, this, &mSynchroFlag));
    list.addPageEnd(this);
}

// The delayed half of breakPart. The update that brings the timer to zero still returns, so with a
// frame step of 1 a wait of 12 takes twelve updates and the switch comes on the thirteenth.
void uGh10::DmgPartsBreakControl::update(uGh10& owner) {
    if (!mIsMove)
        return;
    if (mWaitTimer > 0.0f) {
        mWaitTimer -= frameStep();
        return;
    }
    // Disarms the control, else the effect would be requested again on each later update.
    mIsMove = false;
    owner.setPartsDisp(mOffPartsNo, false);
    owner.setPartsDisp(mOnPartsNo, true);
    owner.requestOwnEffect(mEfcType, mSynchroFlag);
}

void uGh10::FootEffectControl::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "FootEffectControl");
    list.add(P("mCheckPlane", P::TypeVector4, 0, this, &mCheckPlane));
    list.add(P("mCheckHeight", P::TypeF32, 0, this, &mCheckHeight));
    list.add(P("mIsMove", P::TypeBool, 0, this, &mIsMove));
    list.add(P("mOldPos", P::TypeVector3, 0, this, &mOldPos));
    list.add(P("mOfs", P::TypeVector3, 0, this, &mOfs));
    list.add(P("mJntNo", P::TypeU32, 0, this, &mJntNo));
    list.add(P("mSeIndex", P::TypeU32, 0, this, &mSeIndex));
    list.add(P("mSetOffTimer", P::TypeF32, 0, this, &mSetOffTimer));
    list.add(P("mIsGround", P::TypeBool, 0, this, &mIsGround));
    list.addPageEnd(this);
}

// Watches one point fixed to a joint and flips between lifted and grounded; only the change to
// grounded makes dust and sound. Both tests use the movement since the last update, not the
// distance from the last footprint.
void uGh10::FootEffectControl::update(uGh10& owner) {
    if (!mIsMove)
        return;
    // Without the joint the matrix stays identity, so the watched point is simply mOfs.
    ZeMatrix m = ZeMatrix::identity();
    if (owner.getJoint(mJntNo))
        owner.getJointMatrix(m, mJntNo);
    const ZeVector3 p = transformPoint(mOfs, m);
    const f32 d = length(p - mOldPos);
    const f32 dy = p.y - mOldPos.y;
    if (mSetOffTimer > 0.0f)
        mSetOffTimer -= frameStep();
    if (mIsGround) {
        // Leaving the ground takes a rise of more than 10 together with a move of more than 20 in
        // one update, or simply being above the check height. A small jitter thus doesn't count as
        // a lift.
        if ((dy > kLiftRise && d > kStillDistance) || p.y > mCheckHeight)
            mIsGround = false;
    } else if (d < kStillDistance && p.y < mCheckHeight && mSetOffTimer <= 0.0f) {
        mIsGround = true;
        const ZePlane plane{mCheckPlane.x, mCheckPlane.y, mCheckPlane.z, mCheckPlane.w};
        ZeVector3 c;
        // The mark goes where the line from the joint to the foot point crosses the plane. When
        // they don't meet, it goes to the foot point's x and z at the check height.
        if (!intersectSegmentPlane(c, plane, m.translation(), p))
            c = ZeVector3(p.x, mCheckHeight, p.z);
        const ZeVector3 up(0.0f, 1.0f, 0.0f);
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffectKind4(kGh10DustEffect, 0, &c, &up, nullptr, 0, 0, 0, kEffectLine);
        playFootstepSe(owner, c);
        // Holds off the next set-down for 8 frames; the timer also runs while the foot is
        // grounded.
        mSetOffTimer = kSetOffFrames;
    }
    mOldPos = p;
}

s32 uGh10::FootEffectControl::getFootstepSe(u32 row, bool isHeavy) {
    // A row beyond the table falls back to row 0 instead of reading past its end.
    const u32 r = row < kSeRowNum ? row : 0;
    return s32(isHeavy ? kHeavySteps[r] : kNormalSteps[r]);
}

void uGh10::FootEffectControl::playFootstepSe(uGh10& owner, const ZeVector3& position) {
    // The heavy-step bit is the one raised by the heavy walks and turns, so the creature's current
    // action chooses the table.
    const s32 no = getFootstepSe(mSeIndex, (owner.mMomentFlag & kMomentHeavyStep) != 0);
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* set = owner.mpResMan ? owner.mpResMan->getSound(0) : nullptr;
    if (!sound)
        return;
    sound->playSeAt(set, no, this, position, &owner, 1);
    sound->setSeParam14(set, no, this, 0.0f, 0);
}

// Caps the damage at the life the part has left: 500 on a part with 300 gives 300. Nodes that
// belong to no part keep the full damage.
s32 uGh10::limitPartDamage(u32 node, s32 damage) const {
    const s32 part = gh10PartOfNode(node);
    if (part < 0)
        return damage;
    const s32 left = getPartsLife(u32(part));
    return left < damage ? left : damage;
}

bool uGh10::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags;
    (void)flags2;
    const s32 part = gh10PartOfNode(node);
    if (part >= 0) {
        // damagePart takes a change of life, so the damage goes in negated.
        damagePart(u32(part), -damage);
        return true;
    }
    // The two final nodes return true like the part nodes, but no part loses life for them.
    return node == kFinalNodeA || node == kFinalNodeB;
}

void uGh10::breakParts() {
    for (u32 part = 0; part < kPartNum; ++part) {
        if (!takePartsBreakRequest(part))
            continue;
        breakPart(sPartTable[part]);
    }
}

// A part's break: its pick-ups, node off, sound and break effect; the switch to its broken look comes after
// the row's delay, or at once.
void uGh10::breakPart(const PartRow& row) {
    spawnPartPickups(row.mNode);
    if (cHitTree::Node* node = mHit.getNode(row.mNode)) {
        // Takes the node out of the hit tree's live nodes. Without the node there is no sound and
        // no pick-up, yet the effects and the switch of looks still follow.
        node->mEntry = false;
        ZeVector3 centre;
        playOwnSe(s32(kBreakSe), node->getShapeCenter(centre));
    }
    if (row.mBreakEfc != 0)
        requestOwnEffect(row.mBreakEfc, 0);
    // The control index is checked before it is used, so a row with an index out of range switches
    // at once instead of writing past the controls.
    if (row.mDelay != 0 && row.mControl < kPartNum) {
        DmgPartsBreakControl& control = mDmgPartsBreakControl[row.mControl];
        control.mIsMove = true;
        control.mEfcType = row.mSwitchEfc;
        control.mWaitTimer = f32(row.mDelay);
        control.mOffPartsNo = row.mOffPart;
        control.mOnPartsNo = row.mOnPart;
        control.mSynchroFlag = row.mSynchro;
        return;
    }
    setPartsDisp(row.mOffPart, false);
    setPartsDisp(row.mOnPart, true);
    requestOwnEffect(row.mSwitchEfc, row.mSynchro);
}

void uGh10::spawnPartPickups(u32 node) {
    const cHitTree::Node* hit = mHit.getNode(node);
    if (!hit)
        return;
    ZeVector3 c;
    hit->getShapeCenter(c);
    const ZeVector3 d = c - jointPos(4);
    const f32 l = length(d);
    // The pick-ups fly away from joint 4 through the node's centre at speed 10. If both points
    // coincide, the zero vector is kept rather than divided by its length.
    const ZeVector3 v = (l > 0.0f ? d * (1.0f / l) : d) * kGh10PickupSpeed;
    uOm::spawnPickups(c, kGh10PickupAmount, v, kGh10PickupNum);
}

u32 uGh10::countIntactOuterParts() const {
    if (mCoreStatus != 0)
        return 0;
    u32 intact = 0;
    for (u32 part = 0; part < kOuterPartNum; ++part)
        intact += isPartsBreak(part) ? 0 : 1;
    return intact;
}

// Opens the shell one level per 2 frames. With a frame step of 1 the level rises on every second
// call and reaches 6 on the twelfth. Returns true once fully open.
bool uGh10::updateCoreOpen() {
    mCoreOpenTimer += frameStep();
    if (mCoreOpenTimer >= 2.0f) {
        if (mCoreOpenLevel < kCoreOpenMax)
            ++mCoreOpenLevel;
        mCoreOpenTimer = 0.0f;
    }
    // Hides all the shell pieces, 26 to 32, then shows only the one for the level: level 1 shows
    // 27. At level 6 none is shown again.
    for (u32 part = kCoreShellPart; part <= kCoreShellPart + kCoreOpenMax; ++part)
        setPartsDisp(part, false);
    if (mCoreOpenLevel < kCoreOpenMax) {
        setPartsDisp(kCoreShellPart + mCoreOpenLevel, true);
        return false;
    }
    // Runs on every call once the shell is open. Skipping broken parts keeps the look and node
    // that breakPart switched off from coming back.
    for (u32 part = 11; part >= 8; --part) {
        if (isPartsBreak(part))
            continue;
        setPartsDisp(sPartTable[part].mOffPart, true);
        if (cHitTree::Node* node = mHit.getNode(sPartTable[part].mNode))
            node->mEntry = true;
    }
    return true;
}

// Each frame: once every outer part is broken the core opens (status 1) with its effects; once the core's
// own parts are broken too it is destroyed (status 2): the final nodes live, the body's destroyed look.
void uGh10::updateCoreStatus() {
    sVelderEffect* fx = sVelderEffect::getInstance();
    if (mCoreStatus == 0) {
        if (countIntactOuterParts() != 0)
            return;
        // The status only moves up, so the effects of each change are requested once. The shell
        // itself starts to open on the next call.
        mCoreStatus = 1;
        if (fx) {
            // The masks equal the intact bits of parts 8 to 11, 4 << 8 = 0x400 being the first,
            // and updateSynchroFlags raises those while the parts last.
            for (const auto& e : kCoreEffects)
                fx->requestEffectKind5(e[0], nullptr, nullptr, this, 0, e[1], 0, 0, -1);
        }
    } else if (mCoreStatus == 1) {
        for (u32 part = 8; part < kPartNum; ++part) {
            if (!isPartsBreak(part)) {
                updateCoreOpen();
                return;
            }
        }
        mCoreStatus = 2;
        for (u32 n : {kFinalNodeB, kFinalNodeA}) {
            if (cHitTree::Node* node = mHit.getNode(n))
                node->mEntry = true;
        }
        setPartsDisp(kBodyPart, false);
        setPartsDisp(kBodyPartDestroyed, true);
        if (fx) {
            fx->requestEffectKind5(0x5000064, nullptr, nullptr, this, 0, kSynchroCoreDestroyed, 0, 0, -1);
            fx->requestEffect(137, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
        }
    }
}

// Each live frame: the synchro bits of the body's effects, each part's intact bit or its broken look's;
// the core's broken pieces give way to the destroyed core's bit.
void uGh10::updateSynchroFlags() {
    u32 flags = kSynchroAlways;
    for (u32 part = 0; part < kOuterPartNum; ++part)
        flags |= isPartsBreak(part) ? sPartTable[part].mSynchro : intactBit(part);
    for (u32 part = kOuterPartNum; part < kPartNum; ++part) {
        if (!isPartsBreak(part))
            flags |= intactBit(part);
    }
    if (mCoreStatus == 2) {
        flags |= kSynchroCoreDestroyed;
    } else {
        for (u32 part = kOuterPartNum; part < kPartNum; ++part) {
            if (isPartsBreak(part))
                flags |= sPartTable[part].mSynchro;
        }
    }
    // Adds to the flags rather than replacing them, so bits raised elsewhere survive.
    mSynchroFlag |= flags;
}

// Tints only what the current status is about: the outer parts, then the core's parts, then the
// whole creature's life on two entries.
void uGh10::updatePartTints() {
    if (mCoreStatus == 0) {
        for (u32 part = 0; part < kOuterPartNum; ++part)
            setPartTint(tintEntry(part), lifeRatio(*this, part));
    } else if (mCoreStatus == 1) {
        for (u32 part = kOuterPartNum; part < kPartNum; ++part)
            setPartTint(tintEntry(part), lifeRatio(*this, part));
    } else {
        // Here a zero maximum counts as empty, unlike in lifeRatio.
        const f32 ratio = mLifeMax != 0.0f ? mLife / mLifeMax : 0.0f;
        setPartTint(14, ratio);
        setPartTint(15, ratio);
    }
}

void uGh10::onHit(cHitTree::Node* node) {
    if (!node)
        return;
    const cDmgParam* damage = node->getDmgParam();
    const cAtckParam* attack = damage && damage->mpAtckNode ? damage->mpAtckNode->getAtckParam() : nullptr;
    const s32 n = mHit.indexOf(node);
    if (n < 0)
        return;
    ZeVector3 at;
    // An attack that can't damage this creature gets a spark thrown back against its direction, or
    // the plain hit effect, and no sound.
    if (attack && !canDamageKind(attack->mParam.DestructionLevel, -1)) {
        if (attack->mParam.DestructionLevel & kAttackSpark) {
            const ZeVector3 back = attack->mVec * -1.0f;
            if (sVelderEffect* fx = sVelderEffect::getInstance())
                fx->requestEffect(50, &attack->mPos, &back, nullptr, 0, 0, 0, kEffectLine);
        } else {
            spawnAttackHitEffect(node, 42, &at);
        }
        return;
    }
    if (!isCoreNode(u32(n))) {
        spawnAttackHitEffect(node, 42, &at);
        // Without attack data the sound falls back to the creature's own position.
        playCommonSe(1, attack ? attack->mPos : mPos);
        return;
    }
    // spawnHitEffect is handed the position the two core sounds use, so they play only when it
    // succeeds.
    if (!spawnHitEffect(n, 2, &at))
        return;
    playCommonSe(4, at);
    playCommonSe(2, at);
}
