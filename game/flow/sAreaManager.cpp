/*
 * Turns an area index into a running area and owns the player slots that the areas share. The
 * first area creation fills the slots; cleanup and destruction empty them. The area held in
 * `mpArea` decides what the rest does: water queries and the debug spawn pages answer only while
 * it is a game area, found by casting. Menu entries come back through static events with the
 * manager as owner. The story skip leaves its target in a static of the game area, which is read
 * when the next game area is built.
 */
#include "sAreaManager.h"
#include "FlowShared.h"

#include "ZeProperty.h"
#include "ZeVector.h"
#include "aInit.h"
#include "aInit2.h"
#include "aVelderDemo.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"

#include <iterator>

ZE_CLASS_DEFINE(sAreaManager, sAreaBase, System)

namespace {

// Indexed by area number, so the order must match the switch in `createArea`. That switch builds 0
// to 3; the later names appear in the menu but yield no area.
constexpr const char* kAreaNames[sAreaManager::kAreaNum] = {"Init",
                                                            "Init2",
                                                            "Demo",
                                                            "Game Main",
                                                            "Color Bar",
                                                            "Grid Only",
                                                            "-*-*-*-*-*-*-",
                                                            "Etc Convert",
                                                            "Effect Convert",
                                                            "Model Convert",
                                                            "Event Archive Make",
                                                            "System Archive Convert",
                                                            "Mission Archive Convert",
                                                            "Stage Archive Convert",
                                                            "Event Archive Convert",
                                                            "All Archive Convert"};

/// Story steps and the first step of the group after each.
struct StorySkip {
    u32 mStep;
    // The top byte is the step number of the target: 0x07200000 leads to step 7.
    u32 mWord;
};
// The rows form a chain: the top byte of one row's word is the step of the next row (4 gives
// 0x07200000, and the next row is step 7). Keep this when adding rows, and keep the furthest
// target last, because `skipStoryStep` takes the final row for its jump to the end.
constexpr StorySkip kStorySkips[] = {{0, 0x01000000},  {1, 0x03000000},  {3, 0x04100000},  {4, 0x07200000},
                                     {7, 0x0A300000},  {10, 0x0D300000}, {13, 0x0E400000}, {14, 0x11500000},
                                     {17, 0x14600000}, {20, 0x17600000}, {23, 0x19600000}, {25, 0x1A700000},
                                     {26, 0x1D700000}, {29, 0x1F800000}, {31, 0x22800000}, {34, 0x24800000},
                                     {36, 0x25900000}, {37, 0x28900000}, {40, 0x29A00000}, {41, 0x2CA00000},
                                     {44, 0x2EB00000}, {46, 0x2FB00000}, {47, 0x30B00000}, {48, 0x32B00000},
                                     {50, 0x34B00000}, {52, 0x36B00000}, {54, 0x37B00000}, {55, 0x38B00000}};
constexpr u32 kSkipStoryFlag = sVelderMain::SystemStorySkip;

/// A debug spawn entry: its label and class id.
struct SpawnEntry {
    const char* mLabel;
    // Packed as four bytes from the top: group, id and two variant numbers. 0x04080001 is group 4,
    // id 8, variants 0 and 1.
    u32 mClassId;
};
// The digits in the labels are the id in hexadecimal: RG13 has id 0x13, which is 19 in the decimal
// lists below.
constexpr SpawnEntry kMechs[] = {{"RG00 : NORMAL", 0x02000000},
                                 {"RG01 : REV_LEG", 0x02010000},
                                 {"RG02 : SNOW_MOBILE", 0x02020000},
                                 {"RG03 : MULTI_LEG", 0x02030000},
                                 {"RG04 : VORRAX", 0x02040000},
                                 {"RG05 : VORRAX_OLD", 0x02050000},
                                 {"RG06 : BIKE", 0x02060000},
                                 {"RG07 : FINAL", 0x02070000},
                                 {"RG08", 0x02080000},
                                 {"RG13 : DAM MT", 0x02130000},
                                 {"RG16 : BIKE LIMITED", 0x02160000},
                                 {"RG20 : KAMAKIRI", 0x02200000},
                                 {"RG30 : RED_LEADER", 0x02300000},
                                 {"RG31 : RED_ZAKO", 0x02310000},
                                 {"RG32 : ORDAN", 0x02320000},
                                 {"RG33 : ORDAN_MT", 0x02330000},
                                 {"RG34 : ORDAN_RV", 0x02340000},
                                 {"RG37 : RED_ZAKO GH SP", 0x02370000},
                                 {"RG40", 0x02400000},
                                 {"RG41", 0x02410000},
                                 {"RG42", 0x02420000},
                                 {"RG50 : ONLINE NORMAL", 0x02500000},
                                 {"RG51 : ONLINE REV_LEG", 0x02510000},
                                 {"RG53 : ONLINE MULTI_LEG", 0x02530000},
                                 {"RG54 : ONLINE VORRAX", 0x02540000},
                                 {"RG55 : ONLINE VORRAX_OLD", 0x02550000},
                                 {"RG56 : ONLINE BIKE", 0x02560000},
                                 {"RG66 : ONLINE BIKE LIMITED", 0x02660000},
                                 {"RG80 : ONLINE RED_LEADER", 0x02800000},
                                 {"RG81 : ONLINE RED_ZAKO", 0x02810000},
                                 {"RG82 : ONLINE ORDAN", 0x02820000},
                                 {"RG84 : ONLINE ORDAN_RV", 0x02840000},
                                 {"RGE0 : CANNON", 0x02E00000},
                                 {"RGE2 : VORRAX_CANNON", 0x02E20000}};
// The grenades share id 8 and differ in the lowest byte alone, so that byte must reach the
// creation call.
constexpr SpawnEntry kHandWeapons[] = {{"MACHINEGUN", 0x04010000},
                                       {"RIFLE", 0x04020000},
                                       {"ENERGY_GUM", 0x04030000},
                                       {"ROCKET", 0x04040000},
                                       {"SHOTGUN", 0x04050000},
                                       {"PLASMA_GUN", 0x04060000},
                                       {"SNIPER_LASER", 0x04070000},
                                       {"HANDGUN", 0x040C0000},
                                       {"REVOLVER", 0x040D0000},
                                       {"HANDCANNON", 0x040E0000},
                                       {"BURNER", 0x040F0000},
                                       {"HAND_GRENADE (STICK)", 0x04080000},
                                       {"HAND_GRENADE (PLASMA)", 0x04080001},
                                       {"HAND_GRENADE (NORMAL)", 0x04080004},
                                       {"HAND_GRENADE (BALLOON)", 0x04080005},
                                       {"HAND_GRENADE (DISK)", 0x04080007},
                                       {"HAND_GRENADE (FIRE)", 0x04080008},
                                       {"HAND_GRENADE (ENERGY)", 0x04080009}};
// Same group byte as the hand weapons; the ids start at 0x41 and so do not overlap with theirs.
constexpr SpawnEntry kMechWeapons[] = {{"GUN", 0x04410000},
                                       {"LASER", 0x04420000},
                                       {"ROCKET", 0x04430000},
                                       {"VULCAN", 0x04480000},
                                       {"SHOTGUN", 0x04440000},
                                       {"GRENADE", 0x04450000},
                                       {"ELECTROMAGNETIC", 0x04460000},
                                       {"HORMING_LASER", 0x04470000},
                                       {"CRAW", 0x044F0000},
                                       {"SPREAD_BEAM", 0x04490000},
                                       {"FIXED_BEAM", 0x044A0000},
                                       {"VORRAX_CANNON", 0x04500000},
                                       {"MT_CANNON", 0x04510000},
                                       {"MT_LASER_GUN", 0x04520000},
                                       {"FINAL_VALCAN", 0x04530000},
                                       {"CRAW_PUB", 0x045F0000},
                                       {"PILEBUNKER", 0x04600000},
                                       {"MISSILE_POD", 0x04610000},
                                       {"LASER_LANCE", 0x04620000},
                                       {"RIFLE", 0x04630000},
                                       {"04640000", 0x04640000}};

constexpr u32 kSpawnLine = 13;
constexpr f32 kSpawnDistance = 50.0f;
// Below this length a direction is not normalised, which avoids dividing by a value at or near
// zero.
constexpr f32 kMinDirection = 1.0f / 8388608.0f;  // 2^-23
// Close to a half turn the cross product and the divisor in `turnForwardTo` both approach zero, so
// that range is handled apart.
constexpr f32 kOppositeCos = -0.999f;
// Mechs that carry no standard weapon, and those that carry only one.
constexpr u8 kUnarmedMechs[] = {2, 3, 7, 19, 32, 50, 51, 65, 66, 83, 130};
// Ids in decimal: 22 is 0x16, the entry labelled RG16. An id in neither list gets two weapons.
constexpr u8 kOneWeaponMechs[] = {6, 22, 64, 86, 102};
constexpr u32 kMechWeaponId = 0x41;

/// Hands `unit` to the unit manager on `line`; deletes it when there is none.
bool addOrDelete(u32 line, cUnit* unit) {
    // A refused add deletes the unit as well as a missing manager does. After false the caller's
    // pointer is dead and must not be used; after true the caller must not delete it.
    if (sUnit::spInstance && sUnit::spInstance->addUnit(line, unit))
        return true;
    delete unit;
    return false;
}

template <size_t N>
bool isIdListed(const u8 (&list)[N], u8 id) {
    // The id alone is compared, without its group, so callers must first know that the id belongs
    // to a mech.
    for (u8 listed : list) {
        if (listed == id)
            return true;
    }
    return false;
}

/// The rotation that turns the forward axis (+z) to the unit direction `to`.
ZeQuaternion turnForwardTo(const ZeVector3& to) {
    // `to` is expected to have length 1. A zero vector gives a zero axis and c = 0, which ends as
    // the identity rotation, so the unit keeps facing +z.
    const ZeVector3 forward(0.0f, 0.0f, 1.0f);
    const f32 c = dot(forward, to);
    if (c < kOppositeCos)
        return ZeQuaternion(0.0f, 1.0f, 0.0f, 0.0f);  // a half turn about an axis across the forward one
    const ZeVector3 axis = cross(forward, to);
    // s is twice the cosine of half the angle. Dividing the axis by it leaves the half-angle sine,
    // and s * 0.5 is the half-angle cosine. For `to` = (1, 0, 0): c = 0, axis = (0, 1, 0), s =
    // 1.414, giving (0, 0.707, 0, 0.707), a quarter turn about y.
    const f32 s = zeSqrt((1.0f + c) * 2.0f);
    return normalize(ZeQuaternion(axis.x / s, axis.y / s, axis.z / s, s * 0.5f));
}

// `owner` must be the manager when `event` is `spawnEvent`, since that handler casts it without a
// check. The entry's class id travels as the event's value.
void addSpawnPage(ZePropertyList& list, ZeObject* owner, const char* caption, const SpawnEntry* entries,
                  size_t count, ZeProperty::Event event) {
    using P = ZeProperty;
    list.addPage(owner, caption, 0);
    for (size_t i = 0; i < count; ++i)
        list.add(P(entries[i].mLabel, P::TypeEvent32, 0, owner, event, entries[i].mClassId));
    list.addPageEnd(owner, 0);
}

}  // namespace

