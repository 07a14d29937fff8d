#include "sStorage.h"

ZE_CLASS_DEFINE(sStorage, cSystem, System)

sStorage* sStorage::spInstance = nullptr;

sStorage::sStorage() { spInstance = this; }

sStorage::~sStorage() {
    if (spInstance == this)
        spInstance = nullptr;
}
