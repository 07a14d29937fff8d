#include "sItemManager.h"

ZE_CLASS_DEFINE(sItemManager, cSystem, System)

sItemManager* sItemManager::spInstance = nullptr;

sItemManager::sItemManager() { spInstance = this; }

sItemManager::~sItemManager() {
    if (spInstance == this)
        spInstance = nullptr;
}
