#pragma once
// A ring of sixteen plates about its master's joint 26: the shield (type 0) closes in while the master
// asks for it and opens on a change request; the spinning ring (type 1) is always up.
#include "cChain.h"
#include "uOmBases.h"

class cResMan;

class uOmShieldPlate : public uOmEtc {
    ZE_CLASS(uOmShieldPlate, uOmEtc)
public:
    static constexpr u32 kClassId = 0x06000400;
    static constexpr u32 kPlateNum = 16;
    static constexpr s32 kMasterJoint = 26;
    static constexpr f32 kOpenLength = 5000.0f;
    static constexpr f32 kClosedLength = 1500.0f;
    static constexpr f32 kRingLength = 2500.0f;
    static constexpr f32 kLengthStep = 100.0f;  // per call
    enum Type : u32 { TypeShield, TypeRing };
    enum ShieldState : u8 { StateStart, StateClosing, StateClosed, StateOpening, StateOpen };

    uOmShieldPlate();
    ~uOmShieldPlate() override;

    void registerProperties(ZePropertyList& list) override;
    /// Drops a master that is no longer live.
    void start() override;
    /// Drops a master that is no longer live.
    void updateCollision() override;
    /// The shield's model for type 0, the ring's for type 1; other types fail.
    bool bindResources() override;
    void initRoutine() override;
    /// Ends without a master; otherwise the type's behaviour and the effects kept alive.
    void update() override;
    void onDie() override;
    /// The sixteen plate joints on the tilted circle about the master's joint 26, facing it.
    void afterTransform() override;

    /// The type's effects started once.
    void startEffects();
    /// The master's query drives the shield up and down.
    void updateShield();
    /// One step of the shield's closing, rest and opening.
    void updateShieldMotion();
    /// One step of the ring's spin.
    void updateRing();

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;

    u8 mPlateNo = 0;  // from user word 0: the circle's tilt, and the ring's start angle
    u8 mMode = 0;     // type 0: 1 while the shield is up
    bool mIsChangeModeReq = false;
    bool mIsChangeModeEnd = false;  // the shield is fully open
    bool mIsEfc = false;
    f32 mRotY = 0.0f;                // degrees
    f32 mLength = 0.0f;              // the circle's radius
    uCharacter* mpMaster = nullptr;  // set by its creator; not owned
    cChain mChain;

private:
    void spin();
    void keepEffects();
    void attachTo(u32 id, u32 joint, u32 option);
};
