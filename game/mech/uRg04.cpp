/*
 * Runs a ride-on mech with breakable parts, boost and hover effects and a pilot whose poses follow
 * the machine, plus a second model that reuses it with its own model file and effect list. Tables
 * indexed by part number drive the break-up: damagePartHook turns a hit node into a part and wears
 * it down, then breakParts takes the break request, changes the look and throws the pieces.
 * Lasting effects hang on bits of mSynchroFlag, which the update and keep methods renew while the
 * effect should go on. Loop sounds come from the bank in mpResMan, so they are stopped before that
 * resource set is released.
 */
#include "uRg04.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "rHavokConstraintLayout.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uOmRgParts.h"
#include "uWp50.h"

#include <array>
#include <cmath>

// constinit has the record built at compile time, so static setup in another file can use it
// whatever the initialisation order. The uRg54 record below points at this one as its parent.
constinit ZeClassRecord<uRg04> uRg04::sClassRecord{"uRg04", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg04::kClassId, 0};
constinit ZeClassRecord<uRg54> uRg54::sClassRecord{"uRg54", &uRg04::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg54::kClassId, 0};
// Each class has a static set of its own under the same name. Inside uRg54's methods sResMan means
// the second one, which is why both classes define requestResources and bindResources.
cResMan uRg04::sResMan;
cResMan uRg54::sResMan;
const RigantOnlineLights uRg54::kLights = {
    0x05000195, 0x2000000, {0x060000AD, 0x060000AE, 0x060000AF, 0x060000B0}, 0x4000000};

