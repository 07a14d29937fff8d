/*
 * Drives a breakable stage ring whose behaviour splits on `mKind`: kinds 0 and 1 shoot shells
 * outward from their segments, kind 2 carries guns. Binding picks the model set by kind,
 * `initRoutine` starts the effects and hides parts, and `update` then runs timers, the shot
 * request and the turn in that order. Parts count from 0 while their hit nodes and joints count
 * from 1, so part p sits at node p + 1. `damagePartHook` breaks parts, and the effects and the
 * shots consult that state through `isPartsBreak`. `mKind` must hold its final value before
 * `bindResources` runs.
 */
#include "uOmEvRing.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "rHit.h"
#include "rModel.h"
#include "rObjAdj.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOmRgParts.h"
#include "uShellEffect00.h"
#include "uShellEffect12.h"

#include <cmath>
#include <new>

namespace {

constexpr u8 kCorePieces = 17;
constexpr u8 kSegmentPieces = 18;
constexpr u32 kCorePieceNum = 20;
constexpr u32 kSegmentPieceNum = 9;
constexpr u8 kPieceSize = 2;
// This is 4096 / (2 * pi), so a quarter turn of about 1.5708 radians comes out as 1024, the value
// of `kFacingPlayer`.
constexpr f32 kOmEvRingAngleUnits = 651.8986f;  // 12-bit units per radian
constexpr u32 kFacingPlayer = 1024;
constexpr s32 kOmEvRingTurnAtOnce = 4096;
constexpr u32 kLastFiringJoint = 12;  // the segment at joint 13 never fires
constexpr f32 kCoreRadius = 450.0f;
constexpr f32 kSegmentRadius = 300.0f;
constexpr u32 kUserWordMax = 8;
// Sounds of slot 0 (the core ring) and slot 1 (the weapon ring).
constexpr s32 kOmEvRingHitSound = 0;
constexpr s32 kHumSound = 12;
constexpr s32 kCoreBreakSounds[2] = {13, 14};
constexpr s32 kOmEvRingShotSound = 16;
constexpr s32 kSegmentBreakSound = 17;
constexpr s32 kRotSound = 16;
constexpr s32 kRotStopSound = 17;
constexpr u32 kCoreBreakEffects[uOmEvRing::kCoreNum][2] = {{326, 327}, {328, 329}};
constexpr u32 kCorePartHidden[uOmEvRing::kCoreNum] = {30, 32};
constexpr u32 kCoreHitOption = 221;
constexpr u32 kSegmentHitOption = 1;
constexpr u32 kOtherHitOption = 2;

// The ring's parameters are built in code. The part pools add up to 2 * 3000 + 11 * 1000 = 17000,
// which is less than the ring's own 30000 life. Fields not assigned here keep what
// value-initialisation gives them.
cCharParamData ringRecord() {
    cCharParamData record{};
    record.mLifeMax = 30000;
    record.mEnergyMax = 0;
    for (u32 part = 0; part < uOmEvRing::kPartNum; ++part)
        record.mPartsLife[part] = part < uOmEvRing::kCoreNum ? 3000 : 1000;
    return record;
}

// These are the effect ids that the ring requests directly. They go into the set's effect list, so
// an id newly requested in this class belongs here as well.
const u32 kOmEvRingEffects[] = {
    uOmEvRing::kCoreEffect[0],      uOmEvRing::kCoreEffect[1],   uOmEvRing::kSegmentEffect,
    uOmEvRing::kSegmentBreakEffect, uOmEvRing::kCoreBreakEffect, kCoreBreakEffects[0][0],
    kCoreBreakEffects[0][1],        kCoreBreakEffects[1][0],     kCoreBreakEffects[1][1]};

// The set serves both forms of the ring. Its six slots are two triples of model, push-apart and
// hit, 0-2 for the core rings and 3-5 for the weapon ring, and `bindResources` depends on that
// spacing of three. `create` must come first, and the chain ends at the first step that fails.
bool omEvRingRequestOwnSet() {
    cResMan& set = uOmEvRing::sResMan;
    const auto list = packEffectIds(kOmEvRingEffects);
    return set.create(6) && set.setSe("OM\\OM_8313\\OM_8313", 0) && set.setSe("OM\\OM_8315\\OM_8315", 1) &&
           set.setOther(0, &rModel::sClassRecord, "model\\om\\om8313\\om8313") &&
           set.setOther(1, &rObjAdj::sClassRecord, "collision\\om\\om8313\\om8313") &&
           set.setOther(2, &rHit::sClassRecord, "collision\\om\\om8313\\om8313") &&
           set.setOther(3, &rModel::sClassRecord, "model\\om\\om8315\\om8315") &&
           set.setOther(4, &rObjAdj::sClassRecord, "collision\\om\\om8315\\om8315") &&
           set.setOther(5, &rHit::sClassRecord, "collision\\om\\om8315\\om8315") &&
           set.setEffectList(list.data(), list.size());
}

rSoundRequest* omEvRingBank(u32 slot) { return uOmEvRing::sResMan.getSound(slot); }

// A joint the model lacks is not looked up; the caller then gets a default-constructed vector.
ZeVector3 omEvRingJointPos(const uOmEvRing& ring, u32 joint) {
    ZeVector3 at;
    if (ring.hasJoint(joint))
        ring.getJointWorldPos(at, joint);
    return at;
}

}  // namespace

