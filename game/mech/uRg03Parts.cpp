// The drill mech's seven parts: their looks, breaks, smoke and break flags, the core, the mech-hit count
// and its own damage actions.
#include "GameShared.h"
#include "uRg03.h"

#include "cGameAreas.h"
#include "cHitTree.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uOmRgParts.h"

#include <cmath>

namespace {

constexpr u32 kHitFlagForce = 0x10000;

/// A part's hit node, broken look, break joint, pieces and link bit.
struct Rg03PartEntry {
    u8 mNode;
    u8 mBrokenState;
    u8 mJoint;
    u8 mPieces[2];  // 0xFF: none
    u32 mLink;
    bool mIsSide;  // parts 4 and 5: the common break sound 45
};

constexpr Rg03PartEntry kRg03Parts[6] = {
    {4, 2, 3, {93, uRigant::kEnd}, 0x400, false},  {8, 2, 8, {94, uRigant::kEnd}, 0x800, false},
    {20, 1, 29, {97, 98}, 0x1000, false},          {18, 1, 35, {99, 100}, 0x2000, false},
    {0, 2, 41, {96, uRigant::kEnd}, 0x4000, true}, {26, 2, 40, {95, uRigant::kEnd}, 0x8000, true},
};

constexpr u8 kIntactBits[6][3] = {{11, uRigant::kEnd},     {18, uRigant::kEnd}, {23, 24, uRigant::kEnd},
                                  {35, 36, uRigant::kEnd}, {46, uRigant::kEnd}, {45, uRigant::kEnd}};
constexpr u8 kDamagedBits[6][3] = {{93, uRigant::kEnd},      {94, uRigant::kEnd}, {97, 98, uRigant::kEnd},
                                   {99, 100, uRigant::kEnd}, {96, uRigant::kEnd}, {95, uRigant::kEnd}};

}  // namespace

void uRg03::setPartDisplay(u32 group, u8 state) {
    if (group >= 6)
        return;
    for (const u8* bit = kIntactBits[group]; *bit != kEnd; ++bit)
        setPartsDisp(*bit, state == 0);
    for (const u8* bit = kDamagedBits[group]; *bit != kEnd; ++bit)
        setPartsDisp(*bit, state == 1);
}

void uRg03::setPart0Display(u8 state) { setPartDisplay(0, state); }
void uRg03::setPart1Display(u8 state) { setPartDisplay(1, state); }
void uRg03::setPart2Display(u8 state) { setPartDisplay(2, state); }
void uRg03::setPart3Display(u8 state) { setPartDisplay(3, state); }
void uRg03::setPart4Display(u8 state) { setPartDisplay(4, state); }
void uRg03::setPart5Display(u8 state) { setPartDisplay(5, state); }

void uRg03::resetParts() {
    if (mId == 0x03 || mId == 0x13 || mId == 0x53) {
        setPartsDisp(101, false);
        setPartsDisp(102, false);
    }
    for (u32 group = 0; group < 6; ++group)
        setPartDisplay(group, 0);
}

// A hit on a part node wears that part down instead of the body (damaged looks below half its life); the
// blow that spends it reaches the body, and a spent side part's node goes off. The core's node 29 wears the
// core once the armour is broken, reaching the body only for attack flags 1 or 2. A forced hit always does.
bool uRg03::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    const u32 n = node & 0xFFu;
    bool answer = true;
    if (n == 29) {
        if (!isPartsBreak(kCorePart) && isArmourPartBroken()) {
            damagePart(kCorePart, -damage);
            answer = (flags & 3u) != 0;
        }
    } else {
        for (u32 part = 0; part < 6; ++part) {
            if (kRg03Parts[part].mNode != n)
                continue;
            if (isPartsBreak(part))
                break;
            if (damagePart(part, -damage)) {
                if (getPartsLife(part) < getPartsLifeMax(part) / 2)
                    setPartDisplay(part, 1);
                answer = false;
            } else if (part >= 4)
                switchOffHitNode(kRg03Parts[part].mNode);
            break;
        }
    }
    return (flags2 & kHitFlagForce) ? true : answer;
}

