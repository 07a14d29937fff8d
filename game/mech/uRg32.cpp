/*
 * Builds a patrol variant of the eight-part mech and an online variant derived from it. init picks
 * a route number from the placement; action 144 walks to the point numbered mPatrolCnt and raises
 * mIsPatrolArrived, and nextPatrolPoint moves the count on until the end marker raises
 * mIsPatrolEnd. The action does not advance the count itself, and it loads a new target only when
 * it starts again from step 0. The remaining overrides switch display bits for intact and damaged
 * parts and request effects, while the model record also serves as the source from which lowered
 * senses are restored.
 */
#include "uRg32.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "cCharParam.h"
#include "cHitParam.h"
#include "cMissionStage.h"
#include "sVelderEffect.h"
#include "uOmRgParts.h"

#include <array>

constinit ZeClassRecord<uRg32> uRg32::sClassRecord{"uRg32", &uRg04::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg32::kClassId, 0};
constinit ZeClassRecord<uRg82> uRg82::sClassRecord{"uRg82", &uRg32::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg82::kClassId, 0};
cResMan uRg32::sResMan;
cResMan uRg82::sResMan;
const RigantOnlineLights uRg82::kLights = {
    0x05000193, 0x2000000, {0x060000A3, 0x060000A4, 0x060000A5, 0x060000A6}, 0x4000000};

