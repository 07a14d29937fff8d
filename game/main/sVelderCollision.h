#pragma once
// The game's collision system: the engine's, with the node factories of the game's collision volumes and
// node lists sized for the game's groups.
#include "sCollision.h"

class cHitTree;
class cObjAdjTree;

class sVelderCollision : public sCollision {
    ZE_CLASS(sVelderCollision, sCollision)
public:
    /// Queries of list mask 0 visit the lists of type 1; the node lists of groups 1, 2, 4 and 8 shrink as
    /// more job threads share them. Makes the three node factories.
    sVelderCollision();
    /// Deletes the node factories.
    ~sVelderCollision() override;

    /// The node-list scale of a count of job threads in use: 6 less the count, 1 from six threads on.
    static u32 nodeListScale(u32 jobThreads);

    cObjAdjTree& getObjAdjTree() { return *mpObjAdjTree; }
    cHitTree& getAttackTree() { return *mpAttackTree; }
    cHitTree& getDamageTree() { return *mpDamageTree; }

private:
    cObjAdjTree* mpObjAdjTree;  // push-apart volumes
    cHitTree* mpAttackTree;     // attack volumes
    cHitTree* mpDamageTree;     // damage volumes
};