// Breaks each part whose break was requested this frame: its broken look, the broken-off parts thrown from
// its joint, a burst and the break sound (model 0x33's own). The two side parts go together: breaking one
// spends the other's life too, unless this machine only mirrors the mech.
void uRg03::breakParts() {
    sVelderEffect* effect = effects();
    for (u32 part = 0; part < getPartsNum() && part < kPartNum; ++part) {
        if (!takePartBreakReq(part))
            continue;
        u32 joint = 0;
        if (part < 6) {
            const Rg03PartEntry& entry = kRg03Parts[part];
            joint = entry.mJoint;
            if (part >= 4)
                switchOffHitNode(entry.mNode);
            setPartDisplay(part, entry.mBrokenState);
            if (hasJoint(joint)) {
                const ZeMatrix& matrix = *getWorldMatrix(s32(joint));
                for (u8 piece : entry.mPieces) {
                    if (piece != kEnd)
                        uOmRgParts::spawnFromCharacter(this, piece, 2, matrix);
                }
            }
            requestPartBurst(effect, joint, entry.mLink, false);
            if (mId == 0x33) {
                ZeVector3 at;
                getJointWorldPos(at, joint);
                if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem())
                    sound->playSeAt(mpResMan->getSound(0), 11, this, at, this, 0);
            } else if (entry.mIsSide) {
                playBankSe45(0);
            } else {
                playBankSe47(0);
            }
            if (part >= 4 && !isPuppet()) {
                const u32 other = part == 4 ? 5 : 4;
                if (!mIsPartsBreakEnd[other])
                    mCharParam.addPartsLife(other, -getPartsLifeMax(other));
            }
        }
        endPartBreak(effect, 4, joint, 0);
    }
}

void uRg03::updateBrokenPartSmoke() {
    const u32 parts = getPartsNum() < 6 ? getPartsNum() : 6;
    rigant_model::smokeBrokenParts(*this, parts, kRg03Parts, &Rg03PartEntry::mJoint, &Rg03PartEntry::mLink);
}

void uRg03::checkMovePartsBreak() {
    if (countBrokenParts(0, 3) >= 2)
        mIsMovePartsBreak = true;
}

void uRg03::checkJumpPartsBreak() {
    if (countBrokenParts(0, 3) >= 2)
        mIsJumpPartsBreak = true;
}

void uRg03::checkDurabilityPartsBreak() {
    if (countBrokenParts(0, 5) >= 3)
        mIsDurabilityPartsBreak = true;
}

void uRg03::onStartUp() { restorePart(kCorePart); }

f32 uRg03::filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other, f32 value) {
    const auto* mech = zeCast<uCharacter>(other);
    if (mech && mech != this && mech->mGroup == GroupMech) {
        if (mMechHitCount < 40)
            ++mMechHitCount;
        mMechHitTimer = 40.0f;
    }
    return uRigant::filterDamage(own, otherNode, other, value);
}

void uRg03::addDamageTotal(s32 amount) {
    uRigant::addDamageTotal(amount);
    mModeKeepDamage += f32(amount);
}

// The heavy hit reaction: standing, the mech plays the hit motions blended toward the side it was struck
// from; tracked, it holds still 60 frames. A mech hit in the air or while hovering falls first and ends
// with a heavy landing. True once the reaction is over.
bool uRg03::dmgHeavy() {
    const f32 step = frameStep();
    switch (mRno3) {
    case 0: {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        if (isStanding()) {
            const f32 a = getHitSideAngle();
            const f32 h = std::fabs(a);
            const bool behind = h >= 1.5707963f;
            const f32 w = behind ? 1.0f - (h - 1.5707963f) * 0.63661977f : h * 0.63661977f;
            playLayerIfNew(0, behind ? 108 : 109, kBlend, kAttrPlay);
            playLayerIfNew(1, a < 0.0f ? 110 : 111, kBlend, kAttrPlay);
            getMotion(0).mBlend = 1.0f;
            if (getBlendNum() > 1)
                getMotion(1).mBlend = w;
        } else {
            mFTimer1 = 60.0f;
        }
        const u32 jump = mJump.mRno;
        mIsHeavyFall =
            jump == cJump::PhaseStand || jump == cJump::PhaseRise || jump == cJump::PhaseFall || isHovering();
        return false;
    }
    case 1: {
        const bool done = isHeavyStepOver(step);
        if (mIsHeavyFall && mJump.mRno == cJump::PhaseGround) {
            mRno3 = 3;
            landHeavy();
            return false;
        }
        if (!done)
            return false;
        if (!mIsHeavyFall) {
            mStatus &= ~kStatusLocked;
            return true;
        }
        mRno3 = 2;
        if (isStanding())
            startMotion(30, kBlend, 0.0f, mBaseMotSpd, 0);
        return false;
    }
    case 2:
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 3;
            landHeavy();
        }
        return false;
    default:
        if (!isHeavyStepOver(step))
            return false;
        mStatus &= ~kStatusLocked;
        return true;
    }
}

