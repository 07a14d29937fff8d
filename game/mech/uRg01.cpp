/*
 * Runs the cannon mech and the five variants built on it, from loading their files to breaking
 * them apart. Each class owns a static resource set, and its constructor points mpResMan at that
 * set, which the sound code then reads. A hit goes through the damage hook, which wears a part
 * down and changes its look; a requested break is carried out later by breakParts, which swaps the
 * look, throws the pieces and closes the break. Once the pose is set, the cannon joint is turned
 * toward the target, and the beam fires from that joint with its own interval timer. Variants
 * override the display, weapon and sound steps that differ and lean on the cannon's code for the
 * rest.
 */
#include "uRg01.h"
#include "GameShared.h"

#include "GameMath.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "sCollision.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uOmRgParts.h"
#include "uShellEffectA3.h"
#include "uVelderEffectEdit.h"
#include "uVelderEffectLaserSight.h"
#include "uWp41.h"
#include "uWp42.h"
#include "uWp4E.h"

#include <algorithm>
#include <array>
#include <cmath>

// Each record points at its parent's, so uRg80 hangs under uRg30 and uRg84 under uRg34, matching
// the C++ bases. constinit makes the compiler refuse any initialiser that would have to run at
// start-up, so the links do not depend on the order in which source files are initialised.
constinit ZeClassRecord<uRg01> uRg01::sClassRecord{"uRg01", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg01::kClassId, 0};
constinit ZeClassRecord<uRg30> uRg30::sClassRecord{"uRg30", &uRg01::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg30::kClassId, 0};
constinit ZeClassRecord<uRg34> uRg34::sClassRecord{"uRg34", &uRg01::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg34::kClassId, 0};
// The literal ids carry the model number in their second byte: 0x02510000 goes with the mId 0x51
// that the constructor sets.
constinit ZeClassRecord<uRg51> uRg51::sClassRecord{"uRg51", &uRg01::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02510000, 0};
constinit ZeClassRecord<uRg80> uRg80::sClassRecord{"uRg80", &uRg30::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02800000, 0};
constinit ZeClassRecord<uRg84> uRg84::sClassRecord{"uRg84", &uRg34::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02840000, 0};
// One set per class. The same static name is declared again in every variant, so sResMan means the
// set of the class whose function names it, and code shared through the base has to go by mpResMan
// instead.
cResMan uRg01::sResMan;
cResMan uRg30::sResMan;
cResMan uRg34::sResMan;
cResMan uRg51::sResMan;
cResMan uRg80::sResMan;
cResMan uRg84::sResMan;
// The effects named here also have to be in the model's own effect list: 0x060000BA is effectId(6,
// 186), and 0x05000197 is effectId(5, 407), both found in kRg51EffectIds.
const RigantOnlineLights uRg51::kLights = {
    0x05000197, 0x20000000, {0x060000BA, 0x060000BB, 0x060000BC, 0x060000BD}, 0x40000000};
const RigantOnlineLights uRg80::kLights = {
    0x05000197, 0x20000000, {0x060000BA, 0x060000BB, 0x060000BC, 0x060000BD}, 0x40000000};
const RigantOnlineLights uRg84::kLights = {
    0x05000194, 0x20000000, {0x060000A8, 0x060000A9, 0x060000AA, 0x060000AB}, 0x40000000};

