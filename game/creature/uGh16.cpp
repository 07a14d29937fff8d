/*
 * Builds the static data and the overrides by which an armoured creature, a second model of it and
 * a player-controlled form differ from uGh00. The constructors run from base to derived, so uGh16
 * installs its tables first and the two classes derived from it then replace what they have of
 * their own. initRoutine() decides once whether the stage is 0x611, and beforeJointUpdate() relies
 * on that flag to hold the body on the ground there. Most other overrides run the uGh00 step and
 * add to it, whereas the death handlers replace it outright. Tints are derived from life ratios
 * and written into a table that lives in the object.
 */
#include "uGh16.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uOmKamaBreakParts.h"
#include "uOmKamaIceBreak.h"
#include "uShellModelB8.h"

#include <array>
#include <iterator>

ZE_CLASS_DEFINE_EX(uGh16, uGh00, Unit, uGh16::kClassId, 0)
ZE_CLASS_DEFINE_EX(uGh96, uGh16, Unit, uGh96::kClassId, 0)
ZE_CLASS_DEFINE_EX(uGhA1, uGh16, Unit, uGhA1::kClassId, 0)

cResMan uGh16::sResMan;
// A second manager is needed because uGh96 loads another model path. Its constructor points
// mpResMan here after uGh16's constructor has pointed it at uGh16::sResMan.
cResMan uGh96::sResMan;
cResMan uGhA1::sResMan;

namespace {

// The ids returned by the header's effect getters and by kGh16BurstIds are listed here too, as are
// 0x117 and 0x118, which onAction7A() requests as 279 and 280. When one of those changes, change
// this list with it.
constexpr u32 kEffectIds16[] = {
    0x000000AE, 0x000000AF, 0x000000B0, 0x0200004D, 0x0200004E, 0x04000099, 0x0400009A, 0x0400009B,
    0x0400009C, 0x0400009D, 0x0400009E, 0x0400009F, 0x040000A0, 0x040000A1, 0x040000A2, 0x040000A3,
    0x040000A4, 0x040000A5, 0x040000A6, 0x040000A7, 0x040000A8, 0x05000082, 0x07000018, 0x07000019,
    0x0700001A, 0x0700001B, 0x0700001C, 0x0700001D, 0x0900000A, 0x0900000B, 0x0900000C, 0x0900000D,
    0x0900000E, 0x0900000F, 0x0800002A, 0x0800002B, 0x0800002C, 0x0800002D, 0x0800002E, 0x0800002F,
    0x08000030, 0x08000031, 0x08000032, 0x08000033, 0x08000034, 0x08000035, 0x0A000012, 0x0A000013,
    0x0A000014, 0x0A000015, 0x0A000016, 0x0A000017, 0x0A000018, 0x0A000019, 0x0A00001A, 0x0A00001B,
    0x0A00001C, 0x0A00001D, 0x00000117, 0x00000118, 0x00000119, 0x00000077, 0x00000034, 0x00000035,
    0x00000036, 0x00000037};
static_assert(sizeof(kEffectIds16) / sizeof(kEffectIds16[0]) == 66, "the armoured form's 66 effect ids");
constexpr auto kEffects16 = packEffectIds(kEffectIds16);

// The armoured list without its 0x77, then the four charge effects.
constexpr auto kEffectIdsA1 = [] {
    // One id leaves and four join: 66 - 1 + 4 = 69 slots.
    std::array<u32, std::size(kEffectIds16) - 1 + 4> ids{};
    u32 n = 0;
    // The size assumes that 0x77 occurs exactly once in the source list. Without it the loops
    // would write past the last slot, which constant evaluation rejects; with two of them the last
    // slot would stay zero and the back() check below would fail.
    for (u32 id : kEffectIds16) {
        if (id != 0x77)
            ids[n++] = id;
    }
    for (u32 id : {0x060000F2u, 0x060000F3u, 0x060000F4u, 0x060000F5u})
        ids[n++] = id;
    return ids;
}();
static_assert(sizeof(kEffectIdsA1) / sizeof(kEffectIdsA1[0]) == 69,
              "the armoured player form's 69 effect ids");
static_assert(kEffectIdsA1.back() == 0x060000F5, "every slot filled");
constexpr auto kEffectsA1 = packEffectIds(kEffectIdsA1);

// Request and release functions are paired by position, and the file records take their single
// count from this table. A type added here needs its release function at the same place in the
// next table.
bool (*const kGh16SpawnRequest[])() = {
    gharl_model::requestSpawnSet<uOm401E>, gharl_model::requestSpawnSet<uOm401F>,
    gharl_model::requestSpawnSet<uOm4016>, gharl_model::requestSpawnSet<uOm4021>,
    gharl_model::requestSpawnSet<uShellModelB8>};
void (*const kGh16SpawnRelease[])() = {&uOm401E::releaseResources, &uOm401F::releaseResources,
                                       &uOm4016::releaseResources, &uOm4021::releaseResources,
                                       &uShellModelB8::releaseResources};

// Two rows, matching the mDamageScaleNum of 2 that the constructor stores beside the pointer.
constexpr uCharacter::DamageScale kGh16DamageScale[] = {{3.0f, 5.0f, 3.0f}, {3.0f, 5.0f, 3.0f}};

constexpr CameraViewParam kCameraViewsA1[uGhA1::kCameraViewNum] = {
    {1100.0f, 1200.0f, 1200.0f, 0.0f, 860.0f},
    {1700.0f, 1800.0f, 1200.0f, 0.0f, 850.0f},
    {1100.0f, 0.0f, 1200.0f, 0.0f, 860.0f},
    {1700.0f, 0.0f, 1200.0f, 0.0f, 850.0f},
};

// The order is not numeric: index 2 gives 0x0800002E and index 4 gives 0x0800002C.
// getBurstEffectId() looks the id up by position, so sorting the table would change which burst
// appears where.
constexpr u32 kGh16BurstIds[8] = {0x0800002A, 0x0800002B, 0x0800002E, 0x08000030,
                                  0x0800002C, 0x0800002D, 0x0800002F, 0x08000031};

// The arm hit nodes the armoured form widens, toward -x and toward +x.
constexpr u32 kWidenedLeft[] = {1, 29, 2};
constexpr u32 kWidenedRight[] = {3, 30, 4};
constexpr f32 kWiden = 20.0f;
constexpr f32 kS611Radius = 550.0f;
// Applied both up and down, so the search line in beforeJointUpdate() is 500 long.
constexpr f32 kSnapRange = 250.0f;
constexpr f32 kGh16FootReach = 120.0f;

// Bit 5 is the value 0x20. The lava actions set it in mSynchroFlag, and the two glow effects are
// requested with the same bit.
constexpr u32 kGh16SynchroLava = 1u << 5;
constexpr u32 kLavaTouchEffect = 0x0400013A;

// False while there is no area manager or the current area is not a game area; the stage number is
// read after both tests have passed.
bool isOnStage611() {
    const cGameAreas* areas = cGameAreas::getInstance();
    return areas && areas->isGameArea() && cMissionStage::getStageNo() == uGh16::kStage611;
}

}  // namespace

