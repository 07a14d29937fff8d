/*
 * Requests a mech's resources from a table of file names, binds them to the mech and supplies
 * helpers for its sound, records, motions and pilot. Loading goes class set, extra sets, common
 * set; the bind variants all run bindResources first and then fetch further slots from the same
 * set. A null name in the table skips both the request and the matching apply. The engine sound
 * keeps its level and handle between frames, and playing or stopping it uses the pointers stored
 * at binding.
 */
#include "RigantModel.h"

#include "GameShared.h"
#include "sVelderMain.h"

#include "ZeProperty.h"
#include "cCharParam.h"
#include "cGameAreas.h"
#include "rHavokConstraintLayout.h"
#include "rSoundRequest.h"
#include "rSoundWed.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "uShellEffect.h"
#include "uShellModel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

void RigantEngineSe::bindSlots(const cResMan& set, u32 wed, u32 rrd, u32 request) {
    cResource* other = nullptr;
    set.getOtherTo(wed, &other);
    mpWed = zeCast<rSoundWed>(other);
    set.getOtherTo(rrd, &other);
    mpRrd = zeCast<rSoundRrd>(other);
    set.getOtherTo(request, &other);
    mpRequest = zeCast<rSoundRequest>(other);
}

// Stops at the first failure, leaving the later slots unrequested. The order envelope, curve, bank
// must match what bindSlots reads: with `first` 1 they land in slots 1, 2 and 3, where bind looks
// for them.
bool RigantEngineSe::requestSlots(cResMan& set, u32 first, const char* envelope, const char* curve,
                                  const char* bank) {
    return set.setOtherSoundWed(first, envelope) && set.setOtherSoundRrd(first + 1, curve) &&
           set.setOtherSe(first + 2, bank);
}

void RigantEngineSe::stop(const uRigant& mech) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopSeHandle(mpRequest, &mech, mHandle);
}

void RigantEngineSe::feed(uRigant& mech, s32 joint, f32 volume) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playLayeredSe(mpWed, mpRrd, mpRequest, mLevel, &mHandle, &mech, joint, 0, volume);
}

bool RigantEngineSe::update(uRigant& mech, s32 joint, bool scaled) {
    constexpr s32 kIdle = 400;
    constexpr s32 kTop = 1000;
    constexpr s32 kClamp = 1023;
    constexpr f32 kRise = 5.0f;
    constexpr f32 kFall = 24.0f;
    constexpr f32 kVolume = 1.1f;
    // The level drops to 0, not to idle. After boarding from 0, an idle frame jumps straight to
    // 400, while a moving one climbs 5, 10, 15 and so on.
    if (!(mech.mStatus & uRigant::kStatusPiloted)) {
        mLevel = 0;
        stop(mech);
        return false;
    }
    // The scaled step is cut to a whole number: at a frame step of 0.5 the rise is s32(2.5), so 2
    // a frame.
    const f32 step = scaled ? frameStep() : 1.0f;
    const u8 category = mech.mActionCategory;
    if (category == 2 || category == 3 || category == 9) {
        // The test keeps a level already above 1000 from being pulled down by the min. Unscaled,
        // 400 to 1000 takes 120 frames, and the way back by 24 takes 25.
        if (mLevel < kTop)
            mLevel = std::min(kTop, mLevel + s32(kRise * step));
    } else {
        mLevel = std::max(kIdle, mLevel - s32(kFall * step));
    }
    // These two limits matter only for a level that came in out of range: 1100 becomes 1023 and a
    // negative one 400.
    if (mLevel > kClamp)
        mLevel = kClamp;
    if (mLevel < 0)
        mLevel = kIdle;
    // The level advances for every ridden mech; only the sound is limited to the player's own, and
    // the result is true either way.
    if (mech.mControlStatus == uCharacter::ControlPlayer)
        feed(mech, joint, kVolume);
    return true;
}