namespace {

constexpr u32 kAttrStandUp = 16;
constexpr u32 kCannonJoint = 20;
constexpr u32 kLoopEngine = 0;
constexpr s32 kBackWalkAngle = 1537;

// The effects the model asks for at run time, by group and number. The code below writes the same
// ids as one word with the group in the top byte, so the beam's 0x05000093 is effectId(5, 147) and
// the first lamp's 0x050000B9 is effectId(5, 185). An effect newly used by a model belongs in that
// model's list too.
constexpr u32 kRg01EffectIds[] = {effectId(0, 3),   effectId(0, 5),   effectId(0, 6),   effectId(5, 147),
                                  effectId(0, 14),  effectId(4, 331), effectId(4, 9),   effectId(5, 280),
                                  effectId(4, 265), effectId(5, 289), effectId(0, 1),   effectId(5, 185),
                                  effectId(5, 186), effectId(5, 187), effectId(5, 188), effectId(5, 189),
                                  effectId(5, 190), effectId(5, 191), effectId(5, 192), effectId(5, 193),
                                  effectId(5, 194), effectId(5, 195), effectId(5, 310), effectId(5, 386),
                                  effectId(4, 261), effectId(4, 262), effectId(4, 263), effectId(4, 264),
                                  effectId(4, 260), effectId(4, 275), effectId(5, 407)};
// Packed at compile time into static storage. The file lists keep no copy of their own through
// cannonFiles, only a pointer and a size, so the packed bytes must outlive them.
constexpr auto kRg01Effects = packEffectIds(kRg01EffectIds);
constexpr u32 kRg30EffectIds[] = {
    effectId(0, 3),   effectId(0, 5),  effectId(0, 6),   effectId(5, 185), effectId(5, 186), effectId(5, 147),
    effectId(0, 1),   effectId(0, 14), effectId(5, 191), effectId(5, 187), effectId(5, 189), effectId(5, 195),
    effectId(5, 193), effectId(4, 9),  effectId(5, 280), effectId(4, 265), effectId(4, 331), effectId(5, 147),
    effectId(0, 15),  effectId(4, 10), effectId(5, 407)};
constexpr auto kRg30Effects = packEffectIds(kRg30EffectIds);
constexpr u32 kRg34EffectIds[] = {effectId(0, 3),   effectId(0, 5),   effectId(0, 6),   effectId(5, 147),
                                  effectId(0, 14),  effectId(4, 9),   effectId(5, 280), effectId(4, 265),
                                  effectId(5, 289), effectId(0, 1),   effectId(5, 300), effectId(5, 301),
                                  effectId(5, 302), effectId(5, 304), effectId(5, 306), effectId(5, 307),
                                  effectId(5, 308), effectId(5, 309), effectId(0, 257), effectId(4, 261),
                                  effectId(4, 262), effectId(4, 263), effectId(4, 264), effectId(4, 260),
                                  effectId(4, 275), effectId(5, 404)};
constexpr auto kRg34Effects = packEffectIds(kRg34EffectIds);
constexpr u32 kRg51EffectIds[] = {
    effectId(0, 3),   effectId(0, 5),   effectId(0, 6),   effectId(5, 147), effectId(0, 14),
    effectId(4, 331), effectId(4, 9),   effectId(5, 280), effectId(4, 265), effectId(5, 289),
    effectId(0, 1),   effectId(5, 185), effectId(5, 186), effectId(5, 187), effectId(5, 188),
    effectId(5, 189), effectId(5, 190), effectId(5, 191), effectId(5, 192), effectId(5, 193),
    effectId(5, 194), effectId(5, 195), effectId(5, 310), effectId(5, 386), effectId(4, 261),
    effectId(4, 262), effectId(4, 263), effectId(4, 264), effectId(4, 260), effectId(4, 275),
    effectId(4, 332), effectId(5, 422), effectId(6, 186), effectId(6, 187), effectId(6, 188),
    effectId(6, 189), effectId(6, 190), effectId(6, 191), effectId(5, 407)};
constexpr auto kRg51Effects = packEffectIds(kRg51EffectIds);
constexpr u32 kRg80EffectIds[] = {
    effectId(0, 3),   effectId(0, 5),   effectId(0, 6),   effectId(5, 185), effectId(5, 186),
    effectId(5, 147), effectId(0, 1),   effectId(0, 14),  effectId(5, 191), effectId(5, 187),
    effectId(5, 189), effectId(5, 195), effectId(5, 193), effectId(4, 9),   effectId(5, 280),
    effectId(4, 265), effectId(4, 331), effectId(4, 332), effectId(5, 386), effectId(5, 147),
    effectId(0, 15),  effectId(4, 10),  effectId(6, 186), effectId(6, 187), effectId(6, 188),
    effectId(6, 189), effectId(6, 190), effectId(6, 191), effectId(5, 289), effectId(5, 407)};
constexpr auto kRg80Effects = packEffectIds(kRg80EffectIds);
constexpr u32 kRg84EffectIds[] = {
    effectId(0, 3),   effectId(0, 5),   effectId(0, 6),   effectId(5, 147), effectId(0, 14),
    effectId(4, 9),   effectId(5, 280), effectId(4, 265), effectId(5, 289), effectId(0, 1),
    effectId(5, 300), effectId(5, 301), effectId(5, 302), effectId(5, 304), effectId(5, 306),
    effectId(5, 307), effectId(5, 308), effectId(5, 309), effectId(0, 257), effectId(4, 261),
    effectId(4, 262), effectId(4, 263), effectId(4, 264), effectId(4, 260), effectId(4, 275),
    effectId(6, 168), effectId(6, 169), effectId(6, 170), effectId(6, 171), effectId(5, 418),
    effectId(5, 419), effectId(5, 437), effectId(5, 404)};
constexpr auto kRg84Effects = packEffectIds(kRg84EffectIds);
constexpr u8 kRg30WeaponJoints[] = {46,   0,    47,   0,    49,   0,    58,   0,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

/// The cannon family's files: the cannon's, with another model, motion list and effect list.
RigantModelFiles cannonFiles(const char* model, const char* motion, const u8* effects, u32 size) {
    // Starts from the cannon's list by name, so whatever is not replaced below stays the cannon's:
    // collision, sound bank, constraint, engine files and the hook that requests the dropped
    // pieces. A variant with other pieces must replace that hook itself, as uRg34 does.
    RigantModelFiles list = uRg01::files();
    list.mpModel = model;
    list.mpMotion = motion;
    list.mpEffects = effects;
    list.mEffectSize = size;
    return list;
}

constexpr u8 kRg01WeaponJoints[] = {46,   0,    47,   0,    0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr f32 kRg01Rides[3][uRigant::kRideCheckNum] = {
    {250.0f, 240.0f, 310.0f, 120.0f, 150.0f, 90.0f, 150.0f, 90.0f},
    {250.0f, 220.0f, 250.0f, 140.0f, 150.0f, 90.0f, 150.0f, 90.0f},
    {420.0f, 60.0f, 360.0f, 300.0f, 210.0f, 75.0f, 180.0f, 75.0f}};
constexpr CameraViewParam kRg01Views[] = {
    {400.0f, 650.0f, 1000.0f, 150.0f, 380.0f},
    {400.0f, 950.0f, 1000.0f, 150.0f, 380.0f},
    {400.0f, 0.0f, 1000.0f, 150.0f, 380.0f},
    {400.0f, 0.0f, 1000.0f, 150.0f, 380.0f},
};
constexpr u32 kRg01ViewNum = sizeof(kRg01Views) / sizeof(kRg01Views[0]);
const uCharacter::WaterProbe kRg01WaterProbes[4] = {
    {0, 60, 17, ZeVector3(0.0f, 80.0f, 0.0f), ZeVector3()},
    {0, 59, 8, ZeVector3(0.0f, 80.0f, 0.0f), ZeVector3()},
    {1, 0, 23, ZeVector3(), ZeVector3()},
    {0, 32, 33, ZeVector3(), ZeVector3(0.0f, 80.0f, 0.0f)},
};
// Sized by kChainNum. If that number grew without a new entry here, the gap would be filled with
// joint 0 and init would hang a chain on it.
constexpr u8 kChainJoints[uRg01::kChainNum] = {22, 46, 47, 48, 50};

// Display bits of the part groups, each list ending at 0xFF.
constexpr u8 kPart0Intact[] = {14, 19, 34, 35, 39, uRigant::kEnd};
constexpr u8 kPart0Damaged[] = {56, 60, uRigant::kEnd};
constexpr u8 kPart1Intact[] = {15, 28, 36, 37, 40, 52, uRigant::kEnd};
constexpr u8 kPart1Damaged[] = {61, 65, uRigant::kEnd};
constexpr u8 kPart2Kept[] = {3, 6, 7, 8, uRigant::kEnd};
constexpr u8 kPart3Intact[] = {20, 41, 42, 50, uRigant::kEnd};
constexpr u8 kPart3Damaged[] = {57, 58, 59, uRigant::kEnd};
constexpr u8 kPart4Intact[] = {29, 43, 44, 51, uRigant::kEnd};
constexpr u8 kPart4Damaged[] = {62, 63, 64, uRigant::kEnd};
// Includes the damaged-look bits 61 to 65 beside the intact ones, so hiding this side through
// setPartGroup also hides the damaged looks of parts 1 and 4.
constexpr u8 kRg01Arm1[] = {26, 27, 28, 29, 30, 31, 32, 33, 36, 37,           40,
                            52, 43, 44, 51, 61, 65, 62, 63, 64, uRigant::kEnd};
constexpr u8 kRg01Arm0[] = {17, 18, 19, 20, 21, 22, 23, 24, 34, 35,
                            36, 41, 42, 50, 56, 57, 58, 59, 60, uRigant::kEnd};

/// A part's break: its joint, its pieces for the cannon bodies and for the option body, its link bit and
/// its moment bit.
struct Rg01PartBreak {
    u8 mJoint;
    u8 mPieceNum;
    u8 mPieces[2][7][2];
    // How many rows of kOptionPieces for this part are real. The rest of the seven are zero filled
    // and would throw piece 0 if they were read.
    u8 mOptionNum;
    // Handed to the burst when the part breaks and to the smoke afterwards, so both must use the
    // same bit for a part.
    u32 mLink;
    // Raised in mMomentFlag by the hit that spends the part's life.
    u32 mMoment;
};
// Indexed by part, 0 to 4, with a separate link bit and moment bit in each row. The core is part 5
// and has no row, so code must turn it away before indexing.
constexpr Rg01PartBreak kRg01Breaks[5] = {
    {59, 13, {}, 2, 0x1000, 0x1000000}, {60, 13, {}, 2, 0x800, 0x2000000},   {23, 1, {}, 7, 0x400, 0x4000000},
    {62, 14, {}, 1, 0x4000, 0x8000000}, {61, 14, {}, 1, 0x2000, 0x10000000},
};
/// The option body's pieces, by part.
constexpr u8 kOptionPieces[5][7][2] = {
    {{3, 0}, {7, 1}}, {{2, 0}, {6, 1}}, {{0, 1}, {1, 0}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}},
    {{5, 1}},         {{4, 1}},
};

// The bodies differ only in total life: 9000 here, 12000 for uRg30 and 10000 for uRg34. Part lives
// are the same for all: 1800 for the cannon, part 2, 600 for the core, part 5, and 900 for the
// other four.
cCharParamData cannonRecord(s32 life = 9000) {
    return rigant_model::groundRecord({.mLifeMax = life,
                                       .mWeight = 3500,
                                       .mShrinkPointMax = 1800,
                                       .mBlownPointMax = 3000,
                                       .mPartsLife = {900, 900, 1800, 900, 900, 600},
                                       .mSpirit = 30,
                                       .mEnergyNmlDecTimerMax = 10,
                                       .mEnergyColdDecTimerMax = 6,
                                       .mAttackRange = {1000, 3000, 6000},
                                       .mViewRange = 9000,
                                       .mDetectionRange = 7000,
                                       .mDefeatScore = 600,
                                       .mSecondScore = 300});
}

const cCharParamData kRg01Param = cannonRecord();
const cCharParamData kRg30Param = cannonRecord(12000);
const cCharParamData kRg34Param = cannonRecord(10000);

/// An enemy's table on the special stage: the weapon's own enemy record in every place, firing twice as
/// often.
template <class Weapon>
const cWeaponParam* specialTable() {
    // Built on the first call and kept for the rest of the program, once per weapon class, so the
    // pointer returned stays valid after the call and can be handed to a weapon.
    static const auto table = [] {
        std::array<cWeaponParam, cWeaponParam::RecordNum> records;
        cWeaponParam record = Weapon::kParam[cWeaponParam::RecordEnemy];
        // Halved before the fill so that every place gets the shorter interval. Integer division
        // drops the remainder: 15 would become 7.
        record.ShootInterval = s16(record.ShootInterval / 2);
        records.fill(record);
        return records;
    }();
    return table.data();
}

}  // namespace

uRg01::uRg01() {
    // Constructors run from the base down and each writes its own number, so the most derived one
    // wins: a uRg84 is 0x01, then 0x34, then 0x84. Code that branches on mId relies on
    // construction being finished.
    mId = 0x01;
    mpResMan = &sResMan;
    mScrAdj.setup(150.0f, 200.0f, ZeVector3(0.0f, 0.0f, -25.0f), 0x106000, 1);
    // Virtual calls made in a constructor reach this class's versions, not a variant's. Variants
    // with their own record or display groups therefore repeat this call and resetParts in their
    // own constructors.
    setupModelParams();
    resetParts();
    mpWepJointTable = kRg01WeaponJoints;
    setRideCheckRange(kRg01Rides[0]);
    // Takes the table's size in bytes, not the number of probes.
    setWaterProbes(kRg01WaterProbes, u32(sizeof(kRg01WaterProbes)));
}

uRg01::~uRg01() {
    // Must come before the release, because stopping the loops looks up the sound bank through
    // mpResMan. For a variant this destructor runs second, after the variant's has made the same
    // two calls with its own set.
    stopEngineSound();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg01::files() {
    RigantModelFiles list;
    list.mOtherNum = 4;
    list.mpArchive = "rg01";
    list.mpModel = "model\\rg\\rg01\\rg01";
    list.mpMotion = "motion\\rg\\rg01\\rg01_mot";
    list.mpObjAdj = "collision\\rg\\rg01\\rg01";
    list.mpHit = "collision\\rg\\rg01\\rg01";
    list.mpSound[0] = "RG\\RG01\\RG_0100";
    list.mpConstraint = "tool\\Havok\\Constraint\\rg01";
    list.mpEngineWed = "EG_RG0100";
    list.mpEngineRrd = "EG_RG0100";
    list.mpEngineSe = "RG_ENGINE\\RG01_ENGINE\\EG_RG0100";
    list.setEffects(kRg01Effects);
    // The counterpart of the releaseExtraSets passed in the destructor. The two have to name the
    // same piece set, or a request would go without its release.
    list.mpRequestExtra = &requestExtraSets;
    return list;
}

bool uRg01::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg01::requestExtraSets() { return uOmRgParts32::requestResources(); }

void uRg01::releaseExtraSets() { uOmRgParts32::releaseResources(); }

// sResMan and files() are static and so are resolved in the class that names them. That is why
// every variant overrides this with the same words: inherited, it would bind the cannon's set and
// files.
bool uRg01::bindResources() { return bindClassSet(sResMan, files()); }

bool uRg01::bindClassSet(cResMan& set, const RigantModelFiles& list) {
    return rigant_model::bindWithEngine(*this, set, list, mEngine);
}

void uRg01::registerProperties(ZePropertyList& list) {
    uRigant::registerProperties(list);
    rigant_model::beginPages(*this, list, "Rg01", "Rg01 Param");
    // Registers the address of the engine level under the name mAccele, so the property refers to
    // the live field.
    list.add(ZeProperty("mAccele", ZeProperty::TypeS32, 0, this, &mEngine.mLevel));
    rigant_model::endPages(*this, list, sResMan);
}

void uRg01::setupModelParams() { rigant_model::applyParams(*this, kRg01Param); }

void uRg01::init() {
    // When the base set-up does not go through, the chains and the mount joints are left untouched
    // as well.
    if (!initUpdateRoutine())
        return;
    if (!isOptionBody()) {
        for (u32 i = 0; i < kChainNum; ++i) {
            // Variants bring their own models, so a joint on the list may be absent; its chain is
            // then simply not set up.
            if (!hasJoint(kChainJoints[i]))
                continue;
            mChain[i].setup(*this, kChainJoints[i], nullptr);
            mChain[i].mGravity = -0.7f;
            mChain[i].mSpring = 0.5f;
            mChain[i].mLength = 20.0f;
        }
    }
    for (u32 joint : {46u, 47u}) {
        if (Joint* entry = getJoint(joint))
            entry->mAttr |= 1u;  // the weapon mounts
    }
}

void uRg01::update() {
    uRigant::update();
    updateEngineSound();
}

void uRg01::updateEngineSound() {
    // A false result from the engine means a full stop, with the level back at 0 and both loops
    // ended. It is repeated on each frame that the result stays false.
    if (!mEngine.update(*this, kCannonJoint, true))
        stopEngineSound();
}

void uRg01::stopEngineSound() {
    mEngine.mLevel = 0;
    mEngine.stop(*this);
    // Without a resource set the bank is null and is passed on as such. Requests 0 and 2 must stay
    // the ones that onZoomStart and updateEngineSe use for the zoom loop and the jump loop, or a
    // loop would be left playing.
    rSoundRequest* bank = mpResMan ? mpResMan->getSound(kOwnBank) : nullptr;
    stopBankLoopSe(kLoopZoom, bank, 0, this);
    stopBankLoopSe(kLoopEngine, bank, 2, this);
}

const f32* uRg01::getRideCheckTable() const {
    // Wait types 0, 1 and 2 pick their own row; a higher type gives null, which the caller has to
    // accept. The constructor starts with row 0.
    return mRideWaitType < 3 ? kRg01Rides[mRideWaitType] : nullptr;
}

const CameraViewParam* uRg01::getCameraViewTable(u32& count) const {
    count = kRg01ViewNum;
    return kRg01Views;
}

void uRg01::getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const {
    // Tested before the side, so in wait type 2 there is one way aboard whatever the side bits
    // say. The left and the other entry mirror each other in x, -75.36 against 75.36.
    if (mRideWaitType == 2) {
        motion = 2132;
        offset = ZeVector3(-144.47f, 0.0f, -158.2f);
    } else if (sides & kBoardFromLeft) {
        motion = 2129;
        offset = ZeVector3(-75.36f, 0.0f, 127.12f);
    } else {
        motion = 2131;
        offset = ZeVector3(75.36f, 0.0f, 127.12f);
    }
}

void uRg01::showBits(const u8* bits, bool on) {
    // Runs until kEnd, so a list without that mark would be read past its end. A list holding only
    // the mark changes nothing.
    for (; *bits != kEnd; ++bits)
        setPartsDisp(*bits, on);
}

void uRg01::setPart0Display(u8 state) {
    // State 2, used for a break, matches neither test, so both looks go dark and the part
    // vanishes. Parts 1, 3 and 4 use the same scheme.
    showBits(kPart0Intact, state == 0);
    showBits(kPart0Damaged, state == 1);
}

void uRg01::setPart1Display(u8 state) {
    showBits(kPart1Intact, state == 0);
    showBits(kPart1Damaged, state == 1);
}

// The cannon's looks: 0 whole, 1 and 2 more and more damaged, 3 broken off with its broken look shown.
void uRg01::setPart2Display(u8 state) {
    switch (state) {
    case 0:
        showBits(kPart2Kept, true);
        setPartsDisp(53, true);
        setPartsDisp(54, false);
        setPartsDisp(55, false);
        setPartsDisp(66, false);
        break;
    // States 1 and 2 only switch between the three looks 53 to 55. They leave the kept bits and
    // the broken look 66 as they are, so a cannon in state 3 has to go through state 0 to be whole
    // again.
    case 1:
        setPartsDisp(53, false);
        setPartsDisp(54, true);
        setPartsDisp(55, false);
        break;
    case 2:
        setPartsDisp(53, false);
        setPartsDisp(54, false);
        setPartsDisp(55, true);
        break;
    case 3:
        showBits(kPart2Kept, false);
        for (u32 bit : {53u, 54u, 55u})
            setPartsDisp(bit, false);
        setPartsDisp(66, true);
        break;
    default:
        break;
    }
}

void uRg01::setPart3Display(u8 state) {
    showBits(kPart3Intact, state == 0);
    showBits(kPart3Damaged, state == 1);
    // Must follow the two calls above: they switch off 57, 58 and 59, then 59 alone comes back as
    // what is left of the part.
    if (state == 2)
        setPartsDisp(59, true);
}

void uRg01::setPart4Display(u8 state) {
    showBits(kPart4Intact, state == 0);
    showBits(kPart4Damaged, state == 1);
    if (state == 2)
        setPartsDisp(64, true);
}

void uRg01::resetParts() {
    setPart0Display(0);
    setPart1Display(0);
    setPart2Display(0);
    setPart3Display(0);
    setPart4Display(0);
}

// A hit on a part node (1 to 5) wears that part down, its damaged looks showing below half its life (the
// cannon's by thirds on the plain body); a spent part raises its moment flag. The core's node 11 wears the
// core down only once the armour is broken, and from then on reaches the body only for attack flags 1 or 2.
bool uRg01::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags2;
    if (node == 11) {
        // While the armour holds, the hit goes on to the body as usual and the core loses nothing.
        if (!isArmourPartBroken())
            return true;
        // The result is not needed here: the core has no moment bit to raise. After its break the
        // core takes no more wear, but the flag rule below still decides what reaches the body.
        if (!isPartsBreak(5))
            damagePart(5, -damage);
        return (flags & 1u) || (flags & 2u);
    }
    if (node < 1 || node > 5)
        return true;
    // Node 1 is part 0, up to node 5 for part 4.
    const u32 part = node - 1;
    if (isPartsBreak(part))
        return true;
    // The amount is a change in life, hence the minus sign. The call comes before the life is read
    // below, so the looks follow the life that is left after this hit.
    const bool survived = damagePart(part, -damage);
    if (!survived) {
        mMomentFlag |= kRg01Breaks[part].mMoment;
        // Node 3 is the cannon's own hit node, which is part 2 plus one.
        if (part == 2)
            switchOffHitNode(3);
        return true;
    }
    const s32 life = getPartsLife(part);
    const s32 maximum = getPartsLifeMax(part);
    switch (part) {
    case 0:
        if (life < maximum / 2)
            setPart0Display(1);
        break;
    case 1:
        if (life < maximum / 2)
            setPart1Display(1);
        break;
    case 2:
        if (isOptionBody()) {
            if (life < maximum / 2)
                setPart2Display(1);
        } else if (life < maximum / 3) {
            // The lower limit has to be tested first, since any life under a third is under two
            // thirds as well. With a maximum of 1800 the limits are 600 and 1200: a life of 1000
            // shows look 1 and a life of 500 look 2.
            setPart2Display(2);
        } else if (life < maximum / 3 * 2) {
            setPart2Display(1);
        }
        break;
    case 3:
        if (life < maximum / 2)
            setPart3Display(1);
        break;
    default:
        if (life < maximum / 2)
            setPart4Display(1);
        break;
    }
    return true;
}

// Breaks each part whose break was requested this frame: its broken look, the broken-off parts thrown from
// its joint (the option body's own set, just one for the cannon), a burst and the break sound; the core
// only closes its break.
void uRg01::breakParts() {
    sVelderEffect* effect = effects();
    for (u32 part = 0; part < kPartNum; ++part) {
        // Takes the request rather than just looking at it, so the loop handles a part once per
        // request.
        if (!takePartBreakReq(part))
            continue;
        // Has to come before the row lookup, because kRg01Breaks ends at part 4. The core gets no
        // effect, pieces or sound.
        if (part >= 5) {
            endPartBreak(effect, 0x00000000, 0, 1);
            continue;
        }
        const Rg01PartBreak& entry = kRg01Breaks[part];
        switch (part) {
        case 0:
            setPart0Display(2);
            break;
        case 1:
            setPart1Display(2);
            break;
        case 2:
            // The states mean different things here. On the option body 2 matches neither look and
            // hides the part; on the cannon 2 is still a damaged look, so its break needs 3.
            setPart2Display(isOptionBody() ? 2 : 3);
            switchOffHitNode(3);
            break;
        case 3:
            setPart3Display(2);
            break;
        default:
            setPart4Display(2);
            break;
        }
        const u32 joint = entry.mJoint;
        // A missing joint only costs the flying pieces. The burst, the sound and the end of the
        // break below still happen, so the break cannot stay open.
        if (hasJoint(joint)) {
            const ZeMatrix& matrix = *getWorldMatrix(s32(joint));
            if (isOptionBody()) {
                for (u32 i = 0; i < entry.mOptionNum; ++i)
                    uOmRgParts::spawnFromCharacter(this, kOptionPieces[part][i][0], kOptionPieces[part][i][1],
                                                   matrix);
            } else if (part == 2) {
                uOmRgParts::spawnFromCharacter(this, 13, 2, matrix);
            } else {
                // Pieces 0 to 12 make thirteen for parts 0 and 1; piece 20 brings parts 3 and 4 to
                // fourteen.
                for (u8 piece = 0; piece <= 12; ++piece)
                    uOmRgParts::spawnFromCharacter(this, piece, 0, matrix);
                if (part >= 3)
                    uOmRgParts::spawnFromCharacter(this, 20, 0, matrix);
            }
        }
        requestPartBurst(effect, joint, entry.mLink, isJointUnderWater(joint));
        if (part == 2)
            playBankSe45(0);
        else
            playBankSe47(0);
        // Last, once the look, the pieces and the sound have been dealt with; it marks the end of
        // this part's break.
        endPartBreak(effect, 0x00000003, joint, 1);
    }
}

void uRg01::updateBrokenPartSmoke() {
    // The member pointers tell the shared helper where this model's row type keeps the joint and
    // the link bit. The 5 is the number of rows, so the core never smokes.
    rigant_model::smokeBrokenParts(*this, 5, kRg01Breaks, &Rg01PartBreak::mJoint, &Rg01PartBreak::mLink);
}

// Needs three of the four parts named: two broken still give false. The cannon, part 2, and the
// core, part 5, do not count, whatever their state.
void uRg01::checkMovePartsBreak() { mIsMovePartsBreak = countBrokenParts({0u, 1u, 3u, 4u}) > 2; }

void uRg01::checkJumpPartsBreak() { mIsJumpPartsBreak = countBrokenParts({0u, 1u, 3u, 4u}) > 2; }

// Follows the cannon alone: part 2 being broken is enough.
void uRg01::checkDurabilityPartsBreak() { mIsDurabilityPartsBreak = mIsPartsBreakEnd[2]; }

// Only the core is restored; parts 0 to 4 keep their breaks across a start-up.
void uRg01::onStartUp() { restorePart(5); }

// On the start-up signal: the model's two lamps, kept lit with synchro bits 2 and 4.
void uRg01::onPublicReq0() {
    if (sVelderEffect* effect = effects()) {
        switch (mId) {
        case 0x01:
            effect->requestEffectKind5(0x050000B9, nullptr, nullptr, this, 0, 2, 0, kEffectLine, -1);
            effect->requestEffectKind5(0x050000BA, nullptr, nullptr, this, 0, 4, 0, kEffectLine, -1);
            break;
        case 0x34:
            effect->requestEffectKind5(0x0500012C, nullptr, nullptr, this, 0, 2, 0, kEffectLine, -1);
            effect->requestEffectKind5(0x0500012D, nullptr, nullptr, this, 0, 4, 0, kEffectLine, -1);
            break;
        // The only model here whose lamps are in effect group 6, so it goes through the kind 6
        // request rather than kind 5.
        case 0x51:
            effect->requestEffectKind6(0x060000BE, nullptr, nullptr, this, 0, 2, 0, kEffectLine, -1);
            effect->requestEffectKind6(0x060000BF, nullptr, nullptr, this, 0, 4, 0, kEffectLine, -1);
            break;
        case 0x84:
            effect->requestEffectKind5(0x050001A2, nullptr, nullptr, this, 0, 2, 0, kEffectLine, -1);
            effect->requestEffectKind5(0x050001A3, nullptr, nullptr, this, 0, 4, 0, kEffectLine, -1);
            break;
        // Models 0x30 and 0x80 land here and get no lamps, though the synchro bits below are still
        // raised for them.
        default:
            break;
        }
    }
    mSynchroFlag |= 2u | 4u;
}

void uRg01::keepPilotedEffects() {
    if (!(mStatus & kStatusPiloted) || mRno1 == ModeDie)
        return;
    rigant_model::linkIntactParts(*this, 2u, {{2, 4u}});
}

void uRg01::setPartGroup(u32 side, bool on) {
    // Sides other than 0 and 1 are ignored. The effect below is requested at both joints of the
    // side whether the group is being shown or hidden.
    if (side > 1)
        return;
    showBits(side == 1 ? kRg01Arm1 : kRg01Arm0, on);
    const u32 joints[2] = {side == 1 ? 47u : 41u, side == 1 ? 50u : 44u};
    if (sVelderEffect* effect = effects()) {
        for (u32 joint : joints)
            effect->requestEffect(0x00000001, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
    }
}

void uRg01::requestBeam() {
    mShotReq |= kBeamShotBit;
    // Added rather than assigned, because the timer can end a little below zero. With 0.5 left and
    // a step of 1 it stops at -0.5, and the next wait is half a unit shorter, so the overshoot
    // does not slow the rate of fire.
    mBeamInterval += kBeamInterval;
    saveKeySeed();
}

void uRg01::updateModelTimer1() {
    // Stops counting at or just below zero, so a long idle spell does not build up a debt that
    // would shorten later waits.
    if (mBeamInterval > 0.0f)
        mBeamInterval -= frameStep();
}

// The cannon's beam: from the cannon joint toward the target up to the beam's range or the first wall, with
// the beam effect (its deep-water look, except on models 0x30 and 0x80), a blast just past its end and its
// sound.
void uRg01::runSubAction1() {
    ZeVector3 start;
    if (hasJoint(kCannonJoint))
        getJointWorldPos(start, kCannonJoint);
    ZeVector3 direction = mTargetPos - start;
    const f32 size = length(direction);
    // A target right at the muzzle has no direction. The division is then skipped and the beam
    // stays practically without length.
    if (size >= kTiny)
        direction = direction * (1.0f / size);
    const ZeVector3 end = stopBeamAtWall(start, start + direction * kBeamRange);
    mShotReq2 |= kBeamShotBit;
    // The muzzle goes into the last weapon slot, and the aim point becomes the end after the wall
    // test, not the target, so a blocked beam is recorded as stopping at the wall.
    mShootFirePos[kWeaponSlotNum - 1] = start;
    setShootAimPoint(end);
    const cGameAreas* area = cGameAreas::getInstance();
    // Without area data the mech counts as out of deep water. The test uses the mech's position,
    // not the beam's end.
    const bool deep = area && area->isDeepUnderWater(getPos());
    const ZeVector3 beam = end - start;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind5(deep && mId != 0x30 && mId != 0x80 ? 0x050001A6 : 0x05000093, &end, &beam,
                                   nullptr, 0, 0, 0, kEffectLine, -1);
    const ZeVector3 blast = end + normalisedOrSelf(beam) * kBeamBeyond;
    // If no memory is to be had, only the blast is lost; the beam effect and the sound do not
    // depend on it.
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3))) {
        auto* shell = new (memory) uShellEffectA3(blast, blast, this, this, getBlastRecord(kBeamBlastRecord),
                                                  kBeamShellKind, 0, 0, uShellEffectA3::kOwnRadius);
        // Set before the shell joins the unit list, so it carries the shooter's control status
        // from its first update.
        shell->mControlStatus = mControlStatus;
        sUnit::spInstance->addUnit(kShellLine, shell);
    }
    if (hasJoint(kBeamSoundJoint)) {
        ZeVector3 at;
        getJointWorldPos(at, kBeamSoundJoint);
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
            sound->playSeAt(mpResMan->getSound(kOwnBank), 97, this, at, this, 0);
    }
}

