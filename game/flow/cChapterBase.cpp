#include "cChapterBase.h"

#include "ZeProperty.h"
#include "cMissionBase.h"
#include "cUnit.h"
#include "sBattle.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(cChapterBase, ZeObject, Area)

cChapterBase::cChapterBase() { resetChapterFlags(); }

cChapterBase::~cChapterBase() {
    delete mpMission;
    mpMission = nullptr;
    for (cUnit*& unit : mpUnit) {
        if (unit)
            unit->kill();
        unit = nullptr;
    }
    resetChapterFlags();
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(sVelderMain::SystemBenchmark);
}

void cChapterBase::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mpMission", P::TypeClassRef, 0, this, &mpMission));
}

bool cChapterBase::init() {
    mRno = 0;
    return true;
}

void cChapterBase::resetChapterFlags() {
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->clearStatusFlag(0x08000000 | 0x01000000 | 0x10000000 | 0x04000000 | 0x02000000);
        main->clearSystemFlag(0x400 | 0x200);
        if (sBattle* battle = main->getBattle())
            battle->mIsModeCaution = false;
    }
}
