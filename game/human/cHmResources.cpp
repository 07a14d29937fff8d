/*
 * Carries the human model classes through their resource life and holds their parameter records. A
 * class's constructor calls construct, its static request goes to request, its binding to bind and
 * its destructor to release, with a cHmFiles table saying which files apply. Request and bind run
 * the same file step, so a class can be loaded ahead or by its first object. What an object holds
 * is noted in mIsClassHeld, which release reads. The remaining helpers set the foot values, the
 * hit angle and the aim layers.
 */
#include "cHmResources.h"

#include "cPlayer.h"
#include "cResMan.h"
#include "rTexture.h"
#include "sNetRuleMediator.h"
#include "uHuman.h"

#include <cmath>

namespace {

/// The columns that differ between the records; the others are the same in all of them.
struct RecordColumns {
    // The record rows further down fill these members by position, so adding, removing or swapping
    // one shifts the numbers after it in every row. In record G, 700 lands in mLife, 0 in mEnergy
    // and 70 in mWeight.
    s32 mLife, mEnergy;
    s16 mWeight, mShrinkMax, mShrinkRecover, mBlownMax, mBlownRecover;
    s32 mPartLife;
    s16 mSpirit, mEnergyDec, mEnergyTimer, mEnergyColdDec, mEnergyColdTimer;
    s16 mLifeDec, mLifeTimer, mLifeColdDec, mLifeColdTimer;
    s32 mNear, mMiddle, mFar, mView;
    u16 mViewAngle;
    s32 mDetection;
    s16 mLost;
    s32 mDieEnergy;
    s16 mFear, mFearLimit;
    s32 mTerritory, mHearing;
    u16 mDefeatScore, mCriticalScore, mPartScore;
};

// A human's character record from its table row, with the values every human shares filled in.
constexpr cCharParamData makeHmResourcesRecord(const RecordColumns& c) {
    // The empty braces give a defined start to the fields that have no line below, such as the
    // later entries of mPartsLife.
    cCharParamData r{};
    r.mLifeMax = c.mLife;
    r.mEnergyMax = c.mEnergy;
    r.mWeight = c.mWeight;
    r.mAnchorReaction = 1;
    r.mDestructionLevel = 0x17FFF;
    r.mShrinkPointMax = c.mShrinkMax;
    r.mShrinkPointRecover = c.mShrinkRecover;
    r.mBlownPointMax = c.mBlownMax;
    r.mBlownPointRecover = c.mBlownRecover;
    r.mPartsLife[0] = c.mPartLife;
    r.mSpirit = c.mSpirit;
    r.mEnergyNmlDec = c.mEnergyDec;
    r.mEnergyNmlDecTimerMax = c.mEnergyTimer;
    r.mEnergyColdDec = c.mEnergyColdDec;
    r.mEnergyColdDecTimerMax = c.mEnergyColdTimer;
    r.mLifeNmlDec = c.mLifeDec;
    r.mLifeNmlDecTimerMax = c.mLifeTimer;
    r.mLifeColdDec = c.mLifeColdDec;
    r.mLifeColdDecTimerMax = c.mLifeColdTimer;
    r.mAttackRange[0] = c.mNear;
    r.mAttackRange[1] = c.mMiddle;
    r.mAttackRange[2] = c.mFar;
    r.mViewRange = c.mView;
    r.mViewAngle = c.mViewAngle;
    r.mDetectionRange = c.mDetection;
    r.mLostTimeLimit = c.mLost;
    r.mDieEnergyValue = c.mDieEnergy;
    r.mFearValue = c.mFear;
    r.mFearLimit = c.mFearLimit;
    r.mTerritory = c.mTerritory;
    r.mHearingRange = c.mHearing;
    r.mPatrolArea = 3000;
    r.mCoreRatio[0] = r.mCoreRatio[1] = r.mCoreRatio[2] = 100;
    r.mDefeatScore = c.mDefeatScore;
    r.mSecondScore = c.mCriticalScore;
    r.mPartsBreakScore[0] = c.mPartScore;
    return r;
}

// The set's effect list from up to 16 effect ids, each as four bytes, low byte first.
bool setHmResourcesEffects(cResMan& set, const u32* ids, u32 count) {
    // No ids counts as success and leaves the set untouched, so a class without effects can pass a
    // null list.
    if (!count)
        return true;
    constexpr u32 kMaxEffects = 16;
    u8 list[kMaxEffects * 4];
    // A longer list fails the whole request instead of being cut short, since it would run past
    // the 64 bytes of the buffer.
    if (count > kMaxEffects)
        return false;
    for (u32 i = 0; i < count; ++i) {
        // Shifting gives the same byte order on any machine: 0x05000004 becomes 04 00 00 05, and
        // five ids make a list of 20 bytes.
        for (u32 byte = 0; byte < 4; ++byte)
            list[i * 4 + byte] = u8(ids[i] >> (byte * 8));
    }
    return set.setEffectList(list, count * 4);
}

}  // namespace

