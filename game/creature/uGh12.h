#pragma once
// The sentry creature of model 12, counted in the mech group.
#include "uGharl.h"

class uGh12 : public uGharl {
    ZE_CLASS(uGh12, uGharl)
public:
    /// Values of `mPatrolKind`.
    enum Patrol : u8 { PatrolNone = 0, PatrolRoute = 0x63 };

    uGh12() = default;

    // The state the creature think reads and sets.
    u8 mPatrolKind = PatrolNone;
    bool mIsAlert = false;      // the sentry has been alerted
    bool mIsAlarmMark = false;  // the alarm is marked on the unit
    bool mIsShield = false;
    bool mIsOpen = false;
    u8 mThinkMode = 0;  // the think's mode as the unit last saw it
};
