/*
 * Compares the local player's position each frame with the records of the stage's layout and lets
 * each record that is hit change a flag and place or remove object sets. Whether a set is on is
 * kept as one bit in the main object's mEnemySetFlag, so a record hit for many frames requests its
 * set once. Placing goes through an event command, while removing walks the unit lines directly.
 * After a continue, fixContinueSets only clears bits, and the placing records then work again
 * through the normal path.
 */
#include "sAreaSet.h"

#include "aVelderGame.h"
#include "cEventExecute.h"
#include "cPlayer.h"
#include "rAreaSetLayout.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uControl.h"

ZE_CLASS_DEFINE(sAreaSet, cSystem, System)

namespace {

// Bits of a record's mSuccess: the first enables the flag change, the second the object sets. A
// record can carry both.
constexpr u32 kSuccessFlag = 0x40;
constexpr u32 kSuccessObjSet = 0x80;
// Highest set number accepted, which keeps the word index set / 32 at 7 or below.
constexpr u32 kSetMax = 255;
constexpr u32 kRemoveLines[] = {11, 12, 13, 14};
constexpr f32 kFixRange = 500.0f;

/// Object sets placed again when a continue starts near the point.
struct ContinueFix {
    u32 mStage;
    ZeVector3 mPoint;
    // Set numbers, not masks. A 0 is an empty slot, so set 0 cannot be listed here.
    s32 mBits[2];
};
constexpr ContinueFix kContinueFix[] = {
    {0x105, {4858, -17158, -427}, {11, 16}},     {0x111, {420, 1552, -31761}, {6, 0}},
    {0x112, {7254, 6495, 4425}, {2, 0}},         {0x113, {20884, -775, 1076}, {10, 0}},
    {0x123, {-16506, -10826, 94088}, {20, 0}},   {0x124, {-16240, -12247, 78470}, {1, 40}},
    {0x131, {-32171, -14553, 169145}, {99, 0}},  {0x141, {-54646, -14998, 144251}, {2, 0}},
    {0x204, {-11754, 1023, -16464}, {6, 40}},    {0x205, {-31798, 17046, -16002}, {10, 50}},
    {0x224, {6881, 89, -41003}, {90, 0}},        {0x401, {-11096, -781, -10813}, {5, 0}},
    {0x412, {-1766, -17903, -30082}, {70, 0}},   {0x502, {-47255, -12864, -84977}, {61, 0}},
    {0x502, {-85538, -13273, -79396}, {60, 63}}, {0x602, {10464, -2542, -6532}, {11, 19}},
    {0x612, {17016, -13651, 30796}, {10, 0}},
};

// Sets count from the top bit of their word: set 0 is 0x80000000 and set 11 is 0x00100000. Set 40
// is 0x00800000 in word 1.
u32 setMask(u32 set) { return 0x80000000u >> (set % 32); }

bool isSetOn(const sVelderMain& main, u32 set) { return (main.mEnemySetFlag[set / 32] & setMask(set)) != 0; }

/// Lets the characters of area group `set` go: group 0 is killed, the others remove themselves.
void removeSet(u32 set) {
    sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    for (u32 line : kRemoveLines) {
        for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
            if (!unit->isEnable())
                continue;
            // A line may hold the character itself or a controller, in which case the character it
            // drives is taken. That pointer can be null.
            uCharacter* character = zeCast<uCharacter>(unit);
            if (const uControl* controller = zeCast<uControl>(unit))
                character = controller->mpChar;
            if (!character || character->mAreaGroup != s32(set))
                continue;
            if (set == 0) {
                character->kill();
            } else if (!character->mIsDeleteUnitReq) {
                // The request is made once. A character met again, through its controller or in a
                // later frame, must not have its removal routine put back to 0.
                character->mIsDeleteUnitReq = true;
                character->mDeleteUnitRno = 0;
            }
        }
    }
}

}  // namespace

sAreaSet* sAreaSet::spInstance = nullptr;

sAreaSet::sAreaSet() { spInstance = this; }

sAreaSet::~sAreaSet() {
    setLayout(nullptr);
    if (spInstance == this)
        spInstance = nullptr;
}

void sAreaSet::cleanup() { setLayout(nullptr); }