uOmEvRing::uOmEvRing() {
    mpResMan = &sResMan;
    // The pointer is aimed at the ring's own block before `applyCharParam` runs, and the
    // destruction level is read from that block only afterwards, so these lines must keep their
    // order.
    mpCharParam = &mRingParam;
    const cCharParamData record = ringRecord();
    applyCharParam(&record);
    mDestructionLevel = mRingParam.mDestructionLevel;
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 = (mUCharFlag1 | Flag1AreaOverForceOff) & ~Flag1Alive;
    mKind = 0;
}

uOmEvRing::~uOmEvRing() {
    // A ring that ends while it hums or turns takes its loop with it.
    sVelderSound* sound = sVelderSound::spInstance;
    // No flag records the hum, so its stop is sent for either form, while the turning loop is
    // stopped only if `mIsRotSe` says it plays. Both banks come out of `sResMan`, so this has to
    // precede `releaseHeldSet`.
    if (rSoundRequest* bank = omEvRingBank(0); sound && bank)
        sound->stopSe(bank, kHumSound, this);
    if (rSoundRequest* bank = omEvRingBank(1); sound && bank && mIsRotSe)
        sound->stopSe(bank, kRotSound, this);
    releaseHeldSet(sResMan);
    // `mRingParam` is destroyed before the base class destructors run, so they must not find a
    // pointer to it.
    mpCharParam = nullptr;
}

void uOmEvRing::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    beginMemberPages(list, "uOmEvRing", "uOmEvRing Param");
    list.add(P("mIsMove", P::TypeBool, 0, this, &mIsMove));
    list.add(P("mIsWepShotReq", P::TypeBool, 0, this, &mIsWepShotReq));
    list.add(P("mIsCore", P::TypeBool, 0, this, mIsCore, kCoreNum));
    list.add(P("mRotY", P::TypeF32, 0, this, &mRotY));
    list.add(P("mShootInterval", P::TypeF32, 0, this, &mShootInterval));
    list.add(P("mWepRingStopTimer", P::TypeF32, 0, this, &mWepRingStopTimer));
    list.add(P("mIsRotSe", P::TypeBool, 0, this, &mIsRotSe));
    endMemberPages(list, &sResMan);
}

bool uOmEvRing::requestResources() {
    return omEvRingRequestOwnSet() && uOmRgParts3d::requestResources() && uOmRgParts3e::requestResources() &&
           uShellEffect00::requestResources(kShellType) && uShellEffect12::requestResources(0);
}

void uOmEvRing::releaseResources() {
    sResMan.release();
    uOmRgParts3d::releaseResources();
    uOmRgParts3e::releaseResources();
    uShellEffect00::releaseResources(kShellType);
    uShellEffect12::releaseResources(0);
}

bool uOmEvRing::bindResources() {
    if (mKind > kWeaponRing)
        return false;
    // The weapon ring takes slots 3, 4 and 5, a core ring 0, 1 and 2. Both sound slots are applied
    // whichever kind it is.
    const u32 first = mKind == kWeaponRing ? 3 : 0;
    return requestHeldSet(sResMan, omEvRingRequestOwnSet) && sResMan.applySound(this, 0) &&
           sResMan.applySound(this, 1) && sResMan.applyOtherModel(this, first) &&
           sResMan.applyOtherObjAdj(this, first + 1) && sResMan.applyOtherHit(this, first + 2);
}

