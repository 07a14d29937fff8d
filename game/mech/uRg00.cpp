/*
 * Implements three mech models that share one body: uRg00 holds the behaviour, uRg08 changes its
 * record, its damage for NPC mechs and two of its moves, and uRg50 adds the online lights through
 * RigantOnline. Static tables tie hit nodes, parts, display bits, joints and effects together, and
 * damage runs through them from damageOwnParts to breakParts. Actions are step machines on mRno1,
 * mRno2 and mRno3, where mRno3 counts the steps inside one action. The per-frame work starts in
 * uRg00::update, after the base update. Long-running effects are requested once, when a bool flag
 * or a direction changes, and then kept by setting their bit in mSynchroFlag on each frame they
 * should last.
 */
#include "uRg00.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uCtrlPlayer.h"
#include "uOmRgParts.h"
#include "uWp4f.h"
#include "uWp5f.h"

#include <cmath>

constinit ZeClassRecord<uRg00> uRg00::sClassRecord{"uRg00", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg00::kClassId, 0};
// Both further models name uRg00's record as their parent, so the class chain runs from uRigant
// through uRg00 to each of them, the same as the C++ inheritance.
constinit ZeClassRecord<uRg08> uRg08::sClassRecord{"uRg08", &uRg00::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg08::kClassId, 0};
constinit ZeClassRecord<uRg50> uRg50::sClassRecord{"uRg50", &uRg00::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg50::kClassId, 0};
// Each class has a set of its own, and the derived names hide the base's. An unqualified sResMan
// therefore means the set of the class whose function is being compiled, which is why the small
// request and bind functions are repeated per class instead of inherited.
cResMan uRg00::sResMan;
cResMan uRg08::sResMan;
cResMan uRg50::sResMan;
// In the field order of RigantOnlineLights: the head light and its bit 0x100, then the four team
// lights, which share bit 0x200. Neither bit is used by another effect in these tables, so the
// lights can be kept or dropped without touching the jets, lamps or smoke.
const RigantOnlineLights uRg50::kLights = {
    0x05000190, 0x100, {0x06000094, 0x06000095, 0x06000096, 0x06000097}, 0x200};

