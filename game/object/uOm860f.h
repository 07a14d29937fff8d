#pragma once
// A small glowing container that vanishes at once when destroyed and scatters its contents as one to five
// pick-ups thrown toward the camera.
#include "uOmBases.h"

class cResMan;

class uOm860f : public uOm86XX {
    ZE_CLASS(uOm860f, uOm86XX)
public:
    uOm860f();
    ~uOm860f() override;

    bool bindResources() override;
    void initRoutine() override;
    void modeHandler3() override;
    /// The vanish, then 10 frames until the end.
    void modeHandler4() override;
    /// `amount` shared among 1 to 5 pick-ups thrown toward viewport 0's camera; nothing for 0 or less.
    void dropPickups(const ZeVector3& direction, f32 amount) override;
    static bool requestResources();

    static cResMan sResMan;
};