namespace {

constexpr u32 kGuardStage = 0x221;
constexpr u32 kRg32Flag0Guard = 1u << 30;
constexpr u8 kSenseKind = 5;
constexpr u32 kPatrolAction = 144;
constexpr u32 kRouteUserWork = 5;

constexpr u32 kRg32EffectIds[] = {effectId(0, 4),   effectId(0, 3),   effectId(0, 5),   effectId(0, 6),
                                  effectId(0, 1),   effectId(5, 290), effectId(5, 291), effectId(5, 292),
                                  effectId(5, 293), effectId(5, 294), effectId(5, 295), effectId(5, 296),
                                  effectId(0, 17),  effectId(5, 298), effectId(5, 299), effectId(5, 297),
                                  effectId(0, 256), effectId(0, 1),   effectId(5, 403)};
// Holds the first eighteen entries of the list above, nine more, and the same closing (5, 403).
// (0, 1) stands at index 4 and again at 17 in both lists; dropping the second would move the
// entries behind it.
constexpr u32 kRg82EffectIds[] = {effectId(0, 4),   effectId(0, 3),   effectId(0, 5),   effectId(0, 6),
                                  effectId(0, 1),   effectId(5, 290), effectId(5, 291), effectId(5, 292),
                                  effectId(5, 293), effectId(5, 294), effectId(5, 295), effectId(5, 296),
                                  effectId(0, 17),  effectId(5, 298), effectId(5, 299), effectId(5, 297),
                                  effectId(0, 256), effectId(0, 1),   effectId(6, 163), effectId(6, 164),
                                  effectId(6, 165), effectId(6, 166), effectId(5, 414), effectId(5, 415),
                                  effectId(5, 416), effectId(5, 417), effectId(5, 436), effectId(5, 403)};
constexpr auto kRg32Effects = packEffectIds(kRg32EffectIds);
constexpr auto kRg82Effects = packEffectIds(kRg82EffectIds);

constexpr u8 kRg32WeaponJoints[] = {37,   0,    38,   0,    35,   0,    36,   0,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

/// A route point: its type word (-1 ends the route) and its position.
struct RoutePoint {
    // The lookup tests this for -1 alone; the real points all carry 0.
    s32 mType;
    s32 mX;
    s32 mY;
    s32 mZ;
};
// The route tables store no length, so each has to close with this marker; without it the lookup
// would read past the array.
constexpr RoutePoint kRg32End = {-1, 0, 0, 0};
// A placeholder that keeps table positions equal to route numbers. routeOf does not hand it out.
constexpr RoutePoint kRoute0[] = {{0, 0, 0, 0}, kRg32End};
constexpr RoutePoint kRoute1[] = {{0, 6428, -11883, 144001},
                                  {0, 10340, -12250, 137983},
                                  {0, 11241, -12516, 131501},
                                  {0, 11197, -12513, 131735},
                                  kRg32End};
constexpr RoutePoint kRoute2[] = {{0, 7860, -12010, 142445},
                                  {0, 11270, -12314, 136789},
                                  {0, 9224, -12556, 128761},
                                  {0, 9449, -12724, 127415},
                                  {0, 6892, -12862, 119394},
                                  {0, 6972, -12847, 119702},
                                  kRg32End};
constexpr RoutePoint kRoute3[] = {{0, 7653, -11984, 143521},
                                  {0, 10508, -12268, 137506},
                                  {0, 6933, -12578, 126142},
                                  {0, 7066, -12550, 126401},
                                  kRg32End};
constexpr RoutePoint kRoute4[] = {{0, -12385, -13579, 146349},
                                  {0, -18461, -12742, 145414},
                                  {0, -25522, -12363, 145136},
                                  {0, -35911, -13773, 144302},
                                  kRg32End};
constexpr RoutePoint kRoute5[] = {
    {0, -13073, -13398, 146375}, {0, -18335, -12769, 146446}, {0, -35413, -13861, 145213}, kRg32End};
// Raising kRouteNum without adding a table still compiles and leaves a null entry, which the
// lookup treats as having no route; more tables than kRouteNum do not compile.
constexpr const RoutePoint* kRoutes[uRg32::kRouteNum] = {kRoute0, kRoute1, kRoute2,
                                                         kRoute3, kRoute4, kRoute5};

/// The route of `kind`: none for route 0 or a number past the table.
const RoutePoint* routeOf(u8 kind) { return kind != 0 && kind < uRg32::kRouteNum ? kRoutes[kind] : nullptr; }

/// Point `index` of route `kind`; null without a route and at or past its end marker.
const RoutePoint* rg32PointOf(u8 kind, u32 index) {
    const RoutePoint* route = routeOf(kind);
    if (!route)
        return nullptr;
    // Checks each entry from the start up to `index`, so a large index stops at the marker instead
    // of reading beyond it. Route 5 has three points: index 2 returns the last one, while index 3
    // and index 200 both return null.
    for (u32 i = 0; i <= index; ++i) {
        if (route[i].mType == kRg32End.mType)
            return nullptr;
    }
    return &route[index];
}

// Display bits of the part groups: intact, then damaged, each list ending at 0xFF.
constexpr u8 kBitEnd = 0xFF;
// Rows are part numbers 0 to 6. Unused places behind kBitEnd are zero, and 0 is a real bit of part
// 0, so a row without its end marker would switch that bit too.
constexpr u8 kRg32Intact[7][6] = {{0, 36, 45, 46, 47, kBitEnd},
                                  {28, kBitEnd},
                                  {27, kBitEnd},
                                  {23, kBitEnd},
                                  {24, kBitEnd},
                                  {26, kBitEnd},
                                  {25, kBitEnd}};
constexpr u8 kRg32Damaged[7][6] = {{37, 44, 48, 49, 50, kBitEnd},
                                   {43, kBitEnd},
                                   {42, kBitEnd},
                                   {38, kBitEnd},
                                   {39, kBitEnd},
                                   {40, kBitEnd},
                                   {41, kBitEnd}};
// Each list mixes intact and damaged bits, such as 23 and 38 of part 3, so hiding a side clears
// its parts in either state. Both lists must keep the same length: setPartGroup picks between them
// with a conditional, which yields an array for its loop only if the types match.
constexpr u8 kRg32Arm1[] = {13, 23, 38, 19, 25, 41, 28, 30, 15, 34, 32, 17, 21};
constexpr u8 kRg32Arm0[] = {14, 24, 39, 20, 26, 40, 29, 31, 16, 35, 33, 18, 22};

/// The eight-part body's records, but record 0 strikes for 300.
const std::array<cHitParamRecord, 3> kRg32AttackRecords = [] {
    std::array<cHitParamRecord, 3> records = uRg04::getBodyAttackRecords();
    records[0].Point = 300;
    return records;
}();

cCharParamData patrolRecord() {
    return rigant_model::groundRecord({.mLifeMax = 7000,
                                       .mWeight = 3000,
                                       .mShrinkPointMax = 2000,
                                       .mBlownPointMax = 3000,
                                       .mPartsLife = {3000, 1200, 1200, 1800, 1800, 1800, 1800, 400},
                                       .mSpirit = 30,
                                       .mEnergyNmlDecTimerMax = 5,
                                       .mEnergyColdDecTimerMax = 5,
                                       .mAttackRange = {600, 2500, 5000},
                                       .mViewRange = 6000,
                                       .mDetectionRange = 4000,
                                       .mDefeatScore = 700,
                                       .mSecondScore = 350});
}

// Read again by restoreSenses, so a change to its ranges also changes what the mech returns to
// later.
const cCharParamData kRg32Param = patrolRecord();

// Request and release of the extra pieces form a pair: files() hands out the first, and the
// destructors of both classes here pass the second.
bool requestRg32Pieces() { return uOmRgParts33::requestResources(); }
void releaseRg32Pieces() { uOmRgParts33::releaseResources(); }

}  // namespace

uRg32::uRg32() {
    mId = 0x32;
    mpResMan = &sResMan;
    mScrAdj.setup(160.0f, 180.0f, ZeVector3(), 0x106000, 1);
    setupModelParams();
    resetParts();
    mpAttackTable = kRg32AttackRecords.data();
    mpWepJointTable = kRg32WeaponJoints;
}

uRg32::~uRg32() {
    stopAllSe();
    releaseResourcesOnce(&sResMan, &releaseRg32Pieces);
}

RigantModelFiles uRg32::files() {
    RigantModelFiles list = uRg04::files();
    // The list starts as a copy of the eight-part body's, so the archive entry has to be cleared
    // explicitly or the parent's would be carried along.
    list.mpArchive = nullptr;
    list.mpModel = "model\\rg\\rg32\\rg32";
    list.mpMotion = "motion\\rg\\rg32\\rg32_mot";
    list.setEffects(kRg32Effects);
    list.mpRequestExtra = &requestRg32Pieces;
    return list;
}

bool uRg32::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg32::bindResources() { return bindClassSet(sResMan, files()); }

void uRg32::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uRg04::registerProperties(list);
    rigant_model::beginPages(*this, list, "Rg32", "Rg32 Param");
    // Added between beginPages and endPages so that both counters appear on this class's own
    // pages.
    list.add(P("mPatrolKind", P::TypeU8, 0, this, &mPatrolKind));
    list.add(P("mPatrolCnt", P::TypeU8, 0, this, &mPatrolCnt));
    rigant_model::endPages(*this, list, sResMan);
}

