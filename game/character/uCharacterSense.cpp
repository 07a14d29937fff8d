// What a character perceives: the parameter block's ranges, sight and detection from the eye, the
// nearest-character searches, the alerts and fear of the enemies, and the radar marker.
#include "GameShared.h"
#include "sBattle.h"
#include "uCharacter.h"

#include "cCharParam.h"
#include "cCharacterCockpit.h"
#include "cPlayer.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sUnit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr f32 kSeesPosRaise = 150.0f;
constexpr s16 kHeavyWeight = 100;
constexpr u8 kWeaponModelShown = 100;
constexpr u8 kWeaponModelSmall = 64;
constexpr u8 kShellModelShown = 11;
constexpr u8 kObjectBoxModel = 0x71;
constexpr u8 kObjectMarkModel = 0x83;
constexpr u8 kObjectMarkType = 17;
constexpr u16 kTeamMarkMotion[] = {0x8D0, 0x8E7, 0x8F1};
constexpr u16 kTeamMarkMotion102 = 0x8EE;
constexpr u8 kTeamMarkModel = 102;

/// The eye `unit` looks from and its orientation; false without a parameter block.
bool eyeAndView(const uCharacter& unit, ZeVector3& eye, ZeQuaternion& view) {
    if (!unit.mpCharParam)
        return false;
    unit.getEyePos(eye);
    unit.getQuat(view);
    return true;
}

// The radar marker kinds.
enum AllyType : u8 {
    AllyOwn = 0,
    AllyHuman = 1,
    AllyHumanHeavy = 2,
    AllyOther = 3,
    AllyOtherHeavy = 4,
    AllyCreature = 5,
    AllyCreatureHeavy = 6,
    AllyMech = 7,
    AllyWeapon = 8,
    AllyWeaponSmall = 9,
    AllyObjectBox = 10,
    AllyObjectMark = 11,
    AllyUnknown = 12,
    AllyWeaponShown = 13,
};

bool isDrawnAlive(const uCharacter* unit) {
    return unit->getState() == cUnit::StateAlive &&
           (unit->getAttr() & uCharacter::kDrawn) == uCharacter::kDrawn;
}

/// The characters a search walks: those of a class of `mpRecord` (a character class), and with a class group
/// other than `GroupNone` only those of that group (`getClassGroup`).
struct Kind {
    const ZeClassInfo* mpRecord;
    u8 mGroup = uCharacter::GroupNone;

    bool operator==(const Kind&) const = default;
};

/// Whether a unit is of `kind`: a line holds units of a few classes, so the answer for the last class met
/// on each side saves walking the class chain (and asking the group) for most units.
class KindFilter {
public:
    explicit KindFilter(const Kind& kind) : mKind(kind) {}
    bool takes(const cUnit* unit) {
        const ZeClassInfo* info = unit->getClassInfo();
        if (info == mpLastTaken)
            return true;
        if (info == mpLastRefused)
            return false;
        const bool taken = info->derivesFrom(mKind.mpRecord) &&
                           (mKind.mGroup == uCharacter::GroupNone ||
                            static_cast<const uCharacter*>(unit)->getClassGroup() == mKind.mGroup);
        (taken ? mpLastTaken : mpLastRefused) = info;
        return taken;
    }

private:
    Kind mKind;
    const ZeClassInfo* mpLastTaken = nullptr;
    const ZeClassInfo* mpLastRefused = nullptr;
};

/// The units of one kind on one line in line order, as the line's members stamp found them.
struct KindMembers {
    static constexpr u32 kMax = 2048;
    const sUnit::MoveLine* mpLine = nullptr;
    Kind mKind{nullptr};
    u64 mStamp = 0;
    u32 mNum = 0;
    uCharacter* mpUnit[kMax];
};

/// Each thread keeps its own lists, room for the five lines and kinds that the searches ask for.
constexpr u32 kKindMembersNum = 6;
thread_local KindMembers tKindMembers[kKindMembersNum];
thread_local u32 tKindMembersNext = 0;