namespace rigant_model {

bool isProjectile(const cUnit* unit) { return zeCast<uShellEffect>(unit) || zeCast<uShellModel>(unit); }

void launch(uShellModel* shell, u8 control) {
    shell->setControlStatus(control);
    if (control != 0)
        shell->mStatus |= uRigant::kStatusShellOwned;
    else
        shell->mStatus &= ~uRigant::kStatusShellOwned;
    // The owned bit is already settled when the shell joins the line. With no unit manager the
    // shell is marked but added nowhere.
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(kShellLine, shell);
}

namespace {

/// The class set's part of the chain.
bool requestClassSet(cResMan& set, const RigantModelFiles& files) {
    // The further slots are counted here, before anything fills them, so mOtherNum has to cover
    // the highest one used: an engine sound reaches slot 3 and needs at least 4.
    if (!set.create(files.mOtherNum))
        return false;
    if (files.mpArchive && !set.setArchive(files.mpArchive))
        return false;
    if (files.mpModel && !set.setModel(files.mpModel))
        return false;
    if (files.mpMotion && !set.setMotion(files.mpMotion, 0))
        return false;
    if (files.mpObjAdj && !set.setObjAdj(files.mpObjAdj))
        return false;
    if (files.mpHit && !set.setHit(files.mpHit))
        return false;
    for (u32 slot = 0; slot < 3; ++slot) {
        if (files.mpSound[slot] && !set.setSe(files.mpSound[slot], slot))
            return false;
    }
    // Unlike slots 0 to 2, this slot is filled for every model, which is why bindResources can
    // apply it without a test.
    if (!set.setSe(files.mpCommonSound ? files.mpCommonSound : uRigant::kCommonBank,
                   uRigant::kCommonSoundSlot))
        return false;
    if (files.mpConstraint && !set.setOther(0, &rHavokConstraintLayout::sClassRecord, files.mpConstraint))
        return false;
    // The envelope name alone decides for all three, so a table that names it must name the curve
    // and bank as well.
    if (files.mpEngineWed &&
        !RigantEngineSe::requestSlots(set, 1, files.mpEngineWed, files.mpEngineRrd, files.mpEngineSe))
        return false;
    // Slots 0 to 3 may be taken by now, so the model's own function must use others unless the
    // table leaves the constraint or engine names null.
    if (files.mpRequestOthers && !files.mpRequestOthers(set))
        return false;
    return !files.mpEffects || set.setEffectList(files.mpEffects, files.mEffectSize);
}

}  // namespace

bool requestResources(cResMan& set, const RigantModelFiles& files) {
    return requestClassSet(set, files) && (!files.mpRequestExtra || files.mpRequestExtra()) &&
           uRigant::requestCommonResources();
}

// Run once as the mech binds: the class set and the model's extra sets, each requested under a load mark so
// a failed request gives back only what it loaded (a set counts as held once complete), then the common
// resources; the model, motion, contacts, hits and sounds are applied last. False at the first failure.
bool bindResources(uRigant& mech, cResMan& set, const RigantModelFiles& files) {
    const cResLoadMark beforeClassSet;
    if (!requestClassSet(set, files)) {
        beforeClassSet.restore();
        return false;
    }
    mech.mHeldSets |= uRigant::kHeldClassSet;
    if (files.mpRequestExtra) {
        const cResLoadMark beforeExtra;
        // A failure here still leaves kHeldClassSet on the mech, since the second mark covers the
        // extra sets only.
        if (!files.mpRequestExtra()) {
            beforeExtra.restore();
            return false;
        }
        mech.mHeldSets |= uRigant::kHeldExtraSets;
    }
    if (!mech.requestHeldCommonResources())
        return false;
    // The null tests repeat those of the request, so a slot that was never filled is not applied.
    // A failed apply leaves the held bits set.
    if (files.mpModel && !set.applyModel(&mech))
        return false;
    if (files.mpMotion && !set.applyMotion(&mech, 0))
        return false;
    if (files.mpObjAdj && !set.applyObjAdj(&mech))
        return false;
    if (files.mpHit && !set.applyHit(&mech))
        return false;
    for (u32 slot = 0; slot < 3; ++slot) {
        if (files.mpSound[slot] && !set.applySound(&mech, slot))
            return false;
    }
    return set.applySound(&mech, uRigant::kCommonSoundSlot);
}

bool bindWithLayout(uRigant& mech, cResMan& set, const RigantModelFiles& files, u32 layoutSlot) {
    if (!bindResources(mech, set, files))
        return false;
    cResource* layout = nullptr;
    set.getOtherHavokConstraintLayout(layoutSlot, &layout);
    // The layout does not decide the result: if the slot holds another kind of resource, the
    // pointer is null and the bind still succeeds.
    mech.mpRagdollLayout = zeCast<rHavokConstraintLayout>(layout);
    return true;
}

bool bindWithEngine(uRigant& mech, cResMan& set, const RigantModelFiles& files, RigantEngineSe& engine) {
    if (!bindWithLayout(mech, set, files))
        return false;
    if (files.mpEngineWed)
        engine.bind(set);
    return true;
}

bool bindWithEngineSlots(uRigant& mech, cResMan& set, const RigantModelFiles& files, RigantEngineSe& engine,
                         u32 first) {
    if (!bindResources(mech, set, files))
        return false;
    // Fetches the slots without asking whether `files` names an engine. With `first` 4 it reads 4,
    // 5 and 6, so the model's mpRequestOthers must have filled those.
    engine.bindSlots(set, first, first + 1, first + 2);
    return true;
}

bool bindWithWeaponSe(uRigant& mech, cResMan& set, const RigantModelFiles& files, rSoundRequest*& weaponSe) {
    if (!bindResources(mech, set, files))
        return false;
    cResource* other = nullptr;
    // Slot 0 is also where mpConstraint goes, so a model bound this way leaves that name null and
    // fills the slot through mpRequestOthers.
    set.getOtherTo(0, &other);
    weaponSe = zeCast<rSoundRequest>(other);
    return true;
}

void moveTimed(uRigant& mech, f32 time, bool run) {
    if (mech.mRno3 == 0)
        mech.mFTimer0 = time;
    if (run)
        mech.actRun();
    else
        mech.actWalk();
    // The countdown starts in the frame that sets the timer. With a time of 3 and a step of 1 it
    // leaves 2, 1 and 0, so the third call already unlocks. The bit is written after the action
    // and so overrides what the action left there.
    mech.mFTimer0 -= frameStep();
    if (mech.mFTimer0 > 0.0f)
        mech.mStatus |= uRigant::kStatusLocked;
    else
        mech.mStatus &= ~uRigant::kStatusLocked;
}

void beginPages(uRigant& mech, ZePropertyList& list, const char* page, const char* paramPage) {
    using P = ZeProperty;
    list.addPage(&mech, page);
    // Both pages stay open, this one nested in the first, so every call needs a matching endPages.
    list.addPage(&mech, paramPage, P::FlagNoWrite);
}

void endPages(uRigant& mech, ZePropertyList& list, cResMan& set) {
    using P = ZeProperty;
    list.addPageEnd(&mech);
    list.add(P("mResMan", P::TypeClass, 0, &mech, &set));
    list.addPageEnd(&mech);
}

void plainPages(uRigant& mech, ZePropertyList& list, const char* page, const char* paramPage, cResMan& set) {
    beginPages(mech, list, page, paramPage);
    endPages(mech, list, set);
}

cCharParamData groundRecord(const RigantRecordRow& row) {
    // Value-initialised, so fields not assigned below hold their defaults and not leftover memory.
    cCharParamData record{};
    record.mLifeMax = row.mLifeMax;
    record.mEnergyMax = 9999;
    record.mWeight = row.mWeight;
    record.mAnchorReaction = 2;
    record.mDestructionLevel = 0x08013E74;
    record.mShrinkPointMax = row.mShrinkPointMax;
    record.mShrinkPointRecover = 5;
    record.mBlownPointMax = row.mBlownPointMax;
    record.mBlownPointRecover = 5;
    std::copy(std::begin(row.mPartsLife), std::end(row.mPartsLife), record.mPartsLife);
    record.mSpirit = row.mSpirit;
    record.mEnergyNmlDec = record.mEnergyColdDec = 1;
    record.mEnergyNmlDecTimerMax = row.mEnergyNmlDecTimerMax;
    record.mEnergyColdDecTimerMax = row.mEnergyColdDecTimerMax;
    std::copy(std::begin(row.mAttackRange), std::end(row.mAttackRange), record.mAttackRange);
    record.mViewRange = row.mViewRange;
    record.mViewAngle = 1024;
    record.mDetectionRange = row.mDetectionRange;
    record.mLostTimeLimit = 300;
    record.mDieEnergyValue = 500;
    record.mFearLimit = 400;
    record.mTerritory = 50000;
    record.mHearingRange = 5000;
    record.mPatrolArea = 3000;
    record.mCoreRatio[0] = record.mCoreRatio[1] = record.mCoreRatio[2] = 50;
    record.mDefeatScore = row.mDefeatScore;
    record.mSecondScore = row.mSecondScore;
    return record;
}

cCharParamData bossRecord(const RigantRecordRow& row) {
    // The ground record comes first because it writes the same fields; the row has no members for
    // these five, so a boss cannot vary them there.
    cCharParamData record = groundRecord(row);
    record.mViewAngle = 2048;
    record.mLostTimeLimit = 600;
    record.mDieEnergyValue = 0;
    record.mHearingRange = 8000;
    record.mPatrolArea = 5000;
    return record;
}

void linkIntactParts(uRigant& mech, u32 base, std::initializer_list<RigantPartLight> lights) {
    mech.mSynchroFlag |= base;
    for (const RigantPartLight& light : lights) {
        // Bits are only added here. A light goes out when its part breaks only if its bit is
        // cleared elsewhere before this runs.
        if (!mech.mIsPartsBreakEnd[light.mPart])
            mech.mSynchroFlag |= light.mLink;
    }
}

void boardWithEngine(uRigant& mech, RigantEngineSe& engine) {
    if (mech.mRno3 == 0) {
        engine.mHandle.reset();
        engine.mLevel = uRigant::kEngineIdle;
    }
    // The qualified name bypasses virtual dispatch, so a model's own actBoard can call this helper
    // without calling itself.
    mech.uRigant::actBoard();
}

void applyParams(uRigant& mech, const cCharParamData& record) {
    const cGameAreas* areas = cGameAreas::getInstance();
    const bool online = sNetwork::isOnlinePlay();
    if (areas && areas->mGameMode == cGameAreas::GameModeAddictive && !online) {
        cCharParamData copy = record;
        // Doubling works on a copy, so the shared record stays as it was and a second call does
        // not double again: 600 gives 1200 each time. The result must fit an s16, which limits the
        // record's interval to 16383.
        copy.mEnergyNmlDecTimerMax = s16(copy.mEnergyNmlDecTimerMax * 2);
        copy.mEnergyColdDecTimerMax = s16(copy.mEnergyColdDecTimerMax * 2);
        mech.applyCharParam(&copy);
        return;
    }
    mech.applyCharParam(&record);
}

namespace {

void hoverPair(const uRigant& mech, u16 (&wanted)[2]) {
    // Zero counts as positive. A move vector of x -0.3 and z 0.6 gives motions 15 and 13, with
    // blends 0.3 and 0.6 from setMoveBlends.
    wanted[0] = u16(mech.mMoveVec.x < 0.0f ? 15 : 14);
    wanted[1] = u16(mech.mMoveVec.z < 0.0f ? 12 : 13);
}

}  // namespace

void setMoveBlends(uRigant& mech) {
    mech.getMotion(0).mBlend = std::fabs(mech.mMoveVec.x);
    if (mech.getBlendNum() > 1)
        mech.getMotion(1).mBlend = std::fabs(mech.mMoveVec.z);
}

void startHoverPair(uRigant& mech) {
    u16 wanted[2];
    hoverPair(mech, wanted);
    for (u32 layer = 0; layer < 2; ++layer)
        mech.startMotionOnLayer(layer, wanted[layer], 5.0f, 0.0f, mech.mBaseMotSpd, 0);
    setMoveBlends(mech);
}

bool updateHoverPair(uRigant& mech) {
    u16 wanted[2];
    hoverPair(mech, wanted);
    const bool changed = mech.switchLoopPair(wanted, 10.0f, mech.mBaseMotSpd);
    // The blends follow the move vector on every call, even when neither motion is switched.
    setMoveBlends(mech);
    return changed;
}

void syncPilotPoses(uRigant& mech, uCharacter& pilot, u16 idle, u16 (*poseOf)(u16 motion),
                    bool (*keepsPose)(const uCharacter& pilot)) {
    constexpr f32 kBlend = 5.0f;
    constexpr u32 kAttrPlay = 4;
    const f32 speed = mech.mBaseMotSpd;
    const auto playIdle = [&] {
        pilot.setMotion(0, idle, kBlend, 0.0f, speed, 0);
        if (pilot.getBlendNum() > 1)
            pilot.setMotion(1, uModel::kNoMotion, 10.0f, 0.0f, speed, 0);
    };
    // keepsPose may be null and protects only against this idle; the damage poses below ignore it.
    // poseOf is called without a test.
    if (mech.isIdleAction() && pilot.getMotion(0).mMotionNo != idle && !(keepsPose && keepsPose(pilot)))
        playIdle();
    if (!mech.isDamageMode())
        return;
    bool any = false;
    for (u32 layer = 0; layer < 2 && layer < mech.getBlendNum() && layer < pilot.getBlendNum(); ++layer) {
        const u16 pose = poseOf(mech.getMotion(layer).mMotionNo);
        if (pose == 0) {
            pilot.setMotion(layer, uModel::kNoMotion, kBlend, 0.0f, speed, 0);
            continue;
        }
        any = true;
        pilot.setMotion(layer, pose, kBlend, 0.0f, speed, kAttrPlay);
        pilot.getMotion(layer).mBlend = mech.getMotion(layer).mBlend;
    }
    // Runs after the loop because poses of 0 have just stopped the layers. Poses 0 and 7 leave
    // layer 0 stopped and 7 on layer 1; 0 and 0 bring idle back.
    if (!any)
        playIdle();
}

bool isInCone(const uRigant& mech, const ZeVector3& from, const ZeVector3& to, f32 minimumCos) {
    const f32 yaw = mech.getAngle().y;
    const ZeVector3 facing(std::sin(yaw), 0.0f, std::cos(yaw));
    ZeVector3 dir = to - from;
    const f32 l = length(dir);
    if (l >= 1.1920929e-7f)
        dir = dir * (1.0f / l);
    // The facing is flat but `dir` keeps its height, so a target above or below scores lower. At
    // yaw 0 an offset of (0, 3, 4) gives 0.8, which passes a minimum of 0.7 and fails 0.9. Points
    // that coincide give about 0.
    return dot(facing, dir) >= minimumCos;
}

}  // namespace rigant_model