// A core ring starts its core and segment effects and its hum, and sizes the hit spheres of its two cores
// and its segments; either kind then hides the parts it does not show.
void uOmEvRing::initRoutine() {
    uOm::initRoutine();
    // User word 0 is capped and written back, so a stored 12 reads as 8 from here on.
    if (getUserWork(0) > kUserWordMax)
        setUserWork(0, kUserWordMax);
    mRno0 = RoutineUpdate;
    setJumpRno4();
    if (mKind != kWeaponRing) {
        if (sVelderEffect* effects = sVelderEffect::getInstance()) {
            for (u32 core = 0; core < kCoreNum; ++core)
                effects->requestEffectKind5(kCoreEffect[core], nullptr, nullptr, this, 0, kCoreSynchro[core],
                                            0, kEffectLine, -1);
        }
        // The bits go up as the effects start; `update` raises them again each frame for the cores
        // that still stand.
        mSynchroFlag |= kCoreSynchro[0] | kCoreSynchro[1];
        startSegmentEffects();
        if (sVelderSound* sound = sVelderSound::spInstance) {
            sound->playSeAt(omEvRingBank(0), kHumSound, this, getPos(), this, 0);
            sound->setSeParam14(omEvRingBank(0), kHumSound, this, 0.0f, 0);
        }
        // Node n belongs to part n - 1, so nodes 1 and 2 get the core radius of 450 and nodes 3 to
        // 13 the segment radius of 300.
        for (u32 n = 1; n <= kPartNum; ++n) {
            if (cHitTree::Node* node = mHit.getNode(n)) {
                node->mRadius = n <= kCoreNum ? kCoreRadius : kSegmentRadius;
                node->mRadiusTimeNow = 0;
            }
        }
    }
    setupPartsDisplay();
}

void uOmEvRing::startSegmentEffects() {
    sVelderEffect* effects = sVelderEffect::getInstance();
    for (u32 part = kFirstSegment; part < kPartNum; ++part) {
        if (isPartsBreak(part))
            continue;
        // Parts 2 to 12 map to bits 0 to 10, part 12 giving 0x400. The cores use 0x800 and 0x1000,
        // so the two groups do not overlap; a twelfth segment would collide with core 0.
        const u32 bit = 1u << (part - kFirstSegment);
        if (effects)
            effects->requestEffectKind5(kSegmentEffect, nullptr, nullptr, this, part + 1, bit, 0, kEffectLine,
                                        -1);
        mSynchroFlag |= bit;
    }
}

// Both bounds are inclusive: a core ring hides the twelve parts 10 to 21, the weapon ring the
// eight parts 13 to 20.
void uOmEvRing::setupPartsDisplay() {
    const u32 first = mKind == kWeaponRing ? 13 : 10;
    const u32 last = mKind == kWeaponRing ? 20 : 21;
    for (u32 part = first; part <= last; ++part)
        uModel::setPartsDisp(part, false);
}

// Each frame while the ring moves, a pending shot request fires every loaded gun of the weapon ring (which
// then stops turning for a while) or, at most every `kShootInterval`, a core ring's shots outward from its
// intact segments; then the ring turns. A core ring then sets the
// synchro bits of its cores and segments still intact.
void uOmEvRing::update() {
    // In demo mode the timers hold and a shot request stays pending. With only `mIsMove` off the
    // same is true, but the synchro bits below are still refreshed.
    if (mDemoMode)
        return;
    if (mIsMove) {
        const f32 step = frameStep();
        // The timer may end slightly below zero, and `fireShells` adds to it instead of setting
        // it, so the overshoot is kept: firing at -0.5 leaves 29.5 and the average rate stays
        // right.
        if (mShootInterval > 0.0f)
            mShootInterval -= step;
        if (mWepRingStopTimer > 0.0f)
            mWepRingStopTimer -= step;
        if (mIsWepShotReq) {
            if (mKind == kWeaponRing) {
                for (u32 slot = 0; slot < kWeaponNum; ++slot) {
                    const uCharacter* weapon = mpWp[slot];
                    // The group test stands first, so the reload timer is read only from an entry
                    // that passed as a weapon.
                    if (isOfClassGroup(weapon, GroupWeapon) && weapon->getReloadTimer() <= 0.0f)
                        fireWeapon(slot);
                }
                // The stop is added once per request, not once per gun, and it accumulates: a
                // request with 40 frames left makes it 130.
                mWepRingStopTimer += kWeaponStopFrames;
            } else if (canShoot()) {
                fireShells();
            }
            // The request is used up even when `canShoot` refused it, so one made during the
            // interval is dropped rather than queued.
            mIsWepShotReq = false;
        }
        // The turn comes after the shots, so this frame's new angle does not affect them.
        turn(step);
    }
    if (mKind == kWeaponRing)
        return;
    for (u32 core = 0; core < kCoreNum; ++core) {
        // A broken core is forced to false each frame, even if the property is switched back on.
        // An intact core whose flag was turned off gets no synchro bit.
        if (isPartsBreak(core))
            mIsCore[core] = false;
        if (mIsCore[core])
            mSynchroFlag |= kCoreSynchro[core];
    }
    for (u32 part = kFirstSegment; part < kPartNum; ++part) {
        if (!isPartsBreak(part))
            mSynchroFlag |= 1u << (part - kFirstSegment);
    }
}