bool uRg03::isHeavyStepOver(f32 step) {
    if (isStanding())
        return isLayer0Ended();
    mFTimer1 -= step;
    return mFTimer1 <= 0.0f;
}

void uRg03::landHeavy() {
    if (isStanding())
        startMotion(31, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    else
        mFTimer1 = 10.0f;
    requestLandingSplash();
    requestFootGroundEffects();
    requestPadVibration(4);
}

void uRg03::requestLandingSplash() {
    sVelderEffect* effect = effects();
    if (!effect)
        return;
    const ZeVector3 at = getPos();
    if (mId == 0x33)
        effect->requestEffectKind4(0x400001C, 0, &at, nullptr, nullptr, 0, 0, 0, kEffectLine);
    else if (isDeepWater(at))
        effect->requestEffectKind4(0x400011F, 33, &at, nullptr, nullptr, 0, 0, 0, kEffectLine);
    else if (mUCharFlag0 & kFlag0Lava)
        lavaSplash(0x4000166, 8);
    else
        effect->requestEffectKind4(0x4000004, mScrAdj.mFloorMaterial, &at, nullptr, nullptr, 0, 0, 0,
                                   kEffectLine);
}

void uRg03::requestFootGroundEffects() {
    requestGroundEffect(0x70000000, 0x4000003, getFootJointL(), getFootEffectScale());
    requestGroundEffect(0x70000001, 0x4000003, getFootJointR(), getFootEffectScale());
}

// The stun, capture and shock reactions: the mech stands locked on its form's idle for `frames` frames;
// `electric` adds the shock effect and sound.
bool uRg03::holdStill(f32 frames, bool electric) {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked | kStatusDamageKeep;
        mRno3 = 1;
        mSpd = ZeVector3();
        if (electric) {
            startElectric();
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(kCommonBank, 84, this, getPos(), this, 0);
        }
        mFTimer1 = frames;
        if (isStanding())
            startMotion(0, kBlend, 0.0f, mBaseMotSpd, 0);
        else
            startMotion(2, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        return false;
    }
    return endHeldDamage();
}

bool uRg03::dmgStun() { return holdStill(90.0f, false); }

bool uRg03::dmgCaptured() { return holdStill(120.0f, false); }

bool uRg03::dmgElectric() { return holdStill(60.0f, true); }

// The flinch for hit angle `a` (radians from the facing, its sign the side): motions on layers 0 and 1 picked
// by front or back and side, layer 1 weighted by how far the hit came from the side; each form has its own.
bool uRg03::startDirectionalFlinch(f32 a) {
    const f32 h = std::fabs(a);
    const bool behind = h >= 1.5707963f;
    const f32 w = behind ? 1.0f - (h - 1.5707963f) * 0.63661977f : h * 0.63661977f;
    u16 motions[2];
    if (!isStanding()) {
        motions[0] = behind ? 161 : 160;
        motions[1] = a < 0.0f ? 162 : 163;
    } else if (a < 0.0f) {
        motions[0] = behind ? 131 : 129;
        motions[1] = behind ? 132 : 130;
    } else {
        motions[0] = behind ? 135 : 133;
        motions[1] = behind ? 136 : 134;
    }
    for (u32 layer = 0; layer < 2; ++layer)
        playLayerIfNew(layer, motions[layer], kBlend, kAttrPlay);
    getMotion(0).mBlend = 1.0f;
    if (getBlendNum() > 1)
        getMotion(1).mBlend = w;
    return true;
}