void uRg01::createLaserSight() {
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uVelderEffectLaserSight))) {
        auto* sight = new (memory) uVelderEffectLaserSight(this, kSynchroLaserSight);
        sUnit::spInstance->addUnit(kEffectLine, sight);
    }
    updateLaserSight();
}

void uRg01::updateLaserSight() {
    // Only raises the synchro bit, and only in actions 24 and 25 of mode 0 while alive; the sight
    // was created with that same bit.
    if (isDeadState() || !(isAction(0, 24) || isAction(0, 25)))
        return;
    // The line drops 5000 units straight down from the mech's own position, so it marks the ground
    // below and does not follow the cannon.
    mLaserSightStart = getPos();
    mLaserSightEnd = getPos() - ZeVector3(0.0f, 5000.0f, 0.0f);
    mSynchroFlag |= kSynchroLaserSight;
}

// After the pose, each frame while piloted and alive: turns the cannon joint toward the target; the player
// aims below the target's point, the computer above it (higher for a mech than a person), the rise clamped.
void uRg01::aimCannon() {
    Joint* cannon = getJoint(kCannonJoint);
    if (!cannon)
        return;
    // The fallback with no usable target: a point 200 above the mech's own height, which gives a
    // slight upward slant.
    f32 aim = getPos().y + 200.0f;
    if (mControlStatus == ControlPlayer) {
        aim = mTargetPos.y - 150.0f;
    } else if (const auto* target = zeCast<uCharacter>(mpTarget)) {
        if (target->mGroup == GroupHuman)
            aim = mTargetPos.y + 100.0f;
        else if (target->mGroup == GroupMech)
            aim = mTargetPos.y + 200.0f;
    }
    // For a target level with the mech, the player's aim gives -150, just at the lower limit,
    // while the computer's gives 100 against a person and 200 against a mech. A player's target
    // 500 higher would ask for 350 and gets 300.
    const f32 rise = std::clamp(aim - getPos().y, -150.0f, 300.0f);
    ZeVector3 toward(mTargetPos.x - getPos().x, rise, mTargetPos.z - getPos().z);
    // With the target exactly over the mech and no rise there is no direction to build axes from,
    // so the pose's own angle is kept.
    if (length(toward) < kTiny)
        return;
    ZeVector3 up(0.0f, 1.0f, 0.0f);
    // The basis is written straight into the joint's world matrix, so the position is saved first
    // and put back into row 3; otherwise the cannon could leave its mount.
    const ZeVector3 position = cannon->mWorldMat.translation();
    makeBasisFromAxes(cannon->mWorldMat, toward, up);
    cannon->mWorldMat.setRow(3, position, 1.0f);
    // The pointer difference is the joint's index in mpJoint, which the recalculation needs to
    // carry the new turn onward.
    recalcJoints(s32(cannon - mpJoint));
}