void uRg32::setupModelParams() { rigant_model::applyParams(*this, kRg32Param); }

void uRg32::start() {
    uRigant::start();
    if (mControlStatus == ControlEnemy && cMissionStage::getStageNo() == kGuardStage)
        mUCharFlag0 |= kRg32Flag0Guard;
}

// Once at start, as the eight-part mech: its patrol route from the placement, short senses for the sensing
// kind, and the second point of hit nodes 5 and 6 set 100 back along its joint's Z axis.
void uRg32::init() {
    uRg04::init();
    const u32 route = getUserWork(kRouteUserWork);
    // The range is tested on the full 32-bit value before narrowing. Narrowing first would turn
    // 258 into route 2; as written it becomes 0, no route.
    mPatrolKind = route < kRouteNum ? u8(route) : 0;
    // Done after the parent's init so that nothing it writes replaces these values. The view range
    // falls from the record's 6000 to 1000 and detection from 4000 to 500, until restoreSenses is
    // called.
    if (mKind == kSenseKind) {
        mCharParam.mViewRange = 1000;
        mCharParam.mViewAngle = 1024;
        mCharParam.mDetectionRange = 500;
        mCharParam.mHearingRange = 500;
    }
    for (u32 index : {5u, 6u}) {
        if (cHitTree::Node* node = mHit.getNode(index))
            node->mZ1 = -100.0f;
    }
}

