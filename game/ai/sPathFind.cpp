/*
 * Publishes the latest constructed path system; an older one's destructor leaves `spInstance`
 * alone.
 */
#include "sPathFind.h"

ZE_CLASS_DEFINE(sPathFind, cSystem, System)

sPathFind* sPathFind::spInstance = nullptr;

sPathFind::sPathFind() { spInstance = this; }

sPathFind::~sPathFind() {
    if (spInstance == this)
        spInstance = nullptr;
}