sAreaManager::sAreaManager() {
    // Deletes whatever the player slots hold, so they must already be null at this point.
    cleanup();
    // Lets the first `createArea` fill the slots.
    mPlAlloc = false;
    const sVelderMain* main = sVelderMain::getInstance();
    // Without a main object the cap starts at 0; `move` lifts it to the minimum once one exists.
    mFrameCap = main ? s32(main->mFakeFpsMax) : 0;
    mFrameFloor = 0;
}

sAreaManager::~sAreaManager() { destroyPlayers(); }

sAreaManager* sAreaManager::getInstance() { return zeCast<sAreaManager>(spInstance); }

cGameAreas* cGameAreas::getInstance() { return sAreaManager::getInstance(); }

bool cGameAreas::isGameArea() const {
    // The downcast holds only while every `cGameAreas` object is part of an `sAreaManager`; a
    // second derived class would break it here and in `isCreatingArea`.
    return static_cast<const sAreaManager*>(this)->getGameArea() != nullptr;
}

bool cGameAreas::isCreatingArea() const {
    return static_cast<const sAreaManager*>(this)->mState == sAreaBase::StateCreate;
}

void sAreaManager::registerProperties(ZePropertyList& list) {
    sAreaBase::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mpPlayer", P::TypeClassRef, P::FlagArray, this, mpPlayer, kPlayerNum));
    list.add(P("mPlAlloc", P::TypeBool, 0, this, &mPlAlloc));
}

