#include "uIdNowLoading00.h"

#include "sInfoManager.h"

ZE_CLASS_DEFINE(uIdNowLoading00, cUnit, Unit)

uIdNowLoading00::~uIdNowLoading00() {
    if (sInfoManager::spInstance)
        sInfoManager::spInstance->markNowLoadingGone(this);
}