namespace {

// The distance must be below this value for the marker to show; at exactly 500 it is already off.
constexpr f32 kBoardMarkerRange = 500.0f;
constexpr u32 kRg00EngineJoint = 22;
constexpr f32 kDashTime = 60.0f;
// The dash speed starts here, rises by kDashRise per unit of frame step and is capped at kDashTop.
// With a step of 1 it goes 34, 38, 42 and so on to 58, and the eighth update would give 62 and is
// held at 60.
constexpr f32 kRg00DashStart = 30.0f;
constexpr f32 kDashTop = 60.0f;
constexpr f32 kDashRise = 4.0f;
// The thrust's length in frame-step units, and also the divisor that scales kThrustReach, so it
// must not be zero.
constexpr f32 kThrustTime = 28.0f;
constexpr f32 kThrustReach = 50.0f;
constexpr f32 kThrustLavaTime = 6.0f;
// A mark inside the swing motion, not a timer: the thrust and the air swing go on to their next
// motion when this bit shows up in the body layer's previous sequence word.
constexpr u32 kSeqStrike = 1u << 16;
constexpr u32 kSeqBackPack = 1u << 2;
constexpr u32 kSeqSubJet = 1u << 3;
constexpr u32 kLoopDash = 2;
constexpr s32 kSeHoverLoop = 89;
constexpr s32 kSeHoverEnd = 92;
constexpr s32 kSeDashLoop = 94;

// Synchro bits of this model's effects.
constexpr u32 kSynchroBoardMarker = 0x1000000;
constexpr u32 kSynchroChainDash = 0x80000000;
constexpr u32 kSynchroBackPack = 0x10;
constexpr u32 kSynchroSubJet = 0x20;
// The part-light bit and the cockpit-light bit together (1 and 0x10000000), so keepPilotedEffects
// holds both with one write. A change to either single bit has to be repeated here.
constexpr u32 kSynchroLights = 0x10000001;
constexpr u32 kSynchroPartLight = 1;
constexpr u32 kSynchroCockpitLight = 0x10000000;

// The pairs line up with the hexadecimal ids used further down: (5, 154) goes with 0x0500009A, as
// 154 is 0x9A. When an id is looked up here, convert its low part to decimal first.
constexpr u32 kRg00EffectIds[] = {
    effectId(5, 154), effectId(4, 4),   effectId(4, 3),   effectId(0, 4),   effectId(0, 5),
    effectId(0, 6),   effectId(1, 2),   effectId(1, 4),   effectId(5, 155), effectId(1, 5),
    effectId(5, 156), effectId(1, 1),   effectId(5, 157), effectId(1, 3),   effectId(1, 0),
    effectId(5, 158), effectId(0, 1),   effectId(5, 174), effectId(5, 178), effectId(5, 166),
    effectId(5, 169), effectId(3, 17),  effectId(3, 16),  effectId(5, 184), effectId(5, 160),
    effectId(5, 159), effectId(5, 180), effectId(5, 181), effectId(5, 182), effectId(5, 183),
    effectId(0, 12),  effectId(5, 161), effectId(5, 165), effectId(5, 171), effectId(5, 172),
    effectId(5, 173), effectId(5, 288), effectId(4, 261), effectId(4, 262), effectId(4, 263),
    effectId(4, 264), effectId(4, 260), effectId(4, 275), effectId(5, 385), effectId(5, 400)};
// The same effects as uRg00's list except for two: (0, 13) and (5, 399) stand in place of (0, 12)
// and (5, 400).
constexpr u32 kRg08EffectIds[] = {
    effectId(5, 154), effectId(4, 4),   effectId(4, 3),   effectId(0, 4),   effectId(0, 5),
    effectId(0, 6),   effectId(1, 2),   effectId(1, 4),   effectId(5, 155), effectId(1, 5),
    effectId(5, 156), effectId(1, 1),   effectId(5, 157), effectId(1, 3),   effectId(1, 0),
    effectId(5, 158), effectId(0, 1),   effectId(5, 174), effectId(5, 178), effectId(5, 166),
    effectId(5, 169), effectId(3, 17),  effectId(3, 16),  effectId(5, 184), effectId(5, 160),
    effectId(5, 159), effectId(5, 180), effectId(5, 181), effectId(5, 182), effectId(5, 183),
    effectId(5, 161), effectId(5, 165), effectId(5, 171), effectId(5, 172), effectId(5, 173),
    effectId(5, 288), effectId(4, 261), effectId(4, 262), effectId(4, 263), effectId(4, 264),
    effectId(4, 260), effectId(4, 275), effectId(5, 385), effectId(0, 13),  effectId(5, 399)};
// uRg00's effects plus the online ones: (1, 50) to (1, 55) are the lights 0x01000032 to 0x01000037
// that onPublicReq0 picks for this model, and (6, 148) to (6, 151) are the four team lights in
// uRg50::kLights.
constexpr u32 kRg50EffectIds[] = {
    effectId(5, 154), effectId(4, 4),   effectId(4, 3),   effectId(4, 4),   effectId(0, 4),
    effectId(0, 5),   effectId(0, 6),   effectId(1, 2),   effectId(1, 4),   effectId(5, 155),
    effectId(1, 5),   effectId(5, 156), effectId(1, 1),   effectId(5, 157), effectId(1, 3),
    effectId(1, 0),   effectId(5, 158), effectId(0, 1),   effectId(5, 174), effectId(5, 178),
    effectId(5, 166), effectId(5, 169), effectId(3, 17),  effectId(3, 16),  effectId(5, 184),
    effectId(5, 160), effectId(5, 159), effectId(5, 180), effectId(5, 181), effectId(5, 182),
    effectId(5, 183), effectId(0, 12),  effectId(5, 161), effectId(5, 165), effectId(5, 171),
    effectId(5, 172), effectId(5, 173), effectId(5, 288), effectId(4, 261), effectId(4, 262),
    effectId(4, 263), effectId(4, 264), effectId(4, 260), effectId(4, 275), effectId(5, 385),
    effectId(4, 287), effectId(6, 148), effectId(6, 149), effectId(6, 150), effectId(6, 151),
    effectId(1, 50),  effectId(1, 51),  effectId(1, 52),  effectId(1, 53),  effectId(1, 54),
    effectId(1, 55),  effectId(5, 400)};
constexpr auto kRg00Effects = packEffectIds(kRg00EffectIds);
constexpr auto kRg50Effects = packEffectIds(kRg50EffectIds);
constexpr auto kRg08Effects = packEffectIds(kRg08EffectIds);

constexpr u8 kRg00WeaponJoints[] = {40, 0, 41, 0, 13, 0, 17, 0, 0xFF, 0xFF, 0xFF, 0xFF, 16, 0, 0xFF, 0xFF};
// One row per mRideWaitType, 0 to 2. The constructor starts with row 0, and getRideCheckTable
// hands out the row for the current type.
constexpr f32 kRg00Rides[3][uRigant::kRideCheckNum] = {
    {260.0f, 220.0f, 330.0f, 140.0f, 150.0f, 90.0f, 150.0f, 90.0f},
    {250.0f, 220.0f, 250.0f, 140.0f, 150.0f, 90.0f, 150.0f, 90.0f},
    {390.0f, 100.0f, 330.0f, 260.0f, 210.0f, 75.0f, 180.0f, 75.0f}};
constexpr CameraViewParam kRg00Views[] = {
    {400.0f, 600.0f, 1000.0f, 150.0f, 350.0f},
    {400.0f, 900.0f, 1000.0f, 150.0f, 350.0f},
    {400.0f, 0.0f, 1000.0f, 150.0f, 350.0f},
    {400.0f, 0.0f, 1000.0f, 150.0f, 350.0f},
};
constexpr u32 kRg00ViewNum = sizeof(kRg00Views) / sizeof(kRg00Views[0]);
const uCharacter::WaterProbe kRg00WaterProbes[3] = {
    {0, 46, 36, ZeVector3(), ZeVector3()},
    {0, 47, 38, ZeVector3(), ZeVector3()},
    {1, 22, 9, ZeVector3(), ZeVector3()},
};
// The four corners of a flat rectangle around the mech's origin, 180 across in x and 80 in z,
// listed in order round its edge.
const ZeVector3 kGroundProbes[cSlopeAdj::kProbeNum] = {
    ZeVector3(90.0f, 0.0f, 40.0f), ZeVector3(-90.0f, 0.0f, 40.0f), ZeVector3(-90.0f, 0.0f, -40.0f),
    ZeVector3(90.0f, 0.0f, -40.0f)};
// Angles in radians: a tilt of at most 45 degrees and a turn of 1 degree.
constexpr f32 kRg00SlopeMaxTilt = 0.7853982f;
constexpr f32 kRg00SlopeTurn = 0.017453292f;

/// A part's display group: up to three ranges of intact bits and one range of damaged bits.
struct DisplayGroup {
    // Ranges are first and last bit, both included, so a single bit is written twice, as in {100,
    // 100}. Only the first mIntactNum rows count; the rest are zero-filled and would otherwise
    // name bit 0.
    u8 mIntact[3][2];
    u8 mIntactNum;
    u8 mDamaged[2];
    bool mHasDamaged;
};
// Indexed by part number, in the same order as kRg00Breaks and the part lives in sawRecord. The
// core, the last part, has no entry, which is why users of this table stop at kPartNum - 1.
constexpr DisplayGroup kGroups[uRg00::kPartNum - 1] = {
    {{{0, 1}}, 1, {100, 100}, true},   {{{38, 39}}, 1, {104, 104}, true},
    {{{44, 45}}, 1, {105, 105}, true}, {{{2, 4}, {40, 43}, {46, 49}}, 3, {102, 102}, true},
    {{{54, 54}}, 1, {}, false},        {{{58, 58}}, 1, {}, false},
    {{{62, 62}}, 1, {}, false},        {{{66, 66}}, 1, {}, false},
    {{{11, 11}}, 1, {103, 103}, true}, {{{13, 14}}, 1, {106, 107}, true},
    {{{18, 19}}, 1, {108, 109}, true}, {{{26, 27}}, 1, {110, 111}, true},
    {{{31, 32}}, 1, {112, 113}, true},
};

/// A part's break: the hit node switched off (-1 none), its group's state, its joint, its pieces and
/// the link bit of its break effects.
struct Rg00PartBreak {
    // Signed so that -1 can mean no node. Parts 1 and 2 have -1 here although nodes 28 and 27
    // belong to them, since damageOwnParts switches those off itself when the part is spent.
    s8 mNode;
    u8 mState;
    u8 mJoint;
    u8 mPieceNum;
    u8 mPieces[5][2];
    u32 mLink;
};
// Indexed by part number. Part 3, for example, switches node 17 off, disappears, and throws five
// pieces from joint 28. Parts 1 and 2 end as PartDamaged instead of PartRemoved, so their broken
// look stays on the mech. Neighbouring parts share a link bit, such as 0x400 for parts 0 to 2.
constexpr Rg00PartBreak kRg00Breaks[uRg00::kPartNum - 1] = {
    {22, uRg00::PartRemoved, 22, 1, {{0, 2}}, 0x400},
    {-1, uRg00::PartDamaged, 20, 0, {}, 0x400},
    {-1, uRg00::PartDamaged, 21, 0, {}, 0x400},
    {17, uRg00::PartRemoved, 28, 5, {{1, 2}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}, 0x800},
    {-1, uRg00::PartRemoved, 11, 2, {{20, 1}, {21, 1}}, 0x1000},
    {-1, uRg00::PartRemoved, 12, 2, {{22, 1}, {23, 1}}, 0x1000},
    {-1, uRg00::PartRemoved, 15, 2, {{24, 1}, {25, 1}}, 0x2000},
    {-1, uRg00::PartRemoved, 16, 2, {{26, 1}, {27, 1}}, 0x2000},
    {26, uRg00::PartRemoved, 18, 2, {{10, 2}, {11, 2}}, 0x800},
    {-1, uRg00::PartRemoved, 1, 2, {{12, 1}, {13, 1}}, 0x4000},
    {-1, uRg00::PartRemoved, 3, 2, {{14, 2}, {15, 2}}, 0x4000},
    {-1, uRg00::PartRemoved, 5, 2, {{16, 1}, {17, 1}}, 0x8000},
    {-1, uRg00::PartRemoved, 7, 2, {{14, 2}, {15, 2}}, 0x8000},
};

/// The hit node that damages a part, and whether the part shows its damaged look below half.
struct PartNode {
    // Node and part numbers are unrelated, so the table is searched by node. Each of the parts 0
    // to 12 appears once; the core is kept out because its node follows rules of its own.
    u8 mNode;
    u8 mPart;
    bool mShowsDamage;
    bool mSwitchesOff;
};
constexpr PartNode kPartNodes[] = {
    {0, 9, true, false},  {2, 10, true, false},  {3, 11, true, false},  {5, 12, true, false},
    {17, 3, true, true},  {22, 0, true, true},   {26, 8, true, true},   {8, 6, false, false},
    {9, 7, false, false}, {11, 4, false, false}, {12, 5, false, false}, {27, 2, false, true},
    {28, 1, false, true},
};
constexpr u32 kCoreNode = 29;
constexpr u32 kCorePart = 13;

/// The record both models share but for their life and their part lives.
cCharParamData sawRecord(s32 life, s32 armour) {
    return rigant_model::groundRecord(
        {.mLifeMax = life,
         .mWeight = 3000,
         .mShrinkPointMax = 1500,
         .mBlownPointMax = 2500,
         .mPartsLife = {armour, 600, 600, armour, 400, 400, 400, 400, 1000, 800, 800, 800, 800, 500},
         .mSpirit = 30,
         .mEnergyNmlDecTimerMax = 10,
         .mEnergyColdDecTimerMax = 6,
         .mAttackRange = {600, 2000, 5000},
         .mViewRange = 8000,
         .mDetectionRange = 6000,
         .mDefeatScore = 500,
         .mSecondScore = 250});
}

const cCharParamData kRg00Param = sawRecord(8000, 1500);
const cCharParamData kRg08Param = sawRecord(9000, 1800);

/// The first player's controller drives the special character.
bool isSpecialPlayer() {
    const cPlayer* slot = cPlayer::getSlot(0);
    const uCtrlPlayer* control = slot ? slot->mpCtrlPl : nullptr;
    if (!isLive(control))
        return false;
    const sVelderMain* main = sVelderMain::getInstance();
    return main && control->mpSubChar && main->isSpChar2(control->mpSubChar);
}

// The mech's forward axis is row 2 of its rotation matrix. It is normalized so that multiplying it
// by a speed gives a vector of exactly that length.
ZeVector3 rg00Facing(const ZeQuaternion& quat) { return normalize(quatToMatrix(quat).row(2)); }

/// A set of hover jets: the first and last effect id and the link bit of the rear jets (direction 0) and
/// of the front jets (direction 1), and the sound of a switch between them.
struct Rg00Thrust {
    u32 mFirst[2];
    u32 mLast[2];
    u32 mLink[2];
    s32 mSe;
};

// The ids of a direction must be consecutive, since lightThrust walks from first to last. Here
// direction 0 lights four jets, 0xAE to 0xB1, and direction 1 lights two, 0xB2 and 0xB3.
constexpr Rg00Thrust kDashThrust = {{0x050000AE, 0x050000B2}, {0x050000B1, 0x050000B3}, {0x800000, 2}, 64};
constexpr Rg00Thrust kHoverThrust = {{0x050000A6, 0x050000A9}, {0x050000A8, 0x050000AA}, {0x80000, 8}, 65};

/// The jets of `direction` lit on `mech` and their link bit set; other directions light none.
void lightThrust(uRg00& mech, const Rg00Thrust& set, u32 direction) {
    sVelderEffect* effect = effects();
    if (direction > 1)
        return;
    if (effect) {
        for (u32 id = set.mFirst[direction]; id <= set.mLast[direction]; ++id)
            effect->requestEffectKind5(id, nullptr, nullptr, &mech, 0, set.mLink[direction], 0, kEffectLine,
                                       -1);
    }
    // Set even when there is no effect manager, so the flag reflects the jets' state and not
    // whether they could be drawn.
    mech.mSynchroFlag |= set.mLink[direction];
}

/// The link bit of the jets of `direction` kept on.
void keepThrust(uRg00& mech, const Rg00Thrust& set, u32 direction) {
    if (direction <= 1)
        mech.mSynchroFlag |= set.mLink[direction];
}

/// The claw mechs' further sets: their pieces and the weapon set of `Weapon`.
template <class Weapon>
bool requestPartsAndWeapon() {
    // The weapon's set is requested only if the pieces' request succeeded, because && stops at the
    // first false.
    return uOmRgParts30::requestResources() && Weapon::requestResources();
}

template <class Weapon>
void releasePartsAndWeapon() {
    uOmRgParts30::releaseResources();
    Weapon::sResMan.release();
    uWeapon::releaseCommonResources();
}

}  // namespace

