/*
 * Flies an accelerating shot that can pierce certain characters and then replaces itself with a
 * separate blast unit. The hit callbacks and the range test do not end the shell themselves: they
 * set mIsExplosionReq or mIsPassReq, and the next update acts on it. mRno2 runs from 0 (launch)
 * through 1 (flight) to 2 (blast made, end on the next update). The type picks the parameter row,
 * the life and the static resource set, so mShellType has to stay a valid index for the shell's
 * whole life.
 */
#include "uShellModelB2.h"

#include "GameShared.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "cShellResSets.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uVelderEffectEdit.h"

#include <algorithm>
#include <new>

ZE_CLASS_DEFINE(uShellModelB2, uShellModel, Unit)

namespace {

constexpr u8 kShB2Id = 0xB2;
constexpr u8 kShB2WaterMaterial = 19;
constexpr u8 kShB2WaterBurst = 2;
constexpr u8 kBallType = 6;
const u32 kShB2Effects[] = {0x040000F0, 0x040000F1, 0x03000039, 0x0400015B,
                            0x0400015C, 0x03000046, 0x04000126, 0x04000125};
cResMan sShB2Sets[uShellModelB2::kTypeNum];

// Pairs the flying shot with the blast that follows it; both get the same level. The flight code
// here reads no timer, because a shot ends by distance, contact or lost life.
constexpr uShellModelB2::ParamRow shB2Row(s32 point, s16 shrink, s16 blown, s16 muteki, u64 attribute,
                                          u32 level, f32 radius, f32 speed, f32 accel, s32 bPoint,
                                          s16 bShrink, s16 bBlown, s16 bMuteki, u64 bAttribute, f32 bRadius) {
    uShellModelB2::ParamRow r{};
    r.mShot.mParam = {point, shrink, blown, 5, 5, 10.0f, muteki, 0, 0, attribute, level, 0.0f};
    r.mShot.mMoveTimer = 90.0f;
    r.mShot.mHitRadius = radius;
    r.mShot.mSpeed = speed;
    r.mShot.mAcceleration = accel;
    r.mBlast.mParam = {bPoint, bShrink, bBlown, 3, 5, 10.0f, bMuteki, 0, 0, bAttribute, level, 0.0f};
    r.mBlast.mMoveTimer = 5.0f;
    r.mBlast.mHitRadius = bRadius;
    return r;
}

bool isRg03Family(const uCharacter& owner) {
    return owner.mGroup == uCharacter::GroupMech &&
           (owner.mId == 0x03 || owner.mId == 0x13 || owner.mId == 0x33 || owner.mId == 0x53);
}

}  // namespace

const uShellModelB2::ParamRow uShellModelB2::kParamTable[kTypeNum] = {
    shB2Row(2400, 3000, 3500, 20, 0x44000000002ull, 32, 20, 1000, 4, 1200, 3000, 2500, 20, 0x23, 250),
    shB2Row(2200, 3000, 3500, 20, 0x80004000000002ull, 32, 20, 1000, 4, 700, 3000, 2500, 20,
            0x80000000000023ull, 250),
    shB2Row(1800, 3000, 3500, 20, 0x4000000002ull, 32, 20, 250, 15, 600, 3000, 2500, 20, 0x23, 250),
    shB2Row(500, 1000, 1500, 20, 0x4000000002ull, 32, 20, 150, 10, 100, 1000, 1500, 20, 0x23, 250),
    shB2Row(1500, 3000, 2500, 20, 0x4000000002ull, 32, 20, 150, 10, 100, 1000, 1500, 0, 0x23, 250),
    shB2Row(1200, 3000, 3500, 0, 0x4000000002ull, 32, 20, 250, 15, 400, 3000, 2500, 20, 0x23, 250),
    shB2Row(1500, 3000, 3500, 20, 0x4000000002ull, 4, 30, 1000, 0, 700, 3000, 2500, 20, 0x23, 150),
};

// Life is the budget for piercing, spent in pierce. The last type has none, so the first character
// it could pierce stops it.
const s32 uShellModelB2::kLifeTable[kTypeNum] = {1600, 1600, 1600, 1600, 1600, 1600, 0};

uShellModelB2::uShellModelB2() : uShellModelB2(ZeVector3(), ZeVector3(), nullptr, nullptr, 0) {}

uShellModelB2::uShellModelB2(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 type) {
    // setup indexes the tables without a check of its own, so the type has to be brought into
    // range first.
    if (type >= kTypeNum)
        type = 0;
    mpResMan = &sShB2Sets[type];
    setUnitCode(kShB2Id, type);
    if (!setup(start, target, owner, group, type))
        kill();
}