void uRg01::afterTransform() {
    // Worked out once, so that the aiming and the refresh of the bounds go together.
    const bool aiming = mControlStatus != ControlNone && (mStatus & kStatusPiloted) && !isDeadState();
    if (aiming)
        aimCannon();
    alignJointPair(16, 24, 25);
    alignJointPair(16, 27, 26);
    alignJointPair(0, 28, 29);
    alignJointPair(0, 30, 31);
    // Comes last, after the aim and the pair alignment have moved joints, so the bounds fit the
    // final pose.
    if (aiming)
        updateBounds();
}

// Actions 1 and 2: the stick's direction is taken relative to the line from the target, so the mech circles
// it; it turns its body into the way it walks, and walks backward once that way is far behind it.
void uRg01::walkOrRun(bool run) {
    if (mControlStatus != ControlEnemy)
        mStatus |= kStatusLocked;
    // Points from the target to the mech with height left out. If the two share the same spot on
    // the ground there is no such line, and the stick's vector is used as it is.
    const ZeVector3 forward(getPos().x - mTargetPos.x, 0.0f, getPos().z - mTargetPos.z);
    ZeVector3 world = mMoveVec;
    if (length(forward) >= kTiny) {
        ZeMatrix basis = ZeMatrix::identity();
        ZeVector3 axis = normalize(forward);
        ZeVector3 up(0.0f, 1.0f, 0.0f);
        makeBasisFromAxes(basis, axis, up);
        world = transformVector(mMoveVec, basis);
    }
    const bool back = s32(getAngleTo(getPos() + world)) >= kBackWalkAngle;
    // When walking backward the mech turns toward the point opposite its way, so its back leads. A
    // puppet is not turned here.
    if (!isPuppet())
        turnToward(back ? getPos() - world : getPos() + world, mTurnSpeed, 0);
    // Gives 16 for walking, 17 for walking backward, 20 for running and 21 for running backward.
    const u16 motion = u16((run ? 20 : 16) + (back ? 1 : 0));
    const f32 speed = getMoveMotionSpeed();
    if (getMotion(0).mMotionNo != motion) {
        // On entry the motion blends in from its first frame. A later change between forward and
        // backward keeps the current frame and skips the blend, so the feet stay in step.
        if (mRno3 == 0)
            startMotion(motion, kBlend, 0.0f, speed, 0);
        else
            startMotion(motion, 0.0f, getMotion(0).mFrame, speed, 0);
    }
    getMotion(0).mBlend = std::fabs(mMoveVec.x + mMoveVec.z);
    unlockAtMotionEnd();
    // Entry work, done after the motion choice above because that still tests mRno3 for 0.
    if (mRno3 == 0) {
        mRno3 = 1;
        mSpd = ZeVector3();
        setActionCategory(run ? 9 : 2);
    }
}