const GharlModelFiles uGh16::sFiles = {0,
                                       "model\\gh\\gh16\\gh16",
                                       "motion\\gh\\gh16\\gh16",
                                       "collision\\gh\\gh00\\gh00",
                                       "GH\\GH_1600\\GH_1600",
                                       kEffects16.data(),
                                       u32(kEffects16.size()),
                                       kGh16SpawnRequest,
                                       kGh16SpawnRelease,
                                       u32(std::size(kGh16SpawnRequest))};

// Copies uGh16's record and swaps the model path, so motion, collision, effects and spawned types
// stay shared. The copy needs uGh16::sFiles to be initialised first, which holds because it is
// defined earlier in the same source file.
const GharlModelFiles uGh96::sFiles = [] {
    GharlModelFiles files = uGh16::sFiles;
    files.mpModel = "model\\gh\\gh16\\gh96";
    return files;
}();

// Keeps uGh16's model and spawned types but has its own motion, collision and effect list.
const GharlModelFiles uGhA1::sFiles = {0,
                                       "model\\gh\\gh16\\gh16",
                                       "motion\\gh\\gha1\\gha1",
                                       "collision\\gh\\gha0\\gha0",
                                       "GH\\GH_1600\\GH_A1",
                                       kEffectsA1.data(),
                                       u32(kEffectsA1.size()),
                                       kGh16SpawnRequest,
                                       kGh16SpawnRelease,
                                       u32(std::size(kGh16SpawnRequest))};

