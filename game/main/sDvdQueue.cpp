/*
 * Loads archives and reads or writes the save file over several frames, one at a time, through a
 * small table of slots. The request methods only write a name, flags and a task into a slot; move
 * later picks the lowest requested slot, waits kDelayFrames frames and calls its task each frame
 * until that reports it is done. A slot goes from requested to loading to loaded, and the release
 * methods empty it again. An archive that is still loading is only marked for cancelling, because
 * runArchive is watching its resource. With mUseArchive off, archive requests do nothing and
 * report success.
 */
#include "sDvdQueue.h"

#include "ZeFile.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cSaveFile.h"
#include "cVelderStartup.h"
#include "rArchive.h"
#include "sMessage.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "sVelderStorage.h"

#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(sDvdQueue, cSystem, System)

sDvdQueue* sDvdQueue::spInstance = nullptr;

namespace {

struct LanguageNames {
    const char* mpCore;
    const char* mpTitle;
    const char* mpInterMission;
};

constexpr LanguageNames kEnglishNames = {"core_eng", "Title_eng", "InterMission_eng"};
// Indexed by the language number, so the order of the rows matters. Numbers 0, 1 and 8 to 10 share
// the English names, and 2 has names without a suffix. A number past the table also gives English.
constexpr LanguageNames kLanguageNames[13] = {
    kEnglishNames,
    kEnglishNames,
    {"core", "Title", "InterMission"},
    {"core_ger", "Title_ger", "InterMission_ger"},
    {"core_fra", "Title_fra", "InterMission_fra"},
    {"core_spa", "Title_spa", "InterMission_spa"},
    {"core_ita", "Title_ita", "InterMission_ita"},
    {"core_kor", "Title_kor", "InterMission_kor"},
    kEnglishNames,
    kEnglishNames,
    kEnglishNames,
    {"core_pol", "Title_pol", "InterMission_pol"},
    {"core_rus", "Title_rus", "InterMission_rus"},
};

const LanguageNames& namesOf(u32 language) {
    return language < 13 ? kLanguageNames[language] : kEnglishNames;
}

u32 stageWordStage() { return cMissionStage::getStageNo(); }

bool isBenchmarkMode() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && (main->mSystemFlag & sVelderMain::SystemBenchmark);
}

}  // namespace

sDvdQueue::sDvdQueue() { spInstance = this; }

sDvdQueue::~sDvdQueue() {
    // release leaves a loading slot in place with its resource marked for cancelling, so empty
    // follows to hand that resource back as well.
    for (u32 i = 0; i < kSlotNum; ++i) {
        release(i);
        empty(i);
    }
    if (spInstance == this)
        spInstance = nullptr;
}

void sDvdQueue::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mCheckOnMemory", P::TypeBool, 0, this, &mCheckOnMemory));
    list.add(P("mUseCache", P::TypeBool, 0, this, &mUseCache));
    list.add(P("mUseShortPath", P::TypeBool, 0, this, &mUseShortPath));
    list.add(P("mArchiveAllMode", P::TypeBool, 0, this, &mArchiveAllMode));
    list.add(P("mUseArchive", P::TypeBool, 0, this, &mUseArchive));
    list.add(P("mMakeArchive", P::TypeBool, 0, this, &mMakeArchive));
    list.addGroup(this, "Archive");
    list.add(P("mBackGround", P::TypeBool, 0, this, &mBackGround));
    list.addGroupEnd(this);
}

u32 sDvdQueue::getLanguage() { return sMessage::spInstance ? sMessage::spInstance->getLanguage() : 1; }

// The output must hold kNameMax + 16 bytes. The name s110 becomes ZZPack1\s110, or ZZPack2\s110
// when second is true; with mUseShortPath it is nativeXenons110 and second has no effect.
void sDvdQueue::formName(char* out, const char* name, bool second) const {
    if (mUseShortPath)
        std::snprintf(out, kNameMax + 16, "nativeXenon%s", name);
    else
        std::snprintf(out, kNameMax + 16, second ? "ZZPack2\\%s" : "ZZPack1\\%s", name);
}

// An equal id is enough even when the names differ. An id of -1 means none and leaves only the
// name to compare.
bool sDvdQueue::isPresent(u32 slot, const char* name, s32 id) const {
    const Slot& s = mSlot[slot];
    return (s.mFlags & SlotInUse) && (std::strcmp(s.mName, name) == 0 || (id != -1 && s.mId == id));
}