void uRg32::nextPatrolPoint() {
    if (!routeOf(mPatrolKind) || mIsPatrolEnd)
        return;
    // On route 5, with points 0 to 2, three calls take the count from 0 to 1, 2 and 3. The third
    // finds the marker and sets the end flag; a fourth returns at the top.
    if (rg32PointOf(mPatrolKind, mPatrolCnt))
        ++mPatrolCnt;
    if (!rg32PointOf(mPatrolKind, mPatrolCnt))
        mIsPatrolEnd = true;
}

void uRg32::restoreSenses() {
    // Values come from the model record and not from a saved state, so other changes made to these
    // four fields since the start are lost too.
    mCharParam.mViewRange = kRg32Param.mViewRange;
    mCharParam.mViewAngle = kRg32Param.mViewAngle;
    mCharParam.mDetectionRange = kRg32Param.mDetectionRange;
    mCharParam.mHearingRange = kRg32Param.mHearingRange;
}

void uRg32::showGroup(u32 part, u8 state) {
    // For part 1, state 0 shows bit 28 and hides 43, state 1 does the reverse, and other states
    // hide both. `part` is not checked and must be 0 to 6.
    for (const u8* bit = kRg32Intact[part]; *bit != kBitEnd; ++bit)
        setPartsDisp(*bit, state == 0);
    for (const u8* bit = kRg32Damaged[part]; *bit != kBitEnd; ++bit)
        setPartsDisp(*bit, state == 1);
}

void uRg32::setPart0Display(u8 state) { showGroup(0, state); }
void uRg32::setPart1Display(u8 state) { showGroup(1, state); }
void uRg32::setPart2Display(u8 state) { showGroup(2, state); }
void uRg32::setPart3Display(u8 state) { showGroup(3, state); }
void uRg32::setPart4Display(u8 state) { showGroup(4, state); }
void uRg32::setPart5Display(u8 state) { showGroup(5, state); }
void uRg32::setPart6Display(u8 state) { showGroup(6, state); }

