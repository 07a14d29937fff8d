#include "NetSpawnPos.h"

// No stage hands its object-set data to the pickers yet, so none has an entry to choose.

const rObjSet::Record* pickNetSpawnPos(ZeVector3& out, u32 mode) {
    (void)out;
    (void)mode;
    return nullptr;
}

const rObjSet::Record* pickNetMechSpawnPos(ZeVector3& out, u32 mode) {
    (void)out;
    (void)mode;
    return nullptr;
}

void placeNetPlayer(u32 mode, bool respawn) {
    (void)mode;
    (void)respawn;
}