bool sDvdQueue::put(u32 slot, const char* name, s32 id, u32 flags, s32 task, bool testPresent) {
    // A name that does not fit its slot would become another archive's name: refused.
    if (!name || std::strlen(name) >= kNameMax)
        return true;
    if (testPresent && isPresent(slot, name, id))
        return true;
    Slot& s = mSlot[slot];
    // runArchive is still polling this resource, so it is only marked for cancelling. The new
    // request is not stored, and the slot keeps its old name and id.
    if ((s.mFlags & SlotLoading) && s.mpResource) {
        s.mpResource->addState(cResource::StateCancel);
        return true;
    }
    if (s.mpResource && sResource::spInstance)
        sResource::spInstance->release(s.mpResource);
    s.mpResource = nullptr;
    std::snprintf(s.mName, sizeof(s.mName), "%s", name);
    s.mId = id;
    s.mTask = task;
    // Written whole, so no loading or loaded bit of the previous occupant remains; SlotRequested
    // among the flags is what move looks for.
    s.mFlags = flags;
    return true;
}

void sDvdQueue::release(u32 slot) {
    Slot& s = mSlot[slot];
    if ((s.mFlags & SlotLoading) && s.mpResource) {
        s.mpResource->addState(cResource::StateCancel);
        return;
    }
    empty(slot);
}

void sDvdQueue::empty(u32 slot) {
    Slot& s = mSlot[slot];
    if (s.mpResource && sResource::spInstance)
        sResource::spInstance->release(s.mpResource);
    s = Slot{};
}

// Stages from 0x800 go into the cached slot 1; stages 0x111, 0x112 and 0x141 also ask for their side archive
// in slot 4.
bool sDvdQueue::requestStageSetArchive(u32 stage, u32 extraFlag) {
    if (!mUseArchive)
        return true;
    char stageName[16];
    std::snprintf(stageName, sizeof(stageName), "s%03x", stage);
    char name[kNameMax + 16];
    const u32 extra = extraFlag == 1 ? u32(SlotExtra) : 0u;
    if (stage < 0x800) {
        formName(name, stageName, false);
        put(pickStageSlot(), name, s32(stage), SlotRequested | extra, TaskArchive, true);
    } else {
        formName(name, stageName, true);
        put(1, name, s32(stage), SlotRequested | SlotCache | extra, TaskArchive, true);
    }
    const char* side = stage == 0x111   ? "m10_s110"
                       : stage == 0x112 ? "m50_s110"
                       : stage == 0x141 ? "m70_s140"
                                        : nullptr;
    if (side) {
        formName(name, side, false);
        put(4, name, -1, SlotRequested | SlotExtra, TaskArchive, true);
    }
    return true;
}

bool sDvdQueue::requestMissionArchive(u32 number, u32 stage) {
    if (!mUseArchive)
        return true;
    char name[kNameMax + 16];
    if (!(cMissionStage::mMissionStageNo & 0x80000)) {
        char mission[32];
        // The last hexadecimal digit of the stage is dropped, so stages that differ only there
        // share an archive: number 2 with stage 0x123 gives m20_s120.
        std::snprintf(mission, sizeof(mission), "m%x0_s%03x", number, stage & ~0xFu);
        formName(name, mission, false);
        put(3, name, -1, SlotRequested, TaskArchive, true);
    }
    if (isBenchmarkMode()) {
        formName(name, "benchmark", false);
        put(kSaveSlot, name, -1, SlotRequested, TaskArchive, true);
    } else if (isMissionMode() && cMissionStage::getChapterNo() == 2) {
        formName(name, "m20_s120", false);
        put(4, name, -1, SlotRequested, TaskArchive, true);
    }
    return true;
}