/// The units of `kind` on `line` in line order, made again when the line's members have changed; null
/// when there are more than a list holds.
const KindMembers* findKindMembers(const sUnit::MoveLine& line, const Kind& kind) {
    KindMembers* members = nullptr;
    for (KindMembers& kept : tKindMembers) {
        if (kept.mpLine == &line && kept.mKind == kind)
            members = &kept;
    }
    if (members && members->mStamp == line.getMembersStamp())
        return members;
    if (!members) {
        members = &tKindMembers[tKindMembersNext];
        tKindMembersNext = (tKindMembersNext + 1) % kKindMembersNum;
    }
    members->mpLine = nullptr;
    members->mNum = 0;
    KindFilter filter(kind);
    for (cUnit* unit = line.getTop(); unit; unit = unit->getNext()) {
        if (!filter.takes(unit))
            continue;
        if (members->mNum == KindMembers::kMax)
            return nullptr;
        members->mpUnit[members->mNum++] = static_cast<uCharacter*>(unit);
    }
    members->mpLine = &line;
    members->mKind = kind;
    members->mStamp = line.getMembersStamp();
    return members;
}

/// Calls `visit` for each unit of `kind` on `line` in line order until it returns false; the kept list
/// saves the walk of the line's links and the class tests.
template <typename Visit>
void forEachOfKind(const sUnit::MoveLine& line, const Kind& kind, Visit visit) {
    if (const KindMembers* members = findKindMembers(line, kind)) {
        for (u32 i = 0; i < members->mNum; ++i) {
            if (!visit(members->mpUnit[i]))
                return;
        }
        return;
    }
    KindFilter filter(kind);
    for (cUnit* unit = line.getTop(); unit; unit = unit->getNext()) {
        if (filter.takes(unit) && !visit(static_cast<uCharacter*>(unit)))
            return;
    }
}

/// The nearest character of `kind` on `line` other than `c` that `accept` takes: 3D distance, the first on
/// a tie; with `sight`, the nearest that `c` also sees.
/// A squared distance at or past the squared distance of the one to beat has a length at or past its
/// length, so the length and the tests behind it are left out for most of the line.
template <typename Accept>
uCharacter* findNearestOnLine(const uCharacter* c, u32 lineNo, const Kind& kind, f32& out, bool sight,
                              bool flag, Accept accept) {
    out = FLT_MAX;
    const sUnit* units = sUnit::spInstance;
    if (!c || !units)
        return nullptr;
    const sUnit::MoveLine& line = units->getLine(lineNo);
    const bool sightMode = (c->mUCharFlag0 & uCharacter::Flag0SightMode) != 0;
    const ZeVector3 from = c->getPos();
    // The sight test is the dear part: the walk keeps the nearest candidates in order (equal distances in
    // line order), and they are asked from the nearest on, so that the first who is seen is the answer.
    constexpr u32 kNearMax = 16;
    struct Near {
        f32 mDistance;
        f32 mDistanceSq;
        uCharacter* mpChar;
    } nearest[kNearMax];
    u32 nearNum = 0;
    bool isNearFull = false;  // a candidate fell off the end: the nearest list may miss the answer
    uCharacter* best = nullptr;
    f32 bestSq = INFINITY;
    forEachOfKind(line, kind, [&](uCharacter* other) {
        if (other == c)
            return true;
        const f32 distanceSq = lengthSq(other->getPos() - from);
        if (!sight) {
            if (distanceSq >= bestSq)
                return true;
            const f32 distance = zeSqrt(distanceSq);
            if (distance >= out || !accept(other))
                return true;
            out = distance;
            bestSq = distanceSq;
            best = other;
            return true;
        }
        if (nearNum == kNearMax && distanceSq >= nearest[kNearMax - 1].mDistanceSq) {
            isNearFull = true;
            return true;
        }
        const f32 distance = zeSqrt(distanceSq);
        if ((nearNum == kNearMax && distance >= nearest[kNearMax - 1].mDistance) || !accept(other)) {
            isNearFull = isNearFull || nearNum == kNearMax;
            return true;
        }
        if (std::isnan(distance)) {
            isNearFull = true;
            return false;
        }
        u32 at = nearNum;
        while (at > 0 && nearest[at - 1].mDistance > distance)
            --at;
        isNearFull = isNearFull || nearNum == kNearMax;
        nearNum = std::min(nearNum + 1, kNearMax);
        for (u32 k = nearNum - 1; k > at; --k)
            nearest[k] = nearest[k - 1];
        nearest[at] = {distance, distanceSq, other};
        return true;
    });
    if (!sight)
        return best;
    for (u32 k = 0; k < nearNum; ++k) {
        if (c->canSee(nearest[k].mpChar, sightMode, flag)) {
            out = nearest[k].mDistance;
            return nearest[k].mpChar;
        }
    }
    if (!isNearFull)
        return nullptr;
    // Every one of the nearest is out of sight: the whole line, every candidate nearer than the best seen.
    forEachOfKind(line, kind, [&](uCharacter* other) {
        if (other == c)
            return true;
        const f32 distanceSq = lengthSq(other->getPos() - from);
        if (distanceSq >= bestSq || !accept(other))
            return true;
        const f32 distance = zeSqrt(distanceSq);
        if (distance >= out || !c->canSee(other, sightMode, flag))
            return true;
        out = distance;
        bestSq = distanceSq;
        best = other;
        return true;
    });
    return best;
}