uRg00::uRg00() {
    mId = 0x00;
    mpResMan = &sResMan;
    mScrAdj.setup(180.0f, 120.0f, ZeVector3(), 0x106000, 1);
    // Inside this constructor the call reaches uRg00's own version even when a derived mech is
    // being built. uRg50 keeps that result, while uRg08 calls it again from its constructor to put
    // its own record in place.
    setupModelParams();
    resetParts();
    mpWepJointTable = kRg00WeaponJoints;
    setRideCheckRange(kRg00Rides[0]);
    // The size passed is that of the whole table in bytes, not the number of probes.
    setWaterProbes(kRg00WaterProbes, u32(sizeof(kRg00WaterProbes)));
}

uRg00::~uRg00() {
    // The sound is stopped before the release because stopEngineSound takes its sound bank from
    // the set behind mpResMan.
    stopEngineSound();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

// Also the starting point for the other two models: they copy this list and replace only what
// differs, so a change here reaches them unless they overwrite the same field.
RigantModelFiles uRg00::files() {
    RigantModelFiles list;
    list.mOtherNum = 4;
    list.mpArchive = "rg00";
    list.mpModel = "model\\rg\\rg08\\rg08";
    list.mpMotion = "motion\\rg\\rg00\\rg00_mot";
    list.mpObjAdj = "collision\\rg\\rg00\\rg00";
    list.mpHit = "collision\\rg\\rg00\\rg00";
    list.mpSound[0] = "RG\\RG00\\RG_0000";
    list.mpConstraint = "tool\\Havok\\Constraint\\rg00";
    list.mpEngineWed = "EG_RG0000";
    list.mpEngineRrd = "EG_RG0000";
    list.mpEngineSe = "RG_ENGINE\\RG00_ENGINE\\EG_RG0000";
    list.setEffects(kRg00Effects);
    list.mpRequestExtra = &requestExtraSets;
    return list;
}

bool uRg00::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg00::requestExtraSets() { return requestPartsAndWeapon<uWp5f>(); }

void uRg00::releaseExtraSets() { releasePartsAndWeapon<uWp5f>(); }

bool uRg00::bindResources() { return bindClassSet(sResMan, files()); }

// Takes the set and list as arguments so that each derived class can bind its own set to this
// object while sharing the mEngine that lives here.
bool uRg00::bindClassSet(cResMan& set, const RigantModelFiles& list) {
    return rigant_model::bindWithEngine(*this, set, list, mEngine);
}

// Two pages are opened one inside the other. The flags, directions and hit interval go to the
// inner "Rg00 Param" page; after the first addPageEnd, the slope and the resource set land on the
// outer "Rg00" page. Moving a line across that call moves its property to the other page.
void uRg00::registerProperties(ZePropertyList& list) {
    uRigant::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Rg00", P::FlagNoWrite);
    list.addPage(this, "Rg00 Param", P::FlagNoWrite);
    const auto flag = [&](const char* name, bool* field) { list.add(P(name, P::TypeBool, 0, this, field)); };
    flag("mIsChainAtkEndReq", &mIsChainAtkEndReq);
    flag("mIsChainAtkEnd", &mIsChainAtkEnd);
    flag("mIsCanRideEfc", &mIsCanRideEfc);
    flag("mIsBackPackEfc", &mIsBackPackEfc);
    flag("mIsSubJetEfc", &mIsSubJetEfc);
    flag("mIsChainBladeEfc", &mIsChainBladeEfc);
    flag("mIsChainDashEfc", &mIsChainDashEfc);
    flag("mIsOpenChainSaw", &mIsOpenChainSaw);
    list.add(P("mHoverEfcDir", P::TypeU8, 0, this, &mHoverEfcDir));
    list.add(P("mHoveringEfcDir", P::TypeU8, 0, this, &mHoveringEfcDir));
    list.add(P("mChainAtckHitInterval", P::TypeF32, 0, this, &mChainAtckHitInterval));
    list.addPageEnd(this);
    list.add(P("mSlopeAdjSp", P::TypeClass, 0, this, &mSlopeAdjSp));
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
    list.addPageEnd(this);
}

void uRg00::setupModelParams() { rigant_model::applyParams(*this, kRg00Param); }

// Picks the weapon by model id: 0x00 and 0x50 carry the saw and 0x08 the claw. Zero means no
// weapon, and init then skips making one.
u8 uRg00::getSawWeaponId() const {
    if (mId == 0x00 || mId == 0x50)
        return kSawWeapon;
    return mId == 0x08 ? kClawWeapon : 0;
}

// Once at start, after the base: a controlled mech idles, an empty one waits for a rider; the saw weapon is
// made and equipped, and display bits 78 to 93 are hidden.
void uRg00::init() {
    uRigant::init();
    // The base start-up can leave the mech no longer live, in which case nothing more is set up
    // and no weapon is made for it.
    if (!isLive(this))
        return;
    mRno0 = RoutineUpdate;
    if (mControlStatus != ControlNone)
        startMotion(0, kBlend, 0.0f, mBaseMotSpd, 0);
    else
        uCharacter::requestAction(5, 0);
    mSlopeAdjSp.setup(kGroundProbes, kRg00SlopeMaxTilt, kRg00SlopeTurn);
    if (const u8 id = getSawWeaponId()) {
        if (uCharacter* saw = uCharacter::create(GroupWeapon, id, 0, 0)) {
            // The weapon takes over the mech's control status, controlled bit and ally type before
            // it is equipped, so it joins the slot already on the mech's side.
            saw->mControlStatus = mControlStatus;
            if (mControlStatus != ControlNone)
                saw->mStatus |= StatusControlled;
            else
                saw->mStatus &= ~StatusControlled;
            saw->mAllyType = mAllyType;
            equipWeapon(saw, kSawSlot);
        }
    }
    setPartsDisp(false, 78, 93);
}

const f32* uRg00::getRideCheckTable() const {
    return mRideWaitType < 3 ? kRg00Rides[mRideWaitType] : nullptr;
}

const CameraViewParam* uRg00::getCameraViewTable(u32& count) const {
    count = kRg00ViewNum;
    return kRg00Views;
}

void uRg00::getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const {
    (void)sides;
    if (mRideWaitType == 2) {
        motion = 2164;
        offset = ZeVector3(-169.1192f, 0.0f, -99.7125f);
    } else {
        motion = 2162;
        offset = ZeVector3(-77.0f, 0.0f, 175.0f);
    }
}

bool uRg00::clearChainAtkEnd() {
    mIsChainAtkEndReq = false;
    mIsChainAtkEnd = false;
    return false;
}

// True in any of the four saw actions until the closing motion 146 reaches frame 12. From then on
// it is false, even though mRno1 still says ModeChainSaw.
bool uRg00::isChainSawAttack() const {
    if (mRno1 != ModeChainSaw || mRno2 > 3)
        return false;
    const Motion& body = getMotion(0);
    return !(body.mMotionNo == 146 && body.mFrame >= 12.0f);
}

bool uRg00::isChainSawHitFrame() const {
    const Motion& body = getMotion(0);
    return isChainSawAttack() && body.mMotionNo == 146 && body.mFrame >= 7.0f && body.mFrame < 12.0f;
}

// Turned off during the saw dash, whose speed is written along the mech's facing on every frame,
// and while a damage status is being held.
bool uRg00::canMoveToTarget() const {
    return !isAction(ModeChainSaw, 1) && (mStatus & kStatusDamageKeep) == 0;
}

f32 uRg00::getBladeTimeScale(u32 kind) const {
    switch (kind) {
    case 0:
        return 1.0f;
    case 1:
        return 10.0f;
    case 2:
        return 30.0f;
    default:
        return 0.0f;
    }
}

bool uRg00::isLegNodeKind(u32 node) const { return node == 0 || node == 2 || node == 3 || node == 5; }

bool uRg00::isArmourNodeKind(u32 node) const { return node == 1 || node == 4 || node == 13 || node == 16; }

void uRg00::requestSubAction3() {
    mShotReq |= kSawShotBit;
    saveKeySeed();
    mShotReq2 |= kSawShotBit;
}

// The order matters for the saw: updateBoardingMarker clears mIsOpenChainSaw on a mech without a
// pilot, and drainSawEnergy, which comes next, then returns at once. Swapped, an abandoned mech
// would pay for its open saw for one frame more.
void uRg00::update() {
    uRigant::update();
    updateBoardingMarker();
    drainSawEnergy();
    updateChainDashEffects();
    updateJetEffects();
    updateEngineSound();
    updateSlope();
}

// Each frame while empty: the boarding marker shows while the local player is near and the first three
// parts are whole.
void uRg00::updateBoardingMarker() {
    if (mStatus & kStatusPiloted) {
        mIsCanRideEfc = false;
        return;
    }
    mIsOpenChainSaw = false;
    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* player = local ? local->getChar() : nullptr;
    const bool whole = !isPartsBreak(0) && !isPartsBreak(1) && !isPartsBreak(2);
    // Without a local player's character the marker is off, the same as when it is too far away.
    // The null test has to come before the distance, which dereferences the pointer.
    if (!whole || !player || length(player->getPos() - getPos()) >= kBoardMarkerRange) {
        mIsCanRideEfc = false;
        return;
    }
    // The flag makes this an edge: the effect is requested on the first frame the marker may show,
    // while the bit below is set on each such frame. Clearing the flag in the branches above lets
    // the marker be requested again later.
    if (!mIsCanRideEfc) {
        mIsCanRideEfc = true;
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind5(0x0500009A, nullptr, nullptr, this, 0, kSynchroBoardMarker, 0,
                                       kEffectLine, -1);
    }
    mSynchroFlag |= kSynchroBoardMarker;
}

// Online the cost is 4 per unit of frame step and the other checks are skipped. Offline it is 3,
// or 0 in the Addictive game mode, and the special character pays nothing. An offline frame with a
// step of 2 thus takes 6.
void uRg00::drainSawEnergy() {
    if (!mIsOpenChainSaw)
        return;
    f32 rate = 4.0f;
    if (!sNetwork::isOnlinePlay()) {
        const cGameAreas* area = cGameAreas::getInstance();
        if (isSpecialPlayer())
            return;
        rate = area && area->mGameMode == cGameAreas::GameModeAddictive ? 0.0f : 3.0f;
    }
    addEnergy(-rate * frameStep());
}

// Each frame: four dash effects, lit as a saw attack begins and kept alive while it runs.
void uRg00::updateChainDashEffects() {
    if (mRno1 != ModeChainSaw || mRno2 > 3) {
        mIsChainDashEfc = false;
        return;
    }
    if (!mIsChainDashEfc) {
        mIsChainDashEfc = true;
        if (sVelderEffect* effect = effects()) {
            for (u32 id = 0x050000B4; id <= 0x050000B7; ++id)
                effect->requestEffectKind5(id, nullptr, nullptr, this, 0, kSynchroChainDash, 0, kEffectLine,
                                           -1);
        }
    }
    mSynchroFlag |= kSynchroChainDash;
}

// Each frame: the back-pack and sub jets burn while a sequence mark on the first two motion layers asks for
// them.
void uRg00::updateJetEffects() {
    // One helper serves both jets. It looks at no more than two layers, and at fewer when the mech
    // is playing fewer; a mark on either is enough. When the mark goes, only the flag is reset and
    // the bit is no longer set, so the next mark requests the effect anew.
    const auto jet = [this](u32 bit, bool& flag, u32 id, u32 synchro) {
        const u32 layers = getBlendNum() >= 2 ? 2u : getBlendNum();
        bool on = false;
        for (u32 layer = 0; layer < layers; ++layer)
            on = on || (getMotion(layer).mSequence[0] & bit) != 0;
        if (!on) {
            flag = false;
            return;
        }
        if (!flag) {
            flag = true;
            if (sVelderEffect* effect = effects())
                effect->requestEffectKind5(id, nullptr, nullptr, this, 0, synchro, 0, kEffectLine, -1);
        }
        mSynchroFlag |= synchro;
    };
    jet(kSeqBackPack, mIsBackPackEfc, 0x050000A0, kSynchroBackPack);
    jet(kSeqSubJet, mIsSubJetEfc, 0x0500009F, kSynchroSubJet);
}

// Silences the engine and also the dash and hover loops, which are separate sounds. Besides the
// destructors, it is called when the mech begins to kneel and whenever mEngine.update returns
// false.
void uRg00::stopEngineSound() {
    mEngine.mLevel = 0;
    mEngine.stop(*this);
    rSoundRequest* bank = mpResMan ? mpResMan->getSound(kOwnBank) : nullptr;
    stopBankLoopSe(kLoopDash, bank, kSeDashLoop, this);
    stopBankLoopSe(kLoopHover, bank, kSeHoverLoop, this);
}

void uRg00::updateEngineSound() {
    if (!mEngine.update(*this, kRg00EngineJoint, true))
        stopEngineSound();
}

void uRg00::updateSlope() {
    // Ground probing is left out while the mech stands inside a stage zone for its control status.
    // The hovering flag picks the first pair of limits and walking the second.
    const bool probes = !cMissionStage::isInStageZone(s32(mControlStatus), getPos());
    if (mIsNowHover)
        mSlopeAdjSp.moveLimited(*this, 0.5f, 0.6f, getCollisionMask(), probes);
    else
        mSlopeAdjSp.moveLimited(*this, 0.0f, 0.4f, getCollisionMask(), probes);
}

void uRg00::actBoard() { rigant_model::boardWithEngine(*this, mEngine); }

void uRg00::actKneel() {
    // The step is read before the base runs, because the base action can move mRno3 on; tested
    // afterwards, the first step could be missed.
    if (mRno3 == 0)
        stopEngineSound();
    uRigant::actKneel();
}

void uRg00::resetParts() {
    for (u32 part = 0; part < kPartNum; ++part)
        setPartState(part, PartIntact);
}

// Any state but PartIntact hides the whole look, and the damaged bits show only for PartDamaged.
// For part 3, PartRemoved hides bits 2 to 4, 40 to 43, 46 to 49 and 102. The core and larger
// numbers are ignored, as the core has no bits of its own.
void uRg00::setPartState(u32 part, u8 state) {
    if (part >= kPartNum - 1)
        return;
    const DisplayGroup& group = kGroups[part];
    const bool intact = state == PartIntact;
    for (u32 i = 0; i < group.mIntactNum; ++i)
        setPartsDisp(intact, group.mIntact[i][0], group.mIntact[i][1]);
    if (group.mHasDamaged)
        setPartsDisp(state == PartDamaged, group.mDamaged[0], group.mDamaged[1]);
}

bool uRg00::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags2;
    return damageOwnParts(node, damage, flags);
}

