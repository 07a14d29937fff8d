#include "sAreaManager.h"

ZE_CLASS_DEFINE(sAreaManager, sArea, System)

sAreaManager* sAreaManager::spInstance = nullptr;

sAreaManager::sAreaManager() { spInstance = this; }

sAreaManager::~sAreaManager() {
    if (spInstance == this)
        spInstance = nullptr;
}