// Starts from uGh00's record, so a field not assigned below keeps the value it has there.
const cCharParamData uGh16::sParam = [] {
    cCharParamData r = uGh00::makeParam();
    r.mLifeMax = 18000;
    r.mEnergyMax = 2000;
    r.mDestructionLevel = 13942;
    r.mShrinkPointMax = 10000;
    r.mShrinkPointRecover = 100;
    r.mBlownPointMax = 10000;
    r.mBlownPointRecover = 1000;
    r.mAttackRange[0] = 2000;
    r.mAttackRange[1] = 3000;
    r.mAttackRange[2] = 4000;
    r.mViewRange = 12000;
    r.mDetectionRange = 5000;
    r.mCoreHitEnergyValue = 200;
    r.mDieEnergyValue = 500;
    r.mCoreRatio[0] = r.mCoreRatio[1] = r.mCoreRatio[2] = 150;
    r.mDefeatScore = 2000;
    r.mSecondScore = 300;
    // The first seven parts score 300 each, 2100 for breaking them all; the other 25 entries are
    // cleared.
    for (u32 i = 0; i < 32; ++i)
        r.mPartsBreakScore[i] = i < 7 ? 300 : 0;
    return r;
}();

// Starts from uGh16::sParam and must stay below it. Fields left alone carry over, such as the view
// range of 12000 and the three attack ranges.
const cCharParamData uGhA1::sParam = [] {
    cCharParamData r = uGh16::sParam;
    r.mLifeMax = 36000;
    r.mEnergyMax = 2000;
    r.mDestructionLevel = 96119;
    r.mShrinkPointMax = 20000;
    r.mShrinkPointRecover = 2000;
    r.mBlownPointMax = 24000;
    r.mBlownPointRecover = 4000;
    // Each of the seven parts gets as much life as the whole body, 36000.
    for (u32 i = 0; i < 7; ++i)
        r.mPartsLife[i] = 36000;
    r.mCoreRatio[0] = 400;
    r.mCoreRatio[1] = 150;
    r.mCoreRatio[2] = 100;
    r.mDefeatScore = 0;
    r.mSecondScore = 0;
    for (u16& score : r.mPartsBreakScore)
        score = 0;
    return r;
}();

const cHitParamRecord uGh16::sAttack[kAttackNum] = {
    uGh00::attackRecord(800, 8000, 7000, 3, 10, 3.0f, 25, 0, 0x8000006, 2048),
    uGh00::attackRecord(1400, 10000, 4000, 5, 10, 3.0f, 25, 0, 0x6, 2048),
    uGh00::attackRecord(1000, 4000, 2000, 3, 10, 4.0f, 25, 0, 0x8000006, 2048),
    uGh00::attackRecord(1100, 4000, 4000, 4, 10, 4.0f, 25, 100, 0x2, 2048),
    uGh00::attackRecord(1000, 8000, 7000, 3, 10, 3.0f, 25, 0, 0x8000006, 2048),
    uGh00::attackRecord(500, 2000, 1000, 0, 0, 0.0f, 25, 0, 0x6, 0x80000000),
    uGh00::attackRecord(600, 4000, 2000, 4, 10, 3.0f, 25, 10, 0x100000006, 256),
    uGh00::attackRecord(960, 2000, 1000, 4, 10, 3.0f, 25, 10, 0x2, 2048),
    uGh00::attackRecord(1600, 10000, 4000, 4, 10, 3.0f, 25, 10, 0x6, 2048),
    uGh00::attackRecord(600, 2000, 2000, 4, 10, 3.0f, 25, 10, 0x6, 2048),
    uGh00::attackRecord(800, 8000, 7000, 3, 10, 3.0f, 25, 0, 0x8000006, 2048),
};

// Runs parallel to uGh16::sAttack: row by row the last three arguments agree with that table and
// the first one differs, for example 800 there and 2000 here in row 0. Keep the two tables in the
// same order.
const cHitParamRecord uGhA1::sAttack[kAttackNum] = {
    playerAttack(2000, 0, 0x8000006, 2048),   playerAttack(1700, 0, 0x6, 2048),
    playerAttack(2000, 0, 0x8000006, 2048),   playerAttack(1500, 100, 0x2, 2048),
    playerAttack(2000, 0, 0x8000006, 2048),   playerAttack(2000, 0, 0x6, 0x80000000),
    playerAttack(2000, 10, 0x100000006, 256), playerAttack(1500, 10, 0x2, 2048),
    playerAttack(2000, 10, 0x6, 2048),        playerAttack(1700, 10, 0x6, 2048),
    playerAttack(2000, 0, 0x8000006, 2048),
};

