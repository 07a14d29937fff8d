#pragma once
// The public claw: the mech claw with another model.
#include "uWp4f.h"

class uWp5f : public uWp4f {
    ZE_CLASS(uWp5f, uWp4f)
public:
    uWp5f();
    ~uWp5f() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void playOpenSe() override;
    void stopOpenSe() override;

    static cResMan sResMan;
};
