#pragma once
// Development converter areas: each sets up a free camera and its own clear colour; none converts
// anything itself.
#include "cAreaBase.h"

class uFreeCamera;

class aVelderConvertBase : public cAreaBase {
    ZE_CLASS(aVelderConvertBase, cAreaBase)
public:
    aVelderConvertBase() = default;
    ~aVelderConvertBase() override = default;

    /// The free camera of viewport 0; false while it cannot be made.
    bool initPhase() override;
    /// Every unit goes, the camera with them.
    bool exitPhase() override;

    uFreeCamera* mpCamera = nullptr;  // the unit manager's

protected:
    /// The base set-up with the area's clear colour.
    bool initWithClearColor(u32 colour);
};

class aVelderConvertEtc : public aVelderConvertBase {
    ZE_CLASS(aVelderConvertEtc, aVelderConvertBase)
public:
    bool initPhase() override { return initWithClearColor(0xFF320A0A); }
    /// Leaves for the front end at once.
    bool mainPhase() override;
};

class aVelderConvertEffect : public aVelderConvertBase {
    ZE_CLASS(aVelderConvertEffect, aVelderConvertBase)
public:
    /// Also lets the resident resources go.
    bool initPhase() override;
};

class aVelderConvertModel : public aVelderConvertBase {
    ZE_CLASS(aVelderConvertModel, aVelderConvertBase)
public:
    /// Also lets the resident resources go.
    bool initPhase() override;
};

class aVelderConvertArchive : public aVelderConvertBase {
    ZE_CLASS(aVelderConvertArchive, aVelderConvertBase)
public:
    bool initPhase() override { return initWithClearColor(0xFF320A32); }
};

class aVelderConvertEventArcMake : public aVelderConvertBase {
    ZE_CLASS(aVelderConvertEventArcMake, aVelderConvertBase)
public:
    bool initPhase() override { return initWithClearColor(0xFF0A0A32); }
};
