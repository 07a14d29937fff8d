/*
 * Serves both as a whole rock and as the pieces it breaks into, told apart by user word 1: 0 is
 * the rock, 1 to 11 a fragment. The rock changes parts in modeHandler3 as its life falls and
 * spawns the fragments in modeHandler4. spawnFragment leaves the launch vector in the new object's
 * mSpd; that object's initRoutine turns it into the velocity of a body and goes straight to the
 * die mode, so rock and fragment fade through the same handler.
 */
#include "uOm8638.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"

#include <cstdio>

OM86_MEMBER_DEFINE(8638, uOm86XX)
cResMan uOm8638::sResMan;

// Joint, fragment, part and layout are linked by these tables: joint 11 gives fragment 5, whose
// part is kFragmentPart[4] = 38 and whose layout is slot 4, named 38. kLayoutNames must therefore
// keep the order of kFragmentPart.
const s8 uOm8638::kJointFragment[kBreakJointNum] = {-1, -1, -1, -1, 1, 2,  3, 4, -1, -1, -1,
                                                    5,  -1, -1, 6,  7, -1, 8, 9, 10, 11};
const u8 uOm8638::kFragmentPart[kFragmentNum] = {31, 32, 34, 47, 38, 41, 42, 43, 44, 45, 46};

namespace {

constexpr uOmInitParam kOm8638Param = {600, 0, 3, 0x20000, 5, 5};
constexpr u32 kOm8638MaterialSlot = 11;
constexpr u32 kOm8638MaterialTable = 5;
constexpr u32 kOm8638BreakEffect = 246;
constexpr u32 kOm8638HitEffect = 245;
constexpr u32 kHitEffectSteps = 30;
constexpr f32 kFirstCrack = 0.6f;
constexpr f32 kSecondCrack = 0.3f;
constexpr f32 kOm8638RadToDeg = 57.295776f;
constexpr const char* kLayoutNames[uOm8638::kFragmentNum] = {"31", "32", "34", "47", "38", "41",
                                                             "42", "43", "44", "45", "46"};

/// Parts `from` and `from` + 1 give way to `to` and `to` + 1.
void swapParts(uOm86XX& rock, u32 from, u32 to) {
    rock.uModel::setPartsDisp(from, false);
    rock.uModel::setPartsDisp(from + 1, false);
    rock.uModel::setPartsDisp(to, true);
    rock.uModel::setPartsDisp(to + 1, true);
}

}  // namespace

uOm8638::uOm8638() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm8638::~uOm8638() { releaseHeldSet(sResMan); }

bool uOm8638::requestResources() {
    // The twelve slots are 0 to 10 for the fragment layouts and 11 for the material bank.
    if (!sResMan.create(12) || !sResMan.setModel("model\\om\\om8638\\om8638") ||
        !sResMan.setObjAdj("collision\\om\\om8638\\om8638") ||
        !sResMan.setHit("collision\\om\\om8638\\om8638") || !sResMan.setSe("OM\\OM_8638\\OM_8638", 0))
        return false;
    for (u32 f = 0; f < kFragmentNum; ++f) {
        char path[64];
        std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om8638_%s", kLayoutNames[f]);
        if (!sResMan.setOther(f, &rHavokLinkCollisionLayout::sClassRecord, path))
            return false;
    }
    // Two 32-bit ids, low byte first; both are below 256, so their upper three bytes are zero.
    const u8 effects[8] = {u8(kOm8638BreakEffect), 0, 0, 0, u8(kOm8638HitEffect), 0, 0, 0};
    return sResMan.setOtherSe(kOm8638MaterialSlot, "MT\\MT_ROCK\\MT_ROCK") &&
           sResMan.setEffectList(effects, sizeof(effects));
}

bool uOm8638::bindResources() {
    // Only eleven fragments exist: another number would index past their tables.
    if (mUserWork[1] > kFragmentNum)
        return false;
    if (!holdAndApply(sResMan, requestResources))
        return false;
    return OmShared::bindPieceLayouts(sResMan, mpPieceLayout, 0, kFragmentNum) &&
           sResMan.registerOtherSe(kOm8638MaterialSlot, this, kOm8638MaterialTable);
}