// clang-format off
const cCharParamData cHmResources::kRecordA = makeHmResourcesRecord({1000, 9999, 70, 750, 5, 500, 5, 200, 20, 1, 10, 1, 10,
    3, 6, 3, 6, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0, 0});
const cCharParamData cHmResources::kRecordB = makeHmResourcesRecord({800, 1000, 50, 400, 1, 400, 1, 200, 0, 1, 60, 1, 30,
    2, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 150, 300, 300});
// Row B with a weight of 60 instead of 50.
const cCharParamData cHmResources::kRecordC = makeHmResourcesRecord({800, 1000, 60, 400, 1, 400, 1, 200, 0, 1, 60, 1, 30,
    2, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 150, 300, 300});
const cCharParamData cHmResources::kRecordD = makeHmResourcesRecord({1000, 1000, 70, 400, 1, 400, 1, 200, 0, 1, 60, 1, 30,
    2, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 150, 300, 300});
const cCharParamData cHmResources::kRecordE04 = makeHmResourcesRecord({9999, 9999, 70, 300, 1, 500, 1, 200, 0, 0, 60, 0, 30,
    2, 1, 4, 1, 500, 2000, 4000, 5000, 4095, 5000, 150, 1000, 60, 300, 50000, 5000, 150, 300, 300});
// Row E04 with a die energy of 0 instead of 1000 and scores of 100, 150 and 0.
const cCharParamData cHmResources::kRecordE41 = makeHmResourcesRecord({9999, 9999, 70, 300, 1, 500, 1, 200, 0, 0, 60, 0, 30,
    2, 1, 4, 1, 500, 2000, 4000, 5000, 4095, 5000, 150, 0, 60, 300, 50000, 5000, 100, 150, 0});
const cCharParamData cHmResources::kRecordF = makeHmResourcesRecord({1000, 1000, 70, 500, 1, 500, 1, 200, 0, 1, 60, 1, 30,
    2, 1, 4, 1, 500, 2000, 4000, 5000, 1536, 800, 150, 1000, 60, 300, 20000, 5000, 150, 300, 300});
const cCharParamData cHmResources::kRecordG = makeHmResourcesRecord({700, 0, 70, 650, 5, 240, 1, 200, 0, 1, 60, 1, 30,
    2, 1, 4, 1, 1000, 2500, 5000, 6000, 1792, 1000, 450, 100, 60, 300, 20000, 5000, 100, 150, 0});
const cCharParamData cHmResources::kRecordH = makeHmResourcesRecord({950, 0, 80, 650, 5, 240, 1, 200, 0, 1, 60, 1, 30,
    2, 1, 4, 1, 1000, 2500, 5000, 7000, 1536, 1200, 900, 100, 60, 300, 20000, 5000, 200, 250, 0});
const cCharParamData cHmResources::kRecordI = makeHmResourcesRecord({500, 0, 70, 650, 5, 250, 1, 200, 0, 1, 60, 1, 30,
    2, 1, 4, 1, 1000, 2500, 5000, 6000, 1792, 1000, 450, 75, 60, 300, 20000, 5000, 50, 100, 0});
// Both life decreases are 0 in this row, in the normal and the cold columns alike.
const cCharParamData cHmResources::kRecordJ = makeHmResourcesRecord({1000, 9999, 70, 650, 1, 500, 1, 400, 0, 1, 30, 1, 30,
    0, 10000, 0, 10000, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 100, 150, 0});
// clang-format on