// A hit on a part node wears that part down as well as the body, some showing damage below half their life
// and some switching their node off once spent. The core's node wears the core only once the armour is
// broken, and then reaches the body only for attack flags 1 or 2.
bool uRg00::damageOwnParts(u32 node, s32 damage, u32 flags) {
    if (node == kCoreNode) {
        if (!isArmourPartBroken())
            return true;
        // A core that is already broken is not worn again, but the flags still decide about the
        // body.
        if (!isPartsBreak(kCorePart))
            damagePart(kCorePart, -damage);
        return (flags & 1u) || (flags & 2u);
    }
    for (const PartNode& entry : kPartNodes) {
        if (entry.mNode != node)
            continue;
        if (isPartsBreak(entry.mPart))
            return true;
        const bool survived = damagePart(entry.mPart, -damage);
        // Half is a strict limit: a part with a life of 1500 keeps its whole look at 750 and
        // changes at 749. A part spent by this hit is left alone here, since breakParts gives it
        // its final look from kRg00Breaks.
        if (survived && entry.mShowsDamage && getPartsLife(entry.mPart) < getPartsLifeMax(entry.mPart) / 2)
            setPartState(entry.mPart, PartDamaged);
        if (!survived && entry.mSwitchesOff)
            switchOffHitNode(node);
        return true;
    }
    return true;
}

