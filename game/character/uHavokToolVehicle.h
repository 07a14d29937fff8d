#pragma once
// The physics tool that builds a drivable vehicle from vehicle data on a model, drives it from the pad and
// writes the edited data back as an object document.
#include "uHavokUnit.h"

class cPhysicsConstraint;
class cPhysicsGenericData;
class cPhysicsVehicle;
class rHavokVehicleData;

class uHavokToolVehicle : public uHavokUnit {
    ZE_CLASS(uHavokToolVehicle, uHavokUnit)
public:
    /// Modes of `mRno1`.
    enum Mode : u8 { ModeDrive = 0, ModeReload = 1, ModeRebuild = 2 };
    static constexpr f32 kStartHeight = 200.0f;
    static constexpr f32 kInitRaise = 100.0f;

    uHavokToolVehicle();
    /// The data, the hull, the vehicle and the balance objects let go.
    ~uHavokToolVehicle() override;

    /// uHavokUnit's list, then the page "Vehicle Info" over the bound vehicle data.
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void onDie() override;
    void afterJointUpdate() override;

    /// The chassis body and the vehicle from the data; nothing more when the chassis fails.
    void buildVehicle();
    /// The data to "…\tool\Havok\Vehicle\dummy.hvd.xml" under the resource path; false when not written.
    bool saveVehicleData();
    /// The data read back from the saved file; false, the data unchanged, when it cannot be read.
    bool loadVehicleData();

    ZeText mPath;  // the file saved and read back
    rHavokVertexLayout* mpHull = nullptr;
    cPhysicsVehicle* mpVehicle = nullptr;          // one reference
    rHavokVehicleData* mpVehicleData = nullptr;    // one reference
    cPhysicsConstraint* mpBalance = nullptr;       // one reference
    cPhysicsGenericData* mpBalanceAxes = nullptr;  // one reference
    u32 mBalanceAxisIndex = 0;
    u32 mBalanceSteerIndex = 0;
    f32 mSteer = 0.0f;
    f32 mThrottle = 0.0f;
    s8 mGear = 0;
    u32 mRequest = 0;  // cleared at the start of every update
    u32 mRequest2 = 0;

private:
    void dropVehicle();
    void registerVehicleInfo(ZePropertyList& list);
};
