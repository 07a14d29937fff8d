#pragma once
// The piloted mech: the fighter family of group 2.
#include "uFighter.h"

class uRigant : public uFighter {
    ZE_CLASS(uRigant, uFighter)
public:
    uRigant() = default;
    ~uRigant() override = default;

    bool isHovering() const override { return mIsHovering; }
    bool isBoardable() const { return (mStatus & StatusBoardable) != 0; }

    bool mIsHovering = false;
};