// Breaks each part whose break was requested this frame: its node off, its broken look, the broken-off
// parts thrown from its joint, a burst (never in its water look for the second part) and the break sound;
// the core only closes its break.
void uRg00::breakParts() {
    sVelderEffect* effect = effects();
    for (u32 part = 0; part < kPartNum; ++part) {
        // The requests are raised elsewhere and picked up here, so one frame can break several
        // parts in turn.
        if (!takePartBreakReq(part))
            continue;
        u32 joint = 0;
        if (part < kPartNum - 1) {
            const Rg00PartBreak& entry = kRg00Breaks[part];
            joint = entry.mJoint;
            if (entry.mNode >= 0)
                switchOffHitNode(u32(entry.mNode));
            setPartState(part, entry.mState);
            // The pieces need the joint's world matrix, so none are thrown when the model lacks
            // the joint. The burst, the sound and the end of the break still happen.
            if (hasJoint(joint)) {
                const ZeMatrix& matrix = *getWorldMatrix(s32(joint));
                for (u32 i = 0; i < entry.mPieceNum; ++i)
                    uOmRgParts::spawnFromCharacter(this, entry.mPieces[i][0], entry.mPieces[i][1], matrix);
            }
            requestPartBurst(effect, joint, entry.mLink, part != 1 && isJointUnderWater(joint));
            if (part == 0)
                playBankSe45(0);
            else
                playBankSe47(0);
        }
        // Reached by the core as well, with joint 0 and no burst, so its request is completed like
        // that of the other parts.
        endPartBreak(effect, 0x00000004, joint, 0);
    }
}

void uRg00::updateBrokenPartSmoke() {
    rigant_model::smokeBrokenParts(*this, kPartNum - 1, kRg00Breaks, &Rg00PartBreak::mJoint,
                                   &Rg00PartBreak::mLink);
}

// At least two of parts 9 to 12 must be broken. The 0x08 model returns early, so this function
// never changes its flag; checkJumpPartsBreak follows the same rule.
void uRg00::checkMovePartsBreak() {
    if (mId == 0x08)
        return;
    mIsMovePartsBreak = countBrokenParts(9, 12) > 1;
}

void uRg00::checkJumpPartsBreak() {
    if (mId == 0x08)
        return;
    mIsJumpPartsBreak = countBrokenParts(9, 12) > 1;
}