// uGhA1 has no blast table of its own; its constructor leaves mpBlast pointing here.
const cShellA3Param uGh16::sBlast[kBlastNum] = {
    uGh00::blastRecord(uGh00::attackRecord(0, 0, 0, 1, 3, 3.0f, 0, 0, 0x2000011, 16), 30.0f, 300.0f, 16.0f),
    uGh00::blastRecord(uGh00::attackRecord(0, 0, 0, 1, 3, 3.0f, 0, 0, 0x1000111, 16), 20.0f, 280.0f, 10.0f),
    uGh00::blastRecord(uGh00::attackRecord(300, 3000, 3000, 0, 5, 5.0f, 0, 0, 0x101, 16), 60.0f, 1600.0f,
                       0.0f),
    uGh00::blastRecord(uGh00::attackRecord(0, 0, 0, 0, 0, 0.0f, 0, 0, 0x20000111, 16), 12.0f, 2860.0f, 0.0f),
    uGh00::blastRecord(uGh00::attackRecord(0, 0, 0, 1, 3, 3.0f, 0, 0, 0x1000131, 16), 15.0f, 1500.0f, 0.0f),
    uGh00::blastRecord(uGh00::attackRecord(500, 3000, 3000, 3, 6, 5.0f, 25, 25, 0x10000000000023, 64), 6.0f,
                       80.0f, 40.0f),
};

// The tables handed over are static and outlive the object, while the tint table is a member, so
// its kTintNum entries belong to this one creature.
uGh16::uGh16() {
    mpResMan = &sResMan;
    applyCharParam(&sParam);
    setAttackParams(sAttack, kAttackNum);
    mpDamageScale = kGh16DamageScale;
    mDamageScaleNum = 2;
    mpBlast = sBlast;
    setLightMapScaleTable(mGh16LightMapScale, kTintNum);
}

void uGh16::registerProperties(ZePropertyList& list) {
    uGh00::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Gh16");
    list.add(P("mIsS611", P::TypeBool, 0, this, &mIsS611));
    list.addGroup(this, "LightMapScale");
    list.add(P("mGh16LightMapScale", P::TypeVector4, P::FlagArray, this, mGh16LightMapScale, kTintNum));
    list.addGroupEnd(this);
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
    list.addPageEnd(this);
}

void uGh16::initRoutine() {
    uGh00::initRoutine();
    // Both x ends move by the same amount, so the shape shifts outward and keeps its length: ends
    // at 30 and 50 with dx 20 become 50 and 70. The change is additive and relies on the node
    // still holding its unshifted values. A missing node is skipped.
    const auto widen = [this](u32 node, f32 dx) {
        if (cHitTree::Node* hit = mHit.getNode(node)) {
            hit->mX0 += dx;
            hit->mX1 += dx;
        }
    };
    for (u32 node : kWidenedLeft)
        widen(node, -kWiden);
    for (u32 node : kWidenedRight)
        widen(node, kWiden);
    // Comes after the base start so that the wide radius is the one that remains.
    if (isOnStage611()) {
        mScrAdj.mRadius = kS611Radius;
        mScrAdj.mPreciseCheck = true;
        mIsS611 = true;
    }
}

// The base step runs first, then the height is corrected, so the joints are built from the
// corrected position. Off stage 0x611, in a jump phase other than the ground one, or without
// collision, the position is left as the base step made it.
void uGh16::beforeJointUpdate() {
    uGh00::beforeJointUpdate();
    const sCollision* collision = sCollision::spInstance;
    if (!mIsS611 || mJump.mRno != cJump::PhaseGround || !collision)
        return;
    const ZeVector3 at = getPos();
    // The line runs from top to bottom. At y 1000 it covers 1250 down to 750, and a floor found at
    // 1100 lifts the body to 1100.
    const ZeLineSegment segment(at + ZeVector3(0.0f, kSnapRange, 0.0f),
                                at - ZeVector3(0.0f, kSnapRange, 0.0f));
    ZeVector3 hit;
    ZePlane plane;
    // The plane is read after a successful hit, and its normal must point upward, so walls and
    // ceilings do not move the body. x and z are kept.
    if (collision->checkSegment(segment, &hit, &plane, nullptr, kStageList, mScrAdj.mCollisionAttr) &&
        plane.ny > 0.0f)
        setPos(ZeVector3(at.x, hit.y, at.z));
}

