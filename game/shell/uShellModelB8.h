#pragma once
// The creature-bodied mech's shell: its files and its launch values; its flight is its own class's later
// work.
#include "cShellResSets.h"
#include "uShellModel.h"

class uShellModelB8 : public uShellModel {
    ZE_CLASS(uShellModelB8, uShellModel)
public:
    static constexpr u8 kModelId = 0xB8;
    static constexpr u8 kTypeNum = 4;

    uShellModelB8();
    /// From `start` toward `target`; a type past the table becomes 0.
    uShellModelB8(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* second, u8 type);

    static bool requestResources();
    static void releaseResources();
    /// The class set once more and its model.
    bool bindResources() override;

    ZeVector3 mTargetPos;
    cUnit* mpOwnerUnit = nullptr;   // not owned
    cUnit* mpSecondUnit = nullptr;  // not owned

private:
    cShellResHold mHold;
};