namespace {

constexpr u32 kRg04EngineJoint = 55;
constexpr u32 kRg04AttackNodes[2] = {21, 22};
constexpr u32 kSynchroHoverThrust = 0x1000000;
constexpr u16 kPilotFireLeft = 2070;
constexpr u16 kPilotFireRight = 2071;
constexpr u16 kPilotFireBoth = 2072;

// The hex ids requested further down pair with entries here: 0x050000C5 has 5 in its top byte and
// 0xC5, which is 197, below it. An effect newly requested by a method needs its entry in the list
// of the model that plays it.
constexpr u32 kRg04EffectIds[] = {
    effectId(0, 4),   effectId(0, 3),   effectId(0, 5),   effectId(0, 6),   effectId(0, 1),
    effectId(5, 197), effectId(5, 198), effectId(5, 199), effectId(5, 200), effectId(5, 201),
    effectId(5, 202), effectId(5, 203), effectId(0, 17),  effectId(5, 204), effectId(5, 205),
    effectId(5, 206), effectId(5, 196), effectId(5, 388), effectId(4, 261), effectId(4, 262),
    effectId(4, 263), effectId(4, 264), effectId(4, 260), effectId(4, 275), effectId(5, 405)};
// Entries 173 to 180 of group 6 are the online lights: 0x060000AD to 0x060000B0 in kLights, and
// 0x060000B1 to 0x060000B4, which onPublicReq0 requests.
constexpr u32 kRg54EffectIds[] = {
    effectId(0, 4),   effectId(0, 3),   effectId(0, 5),   effectId(0, 6),   effectId(0, 1),
    effectId(5, 197), effectId(5, 198), effectId(5, 199), effectId(5, 200), effectId(5, 201),
    effectId(5, 202), effectId(5, 203), effectId(0, 17),  effectId(5, 204), effectId(5, 205),
    effectId(5, 206), effectId(5, 196), effectId(4, 261), effectId(4, 262), effectId(4, 263),
    effectId(4, 264), effectId(4, 260), effectId(4, 275), effectId(5, 388), effectId(6, 173),
    effectId(6, 174), effectId(6, 175), effectId(6, 176), effectId(6, 177), effectId(6, 178),
    effectId(6, 179), effectId(6, 180), effectId(5, 405)};
constexpr auto kRg04Effects = packEffectIds(kRg04EffectIds);
constexpr auto kRg54Effects = packEffectIds(kRg54EffectIds);

constexpr u8 kRg04WeaponJoints[] = {37, 0, 38, 0, 35, 0, 36, 0, 12, 0, 13, 0, 0xFF, 0xFF, 0xFF, 0xFF};
// Rows are picked by mRideWaitType. getRideCheckTable rejects 3 and above, so a new row needs that
// limit raised as well.
constexpr f32 kRg04Rides[3][uRigant::kRideCheckNum] = {
    {330.0f, 220.0f, 340.0f, 140.0f, 150.0f, 90.0f, 150.0f, 90.0f},
    {330.0f, 220.0f, 340.0f, 140.0f, 150.0f, 90.0f, 150.0f, 90.0f},
    {410.0f, 100.0f, 320.0f, 260.0f, 210.0f, 75.0f, 180.0f, 75.0f}};
constexpr CameraViewParam kRg04Views[] = {
    {290.0f, 290.0f, 300.0f, 80.0f, 470.0f},
    {960.0f, 960.0f, 300.0f, 100.0f, 440.0f},
    {290.0f, 0.0f, 300.0f, 80.0f, 470.0f},
    {960.0f, 0.0f, 300.0f, 100.0f, 440.0f},
};
constexpr u32 kRg04ViewNum = sizeof(kRg04Views) / sizeof(kRg04Views[0]);
const uCharacter::WaterProbe kRg04WaterProbes[3] = {
    {0, 10, 7, ZeVector3(), ZeVector3()},
    {0, 5, 2, ZeVector3(), ZeVector3()},
    {1, 0, 14, ZeVector3(0.0f, -80.0f, 0.0f), ZeVector3(0.0f, 80.0f, 0.0f)},
};

// Kept in static storage because the constructor stores a bare pointer to its data in
// mpAttackTable, and init takes addresses of its records for the hit nodes.
const std::array<cHitParamRecord, 3> kRg04AttackRecords = uRg04::getBodyAttackRecords();

// Display bits of the part groups, each list ending at 0xFF.
constexpr u8 kRg04Intact[7][7] = {{},
                                  {44, 46, 47, 48, uRigant::kEnd},
                                  {49, 51, 52, 53, uRigant::kEnd},
                                  {4, 7, 9, 33, 34, 35, uRigant::kEnd},
                                  {8, 18, 19, 20, 45, 55, uRigant::kEnd},
                                  {21, 22, 23, uRigant::kEnd},
                                  {36, 37, 38, uRigant::kEnd}};
// Part numbers index both look tables directly. Row 0 is zero-filled and has no end mark, so it
// must not reach showBits; part 0 is handled by setPart0Display with its own bits.
constexpr u8 kRg04Damaged[7][6] = {{},
                                   {74, 75, uRigant::kEnd},
                                   {77, 78, uRigant::kEnd},
                                   {66, 67, 68, 69, uRigant::kEnd},
                                   {58, 59, 60, 61, 62, uRigant::kEnd},
                                   {63, 64, 65, uRigant::kEnd},
                                   {70, 71, 72, uRigant::kEnd}};
// Takes in intact and damaged bits of parts 4 and 5 alike, 18 to 23 and 60 to 65, so that
// setPartGroup can switch the whole side whatever state its parts are in. The next list does the
// same for parts 3 and 6.
constexpr u8 kRg04Arm0[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21,           22,
                            23, 24, 25, 60, 61, 62, 63, 64, 65, uRigant::kEnd};
constexpr u8 kRg04Arm1[] = {24, 26, 27, 28, 29, 30, 31, 32, 33, 34,           35,
                            36, 37, 38, 67, 68, 69, 70, 71, 72, uRigant::kEnd};

/// A part's break: its hit node, its piece joint and pieces (the eight-part body's and the light body's),
/// its effect joint, its link bit and its closing effect.
struct Rg04PartBreak {
    u8 mNode;
    u8 mPieceJoint;
    u8 mPieceNum;
    // Pairs of piece number and kind, in the order spawnFromCharacter takes them. The first
    // mPieceNum pairs count; the rest of the 18 stay zero.
    u8 mPieces[18][2];
    u8 mLightNum;
    u8 mLightPieces[2][2];
    u8 mEffectJoint;
    // Passed to requestPartBurst at the break and read again by updateBrokenPartSmoke, which ties
    // the part's smoke to the same bit.
    u32 mLink;
    u32 mClosing;
};

/// Pieces 0-12 of kind 0, then `extra`.
constexpr Rg04PartBreak legBreak(u8 node, u8 joint, std::initializer_list<std::pair<u8, u8>> extra, u8 light,
                                 u32 link) {
    // The loop below fills 13 pairs, so extra has room for five more of the 18. As the table is
    // constexpr, a longer list fails to compile instead of writing past the array.
    Rg04PartBreak entry{node, joint, 0, {}, 1, {{light, 1}}, joint, link, 3};
    for (u8 piece = 0; piece <= 12; ++piece) {
        entry.mPieces[entry.mPieceNum][0] = piece;
        entry.mPieces[entry.mPieceNum][1] = 0;
        ++entry.mPieceNum;
    }
    for (const auto& [piece, kind] : extra) {
        entry.mPieces[entry.mPieceNum][0] = piece;
        entry.mPieces[entry.mPieceNum][1] = kind;
        ++entry.mPieceNum;
    }
    return entry;
}

// Row order is the part number, and the hit node is that number plus 4: part 3 sits on node 7.
// damagePartHook relies on the same offset, so rows can't be reordered on their own.
constexpr Rg04PartBreak kRg04Breaks[7] = {
    {4, 15, 1, {{13, 2}}, 2, {{0, 2}, {7, 2}}, 16, 0x400, 4},
    {5, 25, 5, {{21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}}, 1, {{1, 1}}, 18, 0x1000, 4},
    {6, 26, 5, {{21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}}, 1, {{2, 1}}, 22, 0x800, 4},
    legBreak(7, 47, {{17, 1}, {18, 1}, {19, 1}}, 6, 0x2000),
    legBreak(8, 41, {{15, 1}, {16, 1}, {17, 1}}, 4, 0x4000),
    legBreak(9, 44, {{20, 0}}, 3, 0x10000),
    legBreak(10, 50, {{20, 0}}, 6, 0x8000),
};

// Eight part lives are given: the first seven match the rows of kRg04Breaks, while the last, 400,
// has no row and so no pieces to throw.
cCharParamData eightRecord() {
    return rigant_model::groundRecord({.mLifeMax = 6000,
                                       .mWeight = 3000,
                                       .mShrinkPointMax = 1500,
                                       .mBlownPointMax = 2500,
                                       .mPartsLife = {3500, 2000, 2000, 2500, 2500, 2500, 2500, 400},
                                       .mSpirit = 30,
                                       .mEnergyNmlDecTimerMax = 5,
                                       .mEnergyColdDecTimerMax = 5,
                                       .mAttackRange = {600, 2500, 5000},
                                       .mViewRange = 8000,
                                       .mDetectionRange = 6000,
                                       .mDefeatScore = 500,
                                       .mSecondScore = 250});
}

const cCharParamData kRg04Param = eightRecord();

}  // namespace

