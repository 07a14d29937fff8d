// The human player think's action object: what the action button would use, pick up or board.
#include "GameMath.h"
#include "GameShared.h"
#include "cGameAreas.h"
#include "cPlayer.h"
#include "cThinkPlHm.h"
#include "sCollision.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "uOm8320.h"
#include "uRigant.h"
#include "uWeapon.h"
#include "uWp64.h"

#include <cmath>

namespace {

constexpr u32 kStatusNoSearch = 1u << 13;
constexpr f32 kItemReach = 120.0f;
constexpr f32 kMechReach = 600.0f;
constexpr f32 kObjectDigReach = 480.0f;
constexpr f32 kWeakEnergy = 100.0f;
constexpr u32 kObjectSightMask = 0x18F400;
constexpr f32 kYawUnit = kPi / 2048.0f;  // radians of a 12-bit angle unit
constexpr u8 kGrenadeWeapon = 0x08;

/// A mount point's joint in the world; the mech's position without the joint.
ZeVector3 mechJointPos(const uCharacter* mech, s32 joint) {
    const uModel::Joint* record = joint >= 0 ? mech->getJoint(u32(joint)) : nullptr;
    return record ? record->mWorldMat.translation() : mech->getPos();
}

bool hasNoMount1(u8 id) {
    switch (id) {
    case 0x03:
    case 0x53:
    case 0x13:
    case 0x33:
    case 0x06:
    case 0x56:
    case 0x16:
    case 0x66:
        return true;
    default:
        return false;
    }
}

bool hasNoMount0(u8 id) { return id == 0x03 || id == 0x53 || id == 0x13 || id == 0x33; }

}  // namespace

void cThinkPlHm::findActionObject(uCharacter* character) {
    mpActionObject = nullptr;
    mActObjFlag = 0;
    if (!character || (character->mStatus & (kStatusInactive | kStatusNoSearch)) ||
        isAirborne(character->mJump.mRno))
        return;
    if (uOm8320* object = findUseObject(character)) {
        mpActionObject = object;
        mActObjFlag = ActObjUse;
        return;
    }
    if (uCharacter* item = uCharacter::findWeaponInReach(character, kItemReach, true)) {
        if (!findWeaponObject(character, item))
            return;
        if (mActObjFlag)
            return;
    }
    const sVelderMain* main = sVelderMain::getInstance();
    if (!sNetwork::isOnlinePlay() && main && main->isSpChar2(character))
        return;
    uCharacter* mech = uCharacter::findRigantInReach(character, kMechReach);
    const sCollision* collision = sCollision::spInstance;
    if (!mech || !collision)
        return;
    const ZeLineSegment sight(character->getPos() + ZeVector3(0.0f, 50.0f, 0.0f),
                              mech->getPos() + ZeVector3(0.0f, 100.0f, 0.0f));
    if (collision->isSegmentHit(sight, nullptr, 0, kObjectSightMask))
        return;
    findMechObject(character, mech);
}

// A weapon of a kind already held is only taken to top up its ammunition (not in the addictive mode offline),
// and an egg marked for a team is taken only by that team; a buried item is marked for digging.
bool cThinkPlHm::findWeaponObject(uCharacter* character, uCharacter* item) {
    const bool dig = item->mItemDigCnt != 0;
    if (dig) {
        mActObjFlag = ActObjDig;
        mpActionObject = item;
    }
    bool held = false;
    for (u32 slot = 0; slot < uCharacter::kWeaponSlotNum; ++slot) {
        if (!character->isSameWeapon(slot, item))
            continue;
        held = true;
        const auto* weapon = zeCast<uWeapon>(character->mpWp[slot]);
        const cGameAreas* area = cGameAreas::getInstance();
        const bool modeAllows =
            sNetwork::isOnlinePlay() || !area || area->mGameMode != cGameAreas::GameModeAddictive;
        if (weapon && weapon->canAddBullets() && modeAllows) {
            mpActionObject = item;
            mActObjFlag |= ActObjTake | (slot == 1 ? ActObjSlot1 : slot == 7 ? ActObjSlot7 : ActObjSlot0);
            return true;
        }
        if (dig)
            return false;
    }
    if (held)
        return true;
    if (const auto* egg = zeCast<uWp64>(item); egg && egg->mId == kEggWeapon && egg->getUserWork(0) != 0) {
        const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
        const s32 team = rules ? rules->getTeamKind(mMsgPlNo) : -1;
        if (team != s32(egg->getUserWork(0)) - 1)
            return true;
    }
    mpActionObject = item;
    mActObjFlag |= ActObjTake | (item->mId == kGrenadeWeapon ? ActObjSlot1 : ActObjSlot0);
    return true;
}