bool isActiveFoe(const uCharacter* other, u8 control) {
    return (control == 0xFF || other->mControlStatus == control) && !other->mDemoMode &&
           !other->isDeadState() && isDrawnAlive(other);
}

bool isTeamMatch() {
    const sNetRuleMediator* rule = sNetRuleMediator::spInstance;
    return rule && !isFreeForAllRule(rule->mSessionRule.gameRule);
}

}  // namespace

bool uCharacter::isTargetInNearRange() const {
    return mpCharParam && mpCharParam->isInAttackRangeNear(getPos(), mTargetPos);
}

bool uCharacter::isTargetInMiddleRange() const {
    return mpCharParam && mpCharParam->isInAttackRangeMiddle(getPos(), mTargetPos);
}

bool uCharacter::isTargetInFarRange() const {
    return mpCharParam && mpCharParam->isInAttackRangeFar(getPos(), mTargetPos);
}

bool uCharacter::isPosInTerritory(const ZeVector3& point) const {
    return mpCharParam && mpCharParam->isInTerritory(point, mInitPos);
}

bool uCharacter::isInInnerTerritory() const {
    return mpCharParam && mpCharParam->isInHalfTerritory(getPos(), mInitPos);
}

void uCharacter::setTerritory(s32 value) {
    if (mpCharParam)
        mpCharParam->mTerritory = value;
}

s32 uCharacter::getTerritory() const { return mpCharParam ? mpCharParam->mTerritory : 0; }

void uCharacter::setPatrolArea(s32 value) {
    if (mpCharParam)
        mpCharParam->mPatrolArea = value;
}

s32 uCharacter::getPatrolArea() const { return mpCharParam ? mpCharParam->mPatrolArea : 0; }

void uCharacter::setDetectionRange(s32 value) {
    if (mpCharParam)
        mpCharParam->mDetectionRange = value;
}

s16 uCharacter::getLostTimeLimit() const { return mpCharParam ? mpCharParam->mLostTimeLimit : 0; }
s16 uCharacter::getSpirit() const { return mpCharParam ? mpCharParam->mSpirit : 0; }
s32 uCharacter::getAttackRangeNear() const { return mpCharParam ? mpCharParam->mAttackRangeNear : 0; }
s32 uCharacter::getAttackRangeMiddle() const { return mpCharParam ? mpCharParam->mAttackRangeMiddle : 0; }
s32 uCharacter::getAttackRangeFar() const { return mpCharParam ? mpCharParam->mAttackRangeFar : 0; }
s16 uCharacter::getFearValue() const { return mpCharParam ? mpCharParam->mFearValue : 0; }
f32 uCharacter::getDieEnergyValue() const { return mpCharParam ? f32(mpCharParam->mDieEnergyValue) : 0.0f; }
s16 uCharacter::getWeight() const { return mpCharParam ? mpCharParam->mWeight : 0; }