// Asks for the archives of the mission step `offset` steps from the current one, by the step name's first
// letter: a boss or mission step's stage set and mission, the staff roll, or a demo. Outside the game's steps
// a selected mission mode asks for the title archive.
bool sDvdQueue::requestStageArchive(s32 offset) {
    if (!mUseArchive)
        return true;
    const cGameAreas* areas = cGameAreas::getInstance();
    const bool inGame = areas && areas->isGameArea();
    // Signed, so that an offset of -1 at step 0 gives -1 and is refused below instead of wrapping
    // to a huge index.
    const s32 step = s32(cMissionStage::getStepNo()) + offset;
    if (!inGame || step < 0 || u32(step) >= cMissionStage::getStepCount()) {
        if (cGameAreas::isSelectedMissionMode(cGameAreas::getGameMode()))
            return requestTitleArchive();
        return true;
    }
    const char* stepName = cMissionStage::getStepArray()[step].mpName;
    if (!stepName)
        return true;
    char name[kNameMax + 16];
    switch (stepName[0]) {
    // A step starting with B uses the fixed mission number 8 with the current stage, so stage
    // 0x412 asks for m80_s410; an M step uses the chapter number instead.
    case 'B':
        requestStageSetArchive(stageWordStage(), 0);
        requestMissionArchive(8, stageWordStage());
        break;
    case 'M':
        requestStageSetArchive(stageWordStage(), 0);
        requestMissionArchive(cMissionStage::getChapterNo(), stageWordStage());
        break;
    case 'S':
        if (stepName[1] == 't') {
            formName(name, "StaffRoll", true);
            // The archive may be in either stage slot while pickStageSlot names just one, so both
            // are searched here and put's own test is left off.
            if (!isPresent(1, name, -1) && !isPresent(2, name, -1))
                put(pickStageSlot(), name, -1, SlotRequested, TaskArchive, false);
        }
        break;
    case 'd':
        formName(name, stepName, true);
        if (!isPresent(1, name, -1) && !isPresent(2, name, -1))
            put(pickStageSlot(), name, -1, SlotRequested | SlotExtra, TaskArchive, false);
        break;
    default:
        break;
    }
    return true;
}

bool sDvdQueue::refreshMissionArchive(u32 stage) {
    if (!isBenchmarkMode() && !isMissionMode())
        requestMissionArchive(cMissionStage::getChapterNo(), stage);
    return true;
}

// Stages 0x412 and 0x603 load their boss archive unless it is already in; stage 0x612 loads its demo, but not
// in trial battle or score attack. The archive goes into the stage slot the stage is not in.
bool sDvdQueue::requestBossArchive(u32 stage) {
    if (!mUseArchive)
        return true;
    char name[kNameMax + 16];
    u32 flags = SlotRequested;
    if (stage == 0x412 || stage == 0x603) {
        formName(name, stage == 0x412 ? "m90_s412boss" : "ma0_s603boss", false);
        if (isPresent(1, name, -1) || isPresent(2, name, -1))
            return true;
    } else if (stage == 0x612) {
        const s32 mode = cGameAreas::getGameMode();
        if (mode == cGameAreas::GameModeTrialBattle || mode == cGameAreas::GameModeScoreAttack)
            return true;
        formName(name, "d60x01", true);
        flags |= SlotExtra;
    } else {
        return true;
    }
    // Slot 1 is taken unless it holds this stage. The request has no id, so isArchiveLoaded, asked
    // for the stage, goes on answering for the stage set and not for this archive.
    const u32 slot = mSlot[1].mId == s32(stage) ? 2 : 1;
    put(slot, name, -1, flags, TaskArchive, false);
    return true;
}

bool sDvdQueue::requestStageArchiveByNo(u32 stage) {
    if (!mUseArchive)
        return true;
    if ((mSlot[1].mFlags & SlotInUse) && mSlot[1].mId == s32(stage))
        return true;
    char name[16];
    // The bare name, such as s110, is used without a pack prefix, and TaskPackage makes runArchive
    // queue the load and take one more frame at the end.
    std::snprintf(name, sizeof(name), "s%03x", stage);
    put(1, name, s32(stage), SlotRequested, TaskPackage, false);
    return true;
}

bool sDvdQueue::requestCoreArchives() {
    if (!mUseArchive)
        return true;
    char name[kNameMax + 16];
    formName(name, namesOf(getLanguage()).mpCore, true);
    put(0, name, -1, SlotRequested, TaskArchive, false);
    return requestTitleArchive();
}

bool sDvdQueue::putSecondForm(u32 slot, const char* name, u32 flags, bool testPresent) {
    if (!mUseArchive)
        return true;
    char formed[kNameMax + 16];
    formName(formed, name, true);
    return put(slot, formed, -1, flags, TaskArchive, testPresent);
}