void uRg32::setPartGroup(u32 side, bool on) {
    // Sides other than 0 and 1 are ignored, so the choices below can treat "not 1" as side 0.
    if (side > 1)
        return;
    for (u8 bit : side == 1 ? kRg32Arm1 : kRg32Arm0)
        setPartsDisp(bit, on);
    const u32 joints[2] = {side == 1 ? 47u : 41u, side == 1 ? 50u : 44u};
    // The effect is requested at both joints of the side, whichever way the group is being
    // switched.
    if (sVelderEffect* effect = sVelderEffect::getInstance()) {
        for (u32 joint : joints)
            effect->requestEffect(0x00000001, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
    }
}

void uRg32::onPublicReq0() {
    constexpr u32 kBits[4] = {2, 4, 8, 0x10};
    // The four ids are consecutive: 0x05000122 to 0x05000125 for id 0x32, and 0x0500019E to
    // 0x050001A1 for the derived model, which inherits this method.
    const u32 first = mId == 0x32 ? 0x05000122 : 0x0500019E;
    sVelderEffect* effect = sVelderEffect::getInstance();
    for (u32 i = 0; i < 4; ++i) {
        if (effect)
            effect->requestEffectKind5(first + i, nullptr, nullptr, this, 0, kBits[i], 0, kEffectLine, -1);
        // Raised even without an effect manager. It is the same bit that was given to the effect
        // of this round, so the two must be changed together.
        mSynchroFlag |= kBits[i];
    }
}

void uRg32::startBoostEffect() {
    if (sVelderEffect* effect = sVelderEffect::getInstance()) {
        effect->requestEffectKind5(0x05000126, nullptr, nullptr, this, 16, kSynchroBoost, 0, kEffectLine, -1);
        // A part whose break has ended gets no boost effect. Parts 1 and 2 use synchro bits of
        // their own, apart from that of the main effect.
        if (!mIsPartsBreakEnd[1])
            effect->requestEffectKind5(0x05000127, nullptr, nullptr, this, 18, kSynchroBoostPart1, 0,
                                       kEffectLine, -1);
        if (!mIsPartsBreakEnd[2])
            effect->requestEffectKind5(0x05000128, nullptr, nullptr, this, 22, kSynchroBoostPart2, 0,
                                       kEffectLine, -1);
    }
    mSynchroFlag |= kSynchroBoost;
}

void uRg32::dispatchAction() {
    if (mRno2 != kPatrolAction) {
        uRg04::dispatchAction();
        return;
    }
    // Action 144 bypasses the parent's dispatch, so afterAction has to be called here.
    actPatrol();
    afterAction();
}

// Action 144: the walk to the route's current point, which marks it reached within arrival distance.
void uRg32::actPatrol() {
    if (mRno3 == 0) {
        // The target is copied once, at step 0. Advancing mPatrolCnt during the walk therefore
        // does not redirect the mech until the action restarts; if there is no point, the previous
        // target stays.
        if (const RoutePoint* point = rg32PointOf(mPatrolKind, mPatrolCnt))
            mPatrolPos = ZeVector3(f32(point->mX), f32(point->mY), f32(point->mZ));
        setActionCategory(2);
        // Straight ahead: with x at 0 and z at -1, walkPatrol picks motions 18 and 16.
        mMoveVec = ZeVector3(0.0f, 0.0f, -1.0f);
        walkPatrol();
        mRno3 = 1;
        return;
    }
    // The distance is three-dimensional, so height counts: 100 off on the ground and 80 in height
    // gives about 128, which is beyond the 120 allowed. The flag is only raised here, and the walk
    // goes on after arrival.
    if (length(mPatrolPos - getPos()) <= kArrival)
        mIsPatrolArrived = true;
    walkPatrol();
}

void uRg32::walkPatrol() {
    // The heading is corrected on every call, because the target is fixed while the mech's own
    // position changes.
    turnToward(mPatrolPos, kPatrolTurn, 0);
    lockUnlessComputer();
    playMovePair(mMoveVec.x < 0.0f ? 19 : 18, mMoveVec.z < 0.0f ? 16 : 17, getMoveMotionSpeed(), 0);
    unlockAtMotionEnd();
}

uRg82::uRg82() {
    // Replaces the id that the uRg32 constructor set. onPublicReq0 tests this id to choose its
    // effects, so it has to differ from 0x32.
    mId = 0x82;
    mpResMan = &sResMan;
}

uRg82::~uRg82() {
    stopAllSe();
    releaseResourcesOnce(&sResMan, &releaseRg32Pieces);
}

RigantModelFiles uRg82::files() {
    // Model and effects are replaced below; the rg32 motion, the cleared archive and the request
    // for extra pieces are inherited.
    RigantModelFiles list = uRg32::files();
    list.mpModel = "model\\rg\\rg82\\rg82";
    list.setEffects(kRg82Effects);
    return list;
}

bool uRg82::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg82::bindResources() { return bindClassSet(sResMan, files()); }

void uRg82::registerProperties(ZePropertyList& list) {
    // The parent's pages come first and refer to uRg32::sResMan, the name as bound in that class;
    // the online pages are given this class's own set.
    uRg32::registerProperties(list);
    mOnline.registerPages(*this, list, "uRg82", "uRg82 Param", sResMan);
}