void uRg01::actWalk() { walkOrRun(false); }

void uRg01::actRun() { walkOrRun(true); }

void uRg01::actBoard() { rigant_model::boardWithEngine(*this, mEngine); }

// Mode 5's kneel as the pilot leaves: the kneel motion with its arm layer, sound and voice, a splash deep
// under water; free, with the engine off, once the arm layer ends.
void uRg01::actKneel() {
    // The first call does all the starting and returns; the later ones only wait for the arm layer
    // to end.
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        startMotion(getKneelMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        playLayer(2, getRideMotion5(), 0.0f, 0.0f, mBaseMotSpd, kAttrPlay);
        resetWeaponCharge();
        playModelSe(getPos());
        playKneelVoice();
        const cGameAreas* area = cGameAreas::getInstance();
        if (area && area->hasWater() && area->isDeepUnderWater(getPos())) {
            if (sVelderEffect* effect = effects())
                effect->requestEffectKind5(0x05000121, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt("EF\\EF_WATER\\EF_WATER", 29, this,
                                      getPos() + ZeVector3(0.0f, 150.0f, 0.0f), this, 0);
        }
        return;
    }
    // The layer count is checked first, because layer 2 may be read only when there are more than
    // two. Until the layer ends, the mech stays locked and keeps its wait type.
    if (getBlendNum() > 2 && (getMotion(2).mState & 1u)) {
        mStatus &= ~kStatusLocked;
        mRideWaitType = 0;
        stopEngineSound();
    }
}

void uRg01::initRideWait() {
    uRigant::initRideWait();
    // The qualified name calls uCharacter's version directly and passes by any override, and it
    // comes after the base has set up the wait.
    uCharacter::requestAction(5, 0);
}

void uRg01::playStandUpMotion() {
    startMotion(mRideWaitType == 2 ? 125 : 116, kBlend, 0.0f, mBaseMotSpd, kAttrStandUp);
}

void uRg01::startDeathMotion() { startMotion(112, kBlend, 0.0f, mBaseMotSpd, kAttrPlay); }

bool uRg01::startDirectionalFlinch(f32 x) {
    constexpr f32 kHalfPi = 1.5707964f;
    const f32 a = std::fabs(x);
    const bool beyond = a > kHalfPi;
    // The sideways motion on layer 1 is heaviest at a quarter turn. An x of 0 gives 0, pi/4 gives
    // 0.5, pi/2 gives 1 and 3pi/4 gives 0.5 again, with layer 0 changing from 141 to 143 past
    // pi/2. Negative angles mirror this with 138, 139 and 140.
    const f32 weight = beyond ? 1.0f - (a - kHalfPi) * 2.0f / 3.1415927f : a * 2.0f / 3.1415927f;
    const u16 first = x < 0.0f ? u16(beyond ? 140 : 138) : u16(beyond ? 143 : 141);
    const u16 second = x < 0.0f ? 139 : 142;
    const u16 wanted[2] = {first, second};
    for (u32 layer = 0; layer < 2; ++layer)
        playLayerIfNew(layer, wanted[layer], kBlend, kAttrPlay);
    getMotion(0).mBlend = 1.0f;
    // With a single layer only the front or back motion is seen, and the weight has no use.
    if (getBlendNum() > 1)
        getMotion(1).mBlend = weight;
    return true;
}

void uRg01::playModelSe(const ZeVector3& position) {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
        sound->playSeAt(mpResMan->getSound(kOwnBank), isOptionBody() ? 101 : 50, this, position, this, 0);
}

// Each frame: one engine sound plays while the mech is controlled and stops when it is empty; the high
// jump's loop (action 6) stops outside it.
void uRg01::updateEngineSe() {
    if (!isAction(0, 6))
        stopBankLoopSe(kLoopEngine, mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, 2, this);
    if (mControlStatus == ControlNone) {
        // Goes through all channels although only channel 0 is started below. Clearing the flag
        // lets the sound start again when someone takes control.
        for (u32 channel = 0; channel < kEngineSeNum; ++channel) {
            if (mIsEngineSe[channel]) {
                setEngineSe(channel, false);
                mIsEngineSe[channel] = false;
            }
        }
        return;
    }
    // The flag makes this a change of state: the sound is started once, not on each frame of
    // control.
    if (!mIsEngineSe[0]) {
        setEngineSe(0, true);
        mIsEngineSe[0] = true;
    }
}

void uRg01::onZoomStart() {
    playBankLoopSe(kLoopZoom, mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, 0, kCannonJoint, -1.0f);
}

void uRg01::onZoomEnd() {
    rSoundRequest* bank = mpResMan ? mpResMan->getSound(kOwnBank) : nullptr;
    // The loop is stopped before the closing sound is played at the cannon joint. stopZoomSe ends
    // the same loop without that sound.
    stopBankLoopSe(kLoopZoom, bank, 0, this);
    playBankSeAtJoint(bank, 1, kCannonJoint, -1.0f);
}

void uRg01::stopZoomSe() {
    stopBankLoopSe(kLoopZoom, mpResMan ? mpResMan->getSound(kOwnBank) : nullptr, 0, this);
}

void uRg01::syncPilotMotion(uCharacter* pilot) {
    if (!pilot)
        return;
    // Done only on the frame a new action begins, so the pilot's motion is not restarted for as
    // long as the reaction lasts.
    if (mActNo != mActOldNo && isDamageMode()) {
        // Maps the mech's reaction to the pilot's: 98 or 135 gives 2151, for example. Motions not
        // listed, the directional flinch's 138 to 143 among them, give 0, meaning no pose.
        const auto poseOf = [](u16 motion) -> u16 {
            switch (motion) {
            case 96:
            case 108:
            case 133:
                return 2149;
            case 97:
            case 109:
            case 134:
                return 2150;
            case 98:
            case 135:
                return 2151;
            case 99:
            case 136:
                return 2152;
            default:
                return 0;
            }
        };
        bool any = false;
        for (u32 layer = 0; layer < 2 && layer < pilot->getBlendNum(); ++layer) {
            const u16 pose = poseOf(getMotion(layer).mMotionNo);
            any = any || pose != 0;
            if (pose == 0) {
                pilot->setMotion(layer, kNoMotion, kBlend, 0.0f, mBaseMotSpd, 0);
                continue;
            }
            pilot->setMotion(layer, pose, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            // Copies the layer's weight, so the pilot's mix of two motions matches the mech's.
            pilot->getMotion(layer).mBlend = getMotion(layer).mBlend;
        }
        // With no pose on either layer the pilot goes back to the plain seat motion, instead of
        // being left with empty layers.
        if (!any) {
            pilot->setMotion(0, kPilotSeat, kBlend, 0.0f, mBaseMotSpd, 0);
            if (pilot->getBlendNum() > 1)
                pilot->setMotion(1, kNoMotion, 10.0f, 0.0f, mBaseMotSpd, 0);
        }
    }
    // A hit on the cockpit jolts the pilot with one of four reactions drawn at random.
    if (mIsPilotReaction) {
        // Cleared on use, so one hit gives one jolt. Coming after the block above, the jolt
        // replaces a pose just set on layer 0. A draw ending in binary 10 gives 2151, and without
        // the main object the draw is 0, giving 2149.
        mIsPilotReaction = false;
        sVelderMain* main = sVelderMain::getInstance();
        const u32 draw = main ? main->rand() : 0u;
        pilot->setMotion(0, u16(2149 + (draw & 3u)), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    }
    pilot->setPos(ZeVector3());
    pilot->setQuat(ZeQuaternion::identity());
}

uRg30::uRg30() {
    mId = 0x30;
    mpResMan = &sResMan;
    mScrAdj.setup(150.0f, 200.0f, ZeVector3(0.0f, 0.0f, -25.0f), getCollisionMask(), 1);
    setupModelParams();
    resetParts();
    // Provisional: init takes the flag off again for every mech but a computer-controlled enemy on
    // the special stage.
    mUCharFlag0 |= Flag0NoCull;
    setDeathDelay(60.0f);
    setDeathWait(75.0f);
    mpWepJointTable = kRg30WeaponJoints;
}

uRg30::~uRg30() {
    stopEngineSound();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg30::files() {
    return cannonFiles("model\\rg\\rg30\\rg30", "motion\\rg\\rg30\\rg30_mot", kRg30Effects.data(),
                       u32(kRg30Effects.size()));
}

bool uRg30::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg30::bindResources() { return bindClassSet(sResMan, files()); }

void uRg30::registerProperties(ZePropertyList& list) {
    uRg01::registerProperties(list);
    rigant_model::plainPages(*this, list, "Rg30", "Rg30 Param", sResMan);
}

void uRg30::setupModelParams() { rigant_model::applyParams(*this, kRg30Param); }

// Online play keeps the mask that the cannon's constructor uses; offline play has its own.
u32 uRg30::getCollisionMask() const { return sNetwork::isOnlinePlay() ? 0x106000 : 0x18B400; }

void uRg30::init() {
    uRg01::init();
    // The ordinary case ends here. What follows is only for an enemy on the special stage, which
    // keeps its no-cull flag.
    if (mControlStatus != ControlEnemy || cMissionStage::getStageNo() != kSpecialStage) {
        mUCharFlag0 &= ~Flag0NoCull;
        return;
    }
    applySpecialWeaponTable(*this);
    mJump.mRno = cJump::PhaseOff;
    // Changes this mech's own parameters, raising the range from 7000; kRg30Param is const and
    // stays as it was for the next one.
    mCharParam.mDetectionRange = 50000;
}

bool uRg30::applySpecialWeaponTable(uCharacter& character) {
    for (uCharacter* carried : character.mpWp) {
        auto* weapon = zeCast<uWeapon>(carried);
        if (!weapon)
            continue;
        const cWeaponParam* table = weapon->mId == 0x4E   ? specialTable<uWp4E>()
                                    : weapon->mId == 0x42 ? specialTable<uWp42>()
                                    : weapon->mId == 0x41 ? specialTable<uWp41>()
                                                          : nullptr;
        if (table) {
            // Stops at the first carried weapon that has a special table, so a second one would
            // keep its normal records. Weapons of other kinds are passed over and the search goes
            // on.
            weapon->setParamTable(table);
            return true;
        }
    }
    return false;
}

void uRg30::modeHandler3() {
    uRg01::modeHandler3();
    // Set again on every run of mode 3, so the countdown in runMode starts in earnest only once
    // that mode is left.
    mHitReactionTimer = kReactionTime;
}

void uRg30::runMode() {
    uRg01::runMode();
    // Keeps the reaction flag raised until the time after mode 3 has run out. The floor at 0 stops
    // the timer from going negative on its last step.
    if (mHitReactionTimer > 0.0f) {
        mMomentFlag |= kMomentReaction;
        mHitReactionTimer = std::max(0.0f, mHitReactionTimer - frameStep());
    }
}

void uRg30::runSubAction1() {
    if (mControlStatus != ControlEnemy) {
        uRg01::runSubAction1();
        return;
    }
    // For an enemy the beam is only a look and a sound: the effect stands upright at
    // mShootTargetPos, with no wall test, no blast shell and no shot bit or aim point recorded.
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind5(0x05000093, &mShootTargetPos, &up, nullptr, 0, 0, 0, kEffectLine, -1);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
        sound->playSeAt(mpResMan->getSound(kOwnBank), 97, this, getPos(), this, 0);
}

void uRg30::startDeathMotion() {
    if (mControlStatus == ControlEnemy)
        setMotion(0, 112, kBlend, 0.0f, mBaseMotSpd * 0.5f, kAttrPlay);
    else
        startMotion(112, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
}

namespace {

// The option body's display groups.
constexpr u8 kOpt2Intact[] = {2, 7, 55, 56, 57, 58, 59, uRigant::kEnd};
constexpr u8 kOpt2Damaged[] = {47, 48, 62, 63, 64, 65, 66, uRigant::kEnd};
constexpr u8 kOpt1Kept[] = {17, 19, uRigant::kEnd};
constexpr u8 kOpt1Intact[] = {27, 43, uRigant::kEnd};
constexpr u8 kOpt1Damaged[] = {49, 52, uRigant::kEnd};
constexpr u8 kOpt0Kept[] = {18, 20, uRigant::kEnd};
constexpr u8 kOpt0Intact[] = {28, 44, uRigant::kEnd};
constexpr u8 kOpt0Damaged[] = {50, 51, uRigant::kEnd};
constexpr u8 kOpt4Intact[] = {39, uRigant::kEnd};
constexpr u8 kOpt4Damaged[] = {53, uRigant::kEnd};
constexpr u8 kOpt3Intact[] = {40, uRigant::kEnd};
constexpr u8 kOpt3Damaged[] = {54, uRigant::kEnd};
constexpr u8 kOptArm1[] = {17, 19, 21, 43, 49, 27, 52, 25, 23,           29,
                           45, 33, 31, 39, 53, 35, 37, 41, uRigant::kEnd};
constexpr u8 kOptArm0[] = {18, 20, 22, 44, 50, 51, 28, 26, 24,           46,
                           30, 40, 54, 34, 32, 36, 38, 42, uRigant::kEnd};

}  // namespace

uRg34::uRg34() {
    mId = 0x34;
    mpResMan = &sResMan;
    mScrAdj.setup(150.0f, 200.0f, ZeVector3(0.0f, 0.0f, -25.0f), 0x106000, 1);
    // Repeated because the same calls in the base constructor reached the cannon's versions, with
    // the cannon's record and display bits.
    setupModelParams();
    resetParts();
}

uRg34::~uRg34() {
    stopEngineSound();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg34::files() {
    RigantModelFiles list = cannonFiles("model\\rg\\rg34\\rg34", "motion\\rg\\rg34\\rg34_mot",
                                        kRg34Effects.data(), u32(kRg34Effects.size()));
    list.mpSound[1] = "RG\\OP0101\\OP_0101";
    // Replaces the hook copied from the cannon's list, so that the pieces requested are those this
    // class's destructor releases.
    list.mpRequestExtra = &requestExtraSets;
    return list;
}

bool uRg34::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg34::requestExtraSets() { return uOmRgParts35::requestResources(); }

void uRg34::releaseExtraSets() { uOmRgParts35::releaseResources(); }

bool uRg34::bindResources() { return bindClassSet(sResMan, files()); }

void uRg34::registerProperties(ZePropertyList& list) {
    uRg01::registerProperties(list);
    rigant_model::plainPages(*this, list, "Rg34", "Rg34 Param", sResMan);
}

void uRg34::setupModelParams() { rigant_model::applyParams(*this, kRg34Param); }

void uRg34::init() {
    uRg01::init();
    if (Joint* entry = getJoint(46))
        entry->mAttr |= 1u;
}

void uRg34::setPart2Display(u8 state) {
    showBits(kOpt2Intact, state == 0);
    showBits(kOpt2Damaged, state == 1);
}

void uRg34::setPart1Display(u8 state) {
    // The kept bits are switched on by a reset and are not touched by the other states, so they
    // stay visible when the part is damaged or broken. Part 0 works the same way.
    if (state == 0)
        showBits(kOpt1Kept, true);
    showBits(kOpt1Intact, state == 0);
    showBits(kOpt1Damaged, state == 1);
}

void uRg34::setPart0Display(u8 state) {
    if (state == 0)
        showBits(kOpt0Kept, true);
    showBits(kOpt0Intact, state == 0);
    showBits(kOpt0Damaged, state == 1);
}

void uRg34::setPart4Display(u8 state) {
    showBits(kOpt4Intact, state == 0);
    showBits(kOpt4Damaged, state == 1);
}

void uRg34::setPart3Display(u8 state) {
    showBits(kOpt3Intact, state == 0);
    showBits(kOpt3Damaged, state == 1);
}

void uRg34::resetParts() {
    setPart2Display(0);
    setPart1Display(0);
    setPart0Display(0);
    setPart3Display(0);
    setPart4Display(0);
}

void uRg34::playStandUpMotion() {
    startMotion(mRideWaitType == 2 ? 199 : 196, kBlend, 0.0f, mBaseMotSpd, kAttrStandUp);
}

void uRg34::setPartGroup(u32 side, bool on) {
    if (side > 1)
        return;
    showBits(side == 1 ? kOptArm1 : kOptArm0, on);
    const u32 joints[2] = {side == 1 ? 47u : 41u, side == 1 ? 50u : 44u};
    if (sVelderEffect* effect = effects()) {
        for (u32 joint : joints)
            effect->requestEffect(0x00000001, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
    }
}

uRg51::uRg51() {
    // Only the number and the set change. The parameters, screen adjustment, weapon joints and
    // ride ranges are those the cannon's constructor has just put in place.
    mId = 0x51;
    mpResMan = &sResMan;
}

uRg51::~uRg51() {
    stopEngineSound();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg51::files() {
    // Its own model and effects, but the cannon's motion list.
    return cannonFiles("model\\rg\\rg51\\rg51", "motion\\rg\\rg01\\rg01_mot", kRg51Effects.data(),
                       u32(kRg51Effects.size()));
}

bool uRg51::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg51::bindResources() { return bindClassSet(sResMan, files()); }

void uRg51::registerProperties(ZePropertyList& list) {
    uRg01::registerProperties(list);
    mOnline.registerPages(*this, list, "uRg51", "uRg51 Param", sResMan);
}

uRg80::uRg80() {
    mId = 0x80;
    mpResMan = &sResMan;
    // Overrides the 60 and 75 that uRg30's constructor has just set, so this variant's death goes
    // by shorter times.
    setDeathDelay(45.0f);
    setDeathWait(30.0f);
}

uRg80::~uRg80() {
    stopEngineSound();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg80::files() {
    // Shares uRg30's motion list, while collision, sound and engine files come from the cannon.
    return cannonFiles("model\\rg\\rg80\\rg80", "motion\\rg\\rg30\\rg30_mot", kRg80Effects.data(),
                       u32(kRg80Effects.size()));
}

bool uRg80::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg80::bindResources() { return bindClassSet(sResMan, files()); }

void uRg80::registerProperties(ZePropertyList& list) {
    uRg30::registerProperties(list);
    mOnline.registerPages(*this, list, "uRg80", "uRg80 Param", sResMan);
}

uRg84::uRg84() {
    mId = 0x84;
    mpResMan = &sResMan;
}

uRg84::~uRg84() {
    stopEngineSound();
    // Names uRg34's release because the file list, built from uRg34's, carries uRg34's request.
    releaseResourcesOnce(&sResMan, &uRg34::releaseExtraSets);
}

RigantModelFiles uRg84::files() {
    // Starts from the option body's list, not the cannon's, so the second sound bank, the motion
    // list and the piece request come along. Only the model and the effects are replaced.
    RigantModelFiles list = uRg34::files();
    list.mpModel = "model\\rg\\rg84\\rg84";
    list.setEffects(kRg84Effects);
    return list;
}

bool uRg84::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg84::bindResources() { return bindClassSet(sResMan, files()); }

void uRg84::registerProperties(ZePropertyList& list) {
    uRg34::registerProperties(list);
    mOnline.registerPages(*this, list, "uRg84", "uRg84 Param", sResMan);
}