bool sDvdQueue::requestTitleArchive() {
    return putSecondForm(3, namesOf(getLanguage()).mpTitle, SlotRequested | 0x10000, true);
}

bool sDvdQueue::requestTrialArchive() { return putSecondForm(6, "Trial", SlotRequested | 0x10000, true); }

bool sDvdQueue::requestNetBaseArchive() { return putSecondForm(4, "NetBase", SlotRequested | 0x10000, true); }

bool sDvdQueue::requestInterMissionArchive() {
    return putSecondForm(pickStageSlot(), namesOf(getLanguage()).mpInterMission, SlotRequested | 0x10000,
                         false);
}

bool sDvdQueue::requestSave(s32 task) {
    // The slot keeps the container name for display only; the path is formed from the start-up texts.
    empty(kSaveSlot);
    Slot& slot = mSlot[kSaveSlot];
    std::snprintf(slot.mName, sizeof(slot.mName), "%s", gVelderStartup.mSaveName);
    slot.mTask = task;
    slot.mFlags = SlotRequested;
    return true;
}

bool sDvdQueue::requestSaveRead() { return requestSave(TaskSaveRead); }

bool sDvdQueue::requestSaveWrite() { return requestSave(TaskSaveWrite); }

void sDvdQueue::clearSaveSlot() { empty(kSaveSlot); }

// An id of 0 clears both stage slots, -1 clears those that have an id, and another value clears
// those with that id. A demo stored with id -1 thus survives a call with -1 but not one with 0.
void sDvdQueue::releaseArchive(s32 id) {
    if (!mUseArchive)
        return;
    for (u32 slot = 1; slot <= 2; ++slot) {
        const s32 slotId = mSlot[slot].mId;
        if ((id == -1 && slotId != -1) || id == 0 || (id != -1 && slotId == id))
            release(slot);
    }
}

void sDvdQueue::releaseArchiveByName(const char* name) {
    if (!mUseArchive || !name)
        return;
    char formed[kNameMax + 16];
    // Compared in the ZZPack2 form, so an archive stored in the ZZPack1 form is not found, except
    // with mUseShortPath, where both forms are the same.
    formName(formed, name, true);
    for (u32 slot = 1; slot <= 2; ++slot) {
        if (std::strcmp(mSlot[slot].mName, formed) == 0)
            release(slot);
    }
}

void sDvdQueue::releaseInterMissionArchive() { releaseArchiveByName(namesOf(getLanguage()).mpInterMission); }

void sDvdQueue::releaseUpperArchives() {
    if (!mUseArchive)
        return;
    release(3);
    release(4);
}

void sDvdQueue::releaseAllArchives() {
    if (!mUseArchive)
        return;
    // Leaves slot 0 with the core archive and slot 6 with the trial archive; the latter has its
    // own release method.
    for (u32 slot = 1; slot <= 4; ++slot)
        release(slot);
}

void sDvdQueue::releaseTrialArchive() {
    if (mUseArchive)
        release(6);
}

// 1 means loaded, 0 that a stage slot has the id but is not finished, and -1 that neither has it.
// The first slot with the id decides. With archives off the answer is 1 without looking.
s32 sDvdQueue::isArchiveLoaded(s32 id) const {
    if (!mUseArchive)
        return 1;
    for (u32 slot = 1; slot <= 2; ++slot) {
        if (mSlot[slot].mId == id)
            return (mSlot[slot].mFlags & SlotLoaded) ? 1 : 0;
    }
    return -1;
}

u32 sDvdQueue::pickStageSlot() const {
    if (!mSlot[1].mName[0])
        return 1;
    if (!mSlot[2].mName[0])
        return 2;
    // A running demo step keeps the slot that holds its archive.
    const char* stepName = cMissionStage::getStepName(cMissionStage::getStepNo());
    if (stepName && stepName[0] == 'd') {
        // Searched as a substring because the stored name has the pack prefix in front of the step
        // name.
        if (std::strstr(mSlot[1].mName, stepName))
            return 2;
        if (std::strstr(mSlot[2].mName, stepName))
            return 1;
    }
    // With both slots taken, slot 2 is given up only if slot 1 holds the current stage: on stage
    // 0x110, id 0x110 in slot 1 gives 2, any other id there gives 1.
    return mSlot[1].mId == s32(stageWordStage()) ? 2 : 1;
}

