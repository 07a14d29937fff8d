#include "uIdAlert00.h"

#include "sInfoManager.h"

ZE_CLASS_DEFINE(uIdAlert00, cUnit, Unit)

uIdAlert00::~uIdAlert00() {
    if (sInfoManager::spInstance)
        sInfoManager::spInstance->markAlertGone(this);
}