// A fragment object (user word 1 of 1 to 11) shows only its part and starts dead as a body launched with
// the speed its spawner gave it; the whole rock starts without its crack and fragment parts.
void uOm8638::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kOm8638Param);
    for (u32 part = 10; part < kPartNum; ++part)
        uModel::setPartsDisp(part, false);
    const u32 fragment = mUserWork[1];
    if (fragment == 0 || fragment > kFragmentNum)
        return;
    for (u32 part = 0; part < kPartNum; ++part)
        uModel::setPartsDisp(part, part == kFragmentPart[fragment - 1]);
    if (sHavok* havok = sHavok::spInstance) {
        mpHavokBody =
            OmShared::createBody(*havok, *this, mpPieceLayout[fragment - 1], getPos(), getAngle(), 0);
        // mSpd arrives as the offset from the hit to the joint, so a joint 300 units away starts
        // at 0.3. It is cleared afterwards, which keeps the offset from staying behind as the
        // object's own speed.
        havok->setLinearVelocity(mSpd * kLaunchScale, mpHavokBody);
    }
    mSpd = ZeVector3();
    requestAction(ModeDie, 0);
    mStatus |= StatusDeathAction;
    mRno1 = ModeDie;
    setContactsAsleep(true);
}

void uOm8638::update() { OmShared::updateFromBody(*this); }

bool uOm8638::spawnFragment(const ZeVector3& position, const ZeVector3& angles, const ZeVector3& velocity,
                            u32 fragment) const {
    cObjSetRecord record = OmShared::controlledRecord(sClassRecord.getId());
    OmShared::placeRecord(record, position, angles);
    record.mParam[1] = fragment;
    uCharacter* unit = nullptr;
    if (!spawnFromSetRecord(record, &unit) || !unit)
        return false;
    // The vector is stored unscaled, and it has to be in place before the new object's initRoutine
    // reads it.
    unit->mSpd = velocity;
    return true;
}

// The hit effect plays at most once in `kHitEffectSteps` physics steps; below each crack share of the
// life the rock swaps to its next cracked look once.
void uOm8638::modeHandler3() {
    // mTimer1 keeps the low 16 bits of the step count, and the u16 cast undoes the sign: step
    // 40000 is stored as -25536 and reads back as 40000. After an effect at step 100 the next can
    // come at step 131.
    if (const sHavok* havok = sHavok::spInstance;
        havok && havok->getStepCounter() > u32(u16(mTimer1)) + kHitEffectSteps) {
        mTimer1 = s16(havok->getStepCounter());
        const cHit::DmgInfo* hit = mHit.mpDmgInfo;
        if (sVelderEffect* effects = sVelderEffect::getInstance(); effects && hit && hit->Flag)
            effects->requestEffect(kOm8638HitEffect, &hit->DmgPos, &hit->DmgVec, this, 0, 0, 0, kEffectLine);
    }
    reactionStep([&] {
        // The order lets one heavy hit pass both marks: from full life to 20 %, the first test
        // shows part 11 and the second finds it shown and moves on to 21. The part tests also stop
        // a repeat.
        if (mLife < kFirstCrack * mLifeMax && isPartsDisp(1))
            swapParts(*this, 1, 11);
        if (mLife < kSecondCrack * mLifeMax && isPartsDisp(11))
            swapParts(*this, 11, 21);
        // The timer is raised to at least 1; a longer one is kept.
        if (mMutekiTimer < 1.0f)
            mMutekiTimer = 1.0f;
    });
}

// The whole rock spawns its fragment objects at their joints, each launched away from the hit, and keeps
// only its base, which fades; a fragment object only fades.
void uOm8638::modeHandler4() {
    if (mRno2 == 0) {
        requestOwnEffect(kOm8638BreakEffect);
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 0);
        // Fragments reach this handler too, and without this test each of them would spawn eleven
        // more.
        if (mUserWork[1] == 0) {
            const cHit::DmgInfo* hit = mHit.mpDmgInfo;
            const ZeVector3 origin = hit && hit->Flag ? hit->DmgPos : getPos();
            // The set record takes its angles in degrees, so the radians are converted first.
            const ZeVector3 angles = getAngle() * kOm8638RadToDeg;
            for (u32 j = 0; j < kBreakJointNum; ++j) {
                // Joints marked -1 drop out here, before the value is cast to an unsigned fragment
                // number.
                const Joint* joint = kJointFragment[j] > 0 ? getJoint(j) : nullptr;
                if (!joint)
                    continue;
                const ZeVector3 at = joint->mWorldMat.translation();
                spawnFragment(at, angles, at - origin, u32(kJointFragment[j]));
            }
            for (u32 part = 0; part < kPartNum; ++part)
                uModel::setPartsDisp(part, part == kBasePart);
            requestQuake(0);
        }
        mStatus |= StatusDeathAction;
        mFTimer0 = kFadeFrames;
        mRno2 = 1;
        return;
    }
    if (mRno2 != 1)
        return;
    OmShared::breakFade(*this);
}