// The reach is divided by the scale so that multiplying by the scale gives 120 again: at scale 2
// it is 60. A zero scale yields 0 instead of a division by zero.
void uGh16::getFootOffset(ZeVector3& out) const {
    const f32 z = getScale().z;
    out = ZeVector3(0.0f, -mHeelHeight, z != 0.0f ? kGh16FootReach / z : 0.0f);
}

void uGh16::updateTints() {
    const f32 life = getLifeRatio();
    for (u32 entry = 2; entry <= 5; ++entry)
        setPartTint(entry, life);
    setPartTint(6, getPartLifeRatio(0));
    setPartTint(7, getPartLifeRatio(1));
    constexpr u32 kPlates[] = {6, 5, 4};
    // Each plate feeds two neighbouring entries: part 6 sets 8 and 9, part 5 sets 10 and 11, part
    // 4 sets 12 and 13, the last of the fourteen.
    for (u32 i = 0; i < 3; ++i) {
        const f32 ratio = getPartLifeRatio(kPlates[i]);
        setPartTint(8 + 2 * i, ratio);
        setPartTint(9 + 2 * i, ratio);
    }
}

// An index past the table falls back to the first id, so n = 8 gives 0x0800002A.
u32 uGh16::getBurstEffectId(u32 n) const { return n < 8 ? kGh16BurstIds[n] : kGh16BurstIds[0]; }

// uGh16's constructor has already run, so its damage scales, blasts and tint table stay in force.
// The radius of 380 set here is replaced by 550 when initRoutine() finds stage 0x611.
uGhA1::uGhA1() {
    mpResMan = &sResMan;
    mScrAdj.setup(380.0f, 1.0f, ZeVector3(0.0f, 0.0f, 236.0f), getCollisionMask(), 1);
    applyCharParam(&sParam);
    setAttackParams(sAttack, kAttackNum);
}

const CameraViewParam* uGhA1::getCameraViewTable(u32& count) const {
    count = kCameraViewNum;
    return kCameraViewsA1;
}

void uGh16::onAction7A() {
    mSynchroFlag |= kGh16SynchroLava;
    // Tested before the base call, so it sees the step with which this frame begins. The contact
    // effect and sound need the lava flag; the two glows do not.
    if (mRno3 == 0) {
        sVelderEffect* fx = sVelderEffect::getInstance();
        if (mUCharFlag0 & kFlag0InLava) {
            if (fx)
                fx->requestEffectKind4(kLavaTouchEffect, kLavaBody, &mLavaPos, nullptr, nullptr, 0, 0, 0, 0);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(kMagmaBank, kMagmaSe, this, mLavaPos, nullptr, 0);
        }
        if (fx) {
            for (u32 id : {279u, 280u})
                fx->requestEffect(id, nullptr, nullptr, this, 0, kGh16SynchroLava, 0, 0);
        }
    }
    uGh00::onAction7A();
}

// uGh00's action may change mFootAdjust, so the value from before the call is put back, whether it
// was on or off.
void uGh16::onAction7B() {
    mSynchroFlag |= kGh16SynchroLava;
    const bool isFootAdjust = mFootAdjust;
    uGh00::onAction7B();
    mFootAdjust = isFootAdjust;
}

// The frozen state is read before the effects are started. A frozen body uses sounds numbered
// seven higher, 35 for 28 and 33 for 26, and the second sound is played when dissolveEffects()
// reports an arm. uGh00's version is not called.
void uGh16::onDieStart() {
    const bool isFrozen = (mStatus & kStatusFrozen) != 0;
    const bool hasArm = dissolveEffects();
    playCommonAt(isFrozen ? 35 : 28);
    if (hasArm)
        playCommonAt(isFrozen ? 33 : 26);
}

void uGh16::onDieBody(const ZeVector3* position) {
    burstEffects(position);
    spawnDeathArms(getDeathArmsKind());
    playCommonAt((mStatus & kStatusFrozen) ? 36 : 29);
}