void cHmResources::construct(uHuman& human, const cCharParamData& record, const u8* joints,
                             EnergyRule energy) {
    human.mScrAdj.setup(kScrAdjRadius, kScrAdjHeight, ZeVector3(), kScrAdjAttribute, kScrAdjType);
    human.applyCharParam(&record);
    // Only the pointer is kept, so the joint table has to outlive the human.
    human.mpWepJointTable = joints;
    // The energy rule comes after applyCharParam so that its value is the one that stays. With
    // record A a fixed start is 1000 out of 9999; with record B it is 1000 out of 1000, a full
    // gauge.
    switch (energy) {
    case EnergyFixed:
        human.mEnergy = 1000.0f;
        break;
    case EnergyRecord:
        human.mUCharFlag0 |= kFlag0NoEnergy;
        break;
    case EnergyOnline: {
        const s32 slot = cPlayer::findNoByChar(&human);
        const sNetRuleMediator* rule = sNetRuleMediator::spInstance;
        // The slot test comes first because a negative slot must not reach the unsigned cast. A
        // human in no player slot, or a missing mediator, gets 2000.
        human.mEnergy = slot >= 0 && rule && rule->isFoxTeamPlayer(u32(slot)) ? 3000.0f : 2000.0f;
        break;
    }
    }
}

namespace {

/// The class's own files, stopping at the first failure.
bool requestClassFiles(cResMan& set, const cHmFiles& files) {
    // The other slots are made before anything is put in them, so mOtherNum has to cover the
    // textures, the voices and the foot slot.
    if (!set.create(files.mOtherNum))
        return false;
    for (u32 i = 0; i < files.mTextureNum; ++i) {
        if (!set.setOther(i, &rTexture::sClassRecord, files.mppTextures[i]))
            return false;
    }
    // Voices count from slot 0 just as the textures do, so one table should not fill both.
    for (u32 i = 0; i < files.mVoiceNum; ++i) {
        if (!set.setOtherSe(i, files.mppVoices[i]))
            return false;
    }
    if (files.mpFootBank && !set.setOtherSe(files.mFootSlot, files.mpFootBank))
        return false;
    if (!set.setModel(files.mpModel))
        return false;
    // The index picks the table entry, while the slot in the set comes from mMotionSlot; a null
    // path skips its entry.
    for (u32 i = 0; i < 2; ++i) {
        if (files.mpMotion[i] && !set.setMotion(files.mpMotion[i], files.mMotionSlot[i]))
            return false;
    }
    if (!set.setObjAdj(files.mpObjAdj) || !set.setHit(files.mpHit) ||
        (files.mIsCloth && !set.setCloth(files.mpModel)) ||
        (files.mpClassBank && !set.setSe(files.mpClassBank, cHmResources::kSoundSlotClass)) ||
        !set.setSe(cHmResources::kCommonBank, cHmResources::kSoundSlotCommon))
        return false;
    return setHmResourcesEffects(set, files.mpEffects, files.mEffectNum);
}

}  // namespace

bool cHmResources::request(cResMan& set, const cHmFiles& files) {
    return requestClassFiles(set, files) && uHuman::loadSharedResources();
}

bool cHmResources::bind(cResMan& set, uHuman& human, const cHmFiles& files, cResource** textures) {
    // Read before the request, because afterwards a set that was empty could not be told from one
    // already in use.
    const bool fresh = set.getItem() == nullptr;
    if (!requestClassFiles(set, files)) {
        // A missing file fails every object of the class alike, so a new set's loads are this request's.
        if (fresh)
            set.release();
        return false;
    }
    // Set as soon as the class files are requested, so that if a later step fails the destructor
    // still gives this load back.
    human.mIsClassHeld = true;
    if (!human.requestHeldSharedResources())
        return false;
    if (!set.applyModel(&human))
        return false;
    for (u32 i = 0; i < 2; ++i) {
        if (files.mpMotion[i] && !set.applyMotion(&human, files.mMotionSlot[i]))
            return false;
    }
    if (!set.applyObjAdj(&human) || !set.applyHit(&human) || (files.mIsCloth && !set.applyCloth(&human)) ||
        (files.mpClassBank && !set.applySound(&human, kSoundSlotClass)) ||
        !set.applySound(&human, kSoundSlotCommon))
        return false;
    // With no textures the loop does not run, and the caller may pass null for the array.
    for (u32 i = 0; i < files.mTextureNum; ++i)
        set.getOtherTexture(i, &textures[i]);
    if (files.mpFootBank)
        set.registerOtherSe1(files.mFootSlot, &human, files.mFootTable);
    // The qualified name avoids the virtual call, which would enter the model class's own
    // bindResources, come back here and never end.
    return human.uHuman::bindResources();
}