void sAreaManager::cleanup() {
    sAreaBase::cleanup();
    // The slots are made once: `mPlAlloc` stays set, so a later area makes none.
    destroyPlayers();
    mTitleMenuNo = 0;
    mDemoType = 0;
    mDemoParam = 0;
    jump(0);
}

void sAreaManager::move() {
    sAreaBase::move();
    const sVelderMain* main = sVelderMain::getInstance();
    if (!main)
        return;
    const s32 low = s32(main->mFakeFpsMin), high = s32(main->mFakeFpsMax);
    // With limits 30 and 60, a cap of 75 becomes 60 and one of 10 becomes 30. The floor below
    // shares the upper limit but may go down to 0.
    mFrameCap = mFrameCap < low ? low : (mFrameCap > high ? high : mFrameCap);
    mFrameFloor = mFrameFloor < 0 ? 0 : (mFrameFloor > high ? high : mFrameFloor);
}

void sAreaManager::registerSystemMenu(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "", 0);
    list.addPage(this, "Area    Jump", 0);
    list.add(P("Reload", P::TypeEvent, 0, this, reloadEvent));
    // Ends at the null that `getAreaName` returns past the last name; a null inside the table
    // would cut the menu short.
    for (u32 index = 0; const char* name = getAreaName(index); ++index)
        list.add(P(name, P::TypeEvent32, 0, this, jumpEvent, index));
    list.addPageEnd(this, 0);
    // The spawn pages are added only if a game area is present when the menu is built.
    if (!getGameArea())
        return;
    list.addGroup(this, "", 0);
    addSpawnPage(list, this, "RG set", kMechs, std::size(kMechs), spawnEvent);
    addSpawnPage(list, this, "HM_WP set", kHandWeapons, std::size(kHandWeapons), spawnEvent);
    addSpawnPage(list, this, "RG_WP set", kMechWeapons, std::size(kMechWeapons), spawnEvent);
}