s32 uCharacter::scaleByCoreDamageRatio(s32 value) const {
    return mpCharParam ? value * mpCharParam->mCoreDamageRatio / 100 : value;
}

s16 uCharacter::scaleByCoreShrinkRatio(s16 value) const {
    return mpCharParam ? mpCharParam->applyCoreShrinkRatio(value) : value;
}

s16 uCharacter::scaleByCoreBlownRatio(s16 value) const {
    return mpCharParam ? mpCharParam->applyCoreBlownRatio(value) : value;
}

void uCharacter::getEyePos(ZeVector3& out) const {
    const Joint* eye = getJointNum() ? getJoint(getEyeJoint()) : nullptr;
    if (!eye) {
        out = getPos();
        return;
    }
    ZeVector3 offset;
    getEyeOffset(offset);
    out = transformPoint(offset, eye->mWorldMat);
}

bool uCharacter::canSee(const uCharacter* character, bool sightMode, bool flag) const {
    if (!character || character->isDeadState())
        return false;
    const ZeVector3 point =
        character->getJointNum() ? character->getJoints()[0].mWorldMat.translation() : character->getPos();
    return seesPoint(point, sightMode, flag);
}

bool uCharacter::seesPoint(const ZeVector3& point, bool sightMode, bool flag) const {
    ZeVector3 eye;
    ZeQuaternion view;
    if (!eyeAndView(*this, eye, view))
        return false;
    return mpCharParam->isAware(view, eye, point, mInitPos, mControlStatus == ControlEnemy, sightMode,
                                (mUCharFlag0 & Flag0Smoke) != 0, (mUCharFlag0 & Flag0Explosion) != 0,
                                flag || getEyeParam());
}

bool uCharacter::seesPos(const ZeVector3& point, bool sightMode, bool flag) const {
    ZeVector3 eye;
    ZeQuaternion view;
    if (!eyeAndView(*this, eye, view))
        return false;
    return mpCharParam->canSee(view, eye, point + ZeVector3(0.0f, kSeesPosRaise, 0.0f),
                               mControlStatus == ControlEnemy, sightMode, flag);
}

bool uCharacter::detectsPos(const ZeVector3& point, bool /*mode*/, bool flag) const {
    return mpCharParam &&
           mpCharParam->isInDetectionRange(getPos(), point, mControlStatus == ControlEnemy, flag);
}

uCharacter* uCharacter::findNearestChar(const uCharacter* c, f32& out, bool sight, bool flag) {
    return findNearestOnLine(
        c, kPlayerLine, {&uCharacter::sClassRecord}, out, sight, flag,
        [](const uCharacter* other) { return other->getState() == StateAlive && !other->isDeadState(); });
}

uCharacter* uCharacter::findNearestChar2(const uCharacter* c, f32& out, bool sight, bool flag) {
    return findNearestOnLine(c, sBattle::kCharacterLine, {&uCharacter::sClassRecord}, out, sight, flag,
                             [](const uCharacter* other) { return isActiveFoe(other, ControlNpc); });
}

uCharacter* uCharacter::findNearestHuman(const uCharacter* c, f32& out, bool sight, bool flag) {
    return findNearestOnLine(c, sBattle::kCharacterLine, {&uCharacter::sClassRecord, GroupHuman}, out, sight,
                             flag, [](const uCharacter* other) { return isActiveFoe(other, ControlEnemy); });
}

uCharacter* uCharacter::findNearestGharl(const uCharacter* c, f32& out, bool sight, bool flag) {
    return findNearestOnLine(c, sBattle::kCharacterLine, {&uCharacter::sClassRecord, GroupCreature}, out,
                             sight, flag, [](const uCharacter* other) { return isActiveFoe(other, 0xFF); });
}