// The core rings turn at 1.2 and 0.8 degrees a frame; the weapon ring turns the other way at one degree a
// frame while it is not stopped, its turning sound following.
void uOmEvRing::turn(f32 step) {
    sVelderSound* sound = sVelderSound::spInstance;
    switch (mKind) {
    case 0:
    case 1:
        // One correction of 360 is enough because a frame's step is far smaller than a full turn:
        // from 0.5 with a step of 1 and kind 0 the angle goes to -0.7 and then to 359.3.
        mRotY -= (mKind == 0 ? 1.2f : 0.8f) * step;
        if (mRotY < 0.0f)
            mRotY += 360.0f;
        break;
    case kWeaponRing:
        if (mWepRingStopTimer <= 0.0f) {
            mRotY += step;
            if (mRotY >= 360.0f)
                mRotY -= 360.0f;
            // `mIsRotSe` lets the loop start only on the change from stopped to turning, and the
            // branch below ends it only on the change back. Without the flag the sound would be
            // requested anew every frame.
            if (!mIsRotSe) {
                mIsRotSe = true;
                if (sound) {
                    sound->playSeAt(omEvRingBank(1), kRotSound, this, getPos(), this, 0);
                    sound->setSeParam14(omEvRingBank(1), kRotSound, this, 0.0f, 0);
                }
            }
        } else if (mIsRotSe) {
            mIsRotSe = false;
            if (sound) {
                sound->stopSe(omEvRingBank(1), kRotSound, this);
                sound->playSeAt(omEvRingBank(1), kRotStopSound, this, getPos(), this, 0);
            }
        }
        break;
    default:
        break;
    }
    // The heading is given as a point 100 units away in the horizontal plane: 0 degrees lies along
    // +Z and 90 degrees along +X.
    const f32 angle = mRotY * kDegree;
    turnTowardRaw(getPos() + ZeVector3(std::sin(angle), 0.0f, std::cos(angle)) * 100.0f, kOmEvRingTurnAtOnce,
                  0);
}

bool uOmEvRing::canShoot() const { return mKind <= 1 && mShootInterval <= 0.0f; }

void uOmEvRing::fireShells() {
    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* player = local ? local->getChar() : nullptr;
    // A disabled player counts as none, and without a player no segment holds back its shot.
    if (player && !player->isEnable())
        player = nullptr;
    const ZeVector3 centre = omEvRingJointPos(*this, 0);
    for (u32 joint = kFirstSegment + 1; joint <= kLastFiringJoint; ++joint) {
        if (isPartsBreak(joint - 1))
            continue;
        const ZeVector3 start = omEvRingJointPos(*this, joint);
        // The target lies outward from the ring's position through the segment: a joint 400 units
        // out along +X aims at a point 15400 out. The angle test below measures from joint 0
        // instead.
        const ZeVector3 target = start + normalize(start - getPos()) * kShotReach;
        if (player) {
            // The angle between the player's aim and the segment's line, in 4096ths of a turn; a segment
            // within `kFacingPlayer` of the aim holds its shot.
            const ZeVector3 aim = normalize(player->mShootTargetPos - player->getPos());
            const ZeVector3 line = normalize(target - centre);
            // Rounding can push the dot product of two unit vectors just past 1, where `acos`
            // gives NaN, so it is clamped first.
            const f32 cosine = std::fmax(-1.0f, std::fmin(1.0f, dot(aim, line)));
            // A segment 60 degrees from the aim gives 682 and holds its shot, one at 120 degrees
            // gives 1365 and fires. Since `acos` ends at pi, the value does not exceed about 2048
            // and the mask leaves it unchanged.
            if ((u32(std::acos(cosine) * kOmEvRingAngleUnits) & 0xFFF) <= kFacingPlayer)
                continue;
        }
        void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect00));
        // A failed allocation costs only this segment's shot; the loop goes on with the next one.
        if (!memory)
            continue;
        auto* shot = new (memory) uShellEffect00(start, target, this, this, kShellType);
        shot->mControlStatus = mControlStatus;
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kShellLine, shot);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeAt(omEvRingBank(0), kOmEvRingShotSound, this, start, this, 0);
    }
    // The interval is charged once per call, even if every segment was broken or held its shot.
    mShootInterval += kShootInterval;
}