void sAreaManager::spawnDebugCharacter(u32 classId) {
    const u8 group = u8(classId >> 24), id = u8(classId >> 16);
    uCharacter* unit = uCharacter::create(group, id, u8(classId >> 8), u8(classId));
    if (!unit)
        return;
    // On failure the unit has already been deleted, so nothing below may touch it.
    if (!addOrDelete(kSpawnLine, unit))
        return;
    unit->setControlStatus(0);
    // Placement follows slot 0. Without its character or camera the unit stays where creation put
    // it, but is still armed.
    const cPlayer* slot = mpPlayer[0];
    const uCharacter* player = slot ? slot->getChar() : nullptr;
    const uCtrlCamera* camera = slot ? slot->getCtrlCam() : nullptr;
    if (player && camera) {
        ZeVector3 eye, target;
        camera->getCameraPos(eye);
        camera->getTargetPos(target);
        // Height is dropped so that a camera looking down does not push the spawn point below the
        // player. A camera straight above leaves almost no direction, and the unit then appears at
        // the player's own position.
        ZeVector3 direction(target.x - eye.x, 0.0f, target.z - eye.z);
        const f32 size = length(direction);
        if (size > kMinDirection)
            direction *= 1.0f / size;
        unit->setPos(player->getPos() + direction * kSpawnDistance);
        // The negated direction turns the unit back towards the camera side.
        unit->setQuat(turnForwardTo(-direction));
    }
    // The group test comes first because ids repeat between groups: id 2 is a snow mobile among
    // mechs and a rifle among weapons.
    if (group != uCharacter::GroupMech || isIdListed(kUnarmedMechs, id))
        return;
    const u32 weapons = isIdListed(kOneWeaponMechs, id) ? 1 : 2;
    for (u32 slotNo = 0; slotNo < weapons; ++slotNo) {
        // A held weapon is a carried unit; the unit manager owns it.
        uCharacter* weapon = uCharacter::create(4, kMechWeaponId, 0, 0);
        // Equip only after the add succeeds, as a refused weapon is already deleted. A failure
        // leaves this slot empty and the loop goes on to the next.
        if (weapon && addOrDelete(uCharacter::kCarriedLine, weapon))
            unit->equipWeapon(weapon, slotNo);
    }
}

const char* sAreaManager::getAreaName(u32 index) const {
    return index < kAreaNum ? kAreaNames[index] : nullptr;
}