// Both steps pick the set by mShellType, which is valid even after a failed setup because setup
// assigns it before its only failing return.
uShellModelB2::~uShellModelB2() {
    stopFlightSe();
    releaseOnce(mIsResRequested, [&] { releaseResources(mShellType); });
}

bool uShellModelB2::requestResources(u8 type) {
    if (type >= kTypeNum)
        return false;
    cResMan& set = sShB2Sets[type];
    // Slot 0 holds the flight sound, which differs by type, and slot 3 the common bank that
    // playHitSe uses for every type but 4.
    const char* flight = type == 4   ? "SH\\SH_B217\\SH_B217"
                         : type == 5 ? "SH\\SH_B233\\SH_B233"
                                     : "SH\\SH_B250\\SH_B250";
    return set.create(0) && set.setModel("model\\sh\\sh17\\sh17") && set.setSe(flight, 0) &&
           set.setEffectList(reinterpret_cast<const u8*>(kShB2Effects), u32(sizeof(kShB2Effects))) &&
           set.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 3);
}

void uShellModelB2::releaseResources(u8 type) {
    if (type < kTypeNum)
        sShB2Sets[type].release();
}

// Aims at `target`; the shell leaves at a quarter of its speed and flies as far as the owner's shot range
// (20000 without one).
bool uShellModelB2::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                          u8 type) {
    const ParamRow& r = kParamTable[type];
    mStartPos = start;
    mUCharFlag1 &= ~Flag1Alive;
    mShellType = type;
    mJump.mRno = cJump::PhaseOff;
    setAttackParam(&r.mShot.mParam);
    setLife(f32(kLifeTable[type]));
    const ZeVector3 tail = rootTail(owner, start);
    mpHitParent = owner;
    const bool online = sNetwork::isOnlinePlay();
    // The first capsule reaches from the tail point to the start, so it also covers the stretch
    // behind the launch point.
    if (!initAttackCapsule(tail, start, r.mShot.mHitRadius, group, 1, !online))
        return false;
    setPos(start);
    mNextPos = mPrevPos = start;
    mDir = normalisedOrSelf(target - start);
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    // The quarter speed lasts for one step only. Type 0 moves 250, then 1008, then 1012 with a
    // step of 1, because update adds 4 to mAccelTotal before it sets each new speed. That gain is
    // added per call and is not scaled by the step, though the distance is.
    mSpeed = r.mShot.mSpeed * 0.25f;
    mAccelTotal = r.mShot.mAcceleration;
    mSoundLevel = r.mShot.mSoundLevel;
    mMoveLen = 0.0f;
    mRange = 20000.0f;
    // A negative range from such a character keeps the default 20000 and does not go on to the
    // weapon branch. Any other owner is tried as a weapon.
    if (const auto* character = zeCast<uCharacter>(owner); character && isRg03Family(*character)) {
        if (const f32 range = character->getShotRange(); range >= 0.0f)
            mRange = range;
    } else if (const auto* weapon = asClassGroup(owner, GroupWeapon)) {
        mRange = weapon->getShotRange();
    }
    mIsPassReq = mIsExplosionReq = 0;
    mRno2 = 0;
    mRno3 = 0;
    return true;
}

bool uShellModelB2::bindResources() {
    // Held also when the request fails part way: the destructor releases it.
    mIsResRequested = true;
    return requestResources(mShellType) && sShB2Sets[mShellType].applyModel(this) &&
           sShB2Sets[mShellType].applySound(this, 0) && sShB2Sets[mShellType].applySound(this, 3);
}

void uShellModelB2::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    mRno2 = 0;
}

void uShellModelB2::stopFlightSe() {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopSe(sShB2Sets[mShellType].getSound(0), 0, this);
}

void uShellModelB2::playHitSe(const ZeVector3& pos) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound)
        return;
    if (mShellType == 4)
        sound->playSeAt(sShB2Sets[mShellType].getSound(0), 1, this, pos, this, 1);
    else
        sound->playSeAt(sShB2Sets[mShellType].getSound(3), 26, this, pos, this, 1);
}

