#pragma once
// The staff roll's stage: its model and its static collision.
#include "uScr.h"

class uStaffRollScr : public uScr {
    ZE_CLASS(uStaffRollScr, uScr)
public:
    /// The stage model at the origin and its collision added to the static lists.
    uStaffRollScr();
    /// Clears the collision lists.
    ~uStaffRollScr() override;
};