bool sDvdQueue::isMissionMode() {
    const u32 mode = cMissionStage::getChapterNo();
    return mode == 1 || mode == 2 || mode == 5 || (mode == 7 && stageWordStage() == 0x151);
}

// One requested slot at a time: its old resource goes, `kDelayFrames` frames pass, then its task runs over
// the frames until it is done and the queue looks again.
void sDvdQueue::move() {
    // State 0 looks for work, 1 waits, 2 runs the task, and the default state returns to 0, so a
    // frame passes between a finished task and the next search.
    switch (mState) {
    case 0:
        mCurrent = -1;
        // The lowest number wins, so a request in slot 0 goes before one in slot 3, whichever came
        // first.
        for (u32 i = 0; i < kSlotNum; ++i) {
            Slot& slot = mSlot[i];
            if (!(slot.mFlags & SlotRequested))
                continue;
            if (slot.mpResource && sResource::spInstance)
                sResource::spInstance->release(slot.mpResource);
            slot.mpResource = nullptr;
            mCurrent = s32(i);
            mLastResult = ResultOk;
            mStep = 0;
            mState = 1;
            break;
        }
        break;
    case 1:
        if (++mStep >= kDelayFrames) {
            // The counter is handed over at 0, because the tasks take mStep == 0 as their first
            // call.
            mStep = 0;
            mState = 2;
        }
        break;
    case 2:
        if (mCurrent < 0 || runTask(mSlot[mCurrent]))
            mState = 3;
        break;
    default:
        mState = 0;
        break;
    }
}

bool sDvdQueue::runTask(Slot& slot) {
    switch (slot.mTask) {
    case TaskArchive:
    case TaskPackage:
        return runArchive(slot);
    case TaskSaveRead:
        return runSaveRead(slot);
    case TaskSaveWrite:
        return runSaveWrite(slot);
    default:
        // An unknown task counts as done, or the queue would stay on this slot.
        return true;
    }
}

bool sDvdQueue::runArchive(Slot& slot) {
    sResource* resources = sResource::spInstance;
    // Kept apart, because a failed load empties the slot below and the package test after it still
    // needs the task.
    const s32 task = slot.mTask;
    // Step 0 checks for the file and starts the load, step 1 polls it each frame, and step 2 is
    // one more frame for a package.
    if (mStep == 0) {
        u32 flags =
            mBackGround || slot.mTask == TaskPackage ? sResource::RequestQueue : sResource::RequestLoad;
        if (slot.mTask == TaskArchive) {
            if (mUseCache || (slot.mFlags & SlotCache))
                flags |= sResource::RequestCache;
            if (mUseShortPath)
                flags |= sResource::RequestFlatten;
            if (slot.mFlags & SlotExtra)
                flags |= sResource::RequestUnpackHere;
        }
        // An archive that is not there is a failed load, never the end of the program.
        if (!slot.mName[0] || !resources || !resources->hasFile(&rArchive::sClassRecord, slot.mName, flags)) {
            empty(u32(mCurrent));
            mLastResult = ResultArchiveFailed;
            return true;
        }
        slot.mpResource =
            zeCast<rArchive>(resources->getResource(&rArchive::sClassRecord, slot.mName, flags));
        slot.mFlags = (slot.mFlags & ~u32(SlotInUse)) | SlotLoading;
        mStep = 1;
        return false;
    }
    if (mStep == 2)
        return true;  // the package's device closes
    const cResource* resource = slot.mpResource;
    if (resource && resource->isLoaded()) {
        slot.mFlags = (slot.mFlags & ~u32(SlotInUse)) | SlotLoaded;
    } else if (!resource || resource->isFailed()) {
        empty(u32(mCurrent));
        mLastResult = ResultArchiveFailed;
    } else {
        return false;
    }
    if (task == TaskPackage) {
        mStep = 2;
        return false;
    }
    return true;
}

// Common way out of a failed save task: the true it returns ends the task, and mLastResult tells
// the failure from a success. Callers pass null for a temporary file or buffer they do not have.
bool sDvdQueue::failSave(s32 result, const char* temporary, void* buffer) {
    if (temporary)
        ZeFile::remove(temporary);
    zeFree(buffer);
    empty(kSaveSlot);
    mLastResult = result;
    return true;
}

