/*
 * Loads a rock pile's model, collision, dust effect and rock sounds into a set shared by the
 * class, then runs the pile through shaking and destruction. User word 1 picks the destruction
 * level and life at initialisation, and each update hands the current mode to the shake step or to
 * the release. The release turns a table of offsets by the pile's rotation and spawns a separate
 * uOm862e object at each resulting place before the pile ends itself.
 */
#include "uOm8612.h"

#include "GameShared.h"
#include "OmShared.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "uOm862e.h"

ZE_CLASS_DEFINE_EX(uOm8612, uOm86XX, Unit, 0x06861200, 0)
cResMan uOm8612::sResMan;

const uOm8612::Release uOm8612::kRelease[kRockNum] = {
    {-393, 273, 15, 45, 0, 145},   {497, 255, 30, 0, 120, 50},  {45, 284, -10, 0, 0, 75},
    {0, 653, -30, -36, 0, 5},      {401, 663, 10, -36, 62, 5},  {-400, 648, 20, 6, 120, 25},
    {226, 1033, -15, 26, 190, 55}, {-246, 1043, 0, 6, 20, 285},
};

namespace {

constexpr uOmInitParam kOm8612Param = {1000, 0, 3, 0x3770, 5, 5};
constexpr u32 kOm8612DustEffect = 192;
constexpr u32 kOm8612MaterialTable = 5;
constexpr u32 kOnlySpecial = 0x80000000;
constexpr u32 kWeakened = 0x17FFF;
constexpr s16 kWeakenedLife = 100;
constexpr u32 kTimerShift = 8;

}  // namespace

// The set-up a factory of the family gives its members; the pile sets nothing else.
uOm8612::uOm8612() {
    mpResMan = &sResMan;
    mScrAdj.setup(10.0f, 10.0f, ZeVector3(0.0f, 0.0f, -25.0f), kScrAdjAttribute, 1);
}

uOm8612::~uOm8612() { releaseHeldSet(sResMan); }

bool uOm8612::requestResources() {
    const u8 effects[4] = {u8(kOm8612DustEffect), 0, 0, 0};
    return sResMan.create(1) && sResMan.setModel("model\\om\\om8612\\om8612") &&
           sResMan.setObjAdj("collision\\om\\om8612\\om8612") &&
           sResMan.setHit("collision\\om\\om8612\\om8612") &&
           sResMan.setEffectList(effects, sizeof(effects)) && sResMan.setOtherSe(0, "MT\\MT_ROCK\\MT_ROCK");
}

bool uOm8612::bindResources() {
    return holdAndApply(sResMan, requestResources, false) &&
           sResMan.registerOtherSe(0, this, kOm8612MaterialTable);
}

void uOm8612::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOm8612Param);
    // These overrides follow setInitParam so that they have the last word: 1 keeps the table's
    // values, such as the life of 1000, while 2 or more gives the weakened level and a life of
    // 100.
    if (mUserWork[1] == 0) {
        mDestructionLevel = kOnlySpecial;
    } else if (mUserWork[1] != 1) {
        mDestructionLevel = kWeakened;
        mLife = kWeakenedLife;
    }
}

void uOm8612::update() {
    applyActionRequest();
    if (mRno1 == 3)
        shakeStep();
    else if (mRno1 == ModeDie)
        release();
    updateQuake();
}

void uOm8612::shakeStep() {
    reactionStep([&] { OmShared::guardedShake(*this, 3.0f); });
}

// Once: the dust, the pile hidden, and the eight falling rocks spawned at their places about the pile,
// each with a later fall timer than the one before; then the pile ends.
void uOm8612::release() {
    // update comes here on each frame of ModeDie; mRno2 becomes 1 at the end, so a later call
    // cannot spawn a second set of rocks.
    if (mRno2 != 0)
        return;
    if (sVelderEffect* effects = sVelderEffect::getInstance()) {
        const ZeVector3 at = getPos();
        const ZeVector3 up(0.0f, 1.0f, 0.0f);
        effects->requestEffect(kOm8612DustEffect, &at, &up, this, 0, 0, 0, kEffectLine);
    }
    setTrans(false);
    const ZeMatrix turn = quatToMatrix(getQuat());
    const u32 id = uOm862e::sClassRecord.getId();
    for (u32 k = 0; k < kRockNum; ++k) {
        const Release& r = kRelease[k];
        cObjSetRecord record = OmShared::controlledRecord(id);
        record.mControlStatus = 5;
        const ZeVector3 at = getPos() + transformVector(ZeVector3(r.mX, r.mY, r.mZ), turn);
        OmShared::placeRecord(record, at, ZeVector3(r.mRotX, r.mRotY, r.mRotZ));
        // The timer index sits above the low eight bits: k = 3 gives 0x48000300. With k at most 7
        // it never reaches the fixed high bits.
        record.mParam[2] = kRockWork | k << kTimerShift;
        uCharacter* unit = nullptr;
        spawnFromSetRecord(record, &unit);
    }
    mStatus |= StatusDeathAction;
    end();
    mRno2 = 1;
}
