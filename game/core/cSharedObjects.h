#pragma once
// What the item manager asks of the stage objects: whether a unit is one and kept in step online, the object
// data it receives, and the data posts with their occupier. Defined with the stage objects (game/object).
#include "ZeTypes.h"

class cUnit;
class uOm7101;

class cSharedObjects {
public:
    /// Whether `unit` is a stage object (uOm).
    static bool isObject(const cUnit* unit);
    /// Whether `unit` is a stage object whose network-sync flag is set.
    static bool isNetSynced(const cUnit* unit);
    /// Hands a block of object data to the stage object `object`.
    static void receiveObjectData(cUnit* object, u32 subCode, const u32* words);
    /// `unit` as a data post, or null.
    static uOm7101* asDataPost(cUnit* unit);
    static cUnit* getUnit(uOm7101* post);
    static const cUnit* getUnit(const uOm7101* post);
    /// The player occupying `post`; -1 for none.
    static s32 getNowOccupiesPlayer(const uOm7101& post);
};
