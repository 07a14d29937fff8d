#pragma once
// The game's collision system: the engine's, with the node factories of the game's collision volumes and
// node lists sized for the game's groups.
#include "cHitTree.h"
#include "cObjAdjTree.h"
#include "sCollision.h"

class sVelderCollision : public sCollision {
    ZE_CLASS(sVelderCollision, sCollision)
public:
    /// Queries of list mask 0 visit the lists of type 1; the node lists of groups 1, 2, 4 and 8 shrink as
    /// more job threads share them.
    sVelderCollision();
    ~sVelderCollision() override = default;

    /// The node-list scale of a count of job threads in use: 6 less the count, 1 from six threads on.
    static u32 nodeListScale(u32 jobThreads);

    cObjAdjTree& getObjAdjTree() { return mObjAdjTree; }
    cHitTree& getAttackTree() { return mAttackTree; }
    cHitTree& getDamageTree() { return mDamageTree; }

private:
    cObjAdjTree mObjAdjTree;  // push-apart volumes
    cHitTree mAttackTree;     // attack volumes
    cHitTree mDamageTree;     // damage volumes
};