// mpResMan and mId are set first because later steps take the whole object. A uRg54 passes through
// here too, as model 0x04, before its own constructor replaces both values.
uRg04::uRg04() {
    mId = 0x04;
    mpResMan = &sResMan;
    mScrAdj.setup(150.0f, 180.0f, ZeVector3(), 0x106000, 1);
    setupModelParams();
    resetParts();
    mpWepJointTable = kRg04WeaponJoints;
    mpAttackTable = kRg04AttackRecords.data();
    setRideCheckRange(kRg04Rides[0]);
    setWaterProbes(kRg04WaterProbes, u32(sizeof(kRg04WaterProbes)));
}

// The loops are stopped first because stopAllSe fetches their bank from the resource set that the
// next call gives up.
uRg04::~uRg04() {
    stopAllSe();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg04::files() {
    RigantModelFiles list;
    list.mOtherNum = 4;
    list.mpArchive = "rg04";
    list.mpModel = "model\\rg\\rg04\\rg04";
    list.mpMotion = "motion\\rg\\rg04\\rg04_mot";
    list.mpObjAdj = "collision\\rg\\rg04\\rg04";
    list.mpHit = "collision\\rg\\rg04\\rg04";
    list.mpSound[0] = "RG\\RG04\\RG_0400";
    list.mpConstraint = "tool\\Havok\\Constraint\\rg04";
    list.mpEngineWed = "EG_RG0400";
    list.mpEngineRrd = "EG_RG0400";
    list.mpEngineSe = "RG_ENGINE\\RG04_ENGINE\\EG_RG0400";
    list.setEffects(kRg04Effects);
    list.mpRequestExtra = &requestExtraSets;
    return list;
}

bool uRg04::requestResources() { return rigant_model::requestResources(sResMan, files()); }

// Handed to the loader through files() as mpRequestExtra. The destructors pass releaseExtraSets as
// its counterpart, so the two must name the same extra sets.
bool uRg04::requestExtraSets() { return uOmRgParts32::requestResources(); }

void uRg04::releaseExtraSets() { uOmRgParts32::releaseResources(); }

bool uRg04::bindResources() { return bindClassSet(sResMan, files()); }

// Takes the set and file list as arguments so that uRg54 can bind its own through the same path,
// with the engine sound bound along with them.
bool uRg04::bindClassSet(cResMan& set, const RigantModelFiles& list) {
    return rigant_model::bindWithEngine(*this, set, list, mEngine);
}

void uRg04::registerProperties(ZePropertyList& list) {
    uRigant::registerProperties(list);
    rigant_model::beginPages(*this, list, "Rg04", "Rg04 Param");
    list.add(ZeProperty("mAccele", ZeProperty::TypeS32, 0, this, &mEngine.mLevel));
    rigant_model::endPages(*this, list, sResMan);
}

void uRg04::setupModelParams() { rigant_model::applyParams(*this, kRg04Param); }

// Only kind 3 is changed, to 128 under a player and 16 otherwise; other kinds keep the speed they
// have. The result depends on mControlStatus, so init and initRideWait both call it.
void uRg04::applyKindTurnSpeed() {
    if (mKind == 3)
        mTurnSpeed = mControlStatus == ControlPlayer ? 128 : 16;
}

void uRg04::init() {
    if (!initUpdateRoutine())
        return;
    applyKindTurnSpeed();
    // The close attack's nodes start switched off but already carry their attack record.
    // updateModel later opens them for the swing and doesn't set the record again.
    for (u32 index : kRg04AttackNodes) {
        cHitTree::Node* node = mHit.getNode(index);
        if (!node || node->mType != cHitTree::Node::TypeContact)
            continue;
        node->mEntry = false;
        node->setAtckParam(&mpAttackTable[kCloseAttackRecord]);
    }
}

void uRg04::update() {
    uRigant::update();
    updateEngineSound();
}

void uRg04::updateEngineSound() {
    // A false result from the engine silences more than the engine: the zoom and hover loops stop
    // with it.
    if (!mEngine.update(*this, kRg04EngineJoint, false))
        stopAllSe();
}

// Stopping needs the same slot, bank and request number the loop was started with: 0 for zoom and
// 5 for hover. Changing a number in onZoomStart means changing it here and in the zoom stops too.
void uRg04::stopAllSe() {
    mEngine.stop(*this);
    rSoundRequest* bank = mpResMan ? mpResMan->getSound(kOwnBank) : nullptr;
    stopBankLoopSe(kLoopZoom, bank, 0, this);
    stopBankLoopSe(kLoopHover, bank, 5, this);
}

const f32* uRg04::getRideCheckTable() const {
    return mRideWaitType < 3 ? kRg04Rides[mRideWaitType] : nullptr;
}

const CameraViewParam* uRg04::getCameraViewTable(u32& count) const { return getBodyViews(count); }

// count is a number of entries here, whereas getBodyWaterProbes below reports its table's size in
// bytes.
const CameraViewParam* uRg04::getBodyViews(u32& count) {
    count = kRg04ViewNum;
    return kRg04Views;
}

const uCharacter::WaterProbe* uRg04::getBodyWaterProbes(u32& bytes) {
    bytes = u32(sizeof(kRg04WaterProbes));
    return kRg04WaterProbes;
}

void uRg04::getBodyBoarding(u8 rideWaitType, u32 sides, u16& motion, ZeVector3& offset) {
    // Ride type 2 has a single boarding motion and ignores the side. For the other types the left
    // flag wins, and sides without it, 0 included, gets motion 2062; the two side offsets mirror
    // each other in x.
    if (rideWaitType == 2) {
        motion = 2067;
        offset = ZeVector3(137.1476f, 4.6568f, -78.6704f);
    } else if (sides & kBoardFromLeft) {
        motion = 2061;
        offset = ZeVector3(-52.0404f, 0.0f, 162.8584f);
    } else {
        motion = 2062;
        offset = ZeVector3(52.0404f, 0.0f, 162.8584f);
    }
}

void uRg04::showBits(const u8* bits, bool on) {
    // Runs until kEnd with no length check, so a list passed here must carry the end mark.
    for (; *bits != kEnd; ++bits)
        setPartsDisp(*bits, on);
}

// States: 0 intact, 1 and 2 the two damaged looks, 3 everything off. Going from 0 to 1 puts out
// bit 54 and lights 56 while 5 and 43 stay lit; state 3 then clears the lot.
void uRg04::setPart0Display(u8 state) {
    // Bits 5 and 43 stay with the damaged looks and go only with the whole group.
    if (state == 0 || state == 3) {
        setPartsDisp(5, state == 0);
        setPartsDisp(43, state == 0);
    }
    setPartsDisp(54, state == 0);
    setPartsDisp(56, state == 1);
    setPartsDisp(57, state == 2);
}

// State 0 shows the intact list, 1 the damaged list, and 2 matches neither test, so both lists go
// dark: that is the broken look breakParts asks for. Part numbers 1 to 6 are valid here.
#define RG04_PART_DISPLAY(Part)                                                                              \
    void uRg04::setPart##Part##Display(u8 state) {                                                           \
        showBits(kRg04Intact[Part], state == 0);                                                             \
        showBits(kRg04Damaged[Part], state == 1);                                                            \
    }