bool sDvdQueue::finishSave(Slot& slot) {
    // The save tasks set mStep to 1 when their work is finished, so the slot shows as loading for
    // a while longer: the next call makes it 2, the one after makes it 3, and only then is it
    // marked loaded.
    if (++mStep < 3)
        return false;
    slot.mFlags = (slot.mFlags & ~u32(SlotInUse)) | SlotLoaded;
    return true;
}

bool sDvdQueue::runSaveRead(Slot& slot) {
    if (mStep > 0)
        return finishSave(slot);
    sVelderStorage* store = sVelderStorage::getInstance();
    if (!store)
        return failSave(ResultReadFailed, nullptr, nullptr);
    char path[ZeFile::kPathMax * 2];
    store->makeSavePath(path, sizeof(path));
    // The whole read happens in this call. On failure the storage's save block is as it was, since
    // cSaveFile::read changes it only on success.
    if (!cSaveFile::read(path, store->getContext(), mWork, kWorkSize, store->getSaveBlock()))
        return failSave(ResultReadFailed, nullptr, nullptr);
    slot.mFlags = (slot.mFlags & ~u32(SlotInUse)) | SlotLoading;
    mStep = 1;
    return false;
}

bool sDvdQueue::runSaveWrite(Slot& slot) {
    if (mStep > 0)
        return finishSave(slot);
    sVelderStorage* store = sVelderStorage::getInstance();
    if (!store)
        return failSave(ResultWriteFailed, nullptr, nullptr);
    // Protecting and the final comparison both use this copy, not the storage's own block.
    std::memcpy(mWork, store->getSaveBlock(), sVelderStorage::kBlockSize);
    char path[ZeFile::kPathMax * 2];
    store->makeSavePath(path, sizeof(path));
    ZeFile::createDirectory(path);
    const u32 protectedSize = store->getProtectedSize(mWork, sVelderStorage::kBlockSize);
    if (protectedSize == 0)
        return failSave(ResultWriteFailed, nullptr, nullptr);
    const u32 total = sVelderStorage::kHeaderSize + protectedSize;
    u8* buffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, total, 16));
    if (!buffer || store->protect(mWork, sVelderStorage::kBlockSize, buffer + sVelderStorage::kHeaderSize,
                                  protectedSize) < 0)
        return failSave(ResultWriteFailed, nullptr, buffer);
    store->buildFileHeader(buffer);

    // The new save goes to a temporary file, is read back and checked, and only then replaces the old one.
    char temporary[sizeof(path) + 8];
    // The array is 8 bytes longer than the path, enough for .tmp and the terminator, so a
    // full-length path is not cut.
    std::snprintf(temporary, sizeof(temporary), "%s.tmp", path);
    {
        ZeFile file;
        if (!file.tryOpen(temporary, ZeFile::ModeWrite))
            return failSave(ResultWriteFailed, nullptr, buffer);
        const bool isWritten = file.write(buffer, total) == total && file.flush();
        // Closed before the file is removed on failure or opened again for reading.
        file.close();
        if (!isWritten)
            return failSave(ResultWriteFailed, temporary, buffer);
    }
    bool isChecked = false;
    {
        ZeFile file;
        // The size is compared first, so a shorter or longer file is refused without reading it.
        // The read-back may overwrite the buffer, as the plain copy is in mWork.
        if (file.tryOpen(temporary, ZeFile::ModeRead) && file.getSize() == total &&
            file.read(buffer, total) == total) {
            // The second part of mWork takes the read-back block, with the plain copy before it
            // intact. plainSize goes in as the room left and comes back as the length produced,
            // which must be exactly one block.
            u32 plainSize = kWorkSize - sVelderStorage::kBlockSize;
            u8* check = mWork + sVelderStorage::kBlockSize;
            isChecked = store->unprotect(buffer + sVelderStorage::kHeaderSize, protectedSize, check,
                                         plainSize) >= 0 &&
                        plainSize == sVelderStorage::kBlockSize &&
                        std::memcmp(check, mWork, sVelderStorage::kBlockSize) == 0;
        }
    }
    // replace runs only after a good check. If the check fails, the temporary file is removed and
    // the save at path has not been written to by the steps above.
    if (!isChecked || !ZeFile::replace(temporary, path))
        return failSave(ResultWriteFailed, temporary, buffer);
    zeFree(buffer);
    slot.mFlags = (slot.mFlags & ~u32(SlotInUse)) | SlotLoading;
    mStep = 1;
    return false;
}
