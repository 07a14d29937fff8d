#pragma once
// The systems of the folders above the main object (the areas, the path finder, the online systems): the
// main object makes them in its fixed order, ticks the network on its thread, asks the rating system and
// has the continue sets fixed through these, which the flow defines.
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
    /// The parental controls' games rating system: 1 CERO, 2 ESRB, else 0.
    static s32 queryRatingSystem();
    /// After the continue restore of the saved state: the area set's continue fix-ups, when it exists.
    static void fixContinueSets();
};