RG04_PART_DISPLAY(1)
RG04_PART_DISPLAY(2)
RG04_PART_DISPLAY(3)
RG04_PART_DISPLAY(4)
RG04_PART_DISPLAY(5)
RG04_PART_DISPLAY(6)

#undef RG04_PART_DISPLAY

void uRg04::resetParts() {
    setPart0Display(0);
    setPart1Display(0);
    setPart2Display(0);
    setPart3Display(0);
    setPart4Display(0);
    setPart5Display(0);
    setPart6Display(0);
}

// A hit on a part node (4 to 10) wears that part down, its damaged looks showing below half its life (the
// armour, the first part, by thirds on the full body); a spent part's node goes off. A hit on the core's
// node 17 wears the core down (on the light body only once its armour is off) and then reaches the body
// only for attack flags 1 or 2.
bool uRg04::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags2;
    if (node == 17) {
        if (isPartsBreak(kCorePart))
            return true;
        if (isLightBody() && !isArmourPartBroken())
            return true;
        damagePart(kCorePart, -damage);
        // Tells whether the body takes the hit as well: flags 4 gives false, flags 5 gives true.
        // This is the one path that can hold a hit back; the others return true, so damage to a
        // part also reaches the body.
        return (flags & 3u) != 0;
    }
    if (node < 4 || node > 10)
        return true;
    const u32 part = node - 4;
    if (isPartsBreak(part))
        return true;
    // Damage goes in as a negative change of life. A false result means the part is spent: its
    // node goes off, bit 24 plus the part number is raised (part 3 gives bit 27), and no damaged
    // look is chosen, as breakParts sets the broken one.
    if (!damagePart(part, -damage)) {
        switchOffHitNode(node);
        mMomentFlag |= 1u << (24 + part);
        return true;
    }
    const s32 life = getPartsLife(part);
    const s32 maximum = getPartsLifeMax(part);
    if (part == 0) {
        // Integer thirds: a maximum of 3500 gives 1166, so the first damaged look shows below 2332
        // and the second below 1166. The lower limit is tested first, because a life of 1000
        // passes both tests.
        const s32 third = maximum / 3;
        if (isLightBody()) {
            if (life < maximum / 2)
                setPart0Display(1);
        } else if (life < third) {
            setPart0Display(2);
        } else if (life < 2 * third) {
            setPart0Display(1);
        }
        return true;
    }
    if (life < maximum / 2) {
        switch (part) {
        case 1:
            setPart1Display(1);
            break;
        case 2:
            setPart2Display(1);
            break;
        case 3:
            setPart3Display(1);
            break;
        case 4:
            setPart4Display(1);
            break;
        case 5:
            setPart5Display(1);
            break;
        default:
            setPart6Display(1);
            break;
        }
    }
    return true;
}

