#pragma once
// The systems of the folders above the main object (the areas, the path finder, the online systems): the
// main object makes them in its fixed order and ticks the network on its thread through these, which the
// flow defines.
#include "ZeTypes.h"

class cSystem;

class cGameSystems {
public:
    enum Kind : u32 {
        KindAreaManager,
        KindPathFind,
        KindItemManager,
        KindNetRuleMediator,
        KindNetwork,
        KindAreaHit,
        KindAreaSet,
    };

    /// A new system of `kind`, or null.
    static cSystem* create(Kind kind);
    /// The network system, the rule mediator and the areas exist: the network thread may tick.
    static bool isNetworkReady();
    /// One period of the network thread: the user-data task, the layer's pump (a failure other than the
    /// host leaving is recorded), then the moves of the network system and the rule mediator.
    static void tickNetwork();
};