void uRg00::checkDurabilityPartsBreak() {
    // At least three of these five parts must be broken. Parts 4 to 7 and 9 to 12 do not count
    // towards it.
    mIsDurabilityPartsBreak = countBrokenParts({0u, 1u, 2u, 3u, 8u}) > 2;
}

void uRg00::onStartUp() { restorePart(kCorePart); }

// On the start-up signal: the lights of the parts still whole, with their lamps, and the body's and
// cockpit's lights (the online model's own looks).
void uRg00::onPublicReq0() {
    sVelderEffect* effect = effects();
    const bool online = mId == 0x50;
    struct Light {
        u32 mPart;
        u32 mId;
        u32 mOnlineId;
        u32 mLamp;
        u32 mLampBit;
    };
    // Columns follow Light: part, normal id, online id, lamp, lamp bit. A lamp of 0 means the part
    // has a light but no lamp. The part number is also passed on with the light's request.
    constexpr Light kLights[] = {{0, 0x01000002, 0x01000034, 0, 0},
                                 {1, 0x01000004, 0x01000036, 0x0500009B, 0x2000000},
                                 {2, 0x01000005, 0x01000037, 0x0500009C, 0x4000000},
                                 {3, 0x01000001, 0x01000033, 0x0500009D, 0x8000000},
                                 {8, 0x01000003, 0x01000035, 0, 0}};
    for (const Light& light : kLights) {
        // The mIsPartsBreakEnd flag is asked, so the light is left out for a part whose break is
        // complete.
        if (mIsPartsBreakEnd[light.mPart] || !effect)
            continue;
        effect->requestEffectKind1(online ? light.mOnlineId : light.mId, nullptr, nullptr, this, 0, 0,
                                   u8(light.mPart), 0, kEffectLine);
        if (light.mLamp)
            effect->requestEffectKind5(light.mLamp, nullptr, nullptr, this, 0, light.mLampBit, 0, kEffectLine,
                                       -1);
    }
    if (effect) {
        effect->requestEffectKind1(online ? 0x01000032 : 0x01000000, nullptr, nullptr, this, 0,
                                   kSynchroPartLight, 255, 0, kEffectLine);
        effect->requestEffectKind5(0x0500009E, nullptr, nullptr, this, 0, kSynchroCockpitLight, 0,
                                   kEffectLine, -1);
    }
    mSynchroFlag |= kSynchroCockpitLight;
}

// Holds the lights that onPublicReq0 requested for as long as a pilot is aboard and the mech is
// not dying. Once it stops setting the bits, nothing else in the per-frame updates here renews
// them.
void uRg00::keepPilotedEffects() {
    if ((mStatus & kStatusPiloted) && mRno1 != ModeDie)
        mSynchroFlag |= kSynchroLights;
}

