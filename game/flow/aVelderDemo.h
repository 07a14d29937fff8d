#pragma once
// The front-end area: runs the flow object of the area manager's `mDemoType` and replaces it whenever
// that value changes.
#include "cAreaBase.h"

class cDemoBase;

class aVelderDemo : public cAreaBase {
    ZE_CLASS(aVelderDemo, cAreaBase)
public:
    static constexpr u32 kFlowTypeNum = 9;
    static constexpr s32 kFlowJump = 7;  // no flow: the game area
    static constexpr s32 kBgmChannel = 2;
    using FlowCreate = cDemoBase* (*)();
    /// The flow object of each flow type, from the "Area" heap; an empty entry makes none.
    static FlowCreate sFlowCreate[kFlowTypeNum];

    aVelderDemo() = default;
    /// Destroys the flow object.
    ~aVelderDemo() override;

    /// Clears the flow, releases the archives unless this is the first start, clears the network's
    /// notifications and the signed-in user's presence.
    bool initPhase() override;
    /// Loads the title archive, then runs the flow object, made again whenever `mDemoType` changes.
    bool mainPhase() override;
    /// Kills every unit, destroys the flow object and releases the front-end music.
    bool exitPhase() override;

    cDemoBase* mpFlow = nullptr;  // owned
    s32 mFlowType = 9;            // the `mDemoType` the flow object was made for
    u8 mIsReturn = 0;             // the settings were entered from the title

private:
    /// The type's front-end music on channel 2 and its flow object.
    void startFlow();
};