// A buried mech is dug out when near. Otherwise the mounts are tried before the cockpit; each point has the
// model's reach (its height counting a quarter) and a cone it must be faced within.
void cThinkPlHm::findMechObject(uCharacter* character, uCharacter* mech) {
    const bool weak = character->mEnergy < kWeakEnergy;
    if (mech->mItemDigCnt != 0) {
        const ZeVector3 d = mech->getPos() - character->getPos();
        if (std::sqrt(d.x * d.x + d.z * d.z) < kObjectDigReach) {
            mActObjFlag = ActObjDig | (weak ? 0 : ActObjBoard);
            mpActionObject = mech;
        }
        return;
    }
    const auto* rigant = zeCast<uRigant>(mech);
    if (!rigant)
        return;
    struct Point {
        s32 mJoint;
        f32 mTurn;
    };
    const Point points[4] = {
        {s32(rigant->getCockpitJoint()), 0.0f},
        {s32(rigant->getCockpitJoint()), kPi * 0.5f},
        {rigant->getWeaponJoint(1), kPi * 0.25f},
        {rigant->getWeaponJoint(0), -kPi * 0.25f},
    };
    const ZeVector3 self = character->getPos();
    ZeQuaternion facing;
    character->getQuat(facing);
    for (s32 i = 3; i >= 0; --i) {
        if ((i == 2 && hasNoMount1(mech->mId)) || (i == 3 && hasNoMount0(mech->mId)))
            continue;
        const ZeVector3 point = mechJointPos(mech, points[i].mJoint);
        const ZeVector3 d = point - self;
        const f32 dy = d.y * 0.25f;
        if (!(std::sqrt(d.x * d.x + dy * dy + d.z * d.z) < rigant->getRideCheckRange(u32(i))))
            continue;
        const ZeVector3 required = turnY(ZeVector3(d.x, 0.0f, d.z), points[i].mTurn);
        const f32 gap = f32(getYawGap(facing, self, self + required)) * kYawUnit;
        if (!(gap < rigant->getRideCheckAngle(u32(i)) * 0.5f))
            continue;
        // The cockpit: boarding, unless the character is too weak.
        if (i <= 1) {
            if (weak) {
                mActObjFlag = ActObjTooWeak;
            } else {
                mActObjFlag = ActObjBoard;
                mpActionObject = mech;
            }
            return;
        }
        // A mount: a held large weapon goes onto an empty one; a mounted weapon is taken from the side while
        // an ordinary weapon is held, or swapped for a held large one.
        const u32 mount = i == 2 ? 1 : 0;
        const u16 mountBit = mount == 1 ? ActObjMount1 : ActObjMount0;
        const u16 slotBit = mount == 1 ? ActObjSlot1 : ActObjSlot0;
        const auto* held = zeCast<uWeapon>(character->mpWp[0]);
        auto* mounted = zeCast<uWeapon>(mech->mpWp[mount]);
        const bool heldLarge = held && held->isParamFlag2() && held->mId != kEggWeapon;
        if (!mech->mpWp[mount]) {
            if (heldLarge) {
                mActObjFlag = u16(slotBit | mountBit | ActObjGive);
                mpActionObject = mech;
            }
            return;
        }
        if (!isAlive(mounted) || !mounted->isParamFlag0() || isFoxTeam(mMsgPlNo)) {
            if (mounted && !mounted->isNotParamFlag4())
                mActObjFlag = ActObjMountOnly;
            return;
        }
        if (!character->canTakeWeapon(0, mounted)) {
            if (!mounted->isNotParamFlag4())
                mActObjFlag = ActObjMountOnly;
            return;
        }
        if (!mounted->isNotParamFlag4()) {
            mActObjFlag = ActObjMountOnly;
        } else if (held && !held->isParamFlag2()) {
            mActObjFlag = u16(ActObjSlot0 | mountBit | ActObjTakeSide);
            mpActionObject = mounted;
        } else if (heldLarge) {
            mActObjFlag = u16(ActObjSlot0 | mountBit | ActObjSwap);
            mpActionObject = mounted;
            mpHandOverRide = mech;
        }
        return;
    }
}
