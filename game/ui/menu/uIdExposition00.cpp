#include "uIdExposition00.h"

#include "sInfoManager.h"

ZE_CLASS_DEFINE(uIdExposition00, cUnit, Unit)

uIdExposition00::uIdExposition00() { setFix(true); }

uIdExposition00::~uIdExposition00() {
    if (sInfoManager::spInstance)
        sInfoManager::spInstance->markExpositionGone(this);
}
