/*
 * Activates player slot 0, builds one mission and moves it until it ends, then leaves the end code
 * at 1; destruction resets every player slot.
 */
#include "cChapter0F.h"

#include "cPlayer.h"

ZE_CLASS_DEFINE(cChapter0F, cChapterBase, Area)
ZE_CLASS_DEFINE(cMissionF0, cMissionBase, Area)

cChapter0F::cChapter0F() {
    if (cPlayer* slot = cPlayer::activate(0))
        slot->mInfo.mUserValue = 0;
}

cChapter0F::~cChapter0F() { cPlayer::resetAll(); }

bool cChapter0F::init() {
    cChapterBase::init();
    return true;
}

void cChapter0F::move() {
    if ((mRno & 0xFF) != 0)
        return;
    switch ((mRno >> 8) & 0xFF) {
    case 0:
        // Advancing the step here means the mission is first moved on the following call.
        mRno = 1u << 8;
        mpMission = new cMissionF0;
        if (mpMission)
            mpMission->init();
        break;
    case 1:
        // Afterwards the step stays 1 with a null mission, so further calls do nothing.
        if (mpMission && mpMission->move()) {
            delete mpMission;
            mpMission = nullptr;
            mEndCode = 1;
        }
        break;
    default:
        break;
    }
}

bool cMissionF0::init() {
    cMissionBase::init();
    return true;
}

bool cMissionF0::move() { return cMissionBase::move(); }