uCharacter* uCharacter::findNearestRigant(const uCharacter* c, f32& out, bool sight, bool flag) {
    return findNearestOnLine(c, sBattle::kCharacterLine, {&uCharacter::sClassRecord, GroupMech}, out, sight,
                             flag, [](const uCharacter* other) { return isActiveFoe(other, ControlEnemy); });
}

uCharacter* uCharacter::findFirstObject(const uCharacter* c, u32 line, const ZeClassInfo* record, f32 range,
                                        f32 below, f32 above, bool (*accept)(const uCharacter*)) {
    const sUnit* units = sUnit::spInstance;
    if (!c || !units || c->mControlStatus != ControlPlayer)
        return nullptr;
    for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
        if (!ZeClassInfo::isKindOf(unit, record))
            continue;
        auto* object = static_cast<uCharacter*>(unit);
        const ZeVector3 d = object->getPos() - c->getPos();
        if (std::sqrt(d.x * d.x + d.z * d.z) < range && d.y > below && d.y < above &&
            (!accept || accept(object)))
            return object;
    }
    return nullptr;
}

void uCharacter::alertEnemies(const ZeVector3& position, u32 noiseLevel) {
    if ((mControlStatus != ControlPlayer && mControlStatus != ControlEnemy) || mGroup == GroupObject)
        return;
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    const s8 source = getTargetGroup();
    const bool player = mControlStatus == ControlPlayer;
    for (cUnit* unit = units->getLine(sBattle::kCharacterLine).getTop(); unit; unit = unit->getNext()) {
        uCharacter* other = otherLiveEnemy(unit, false);
        if (!other)
            continue;
        const s8 group = other->getTargetGroup();
        bool matches = false;
        if (source == GroupHuman || source == GroupMech)
            matches = group == GroupCreature || (player && (group == GroupHuman || group == GroupMech));
        else if (source == GroupCreature)
            matches = group == GroupHuman || group == GroupMech;
        // The listener's hearing range times the noise level's factor; creatures hear by the difficulty.
        if (!matches || !other->mpCharParam ||
            !other->mpCharParam->isInHearingRange(other->getPos(), position, u8(std::min<u32>(noiseLevel, 5)),
                                                  other->mGroup == GroupCreature, other->getEyeParam()))
            continue;
        other->mAlertPos = position;
        other->mHitInfoRemain += kAlertTime;
        other->mpHitInfoChar = this;
    }
}

void uCharacter::spreadFear() {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    const s16 fear = getFearValue();
    for (cUnit* unit = units->getLine(sBattle::kCharacterLine).getTop(); unit; unit = unit->getNext()) {
        uCharacter* other = otherLiveEnemy(unit, true);
        if (!other)
            continue;
        if (other->mpCharParam)
            other->mpCharParam->addFear(fear);
        other->mUCharFlag0 |= Flag0Fear;
    }
}

uCharacter* uCharacter::otherLiveEnemy(cUnit* unit, bool exploding) const {
    auto* other = zeCast<uCharacter>(unit);
    if (!other || other == this || other->mControlStatus != ControlEnemy || other->isDeadState() ||
        other->getState() != StateAlive || (!exploding && (other->mUCharFlag0 & Flag0Explosion)))
        return nullptr;
    return other;
}