// Shows or hides the display bits of one side of the body (side 0 or 1), and requests effect 1 at that
// side's two joints either way.
void uRg00::setPartGroup(u32 side, bool on) {
    sVelderEffect* effect = effects();
    // Joints 1 and 3 serve side 0 and are replaced for side 1. The bit ranges contain those of
    // parts 9 and 10 for side 0 and of parts 11 and 12 for side 1, the same joints that
    // kRg00Breaks lists for them.
    u32 joints[2] = {1, 3};
    if (side == 1) {
        setPartsDisp(on, 25, 37);
        setPartsDisp(on, 110, 113);
        joints[0] = 5;
        joints[1] = 7;
    } else if (side == 0) {
        setPartsDisp(on, 12, 24);
        setPartsDisp(on, 106, 109);
    } else {
        return;
    }
    for (u32 joint : joints) {
        if (effect)
            effect->requestEffect(0x00000001, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
    }
}

void uRg00::onZoomStart() {
    playBankLoopSe(kLoopZoom, mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, 0, 22, -1.0f);
}

void uRg00::onZoomEnd() {
    rSoundRequest* bank = mpResMan ? mpResMan->getSound(kOwnBank) : nullptr;
    stopBankLoopSe(kLoopZoom, bank, 0, this);
    playBankSeAtJoint(bank, 1, 22, -1.0f);
}

// Ends the zoom loop silently, whereas onZoomEnd follows the same stop with a closing sound.
void uRg00::stopZoomSe() {
    stopBankLoopSe(kLoopZoom, mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, 0, this);
}

void uRg00::onHoverEnd() {
    rSoundRequest* bank = mpResMan ? mpResMan->getSound(kOwnBank) : nullptr;
    // The closing sound depends on the result of stopping the loop. That lets updateEngineSe call
    // this on each pass outside the two hover actions without starting the sound over and over.
    if (stopBankLoopSe(kLoopHover, bank, kSeHoverLoop, this))
        playBankSeAtJoint(bank, kSeHoverEnd, 22, -1.0f);
}

void uRg00::updateEngineSe() {
    if (!isAction(0, 9) && !isAction(0, 10))
        onHoverEnd();
    // The dash loop belongs to two actions, the second being the saw dash. Leaving both, for
    // instance because a hit interrupts the charge, ends the loop even if the action never reached
    // its own stop.
    if (!isAction(0, 27) && !isAction(ModeChainSaw, 1))
        stopBankLoopSe(kLoopDash, mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, kSeDashLoop, this);
    uRigant::updateEngineSe();
}

void uRg00::setHoverDashThrust(u32 direction) {
    mHoverEfcDir = u8(direction);
    lightThrust(*this, kDashThrust, direction);
}

// The switch sound belongs to a change of direction during the dash; setting the first direction
// through setHoverDashThrust is silent. The bit is renewed on every call, changed or not.
void uRg00::updateHoverDashThrust(u32 direction) {
    if (direction != mHoverEfcDir) {
        setHoverDashThrust(direction);
        playBankSeAtJoint(mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, kDashThrust.mSe, 0, -1.0f);
    }
    keepThrust(*this, kDashThrust, direction);
}

void uRg00::setHoverThrust(u32 direction) {
    mHoveringEfcDir = u8(direction);
    lightThrust(*this, kHoverThrust, direction);
}

void uRg00::updateHoverThrust(u32 direction) {
    if (direction != mHoveringEfcDir) {
        setHoverThrust(direction);
        playBankSeAtJoint(mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, kHoverThrust.mSe, 0, -1.0f);
    }
    keepThrust(*this, kHoverThrust, direction);
}

void uRg00::startHoverMotion() {
    rigant_model::startHoverPair(*this);
    // Forward movement and standing still (z of 0 or more) use direction 1, and backward movement
    // uses direction 0. updateHoverMotion must use the same test, or the first update would switch
    // the jets at once.
    setHoverThrust(mMoveVec.z >= 0.0f ? 1 : 0);
}

bool uRg00::updateHoverMotion() {
    const bool changed = rigant_model::updateHoverPair(*this);
    updateHoverThrust(mMoveVec.z >= 0.0f ? 1 : 0);
    return changed;
}

void uRg00::endHoverMotion() {
    startMotion(30, kBlend, 0.0f, mBaseMotSpd, 0);
    stopLayer(1, kBlend);
}

void uRg00::landHoverMotion() {
    startMotion(31, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    stopLayer(1, kBlend);
}

void uRg00::syncPilotMotion(uCharacter* pilot) {
    if (!pilot)
        return;
    // The poses are matched only on the frame the action changes; afterwards the pilot's motion
    // runs by itself. A mech motion that poseOf does not know gives 0.
    if (mActNo != mActOldNo) {
        const auto poseOf = [](u16 motion) -> u16 {
            switch (motion) {
            case 96:
            case 100:
            case 108:
            case 133:
                return 2153;
            case 97:
            case 101:
            case 109:
            case 134:
                return 2154;
            case 98:
            case 102:
            case 135:
                return 2155;
            case 99:
            case 103:
            case 136:
                return 2156;
            default:
                return 0;
            }
        };
        // A reaction pose plays to its end.
        const auto reacting = [](const uCharacter& rider) {
            const Motion& body = rider.getMotion(0);
            return body.mMotionNo >= 2153 && body.mMotionNo <= 2156 && !(body.mState & 1u);
        };
        rigant_model::syncPilotPoses(*this, *pilot, kPilotSeat, poseOf, reacting);
    }
    // Comes after the pose matching, so a requested reaction replaces the pose just chosen. The
    // two low bits of the draw pick motions 2153 to 2156, the same range that `reacting` tests;
    // without sVelderMain it is 2153.
    if (mIsPilotReaction) {
        mIsPilotReaction = false;
        sVelderMain* main = sVelderMain::getInstance();
        const u32 draw = main ? main->rand() : 0u;
        pilot->setMotion(0, u16(2153 + (draw & 3u)), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    }
    pilot->setPos(ZeVector3());
    pilot->setQuat(ZeQuaternion::identity());
}

// Does nothing unless the lava flag is set, so callers need not test it. `atMech` moves only the
// sound to the mech's position; the splash itself stays at mLavaPos in both cases.
void uRg00::lavaSplash(bool atMech) {
    if (!(mUCharFlag0 & kFlag0Lava))
        return;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind4(0x04000164, 19, &mLavaPos, nullptr, nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt("MT\\MT_MAGMA\\MT_MAGMA", 25, this, atMech ? getPos() : mLavaPos, this, 0);
}

void uRg00::landChainSaw() {
    playLandingSequence(LandingDust | LandingLava | LandingFeet, 0);
    startMotion(31, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
}

// Steps: 0 starts the dash, 1 plays it, 2 plays its end motion, 3 waits in the air and 4 is the
// landing. The lock set in step 0 is lifted only after the landing motion ends, so a mech that
// stays airborne stays locked.
void uRg00::actAirDash() {
    const f32 speed = getMoveMotionSpeed();
    const bool landed = mJump.mRno == cJump::PhaseGround;
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        setActionCategory(11);
        mSpd = ZeVector3();
        playDashPair(DashStart, speed, kAttrPlay);
        // The two layers are weighted by the sideways and the forward share of the movement. This
        // is repeated after each playDashPair, which starts the pair anew.
        getMotion(0).mBlend = std::fabs(mMoveVec.x);
        getMotion(1).mBlend = std::fabs(mMoveVec.z);
        mRno3 = 1;
        break;
    case 1:
        if (isLayerEnded(0)) {
            playDashPair(DashEnd, speed, kAttrPlay);
            getMotion(0).mBlend = std::fabs(mMoveVec.x);
            getMotion(1).mBlend = std::fabs(mMoveVec.z);
            mRno3 = 2;
        }
        // Tested after the motion's end, so when both happen on the same frame the landing wins
        // and step 4 overwrites step 2.
        if (landed) {
            mRno3 = 4;
            landChainSaw();
        }
        break;
    case 2:
    case 3:
        if (mRno3 == 2 && isLayerEnded(0))
            mRno3 = 3;
        // A landing in either step ends the dash: it lands once.
        if (landed) {
            mRno3 = 4;
            landChainSaw();
        }
        break;
    default:
        if (isLayerEnded(0))
            mStatus &= ~kStatusLocked;
        break;
    }
}

// Raises the grab request on the weapon in the saw slot. An empty slot, or a weapon of another id,
// is left untouched.
void uRg00::openSaw() {
    if (auto* saw = zeCast<uWp4f>(mpWp[kSawSlot]); saw && (saw->mId == kSawWeapon || saw->mId == kClawWeapon))
        saw->mIsGrabReq = 1;
}

// The saw attacks: the stance, the dash, the thrust and the swing in the air, each turning to the target.
void uRg00::modeHandler1() {
    switch (mRno2) {
    case 0:
        actSawStance();
        break;
    case 1:
        actSawDash();
        break;
    case 2:
        actSawThrust();
        break;
    case 3:
        actSawJump();
        break;
    default:
        // An unknown action returns before the turn, so only the four saw actions steer the mech.
        return;
    }
    turnToTarget();
}

// The common first step of the stance, the thrust and the air swing. It sets mRno3 to 1 itself,
// and the hit interval goes back to zero so that each attack begins counting afresh.
void uRg00::startSawSwing() {
    mRno3 = 1;
    mStatus |= kStatusLocked;
    mSpd = ZeVector3();
    mChainAtckHitInterval = 0.0f;
    startMotion(144, 10.0f, 25.0f, mBaseMotSpd, kAttrPlay);
    openSaw();
}

void uRg00::actSawStance() {
    if (mRno3 == 0) {
        startSawSwing();
        return;
    }
    if (isLayerEnded(0))
        mStatus &= ~kStatusLocked;
}

// The saw dash: the mech charges along its facing with the saw out, speeding up to its top (lava splashing
// there) until the dash time or an end request, then stops on the closing motion.
void uRg00::actSawDash() {
    rSoundRequest* bank = mpResMan ? mpResMan->getSound(kOwnBank) : nullptr;
    switch (mRno3) {
    case 0:
        mRno3 = 1;
        mStatus |= kStatusLocked;
        mChainAtckHitInterval = 0.0f;
        startMotion(145, kBlend, 0.0f, mBaseMotSpd, 0);
        mFTimer0 = kDashTime;
        // mHoverAcc holds the dash's current speed, and mSpd is rebuilt from it and the facing
        // each frame, so turning to the target bends the charge.
        mHoverAcc = kRg00DashStart;
        mSpd = rg00Facing(getQuat()) * kRg00DashStart;
        playBankLoopSe(kLoopDash, bank, kSeDashLoop, 0, -1.0f);
        lavaSplash();
        break;
    case 1: {
        const f32 step = frameStep();
        mFTimer0 -= step;
        // A puppet lets its timer run out without asking for the end; it stops only once
        // isChainAtkEnd() reports true. For the others the request is made before the test below,
        // so that test already sees it on the same frame.
        if (mFTimer0 <= 0.0f && !isPuppet())
            requestChainAtkEnd();
        mHoverAcc += kDashRise * step;
        if (mHoverAcc >= kDashTop) {
            mHoverAcc = kDashTop;
            lavaSplash(true);
        }
        mSpd = rg00Facing(getQuat()) * mHoverAcc;
        if (isChainAtkEnd()) {
            mRno3 = 2;
            // The speed has to be cleared after the line that set it for this frame, otherwise the
            // mech would slide on through its closing motion.
            mSpd = ZeVector3();
            clearChainAtkEnd2();
            startMotion(146, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            stopBankLoopSe(kLoopDash, bank, kSeDashLoop, this);
            lavaSplash();
        }
        break;
    }
    default:
        if (isLayerEnded(0)) {
            mStatus &= ~kStatusLocked;
            lavaSplash();
        }
        break;
    }
}

// The saw thrust: the swing, and from its strike mark a lunge forward that slows to a stop while the motion
// holds; lava splashes every few frames.
void uRg00::actSawThrust() {
    if (mRno3 == 0) {
        startSawSwing();
        if (mUCharFlag0 & kFlag0Lava) {
            lavaSplash();
            mLavaEffectTimer = 0.0f;
        }
        return;
    }
    const f32 step = frameStep();
    // From here the body motion is started so that it stops and waits, and the lunge timer decides
    // when it may finish.
    if (mRno3 == 1 && (getMotion(0).mPrevSequence[0] & kSeqStrike)) {
        mRno3 = 2;
        startMotion(146, kBlend, 0.0f, mBaseMotSpd, kAttrPlayStop);
        mFTimer1 = mFTimer0 = kThrustTime;
    }
    if (mRno3 >= 2) {
        if (mFTimer0 > 0.0f) {
            // The timer is lowered before it is used. With a step of 1 the moves are 27/28 of 50,
            // about 48.2, then 26/28 and so on, 25 at the halfway point and 0 at the end, 675 in
            // all.
            mFTimer0 = std::max(0.0f, mFTimer0 - step);
            moveForward(mFTimer0 / mFTimer1 * kThrustReach);
        }
        // Lets the waiting motion play on to its end once the lunge is over. Without it, the test
        // for the layer's end further down would have nothing to wait for and the lock would stay.
        if (mFTimer0 <= 0.0f)
            getMotion(0).mAttr = kAttrPlay;
    }
    // The timer runs on any ground, since lavaSplash itself returns off the lava. At a step of 1
    // it fires on every sixth frame.
    mLavaEffectTimer += step;
    if (mLavaEffectTimer >= kThrustLavaTime) {
        mLavaEffectTimer = 0.0f;
        lavaSplash();
    }
    if (mRno3 >= 2 && isLayerEnded(0)) {
        mStatus &= ~kStatusLocked;
        lavaSplash();
    }
}

// The saw swing in the air: the swing, the follow-through from its strike mark, the falling motion, and the
// landing with the saw's own landing, which may cut in at any of those steps.
void uRg00::actSawJump() {
    const bool landed = mJump.mRno == cJump::PhaseGround;
    // No return follows: the swing sets mRno3 to 1 and the switch handles that step in the same
    // call.
    if (mRno3 == 0) {
        startSawSwing();
    }
    switch (mRno3) {
    case 1:
        if (getMotion(0).mPrevSequence[0] & kSeqStrike) {
            startMotion(146, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            mRno3 = 2;
        }
        break;
    case 2:
        if (isLayerEnded(0)) {
            startMotion(30, kBlend, 0.0f, mBaseMotSpd, 0);
            mRno3 = 3;
        }
        break;
    case 4:
        mRno3 = 5;
        mSpd = ZeVector3();
        landChainSaw();
        return;
    case 5:
        if (isLayerEnded(0))
            mStatus &= ~kStatusLocked;
        return;
    default:
        break;
    }
    // The landing only records step 4; the landing motion starts on the next call. Steps 4 and 5
    // return above, so they cannot land a second time.
    if (mRno3 >= 1 && mRno3 <= 3 && landed)
        mRno3 = 4;
}

// The spark is shown only for contact and ray attacks made during a saw action, and only against
// another character. A damage node with attribute bit 0x10 shows none. The effect is placed at the
// attack record's position, and its id depends on whether the victim is a human.
void uRg00::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    uRigant::onAttackContact(attack, damage, victim);
    if (mRno1 != ModeChainSaw || mRno2 > 3 || !attack || !damage)
        return;
    if (attack->mType != cHitTree::Node::TypeContact && attack->mType != cHitTree::Node::TypeRay)
        return;
    const auto* other = zeCast<uCharacter>(victim);
    const cAtckParam* record = attack->getAtckParam();
    if (!other || !record || (damage->mAttr & 0x10u))
        return;
    if (sVelderEffect* effect = effects())
        effect->requestEffect(other->mGroup == GroupHuman ? 0x03000011 : 0x03000010, &record->mPos, nullptr,
                              nullptr, 0, 0, 0, kEffectLine);
}

uRg08::uRg08() {
    mId = 0x08;
    mpResMan = &sResMan;
    // The base constructor has already applied kRg00Param; this call replaces it with kRg08Param.
    setupModelParams();
}

uRg08::~uRg08() { releaseResourcesOnce(&sResMan, &releaseExtraSets); }

RigantModelFiles uRg08::files() {
    RigantModelFiles list = uRg00::files();
    list.mpModel = "model\\rg\\rg00\\rg00";
    list.setEffects(kRg08Effects);
    // Must be set again: inside uRg00::files the same name means uRg00's function, which would
    // request uWp5f instead of the uWp4f this model needs.
    list.mpRequestExtra = &requestExtraSets;
    return list;
}

bool uRg08::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg08::requestExtraSets() { return requestPartsAndWeapon<uWp4f>(); }

void uRg08::releaseExtraSets() { releasePartsAndWeapon<uWp4f>(); }

bool uRg08::bindResources() { return bindClassSet(sResMan, files()); }

void uRg08::registerProperties(ZePropertyList& list) {
    uRg00::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Rg08", P::FlagNoWrite);
    list.addPage(this, "Rg08 Param", P::FlagNoWrite);
    rigant_model::endPages(*this, list, sResMan);
}

void uRg08::setupModelParams() { rigant_model::applyParams(*this, kRg08Param); }

bool uRg08::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags2;
    // A mech under NPC control never wears its parts down, so none of them breaks from hits; the
    // body still takes the damage.
    if (mControlStatus == ControlNpc)
        return true;
    return damageOwnParts(node, damage, flags);
}

void uRg08::actHoverDash() {
    // The first step is noted before the base call, which can move mRno3 on. The lock is then
    // lifted at once for an NPC mech, while under other control it stays as the base left it.
    const bool start = mRno3 == 0;
    uRigant::actHoverDash();
    if (start && mControlStatus == ControlNpc)
        mStatus &= ~kStatusLocked;
}

// Action 132 is taken here whatever mRno1 says. Since this path bypasses uRg00's dispatcher,
// afterAction is called by hand.
void uRg08::dispatchAction() {
    if (mRno2 != 132) {
        uRg00::dispatchAction();
        return;
    }
    actMoveEnd();
    afterAction();
}

void uRg08::actMoveEnd() {
    // Set on each frame of the action, not just the first, so updateSlope keeps using its hovering
    // limits until the move is over.
    mIsNowHover = true;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        setActionCategory(13);
        clearHover();
        endHoverDashMotion();
        mRno3 = 1;
        endHoverDashEffect();
        playBankSeAtJoint(mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, kSeHoverEnd, 22, -1.0f);
    } else {
        unlockAtMotionEnd();
    }
    turnToTarget();
}

uRg50::uRg50() {
    mId = 0x50;
    // No setupModelParams call is needed, as the base constructor has applied the record this
    // model shares with uRg00.
    mpResMan = &sResMan;
}

uRg50::~uRg50() {
    stopEngineSound();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg50::files() {
    // Starting from the base list keeps uRg00's extra request, so this model loads the pieces and
    // uWp5f too. That matches getSawWeaponId, which gives 0x50 the same weapon as 0x00.
    RigantModelFiles list = uRg00::files();
    list.mOtherNum = 1;
    list.mpModel = "model\\rg\\rg50\\rg50";
    // Cleared because the copied list names uRg00's engine files, which this model does not load.
    list.mpEngineWed = list.mpEngineRrd = list.mpEngineSe = nullptr;
    list.setEffects(kRg50Effects);
    return list;
}

bool uRg50::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg50::bindResources() { return bindClassSet(sResMan, files()); }

void uRg50::registerProperties(ZePropertyList& list) {
    uRg00::registerProperties(list);
    // registerPages closes the pages it opens and adds the online fields and this class's own set,
    // so no addPageEnd belongs here.
    mOnline.registerPages(*this, list, "uRg50", "uRg50 Param", sResMan);
}