// Slot s is aimed from joint s + 1. The ring creates no shot itself: it raises bit 0 of the gun's
// `mShotReq` and gives it a target. A slot past the end is treated like an empty one.
void uOmEvRing::fireWeapon(u32 slot) {
    uCharacter* weapon = slot < kWeaponNum ? mpWp[slot] : nullptr;
    if (!weapon)
        return;
    weapon->mShotReq |= 1;
    weapon->saveKeySeed();
    const ZeVector3 at = omEvRingJointPos(*this, slot + 1);
    weapon->mTargetPos = at + normalize(at - getPos()) * kShotReach;
}

bool uOmEvRing::giveWeapon(bool second, uCharacter* character) {
    if (!character || mKind != kWeaponRing)
        return false;
    for (u32 slot = 0; slot < kWeaponNum; ++slot) {
        uCharacter* weapon = mpWp[slot];
        if (!weapon || weapon->getBeamGunKind() != (second ? BeamGunFixed : BeamGunSpread))
            continue;
        // The slot is emptied before the gun changes hands, so `update` and `fireWeapon` no longer
        // reach it. Each call hands over one gun at most; a further call finds the next match.
        mpWp[slot] = nullptr;
        weapon->setParent(character, 0);
        weapon->setOwnerLink(character);
        character->equipWeapon(weapon, second ? 5 : 4);
        return true;
    }
    return false;
}

// The hit node is switched off even if the joint is missing; only the pieces need its matrix.
// `count` must fit in a byte because each piece receives its index as `u8`.
void uOmEvRing::breakPart(u32 node, u8 partType, u32 count) {
    if (cHitTree::Node* hit = mHit.getNode(node))
        hit->mEntry = false;
    if (const ZeMatrix* matrix = hasJoint(node) ? getWorldMatrix(s32(node)) : nullptr) {
        for (u32 k = 0; k < count; ++k)
            uOmRgParts::spawn(partType, u8(k), kPieceSize, *matrix);
    }
}

bool uOmEvRing::damagePartHook(u32 node, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    if (mKind == kWeaponRing || node < 1 || node > kPartNum)
        return false;
    const u32 part = node - 1;
    // The broken test comes first, so a part takes no more damage once broken and its break
    // sequence runs once. Damage is passed negated, 200 as -200, and a true result is treated as
    // the part still standing.
    if (isPartsBreak(part) || damagePart(part, -damage))
        return false;
    sVelderEffect* effects = sVelderEffect::getInstance();
    sVelderSound* sound = sVelderSound::spInstance;
    if (part < kCoreNum) {
        breakPart(node, kCorePieces, kCorePieceNum);
        if (effects) {
            effects->requestEffect(kCoreBreakEffect, nullptr, nullptr, this, 0, node, 0, kEffectLine);
            for (u32 id : kCoreBreakEffects[part])
                effects->requestEffect(id, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
        }
        if (sound) {
            // The first core to break silences the hum for good, even with the other core intact,
            // since only `initRoutine` starts it.
            sound->stopSe(omEvRingBank(0), kHumSound, this);
            for (s32 number : kCoreBreakSounds)
                sound->playSeAt(omEvRingBank(0), number, this, getPos(), this, 0);
        }
        uModel::setPartsDisp(kCorePartHidden[part], false);
        if (mIsPlayerHit)
            addScore(kCoreScore);
    } else {
        breakPart(node, kSegmentPieces, kSegmentPieceNum);
        if (effects)
            effects->requestEffect(kSegmentBreakEffect, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
        if (sound)
            sound->playSeAt(omEvRingBank(0), kSegmentBreakSound, this, omEvRingJointPos(*this, node), this,
                            0);
        // Segment models are two numbers apart: node 3 hides part 40 and node 13 hides part 60.
        uModel::setPartsDisp(2 * node + 34, false);
        if (mIsPlayerHit)
            addScore(kSegmentScore);
    }
    return false;
}

void uOmEvRing::onHit(cHitTree::Node* node) {
    const s32 index = mHit.indexOf(node);
    // This fallback stays for the weapon ring, for node 0 and for an index outside 1 to 13,
    // including a negative one.
    u32 option = kOtherHitOption;
    if (mKind != kWeaponRing) {
        if (index >= 1 && index <= s32(kCoreNum)) {
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeAt(omEvRingBank(0), kOmEvRingHitSound, this, getPos(), this, 0);
            option = kCoreHitOption;
        } else if (index > s32(kCoreNum) && index <= s32(kPartNum)) {
            option = kSegmentHitOption;
        }
    }
    spawnAttackHitEffect(node, option, nullptr);
}

void uOmEvRing::onDie() {
    uCharacter::onDie();
    kill();
}