// Breaks each part whose break was requested this frame: its node off, its broken look (the light body's
// own armour look), the broken-off parts thrown from its joint, a burst and the break sound.
void uRg04::breakParts() {
    sVelderEffect* effect = effects();
    const u32 parts = getPartsNum() < kPartNum ? getPartsNum() : kPartNum;
    for (u32 part = 0; part < parts; ++part) {
        // Taking the request also clears the way for the next one, so it comes before the range
        // check: a request for part 7 or above is consumed here without a break, since kRg04Breaks
        // has seven rows.
        if (!takePartBreakReq(part))
            continue;
        if (part >= 7)
            continue;
        const Rg04PartBreak& entry = kRg04Breaks[part];
        switchOffHitNode(entry.mNode);
        switch (part) {
        case 0:
            // The light body wears state 2 as its broken armour and keeps bits 5 and 43; the full
            // body loses the whole group with state 3.
            setPart0Display(isLightBody() ? 2 : 3);
            break;
        case 1:
            setPart1Display(2);
            break;
        case 2:
            setPart2Display(2);
            break;
        case 3:
            setPart3Display(2);
            break;
        case 4:
            setPart4Display(2);
            break;
        case 5:
            setPart5Display(2);
            break;
        default:
            setPart6Display(2);
            break;
        }
        // A model without this joint has no matrix to throw pieces from. The pieces are then
        // skipped, but the burst, sound and closing effect below still follow.
        if (hasJoint(entry.mPieceJoint)) {
            const ZeMatrix& matrix = *getWorldMatrix(s32(entry.mPieceJoint));
            if (isLightBody()) {
                for (u32 i = 0; i < entry.mLightNum; ++i)
                    uOmRgParts::spawnFromCharacter(this, entry.mLightPieces[i][0], entry.mLightPieces[i][1],
                                                   matrix);
            } else {
                for (u32 i = 0; i < entry.mPieceNum; ++i)
                    uOmRgParts::spawnFromCharacter(this, entry.mPieces[i][0], entry.mPieces[i][1], matrix);
            }
        }
        // The burst plays at the effect joint, while the water test uses the piece joint; for
        // parts 0 to 2 these are different joints.
        requestPartBurst(effect, entry.mEffectJoint, entry.mLink, isJointUnderWater(entry.mPieceJoint));
        if (part == 0)
            playBankSe45(0);
        else
            playBankSe47(0);
        endPartBreak(effect, entry.mClosing, entry.mEffectJoint, 0);
    }
}

void uRg04::updateBrokenPartSmoke() {
    // Capped at 7, the number of rows in kRg04Breaks, because the helper walks the table by part
    // number.
    const u32 parts = getPartsNum() < 7 ? getPartsNum() : 7;
    rigant_model::smokeBrokenParts(*this, parts, kRg04Breaks, &Rg04PartBreak::mEffectJoint,
                                   &Rg04PartBreak::mLink);
}

void uRg04::checkMovePartsBreak() {
    // Counts over the range 3 to 6, the four legBreak rows, and needs three of them broken. The
    // flag is raised here but not lowered again; checkJumpPartsBreak applies the same test to its
    // own flag.
    if (countBrokenParts(3, 6) >= 3)
        mIsMovePartsBreak = true;
}

void uRg04::checkJumpPartsBreak() {
    if (countBrokenParts(3, 6) >= 3)
        mIsJumpPartsBreak = true;
}

void uRg04::checkDurabilityPartsBreak() {
    if (countBrokenParts(0, 2) >= 2)
        mIsDurabilityPartsBreak = true;
}

void uRg04::onStartUp() { restorePart(kCorePart); }

// On the start-up signal: the four boost lights (the online models' own), kept lit with synchro bits 2 to
// 0x10.
void uRg04::onPublicReq0() {
    // The order matters to keepPilotedEffects, which renews bit 2 as the common light and ties 4,
    // 8 and 0x10 to parts 0, 1 and 2, so that a light can go out with its part.
    constexpr u32 kBits[4] = {2, 4, 8, 0x10};
    const bool online = mId == 0x54 || mId == 0x81;
    sVelderEffect* effect = effects();
    for (u32 i = 0; i < 4; ++i) {
        if (effect) {
            if (online)
                effect->requestEffectKind6(0x060000B1 + i, nullptr, nullptr, this, 0, kBits[i], 0,
                                           kEffectLine, -1);
            else
                effect->requestEffectKind5(0x050000C5 + i, nullptr, nullptr, this, 0, kBits[i], 0,
                                           kEffectLine, -1);
        }
        mSynchroFlag |= kBits[i];
    }
}

void uRg04::keepPilotedEffects() {
    if (!(mStatus & kStatusPiloted) || mRno1 == ModeDie)
        return;
    rigant_model::linkIntactParts(*this, 2u, {{0, 4u}, {1, 8u}, {2, 0x10u}});
}

