#pragma once
// The missile: a straight-flying explosive shell; the launchers' selectors 0 to 2 fly type 4, 3 type 11.
#include "uShellModel.h"

class uShellModelB4 : public uShellModel40 {
    ZE_CLASS(uShellModelB4, uShellModel40)
public:
    uShellModelB4() = default;
    uShellModelB4(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group, u8 selector);

    /// The shell type a launcher's `selector` flies.
    static u8 getTypeOf(u8 selector) { return selector == 3 ? 11 : 4; }
    /// The set of the type `selector` flies.
    static bool requestResources(u8 selector);
    static void releaseResources(u8 selector);
};
