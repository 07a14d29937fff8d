/*
 * Waits until the system overlay is gone, then turns the area manager's demo parameter into the
 * next demo type: 0 gives 4, 2 gives 2 and other values give 0.
 */
#include "cDemoWaitSignOut.h"

#include "sAreaManager.h"
#include "sVelderMain.h"
#include "sVelderStorage.h"

ZE_CLASS_DEFINE(cDemoWaitSignOut, cDemoBase, Area)

void cDemoWaitSignOut::move() {
    sVelderMain* main = sVelderMain::getInstance();
    sAreaManager* areas = sAreaManager::getInstance();
    // Nothing is written on this path, so the parameter is still intact when the next call tries
    // again.
    if ((main && main->isSystemOverlay()) || !areas)
        return;
    const u8 param = areas->mDemoParam;
    if (param == 0 || param == 2) {
        if (auto* storage = zeCast<sVelderStorage>(sStorage::spInstance))
            storage->setFlowFlag(1);
        if (main)
            main->clearSystemFlag(0x10000);
    }
    if (param == 0) {
        areas->mTitleMenuNo = 1;
        areas->mDemoType = 4;
    } else if (param == 2) {
        areas->mDemoType = 2;
    } else {
        areas->mDemoType = 0;
    }
    areas->mDemoParam = 255;
}