void cHmResources::release(cResMan& set, uHuman& human) {
    if (human.mMomentFlag & uHuman::kMomentSetReleased)
        return;
    // An object whose class request failed holds no load, and releasing one here would take it
    // from another object of the class.
    if (human.mIsClassHeld)
        set.release();
    human.mIsClassHeld = false;
    human.releaseSharedResourcesOnce();
}

void cHmResources::setFootAdjust(uHuman& human, f32 heel) {
    // These three values are common to all callers; only the heel height is theirs to choose.
    human.mWaistAdjustFactor = 100.0f;
    human.mWaistAdjustCurve = ZeEaseCurve{0.33333f, 0.66666f};
    human.mWaistAdjustSpeed = 2.0f;
    human.mHeelHeight = heel;
}

s32 cHmResources::getSignedHitAngle(const uHuman& human) {
    // Adding half a turn before the mask and taking it off after moves the range to -2048 to 2047.
    // An angle of 3072 gives 5120, masked to 1024, and so -1024; 2048 becomes -2048. The unsigned
    // cast keeps the mask well defined for negative sums.
    return s32(u32(human.getHitAngle() + 2048) & 0xFFF) - 2048;
}

// While standing, walking or running with a shot asked for and a weapon held, the upper body aims at the
// shot target: the front or back aim on layer 2, the side turn on layer 3 weighted by the target's angle.
// Otherwise the aim layers stop.
void cHmResources::updateAimLayers(uHuman& human, const u16 (&stand)[5], const u16 (&run)[5]) {
    constexpr f32 kBlend = 5.0f;
    constexpr f32 kHalfPi = 1.57079633f;
    // The action is the high byte of mActNo. Above 2 the function leaves the aim layers as they
    // are and does not stop them.
    const u8 action = u8(human.mActNo >> 8);
    if (action > 2)
        return;
    const u16* set = action == 2 ? run : stand;
    if (!human.mShotReq || !human.mpWp[0]) {
        for (u32 layer = 2; layer < uHuman::kLayerNum; ++layer) {
            // A layer that is already empty is skipped, so the stop is not started again on each
            // call.
            if (human.getMotion(layer).mMotionNo != uModel::kNoMotion)
                human.startMotionOnLayer(layer, s32(uModel::kNoMotion), kBlend, 0.0f, human.mBaseMotSpd, 0);
        }
        return;
    }
    const ZeVector3 to = human.mShootTargetPos - human.getPos();
    // With x before z the angle is measured about Y from the +z axis.
    const f32 a = human.getAngleYDiff(std::atan2(to.x, to.z));
    const f32 size = std::fabs(a);
    const bool front = size < kHalfPi;
    // The side turn weighs most at a right angle: 0 straight ahead, 0.5 at 45 degrees, 1 at 90,
    // 0.5 again at 135 and 0 straight behind. This relies on a difference within half a turn
    // either way.
    const f32 weight = front ? size / kHalfPi : 1.0f - (size - kHalfPi) / kHalfPi;
    // The side is added to entry 1 or 3 of the set, so each pair must be two consecutive motion
    // numbers; entries 2 and 4 are not read. For an angle of -2.0 the side is 0, the base is entry
    // 3, the turn entry 1 and the weight about 0.73.
    const u16 side = a >= 0.0f ? 1 : 0;
    const u16 base = front ? set[0] : u16(set[3] + side);
    const u16 turn = u16(set[1] + side);
    // Started only on a change, or the motion would begin anew on each call.
    if (human.getMotion(2).mMotionNo != base)
        human.startMotionOnLayer(2, base, kBlend, 0.0f, human.mBaseMotSpd, 0);
    if (human.getMotion(3).mMotionNo != turn)
        human.startMotionOnLayer(3, turn, kBlend, 0.0f, human.mBaseMotSpd, 0);
    // Written on every call, so the weight follows a moving target while the motions play on.
    human.getMotion(2).mBlend = 1.0f;
    human.getMotion(3).mBlend = weight;
}
