#pragma once
// The makers of the node factories of the game's collision volumes (one of push-apart nodes, two of hit
// nodes), which the game's collision system makes, holds and deletes. Defined with the hit nodes (game/hit).
class cHitTree;
class cObjAdjTree;

class cNodeFactories {
public:
    /// A new factory of push-apart nodes; null when out of memory.
    static cObjAdjTree* createObjAdjTree();
    /// A new factory of hit nodes; null when out of memory.
    static cHitTree* createHitTree();
    static void destroy(cObjAdjTree* tree);
    static void destroy(cHitTree* tree);
};
