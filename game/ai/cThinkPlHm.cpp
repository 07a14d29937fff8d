#include "cThinkPlHm.h"
#include "ZeClassInfo.h"
#include "sCollision.h"
#include "uFighter.h"
#include "uHuman.h"

ZE_CLASS_DEFINE_EX(cThinkPlHm, cThinkPlayer, Unit, 0, ZeClassInfo::FlagAbstract)

#define HV_THINK_PL_HM_DEFINE(Name, Id, Late) HV_THINK_DEFINE(Name, cThinkPlHm, Id)
HV_THINK_PL_HM_LEAVES(HV_THINK_PL_HM_DEFINE)
#undef HV_THINK_PL_HM_DEFINE

namespace {

constexpr u32 kFlag0Context2 = 1u << 2;
constexpr u32 kFlag0Context3 = 1u << 3;
constexpr u32 kFlag0Context4 = 1u << 4;
constexpr u32 kFlag0Context5 = 1u << 5;
constexpr u32 kFlag0Bit16 = 1u << 16;
constexpr u32 kCeilingMask = 0x18F400;

}  // namespace

bool cThinkPlHm::inEmote(const uCharacter* character) {
    return character->mRno1 == 2 && character->mRno2 >= 17 && character->mRno2 <= 20;
}

bool cThinkPlHm::isAirborne(u32 jump) { return jump >= cJump::PhaseRise && jump <= cJump::PhaseRise2; }

// A killing hit once the life is out (`kFlag0Context2`, the life-out bit) is action 12; otherwise the answer
// depends on whether the character is on the ground or in the air.
u16 cThinkPlHm::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag || !zeCast<uFighter>(character))
        return kNoAction;
    const u32 f = u32(record->Attribute);
    const u32 flag0 = character->mUCharFlag0;
    if ((flag0 & kFlag0Context2) && (f & cHitAttr::LowKill))
        return 12;
    const bool mode3 = character->mRno1 == 3;
    const u8 action = character->mRno2;
    const u32 jump = character->mJump.mRno;
    const u32 seq = character->getMotion(0).mSequence[0];
    u16 answer = kNoAction;
    // On the ground a blow-out, a shrink-out or a fresh hit (by its attributes) picks the reaction; while
    // holding (`kStatusHold`) the answer becomes 10 for a blow-away (3) and 9 for anything else.
    if (jump == 1 || jump > 5) {
        if (character->mDownTimer > 0.0f) {
            answer = 5;
        } else if ((character->mMomentFlag & uCharacter::MomentPartBroken) && (flag0 & kFlag0Context2) &&
                   (record->Attribute & (u64(1) << 37))) {
            character->mUCharFlag0 |= kFlag0Bit16;
            answer = 6;
        } else if (flag0 & kFlag0Context5) {
            answer = (character->mStatus & uHuman::kStatusCrouch) && mLowCeilingFlag ? 4 : 3;
        } else if (flag0 & kFlag0Context4) {
            if (!(mode3 && action == 3))
                answer = 2;
        } else if (flag0 & kFlag0Context3) {
            if (!(mode3 && (action == 2 || action == 3))) {
                if (f & cHitAttr::LowBlowOff)
                    answer = 3;
                else if ((f & cHitAttr::LowKnockBack) && !(mode3 && inAction(character, 0, 13)))
                    answer = 11;
                else if (f & (0x20000 | 0x40000 | 0x80000))
                    answer = 1;
                else if (f & cHitAttr::LowElectric)
                    answer = 8;
                else if (f & cHitAttr::LowAcid)
                    answer = 14;
                else if (f & cHitAttr::LowStaggerMask)
                    answer = 13;
                else
                    answer = 1;
            }
        }
        if (character->mStatus & kStatusHold)
            answer = answer == 3 ? 10 : 9;
    } else {
        // In the air a stagger is ignored and most hits blow the character away; a light one stays light
        // only while the motion can be cancelled.
        if (f & cHitAttr::LowStaggerMask)
            return kNoAction;
        if (jump == cJump::PhaseOff)
            return 3;
        if (mode3 || (f & (cHitAttr::LowBlowOff | cHitAttr::LowKnockBack | 0x20000)))
            answer = 3;
        else if (f & 0x40000)
            answer = 1;
        else if (f & (0x80000 | cHitAttr::LowElectric | cHitAttr::LowAcid))
            answer = 3;
        else
            answer = flag0 & (kFlag0Context2 | kFlag0Context5) ? 3 : 1;
        if (!(seq & kCancelLv4))
            answer = 3;
    }
    // A light hit during a cancellable motion only blocks firing instead of a reaction; during (0, 13) it
    // gives none.
    if (answer == 1) {
        if ((seq & kCancelLv4) && !inEmote(character)) {
            character->mUCharFlag0 |= kFlag0NoFire;
            return kNoAction;
        }
        if (inAction(character, 0, 13))
            return kNoAction;
    }
    return answer;
}

u16 cThinkPlHm::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    u16 answer = selectDamageAction(character, record);
    if (!character)
        return answer;
    const bool air = isAirborne(character->mJump.mRno);
    if (!(character->mLife > 0.0f) && !(character->mEnergy > 0.0f))
        answer = air ? 10 : 9;
    if (record && (record->Attribute & cHitAttr::LowDissolve))
        answer = air ? 16 : 14;
    return answer;
}

bool cThinkPlHm::preThink(uCharacter* character) {
    if (!character)
        return false;
    if (character->mUCharFlag0 & uHuman::kFlag0RopeHang) {
        mLowCeilingFlag = 0;
        return false;
    }
    const sCollision* collision = sCollision::spInstance;
    const ZeVector3 base = character->getPos();
    const ZeLineSegment segment(base + ZeVector3(0.0f, 100.0f, 0.0f), base + ZeVector3(0.0f, 200.0f, 0.0f));
    mLowCeilingFlag = collision && collision->isSegmentHit(segment, nullptr, 0, kCeilingMask) ? 1 : 0;
    return false;
}