// Side 1 covers joints 47 and 50, the piece joints of parts 3 and 6; side 0 covers 41 and 44,
// those of parts 4 and 5. The effect plays at both joints whether the group is being shown or
// hidden.
void uRg04::setPartGroup(u32 side, bool on) {
    if (side > 1)
        return;
    showBits(side == 1 ? kRg04Arm1 : kRg04Arm0, on);
    const u32 joints[2] = {side == 1 ? 47u : 41u, side == 1 ? 50u : 44u};
    if (sVelderEffect* effect = effects()) {
        for (u32 joint : joints)
            effect->requestEffect(0x00000001, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
    }
}

// The main flame sits on joint 16 and the two side flames on the effect joints of parts 1 and 2,
// which are left out once their break has ended. Each has its own bit, so keepBoostEffect can drop
// one side while the others burn on.
void uRg04::startBoostEffect() {
    if (sVelderEffect* effect = effects()) {
        effect->requestEffectKind5(0x050000C9, nullptr, nullptr, this, 16, kSynchroBoost, 0, kEffectLine, -1);
        if (!mIsPartsBreakEnd[1])
            effect->requestEffectKind5(0x050000CA, nullptr, nullptr, this, 18, kSynchroBoostPart1, 0,
                                       kEffectLine, -1);
        if (!mIsPartsBreakEnd[2])
            effect->requestEffectKind5(0x050000CB, nullptr, nullptr, this, 22, kSynchroBoostPart2, 0,
                                       kEffectLine, -1);
    }
    mSynchroFlag |= kSynchroBoost;
}

void uRg04::keepBoostEffect() {
    rigant_model::linkIntactParts(*this, kSynchroBoost, {{1, kSynchroBoostPart1}, {2, kSynchroBoostPart2}});
}

void uRg04::dispatchAction() {
    // Action 22 bypasses the base dispatch, so afterAction has to be called here for it.
    if (mRno2 != 22) {
        uRigant::dispatchAction();
        return;
    }
    actWalkTimed();
    afterAction();
}

void uRg04::actWalkTimed() { rigant_model::moveTimed(*this, kWalkTime, false); }

// The attack table: the close attack on motion 80, and a rest on the idle.
void uRg04::modeHandler1() {
    switch (mRno2) {
    case 0:
        // The first pass starts the motion and later passes wait for its end. Setting mRno3 to 1
        // is what keeps motion 80 from restarting every frame.
        if (mRno3 == 0) {
            mRno3 = 1;
            mStatus |= kStatusLocked;
            mSpd = ZeVector3();
            startMotion(80, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        } else {
            unlockAtMotionEnd();
        }
        break;
    case 1:
        restOnIdle();
        break;
    default:
        break;
    }
}

void uRg04::updateModel() {
    const bool swing = isCloseAttack() && (getMotion(0).mSequence[0] & kSeqSwing);
    for (u32 index : kRg04AttackNodes) {
        cHitTree::Node* node = mHit.getNode(index);
        if (!node || node->mType != cHitTree::Node::TypeContact)
            continue;
        // A new hit ID is given just on the frame the node switches from off to on, so a whole
        // swing carries one ID. The test must come before mEntry is overwritten on the next line,
        // or that change would be lost.
        if (swing && !node->mEntry)
            node->mUniqueID = cHitUniqueID::newId();
        node->mEntry = swing;
    }
}

// Calling this again while the thrust runs refills the timer without requesting the two effects a
// second time; mIsHoverThrustEfc guards that until updateHoverThrust sees the timer run out.
void uRg04::setHoverThrust(u32 direction) {
    (void)direction;
    mHoverThrustTimer = kHoverThrustTime;
    if (!mIsHoverThrustEfc) {
        mIsHoverThrustEfc = true;
        if (sVelderEffect* effect = effects()) {
            effect->requestEffectKind5(0x050000CA, nullptr, nullptr, this, 0, kSynchroHoverThrust, 0,
                                       kEffectLine, -1);
            effect->requestEffectKind5(0x050000CB, nullptr, nullptr, this, 0, kSynchroHoverThrust, 0,
                                       kEffectLine, -1);
        }
    }
    mSynchroFlag |= kSynchroHoverThrust;
}

void uRg04::updateHoverThrust(u32 direction) {
    (void)direction;
    mHoverThrustTimer -= frameStep();
    // The bit is renewed while time is left and omitted on the update where it ends. Clearing the
    // guard then lets the next thrust request its effects afresh.
    if (mHoverThrustTimer > 0.0f) {
        mSynchroFlag |= kSynchroHoverThrust;
    } else {
        mIsHoverThrustEfc = false;
        mHoverThrustTimer = 0.0f;
    }
}

void uRg04::startHoverMotion() { rigant_model::startHoverPair(*this); }

bool uRg04::updateHoverMotion() {
    const bool changed = rigant_model::updateHoverPair(*this);
    // The thrust timer is counted down from here, so it runs only on frames that update the hover
    // motion.
    updateHoverThrust(0);
    return changed;
}

void uRg04::endHoverMotion() {
    startMotion(30, kBlend, 0.0f, mBaseMotSpd, 0);
    stopLayer(1, kBlend);
}

void uRg04::landHoverMotion() {
    startMotion(31, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    stopLayer(1, kBlend);
}

void uRg04::playLandingMotion() {
    const Motion& body = getMotion(0);
    // If motion 130 is already playing, it is restarted from its current frame so that a second
    // call doesn't throw the landing back to its beginning.
    startMotion(130, kBlend, body.mMotionNo == 130 ? body.mFrame : 0.0f, mBaseMotSpd, kAttrPlayStop);
    for (u32 layer = 1; layer < getBlendNum(); ++layer)
        stopLayer(layer, kBlend);
}

void uRg04::onZoomStart() {
    playBankLoopSe(kLoopZoom, mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, 0, kRg04EngineJoint, -1.0f);
}

void uRg04::onZoomEnd() {
    stopBankLoopSe(kLoopZoom, mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, 0, this);
    playNamedSe("RG\\RG04\\RG_0400", 1, kRg04EngineJoint, -1.0f);
}

// Ends the zoom loop without the closing sound that onZoomEnd plays.
void uRg04::stopZoomSe() {
    stopBankLoopSe(kLoopZoom, mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, 0, this);
}

void uRg04::onHoverEnd() {
    rSoundRequest* bank = mpResMan ? mpResMan->getSound(kOwnBank) : nullptr;
    stopBankLoopSe(kLoopHover, bank, 5, this);
    playBankSeAtJoint(bank, 91, kRg04EngineJoint, -1.0f);
}

void uRg04::updateEngineSe() {
    // A safeguard for leaving the hover by a route that skips onHoverEnd: outside actions 9 and 10
    // of mode 0 the loop is stopped on each call.
    if (!isAction(0, 9) && !isAction(0, 10))
        stopBankLoopSe(kLoopHover, mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, 5, this);
    uRigant::updateEngineSe();
}

void uRg04::playModelSe(const ZeVector3& position) {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
        sound->playSeAt(mpResMan->getSound(kOwnBank), 93, this, position, this, 0);
}

void uRg04::afterTransform() {
    alignJointPair(0, 29, 30);
    alignJointPair(0, 33, 34);
    // Comes last so that the bounds are taken after the two joint pairs have been aligned.
    updateBounds();
}

void uRg04::initRideWait() {
    uRigant::initRideWait();
    applyKindTurnSpeed();
    // Requests mode 5, action 0, after the base setup and the turn speed are in place.
    uCharacter::requestAction(5, 0);
}

void uRg04::actBoard() { rigant_model::boardWithEngine(*this, mEngine); }

// Mode 5's kneel as the pilot leaves: the ride pose with the kneel on the arm layer and the kneel voice;
// free, with its sounds stopped, once the motion ends.
void uRg04::actKneel() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        startMotion(getRideMotion5(), 0.0f, 0.0f, mBaseMotSpd, kAttrPlay);
        playLayer(2, getKneelMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mObjAdj.setNodeType(1);
        resetWeaponCharge();
        playKneelVoice();
        return;
    }
    if (unlockAtMotionEnd()) {
        // Type 0 brings back the first row of kRg04Rides and takes getBodyBoarding off its type 2
        // case for the next pilot.
        mRideWaitType = 0;
        stopAllSe();
    }
}

// Maps a damage motion of the machine to the pilot's matching pose. 0 means there is none, and
// syncPilotMotion then leaves that layer alone.
u16 uRg04::getBodyPilotPose(u16 motion) {
    switch (motion) {
    case 96:
    case 108:
    case 133:
        return 2057;
    case 97:
    case 109:
    case 134:
        return 2058;
    case 98:
    case 135:
        return 2059;
    case 99:
    case 136:
        return 2060;
    case 100:
        return 2076;
    case 101:
        return 2077;
    case 102:
        return 2062;
    case 103:
        return 2063;
    default:
        return 0;
    }
}

std::array<cHitParamRecord, 3> uRg04::getBodyAttackRecords() {
    std::array<cHitParamRecord, 3> records{};
    for (cHitParamRecord& record : records) {
        record.Point = 1000;
        record.ShrinkPoint = 500;
        record.BlownPoint = 500;
        record.HitStopTimer = 4;
        record.DestructionLevel = 0x08013E74;
    }
    // Replaces two fields of the common record: the close attack has 5000 points and 2000 blown
    // points, but keeps the shared 500 shrink points.
    records[kCloseAttackRecord].Point = 5000;
    records[kCloseAttackRecord].BlownPoint = 2000;
    return records;
}

// The pilot's pose each frame: the firing poses as the arm cannons fire (back to rest when they end), the
// rest pose on idling, jumping and falling, the damage poses, and the walk and run poses in step with the
// legs (not on model 0x32); the firing poses are not cut by the others.
void uRg04::syncPilotMotion(uCharacter* pilot) {
    if (!pilot)
        return;
    const auto firing = [&] {
        const u16 motion = pilot->getMotion(0).mMotionNo;
        // Works as a range test because the three firing poses have consecutive numbers, 2070 to
        // 2072, with the two-handed one last.
        return motion >= kPilotFireLeft && motion <= kPilotFireBoth;
    };
    const auto clearLayer1 = [&] {
        if (pilot->getBlendNum() > 1)
            pilot->setMotion(1, kNoMotion, 10.0f, 0.0f, 1.0f, 0);
    };
    const auto rest = [&] {
        pilot->setMotion(0, kPilotRestMotion, kBlend, 0.0f, mBaseMotSpd, 8);
        clearLayer1();
    };
    if (!isDamageMode()) {
        // Each arm cannon that fired since the last frame turns the pilot toward its side.
        bool fired[2] = {};
        for (u32 slot = 0; slot < 2; ++slot) {
            if (auto* cannon = zeCast<uWp50>(mpWp[slot]); cannon && cannon->mShotActReq) {
                // Cleared as it is read, so one shot starts one pose. In damage mode this loop is
                // skipped and a pending request stays set.
                cannon->mShotActReq = false;
                fired[slot] = true;
            }
        }
        if (fired[0] || fired[1]) {
            const u16 pose = fired[0] && fired[1] ? kPilotFireBoth
                             : fired[0]           ? kPilotFireLeft
                                                  : kPilotFireRight;
            pilot->setMotion(0, pose, kBlend, 0.0f, mBaseMotSpd, 12);
            clearLayer1();
        }
    }
    // Bit 1 of mState marks a motion that has played out. Until then firing() stays true and holds
    // off the rest, walk and run poses below.
    if (firing() && (pilot->getMotion(0).mState & 1u))
        pilot->setMotion(0, kPilotRestMotion, kBlend, 0.0f, mBaseMotSpd, 8);
    // On a new action: the rest or the damage poses.
    if (mActNo != mActOldNo) {
        if (!firing() && (isIdleAction() || isJumpAction()) &&
            pilot->getMotion(0).mMotionNo != kPilotRestMotion)
            rest();
        if (isDamageMode()) {
            bool any = false;
            for (u32 layer = 0; layer < 2 && layer < pilot->getBlendNum(); ++layer) {
                // Pose and blend are copied layer by layer, so the pilot mixes two damage motions
                // in the same proportion as the machine. If neither layer has a matching pose, the
                // pilot goes to rest.
                const u16 pose = getBodyPilotPose(getMotion(layer).mMotionNo);
                if (pose == 0)
                    continue;
                any = true;
                pilot->setMotion(layer, pose, kBlend, 0.0f, mBaseMotSpd, 12);
                pilot->getMotion(layer).mBlend = getMotion(layer).mBlend;
            }
            if (!any)
                rest();
        }
    }
    // Not firing: the fall's rest pose and the poses that follow the legs.
    if (!firing()) {
        if (mJump.mRno == cJump::PhaseFall && !isDamageMode() &&
            pilot->getMotion(0).mMotionNo != kPilotRestMotion)
            rest();
        if (mId != 0x32 && (isWalkAction() || isRunAction())) {
            // Walking motions 16 to 19 map to poses 2053 to 2056, and running 20 to 23 to 2049 to
            // 2052. Body motion 18 while walking gives 2053 + 18 - 16 = 2055.
            const u16 base = isWalkAction() ? 16 : 20;
            const u16 poses = isWalkAction() ? 2053 : 2049;
            bool any = false;
            for (u32 layer = 0; layer < 2 && layer < pilot->getBlendNum(); ++layer) {
                const Motion& body = getMotion(layer);
                if (body.mMotionNo < base || body.mMotionNo > base + 3)
                    continue;
                any = true;
                const u16 pose = u16(poses + body.mMotionNo - base);
                // Set only when the pose changes, since setting it on every call would restart the
                // blend. The frame and blend weight are copied each time below, which keeps the
                // pilot in step with the legs.
                if (pilot->getMotion(layer).mMotionNo != pose)
                    pilot->setMotion(layer, pose, kBlend, body.mFrame, mBaseMotSpd, 8);
                pilot->getMotion(layer).mBlend = body.mBlend;
                pilot->getMotion(layer).mFrame = body.mFrame;
            }
            // Reached when neither layer holds a motion of the current gait. The check on the rest
            // pose keeps it from being started again every frame.
            if (!any && pilot->getMotion(0).mMotionNo != kPilotRestMotion)
                rest();
        }
    }
    // Whatever pose was chosen, the pilot ends each call at zero position with no rotation of its
    // own.
    pilot->setPos(ZeVector3());
    pilot->setQuat(ZeQuaternion::identity());
}

uRg54::uRg54() {
    // The uRg04 constructor has already filled in the tables and parameters; these lines swap in
    // this model's id and its own resource set.
    mId = 0x54;
    mpResMan = &sResMan;
}

// The base destructor runs after this body, so the stop and the release are called again there,
// that time with uRg04's own set.
uRg54::~uRg54() {
    stopAllSe();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg54::files() {
    // Starts from the base list and replaces the model and effects, so the archive, motions,
    // collision, sounds, constraints and extra sets are shared with uRg04. A change to those in
    // the base reaches this model as well.
    RigantModelFiles list = uRg04::files();
    list.mpModel = "model\\rg\\rg54\\rg54";
    list.setEffects(kRg54Effects);
    return list;
}

bool uRg54::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg54::bindResources() { return bindClassSet(sResMan, files()); }

void uRg54::registerProperties(ZePropertyList& list) {
    uRg04::registerProperties(list);
    mOnline.registerPages(*this, list, "uRg54", "uRg54 Param", sResMan);
}