// The kind of mark the radar and the cockpit show for the character: this machine's player, other players
// and enemies by their kind and weight, mechs without a pilot, and weapons by their model.
void uCharacter::updateAllyType() {
    const bool heavy = getWeight() > kHeavyWeight;
    if (mControlStatus == ControlPlayer) {
        if (cPlayer::isLocalChar(this))
            mAllyType = AllyOwn;
        else if (mGroup == GroupHuman)
            mAllyType = heavy ? AllyHumanHeavy : AllyHuman;
        else
            mAllyType = heavy ? AllyOtherHeavy : AllyOther;
    } else if (mControlStatus == ControlEnemy) {
        switch (getTargetGroup()) {
        case 1:
            mAllyType = heavy ? AllyHumanHeavy : AllyHuman;
            break;
        case 2:
            mAllyType = heavy ? AllyOtherHeavy : AllyOther;
            break;
        case 3:
            mAllyType = heavy ? AllyCreatureHeavy : AllyCreature;
            break;
        case 6:
            mAllyType = AllyUnknown;
            break;
        default:
            break;
        }
    } else if (mGroup == GroupMech) {
        mAllyType = AllyMech;
    } else if (mGroup == GroupWeapon) {
        mAllyType = mId < kWeaponModelSmall    ? AllyWeaponSmall
                    : mId == kWeaponModelShown ? AllyWeaponShown
                                               : AllyWeapon;
    } else {
        mAllyType = AllyUnknown;
    }
    notifyCockpitChar();
}

// Each frame, for a character the radar tracks: adds its mark to this machine's cockpit while it is near a
// friendly box (anywhere on a sub-area of stage 0x622), a player or enemy only while alive. Soldiers aboard,
// two creatures and most weapons, shells and objects show none; a shown weapon is marked at its holder.
void uCharacter::updateRadarEntry() {
    if (!(mUCharFlag0 & Flag0Radar) || (mMomentFlag & MomentRadarHide))
        return;
    cCharacterCockpit* cockpit = cCharacterCockpit::getLocal();
    if (!cockpit)
        return;
    const sInfoManager* info = sInfoManager::spInstance;
    const bool stage622 = info && info->mGame.getSubAreaOnStage622() != 0;
    bool inRange = stage622 || (mUCharFlag1 & Flag1NearFriendlyBox);
    bool visible = false;
    if (mControlStatus == ControlPlayer)
        visible = !isDeadState() && isDrawnAlive(this) && inRange;
    else if (mControlStatus == ControlEnemy)
        visible = mRno1 != ModeDie && inRange;
    ZeVector3 position = getPos();
    u32 extra = 0;
    bool shown = visible;
    switch (mGroup) {
    case GroupHuman:
        if (mStatus & StatusAboard) {
            shown = false;
            // In team play a teammate in one of the marked motions also gets its team mark.
        } else if (visible && isTeamMatch()) {
            const u16 motion = u16(getMotion(0).getMotionNo());
            bool marked = mId == kTeamMarkModel && motion == kTeamMarkMotion102;
            for (u16 listed : kTeamMarkMotion)
                marked = marked || motion == listed;
            const s32 own = cPlayer::findNoByChar(this);
            const s32 local = cPlayer::getLocalNo();
            const sNetRuleMediator* rule = sNetRuleMediator::spInstance;
            if (marked && own >= 0 && local >= 0 && rule && rule->isSameTeam(u32(own), u32(local), true))
                cockpit->setTeamMark(position, u8(own));
        }
        break;
    case GroupCreature:
        if (mId == 48 || mId == 49)
            shown = false;
        break;
    case GroupWeapon: {
        shown = false;
        if (mId != kWeaponModelShown)
            break;
        shown = true;
        if (const auto* holder = asClassGroup(getParent(), GroupHuman)) {
            position = holder->getPos();
            mAllyType = AllyWeaponShown;
            inRange = stage622 || (holder->mUCharFlag1 & Flag1NearFriendlyBox);
        }
        break;
    }
    case GroupShell:
        shown = mId == kShellModelShown && isRadarShown();
        if (shown)
            mAllyType = AllyHuman;
        break;
    case GroupObject:
        shown = false;
        if (mId == kObjectBoxModel && (mType == 0 || mType == 1 || mType == 5)) {
            mAllyType = AllyObjectBox;
            extra = getUserWork(1);
            shown = true;
        } else if (mId == kObjectMarkModel && mType == kObjectMarkType) {
            mAllyType = AllyObjectMark;
            shown = true;
        }
        break;
    default:
        break;
    }
    if (shown && inRange)
        cockpit->addEnemyMark(mAllyType, mGroup, (mMomentFlag & MomentMode1) != 0, position, u8(extra));
}