// Each frame: the flight sound at the launch, then a straight step that speeds up each frame, until a
// blast is called for; the frame after the blast ends the shell.
void uShellModelB2::update() {
    if (mRno2 == 0) {
        if (sVelderSound* sound = sVelderSound::spInstance) {
            sound->playSeJoint(sShB2Sets[mShellType].getSound(0), 0, this, this, -1, this, 1);
            sound->setSeParam14(sShB2Sets[mShellType].getSound(0), 0, this, 10.0f, 0);
        }
        mRno2 = 1;
    }
    if (mRno2 == 2) {
        switchOffHits();
        endShell();
        return;
    }
    if (mRno2 != 1)
        return;
    const ParamRow& r = kParamTable[mShellType];
    // The ball type keeps the blast point its contact gave it.
    if (mShellType != kBallType)
        mBombPos = getPos();
    // For types other than the ball, the contact point stored by the callbacks has just been
    // replaced by the shell's own position, which is the near end of the last step.
    if (mIsExplosionReq) {
        setTrans(false);
        stopFlightSe();
        setAttackParam(&r.mBlast.mParam);
        // When no memory is given the blast is skipped, but the shell still goes on to its end.
        // The row handed over lies in the static table, so it outlives this shell.
        if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3))) {
            auto* blast = new (memory)
                uShellEffectA3(mBombPos, mBombPos, mpHitParent, this, &r.mBlast,
                               mShellType == kBallType ? 18 : 16, 0, 1, uShellEffectA3::kOwnRadius);
            blast->mControlStatus = mControlStatus;
            if (sUnit* units = sUnit::spInstance)
                units->addUnit(kMoveLine, blast);
            blast->mNetUniqueId = mNetUniqueId + 1;
        }
        requestPadVibAt(1, 30000, 20000, 8, mBombPos, 0, 500.0f);
        mRno2 = 2;
        return;
    }
    // After piercing a character the next step starts from the point where it struck it.
    const ZeVector3 from = mIsPassReq ? mPassPos : mNextPos;
    // The shell is placed at the start of the step while the capsule reaches on to its end, so
    // contacts are found ahead of the model.
    moveTo(from);
    const ZeVector3 to = from + mDir * (mSpeed * sVelderMain::getStepDelta());
    mPrevPos = from;
    mNextPos = to;
    mIsPassReq = 0;
    aimAttack(from, to, normalisedOrSelf(mDir));
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    mAccelTotal += r.mShot.mAcceleration;
    mSynchroFlag |= 1;
    mSpeed = r.mShot.mSpeed + mAccelTotal;
}

// Adds up the real distance moved and calls for the blast at the range. Type 0 with range 20000
// and a step of 1 has covered 19006 after 19 steps and 20086 after 20, so the 21st update asks for
// the blast and the 22nd makes it. The ball type bursts at the position before this move.
void uShellModelB2::moveTo(const ZeVector3& pos) {
    mMoveLen += length(pos - getPos());
    if (mMoveLen >= mRange) {
        mIsExplosionReq = 1;
        mBombPos = getPos();
        playImpact(getPos(), ZeVector3());
    }
    setPos(pos);
}

// Piercing a character costs the shell as much life as the character has at most, and its power drops by
// the character's life left, to no less than 100.
bool uShellModelB2::pierce(uCharacter& character) {
    // A life of 1600 against characters with a maximum of 600 falls to 1000, then 400, and the
    // third one stops the shell. For the power, a Point of 500 against 450 life left would be 50
    // and is held at 100.
    addLife(-character.mLifeMax);
    if (mLife <= 0.0f)
        return true;
    if (cHitTree::Node* attack = mHit.getNode(0); attack && attack->mpAtckParam) {
        s32& point = attack->mpAtckParam->mParam.Point;
        point = std::max(point - s32(character.mLife), 100);
    }
    return false;
}

void uShellModelB2::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    (void)attack;
    (void)damage;
    (void)victim;
}

void uShellModelB2::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)material;
    if (mRno2 > 1)
        return;
    const ZeVector3 dir = mShellType == 0 ? kUp : normalisedOrSelf(ZeVector3(reversed.x, 0.0f, reversed.z));
    // Only a character can be pierced: a missing unit or any other kind stops the shell.
    auto* character = zeCast<uCharacter>(unit);
    // The order matters: pierce spends life and power, so it may run only for a character that has
    // the attribute. When it reports the life used up, the shell bursts here like any other.
    if (character && (character->getCharAttr() & kPierceAttr) && !pierce(*character)) {
        mIsPassReq = 1;
        mPassPos = pos;
    } else {
        mIsExplosionReq = 1;
        mBombPos = pos;
        playImpact(pos, dir);
    }
    // On a contact only the part of the step up to the contact point is tested for water;
    // onNoContact tests the whole step.
    splashCheck(pos, mPrevPos);
}