cAreaBase* sAreaManager::createArea(u32 index) {
    // Runs before the area is constructed, so the slots exist while its constructor runs.
    if (!mPlAlloc) {
        for (cPlayer*& player : mpPlayer) {
            if (!player)
                player = new cPlayer;
        }
        mPlAlloc = true;
    }
    // `mpArea` is overwritten without a delete, so the previous area must be gone before this
    // call.
    switch (index) {
    case 0:
        mpArea = new aInit;
        break;
    case 1:
        mpArea = new aInit2;
        break;
    case 2:
        mpArea = new aVelderDemo;
        break;
    case 3:
        // The stage number is read here once; a change by `skipStoryStep` takes effect with the
        // next game area built.
        mpArea = new aVelderGame(aVelderGame::mMissionStageNo);
        break;
    default:
        mpArea = nullptr;
        break;
    }
    return mpArea;
}

// The cast doubles as the type test: null means that no game area is current.
aVelderGame* sAreaManager::getGameArea() const { return zeCast<aVelderGame>(mpArea); }

aVelderDemo* sAreaManager::getDemoArea() const { return zeCast<aVelderDemo>(mpArea); }

bool sAreaManager::isUnderWater(const ZeVector3& position) const {
    return getGameArea() && aVelderGame::isUnderWater(position);
}

bool sAreaManager::isDeepUnderWater(const ZeVector3& position) const {
    // Deep means that a point `flow::kDeepWaterRise` higher is under water too, so a position just
    // below the surface does not count.
    const ZeVector3 above(position.x, position.y + flow::kDeepWaterRise, position.z);
    return isUnderWater(position) && isUnderWater(above);
}

bool sAreaManager::getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) const {
    // Without a game area the static query is not reached and `out` keeps its old value;
    // `getWaterHeight` treats `height` the same way.
    return getGameArea() && aVelderGame::getWaterCrossing(out, from, to);
}

bool sAreaManager::hasWater() const { return getGameArea() && aVelderGame::hasWater(); }

void sAreaManager::addWaterRipple(const ZeVector3& /*from*/, const ZeVector3& /*to*/, u8 /*group*/) const {
    // The interactive water takes ripples; the flat stage water shows none.
}

bool sAreaManager::getWaterHeight(f32& height) const {
    return getGameArea() && aVelderGame::getWaterHeight(height);
}

uFlatWater* sAreaManager::getWaterUnit() const {
    return getGameArea() ? aVelderGame::getWaterUnit() : nullptr;
}

cPlayer* cGameAreas::findPlayerByChar(const cUnit* unit) const {
    // Needed before the loop: a slot without a character returns null from `getChar`, which would
    // match a null unit.
    if (!unit)
        return nullptr;
    for (cPlayer* player : mpPlayer) {
        if (player && player->getChar() == unit)
            return player;
    }
    return nullptr;
}

f32 cGameAreas::sumPlayerDistances(const ZeVector3& position) const {
    f32 sum = 0.0f;
    for (const cPlayer* player : mpPlayer) {
        // Slots without a player or character add nothing, so the sum is 0 when there are none.
        // Characters 3 and 5 away give 8.
        if (const uCharacter* character = player ? player->getChar() : nullptr)
            sum += length(character->getPos() - position);
    }
    return sum;
}

bool sAreaManager::skipStoryStep(s32 how) {
    const sVelderMain* main = sVelderMain::getInstance();
    if (!main || !(main->mSystemFlag & kSkipStoryFlag))
        return false;
    // A pure query: -1 reports whether skipping is enabled and changes neither the mode nor the
    // stage.
    if (how == -1)
        return true;
    mGameMode = GameModeCampaign;
    const u32 step = aVelderGame::getStepNo();
    // Steps must match a row exactly. Step 4 gives 0x07200000, while one without a row, such as 2,
    // leaves 0, and that is what gets stored.
    u32 word = 0;
    for (const StorySkip& skip : kStorySkips) {
        if (skip.mStep == step)
            word = skip.mWord;
    }
    // Replaces the looked-up word with the last target, 0x38B00000, whatever the current step.
    if (how == 1)
        word = kStorySkips[std::size(kStorySkips) - 1].mWord;
    aVelderGame::mMissionStageNo = word;
    return true;
}

void sAreaManager::spawnEvent(ZeObject* owner, u32 classId) {
    static_cast<sAreaManager*>(owner)->spawnDebugCharacter(classId);
}

void sAreaManager::destroyPlayers() {
    // Taken by reference so that the null is written into the slot itself. `createArea` tests for
    // it, and a repeated call then deletes nothing.
    for (cPlayer*& player : mpPlayer) {
        delete player;
        player = nullptr;
    }
    cPlayer::releaseBenchCameraList();
}
