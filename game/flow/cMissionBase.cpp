#include "cMissionBase.h"

#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "sAreaManager.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(cMissionBase, ZeObject, Area)

namespace {
constexpr u32 kChapterEventWord = 8;
}  // namespace

void cMissionBase::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mpStage", P::TypeClassRef, 0, this, &mpStage));
    list.add(P("mNextStageNo", P::TypeU16, 0, this, &mNextStageNo));
    list.add(P("mpIdPause00", P::TypeClassRef, 0, this, &mpIdPause00));
    list.add(P("mpEventExecute", P::TypeClassRef, 0, this, &mpEventExecute));
    list.add(P("mStatus", P::TypeS32, 0, this, &mStatus));
}

void* cMissionBase::getNetObject(u16 /*index*/) const { return nullptr; }

s32 cMissionBase::findNetObject(const void* /*object*/) const { return -1; }

bool cMissionBase::registerNetObject(void* /*object*/) { return false; }

cMissionBase* cMissionBase::getRunning() {
    cChapterBase* chapter = aVelderGame::getChapter();
    return chapter ? chapter->mpMission : nullptr;
}

void cMissionBase::setChapterEventBit(u32 n, u32 chapter, bool clearPending) {
    if (clearPending) {
        mPendingMessage = -1;
        mPendingBit = 0;
        mPendingDelay = 0.0f;
    }
    sVelderMain* main = sVelderMain::getInstance();
    if (main && chapter == ((aVelderGame::mMissionStageNo >> 20) & 0xF))
        main->setMissionEventFlag(1u << ((31 - n) & 31), kChapterEventWord);
}