// A stage hit in flight calls for the blast (the ball type's 80 off the surface) with the floor or wall
// effect; on water only a burst of spray shows.
void uShellModelB2::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    if (mRno2 > 1)
        return;
    stopFlightSe();
    // No blast is requested on water, so the shell flies on through the surface.
    if (material == kShB2WaterMaterial) {
        addBurst(pos, kUp, kShB2WaterBurst);
    } else {
        mIsExplosionReq = 1;
        // A floor hit at height 0 with an upward normal puts the ball type's blast at height 80;
        // the callback's point is used unchanged otherwise.
        mBombPos = mShellType == kBallType ? pos + normal * 80.0f : pos;
        if (attr & 1)
            playStageImpact(pos, ZeVector3(), material, true);
        else
            playStageImpact(pos, normal, material, false);
    }
    splashCheck(pos, mPrevPos);
}

void uShellModelB2::onNoContact() { splashCheck(mNextPos, mPrevPos); }

// The splash and sounds where from-to crosses the water surface.
void uShellModelB2::splashCheck(const ZeVector3& from, const ZeVector3& to) {
    const cGameAreas* area = cGameAreas::getInstance();
    ZeVector3 surface;
    if (!area || !area->hasWater() || !area->getWaterCrossing(surface, from, to))
        return;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(mShellType == kBallType ? 0x04000126 : 0x04000128, 9, &surface, nullptr,
                                   nullptr, 0, 0, 0, kEffectLine);
    // One sound is placed 10 above the surface and the other 10 below it.
    uShellModel::playAt(kShellWaterBank, 21, this, surface + kUp * 10.0f, this);
    uShellModel::playAt(kShellWaterBank, 32, this, surface - kUp * 10.0f, this);
}

void uShellModelB2::splashAtSurface(bool flat) {
    const cGameAreas* area = cGameAreas::getInstance();
    ZeVector3 surface;
    // Searches from 10000 above the shell down to it, which finds the surface over a shell that is
    // under water. A shell deeper than that gets no splash.
    if (!area || !area->getWaterCrossing(surface, getPos() + ZeVector3(0.0f, 10000.0f, 0.0f), getPos()))
        return;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(0x04000125, 9, &surface, nullptr, nullptr, 0, 0, 0, kEffectLine);
    uShellModel::playAt(kShellWaterBank, 21, this, surface + kUp * 10.0f, this);
    if (flat)
        uShellModel::playAt(kShellWaterBank, 32, this, surface - kUp * 10.0f, nullptr);
}

// The impact flash and sound at a unit, with a bubble burst and surface splash under water.
void uShellModelB2::playImpact(const ZeVector3& pos, const ZeVector3& dir) {
    stopFlightSe();
    sVelderEffect* effect = sVelderEffect::getInstance();
    const u32 line = getMoveLine() + 1;
    if (isUnderWater(pos)) {
        if (effect)
            effect->requestEffectKind3(0x03000046, &pos, &dir, nullptr, 0, 0, 0, line);
        uShellModel::playAt(kShellWaterBank, 25, this, getPos(), this);
        splashAtSurface(false);
    } else if (effect) {
        effect->requestEffectKind3(mShellType == kBallType ? 0x0300004F : 0x03000039, &pos, &dir, nullptr, 0,
                                   0, 0, line);
    }
    // Plays in water and in air alike, on top of the underwater sound.
    playHitSe(pos);
}

// The impact flash and sound at the stage, by material; `flat` is a floor hit.
void uShellModelB2::playStageImpact(const ZeVector3& pos, const ZeVector3& dir, u8 material, bool flat) {
    stopFlightSe();
    sVelderEffect* effect = sVelderEffect::getInstance();
    const u32 line = flat ? kEffectLine : getMoveLine() + 1;
    if (isUnderWater(pos)) {
        // The ball type is decided first and ignores `flat`; for the others a floor hit takes
        // 0x0400015B and a wall hit 0x0400015C.
        const u32 id = mShellType == kBallType ? 0x04000125 : flat ? 0x0400015B : 0x0400015C;
        if (effect)
            effect->requestEffectKind4(id, 33, &pos, &dir, nullptr, 0, 0, 0, line);
        uShellModel::playAt(kShellWaterBank, 25, this, getPos(), this);
        splashAtSurface(flat);
    } else if (effect) {
        effect->requestEffectKind4(mShellType == kBallType ? 0x0400017C : 0x040000F1, material, &pos, &dir,
                                   nullptr, 0, 0, 0, line);
    }
    playHitSe(pos);
}