void sAreaSet::setLayout(rAreaSetLayout* layout) {
    // Only the pointer swap is done under the lock; the old layout is released after it.
    lock();
    rAreaSetLayout* old = mpLayout;
    mpLayout = layout;
    unlock();
    if (old)
        old->release();
}

void sAreaSet::move() {
    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* character = local ? local->getChar() : nullptr;
    const sVelderMain* main = sVelderMain::getInstance();
    // With the character in the abyss or dying nothing is triggered, and the stored position stays
    // that of the last valid frame.
    if (!mpLayout || !character || !main || (character->mStatus & uCharacter::StatusAbyss) ||
        character->mRno0 == uCharacter::RoutineDie)
        return;
    // Stored before the disable flag is tested, so position and angle stay current while the
    // records are switched off.
    mPlayerPos = character->getPos();
    mPlayerRot = character->getAngle();
    if (main->mSystemFlag & sAreaHit::kSystemDisable)
        return;
    for (u32 i = 0; i < mpLayout->getInfoNum(); ++i) {
        const rAreaSetLayout::LayoutData& record = *mpLayout->getInfo(i);
        if (sAreaHit::testRecord(record, mPlayerPos, false, false))
            run(&record);
    }
}

// A record's flag, then its up to four object sets: control 0 places a set not yet on (through the event
// executor), 1 and 2 remove one that is on, and 2 also clears its mark so that it can be placed again.
void sAreaSet::run(const void* data) {
    const auto& record = *static_cast<const rAreaSetLayout::LayoutData*>(data);
    sVelderMain* main = sVelderMain::getInstance();
    // Nothing here remembers that the flag was already handled, so the control is applied again on
    // each frame of a hit.
    if (record.mSuccess & kSuccessFlag)
        sAreaHit::flagControl(record.mSuccessFlag1Ctrl, record.mSuccessFlag1Kind, record.mSuccessFlag1No);
    if (!(record.mSuccess & kSuccessObjSet) || !main)
        return;
    // The cast turns a stored 0xFFFF into -1, which the range test below skips as an empty slot.
    const s32 sets[] = {s16(record.mObjSetNo), record.mObjSetNo2, record.mObjSetNo3, record.mObjSetNo4};
    for (s32 number : sets) {
        if (number < 0 || u32(number) > kSetMax)
            continue;
        const u32 set = u32(number);
        if (record.mObjSetCtrl == 0) {
            if (isSetOn(*main, set))
                continue;
            // The bit is set before the request goes out, so another record naming the same set in
            // this frame already finds it on and does not place it twice.
            main->setEnemySetFlag(setMask(set), set / 32);
            EventCommand command;
            command.setClassName("cEventExecObjSet");
            command.write<s32>(cEventExecObjSet::ParamSet, number);
            requestEventCommand(command);
            continue;
        }
        if (!isSetOn(*main, set))
            continue;
        // With control 2 the cleared bit also ends the removal, since the next frame finds the set
        // off. With control 1 the bit stays, so the set still counts as placed and control 0 will
        // not bring it back.
        if (record.mObjSetCtrl == 2)
            main->clearEnemySetFlag(setMask(set), set / 32);
        removeSet(set);
    }
}

void sAreaSet::fixContinueSets() {
    const sAreaManager* areas = sAreaManager::getInstance();
    sVelderMain* main = sVelderMain::getInstance();
    const sInfoManager* info = main ? main->getInfoManager() : nullptr;
    if (!info || !areas || !areas->getGameArea())
        return;
    const u32 stage = aVelderGame::getStageNo();
    const ZeVector3 position = info->getContinuePos();
    // The search goes on after a match because a stage may have several rows, as 0x502 does. In
    // stage 0x105, a continue less than 500 units from the listed point clears sets 11 and 16,
    // masks 0x00100000 and 0x00008000 of word 0.
    for (const ContinueFix& row : kContinueFix) {
        if (row.mStage != stage || length(position - row.mPoint) >= kFixRange)
            continue;
        for (s32 bit : row.mBits) {
            if (bit > 0)
                main->clearEnemySetFlag(setMask(u32(bit)), u32(bit) / 32);
        }
    }
}
